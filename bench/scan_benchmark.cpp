// Times the window's scan, run headless exactly as the start button runs it, against the least
// any scan must do: open every music file, read the pages the tag readers read, close it, on 1,
// 16 and 64 threads. The four alternate within each run so that all see the same machine.
//
//   murvane_scan_benchmark DIR [RUNS]     cold (page cache dropped before each, as root) and warm
//   murvane_scan_benchmark --all-kinds DIR [RUNS]
//                                         the same for a tree of every kind: the scan of every
//                                         kind the readers know against loops reading the pages
//                                         those readers read
//   murvane_scan_benchmark --plain DIR    the simple loop alone (list, then open, read the first
//                                         4 KiB and the last 128 bytes, close), to time as a
//                                         whole process
//   murvane_scan_benchmark --scan-all-kinds DIR
//                                         one scan of every kind alone, as a whole process
//   murvane_scan_benchmark --save-plan DIR FILE
//                                         writes the pages of every kind's files that the readers
//                                         read, for --replay
//   murvane_scan_benchmark --replay FILE THREADS
//                                         reads those pages alone, as a whole process
//
// Prints medians, the ratios to the scan, files per second, the peak resident memory and how
// long a stop press took to end the walk, cold and warm.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "all_kinds_scan.h"
#include "app/event_bindings.h"
#include "read_plan.h"
#include "tags/music_kind.h"
#include "ui/headless/headless_form.h"

namespace {

using namespace murvane;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

double TimeOf(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return Seconds(Clock::now() - start);
}

double Median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

bool CanDropCaches() {
    return geteuid() == 0 && std::ofstream("/proc/sys/vm/drop_caches").good();
}

void DropCaches() {
    sync();
    std::ofstream("/proc/sys/vm/drop_caches") << "3\n";
}

struct ScanResult {
    int files;
    int duplicates;
    double seconds;  // the start button's reaction, from press to the end of the scan
};

// The start button's scan with both kinds ticked and the default criterion (the title).
ScanResult WindowScan(const std::string& dir, const std::function<void(HeadlessForm&)>& hook) {
    AppState state;
    HeadlessForm form;
    EventBindings bindings(state, form);
    form.RaiseCreated();
    form.SetTick(Control::选择框_WMA, 1);
    if (hook) form.SetPendingEventsHook([&] { hook(form); });
    form.TypeText(Control::编辑框1, dir);
    const double seconds = TimeOf([&] { form.Click(Control::按钮2); });
    // The results are freed only after the clock stopped: the program frees them when the next
    // scan starts.
    return {state.match.FilesSeenCount, state.match.DuplicateCount, seconds};
}

// Presses stop after a thousand entries and measures until the start button's reaction has
// returned, the readers joined.
double StopLatencySeconds(const std::string& dir) {
    Clock::time_point pressed;
    bool done = false;
    WindowScan(dir, [&](HeadlessForm& form) {
        if (!done && form.PendingEventsCalls() == 1000) {
            done = true;
            pressed = Clock::now();
            form.Click(Control::按钮2);
        }
    });
    return done ? Seconds(Clock::now() - pressed) : 0.0;
}

struct Contender {
    const char* name;
    std::function<void()> run;
};

// Runs every contender once per round, in turn, and returns each one's median.
std::map<std::string, double> AlternatingMedians(const std::vector<Contender>& contenders, int runs,
                                                 bool cold) {
    std::map<std::string, std::vector<double>> times;
    for (int run = 0; run < runs; ++run) {
        for (const Contender& contender : contenders) {
            if (cold) DropCaches();
            times[contender.name].push_back(TimeOf(contender.run));
        }
    }
    std::map<std::string, double> medians;
    for (const auto& [name, series] : times) medians[name] = Median(series);
    return medians;
}

void Report(const char* label, const std::map<std::string, double>& medians, std::size_t files,
            double stopSeconds) {
    const double scan = medians.at("scan");
    std::printf("%s: scan %.3f s (%.0f files/s)\n", label, scan, static_cast<double>(files) / scan);
    for (const char* loop : {"loop x1", "loop x16", "loop x64"}) {
        std::printf("%s: %-8s %.3f s, scan / loop %.2f\n", label, loop, medians.at(loop),
                    scan / medians.at(loop));
    }
    if (stopSeconds <= 0) return;
    std::printf("%s: stop after 1000 entries: scan returned %.1f ms after the press\n", label,
                stopSeconds * 1000);
}

int PlainLoop(const std::string& dir) {
    return bench::SimpleLoop(dir) > 0 ? 0 : 1;
}

int ScanAllKindsOnce(const std::string& dir) {
    const bench::AllKindsScanResult result = bench::ScanAllKinds(dir);
    std::printf("files %lld, titled %lld, duplicates %lld\n", result.files, result.titled,
                result.duplicates);
    return result.files > 0 ? 0 : 1;
}

int SavePlan(const std::string& dir, const std::string& file) {
    return bench::SaveReadPlan(bench::MakeReadPlan(dir, bench::PlannedKinds::All), file) ? 0 : 1;
}

int Replay(const std::string& file, int threads) {
    const std::vector<bench::FileReads> plan = bench::LoadReadPlan(file);
    bench::ReplayReadPlan(plan, std::max(1, threads));
    return plan.empty() ? 1 : 0;
}

// The tree's pages per kind that the readers read, summed over its files, to tell where each
// kind's tag bytes lie (start, end, movie atom) and what a loop has to read.
void ReportPlannedBytes(const std::vector<bench::FileReads>& plan) {
    std::map<std::string, std::pair<long long, long long>> byKind;  // files, bytes
    for (const bench::FileReads& file : plan) {
        auto& [files, bytes] = byKind[std::string(MusicKindLabel(MusicKindOf(file.path)))];
        ++files;
        for (const bench::ByteRange& range : file.ranges) bytes += range.length;
    }
    for (const auto& [kind, counts] : byKind) {
        std::printf(
            "planned %-4s %6lld files, %7.1f KiB read a file\n", kind.c_str(), counts.first,
            static_cast<double>(counts.second) / 1024.0 / static_cast<double>(counts.first));
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (argc == 3 && mode == "--plain") return PlainLoop(argv[2]);
    if (argc == 3 && mode == "--scan-all-kinds") return ScanAllKindsOnce(argv[2]);
    if (argc == 4 && mode == "--save-plan") return SavePlan(argv[2], argv[3]);
    if (argc == 4 && mode == "--replay") return Replay(argv[2], std::atoi(argv[3]));
    const bool allKinds = mode == "--all-kinds";
    const int first = allKinds ? 2 : 1;
    if (argc <= first || mode.empty()) {
        std::fprintf(stderr,
                     "usage: murvane_scan_benchmark [--all-kinds] DIR [RUNS] | --plain DIR | "
                     "--scan-all-kinds DIR | --save-plan DIR FILE | --replay FILE THREADS\n");
        return 2;
    }
    const std::string dir = argv[first];
    const int runs = argc > first + 1 ? std::max(1, std::atoi(argv[first + 1])) : 5;

    // Also warms the cache.
    const std::vector<bench::FileReads> plan = bench::MakeReadPlan(
        dir, allKinds ? bench::PlannedKinds::All : bench::PlannedKinds::Mp3AndWma);
    if (allKinds) ReportPlannedBytes(plan);
    const std::function<void()> scan = [&] {
        if (allKinds) {
            bench::ScanAllKinds(dir);
        } else {
            WindowScan(dir, {});
        }
    };
    const std::vector<Contender> contenders = {
        {"scan", scan},
        {"loop x1", [&] { bench::ReplayReadPlan(plan, 1); }},
        {"loop x16", [&] { bench::ReplayReadPlan(plan, 16); }},
        {"loop x64", [&] { bench::ReplayReadPlan(plan, 64); }},
    };

    if (allKinds) {
        const bench::AllKindsScanResult result = bench::ScanAllKinds(dir);
        std::printf("files %zu (scanned %lld, titled %lld, duplicates %lld), %d runs\n",
                    plan.size(), result.files, result.titled, result.duplicates, runs);
    } else {
        const ScanResult result = WindowScan(dir, {});
        std::printf("files %zu (matched %d, duplicates %d), %d runs\n", plan.size(), result.files,
                    result.duplicates, runs);
    }
    // The scan of every kind has no stop button to press.
    const auto stopSeconds = [&] { return allKinds ? 0.0 : StopLatencySeconds(dir); };
    if (CanDropCaches()) {
        const auto cold = AlternatingMedians(contenders, runs, true);
        DropCaches();
        Report("cold", cold, plan.size(), stopSeconds());
    } else {
        std::printf("cold: skipped: needs root\n");
    }
    Report("warm", AlternatingMedians(contenders, runs, false), plan.size(), stopSeconds());

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak resident memory of this process %.1f MiB\n",
                static_cast<double>(usage.ru_maxrss) / 1024.0);
    return 0;
}

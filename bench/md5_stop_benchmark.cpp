// How the window fares while a large file is hashed: the waits between two rounds of window
// events, and how soon a stop press ends the scan. The scan is run headless exactly as the
// start button runs it, by MD5, over two files of the given size that only MD5 can tell apart.
//
//   murvane_md5_stop_benchmark WORKDIR [MEBIBYTES]   (default 1024)
//
// The two files are made sparse in a fresh directory under WORKDIR and removed afterwards; read
// from such a file the bytes come at the speed of the page cache.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/event_bindings.h"
#include "ui/headless/headless_form.h"

namespace {

using namespace murvane;
using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

// Only the byte halfway differs: the ends agree, so the scan hashes both files whole.
void MakeSparse(const std::filesystem::path& path, std::uintmax_t size, char middle) {
    std::ofstream(path, std::ios::binary).put('\0');
    std::filesystem::resize_file(path, size);
    std::ofstream(path, std::ios::binary | std::ios::in)
        .seekp(static_cast<std::streamoff>(size / 2))
        .put(middle);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: murvane_md5_stop_benchmark WORKDIR [MEBIBYTES]\n");
        return 2;
    }
    const std::uintmax_t mebibytes = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1024;
    const std::filesystem::path dir = std::filesystem::path(argv[1]) / "md5-stop-benchmark";
    std::filesystem::create_directories(dir);
    MakeSparse(dir / "1.mp3", mebibytes << 20, 'a');
    MakeSparse(dir / "2.mp3", mebibytes << 20, 'b');

    AppState state;
    HeadlessForm form;
    EventBindings bindings(state, form);
    form.RaiseCreated();
    form.SetTick(Control::选择框_歌曲名, 0);
    form.SetTick(Control::选择框_MD5, 1);
    // The second file has the first hashed; halfway through it, stop is pressed.
    const int pausesBeforeStop = static_cast<int>(mebibytes / 2);
    int pauses = 0;
    std::vector<double> gaps;
    Clock::time_point last;
    Clock::time_point pressed;
    form.SetPendingEventsHook([&] {
        const Clock::time_point now = Clock::now();
        if (form.Pane(6) != "2") return;
        if (pauses++ > 0) gaps.push_back(Milliseconds(now - last));
        last = now;
        if (pauses == pausesBeforeStop) {
            pressed = Clock::now();
            form.Click(Control::按钮2);
        }
    });
    form.TypeText(Control::编辑框1, dir.string());
    form.Click(Control::按钮2);
    const Clock::time_point ended = Clock::now();
    std::filesystem::remove_all(dir);

    if (pauses < pausesBeforeStop) {
        std::fprintf(stderr, "the scan ended before the stop was pressed\n");
        return 1;
    }
    std::sort(gaps.begin(), gaps.end());
    std::printf(
        "%ju MiB file: %d rounds of events while hashing, gap median %.2f ms, "
        "99th percentile %.2f ms, longest %.2f ms\n",
        mebibytes, pauses, gaps[gaps.size() / 2], gaps[gaps.size() * 99 / 100], gaps.back());
    std::printf("stop pressed halfway through: the scan ended %.2f ms after the press\n",
                Milliseconds(ended - pressed));
    return 0;
}

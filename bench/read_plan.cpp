/*
 * Builds, saves, loads and replays read plans. MakeReadPlan lists a tree's music files in path
 * order and runs ReadTrackInfo on each through RecordingSource, which notes every byte range the
 * readers fetch and merges them into whole pages. SaveReadPlan and LoadReadPlan carry a plan
 * through a text file. ReplayReadPlan preads just those ranges on a pool of threads, while
 * SimpleLoop reads a fixed head and tail of each file instead.
 */
#include "read_plan.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/byte_source.h"
#include "tags/music_kind.h"
#include "tags/owned_tag_tables.h"
#include "tags/read_track_info.h"

namespace murvane::bench {
namespace {

constexpr long long kPage = 4096;

// A file read straight through pread, noting which pages each read touches.
class RecordingSource final : public ByteSource {
  public:
    RecordingSource(int fd, long long size) : fd_(fd) { Attach(size); }

    // Sorts the noted ranges by offset and folds each into the last one when it starts at or
    // before that one's end, so touching or overlapping ranges merge: {0,4096}, {4096,4096},
    // {12288,4096} give {0,8192}, {12288,4096}.
    std::vector<ByteRange> Pages() const {
        std::vector<ByteRange> merged;
        std::vector<ByteRange> sorted = touched_;
        std::sort(sorted.begin(), sorted.end(),
                  [](const ByteRange& a, const ByteRange& b) { return a.offset < b.offset; });
        for (const ByteRange& range : sorted) {
            if (!merged.empty() && range.offset <= merged.back().offset + merged.back().length) {
                const long long end = std::max(merged.back().offset + merged.back().length,
                                               range.offset + range.length);
                merged.back().length = end - merged.back().offset;
            } else {
                merged.push_back(range);
            }
        }
        return merged;
    }

  private:
    std::size_t Fetch(long long offset, std::span<unsigned char> out) override {
        Note(offset, static_cast<long long>(out.size()));
        const ssize_t got = pread(fd_, out.data(), out.size(), offset);
        return got < 0 ? 0 : static_cast<std::size_t>(got);
    }
    // Goes through Fetch so the bytes it scans are noted too, and counts the zeros from the start
    // of what was actually read.
    long long CountZeros(long long from, long long stop) override {
        std::vector<unsigned char> bytes(static_cast<std::size_t>(stop - from));
        const std::size_t got = Fetch(from, bytes);
        const auto* start = bytes.data();
        return SkipZeros(start, start + got) - start;
    }
    void Note(long long offset, long long length) {
        if (length <= 0) return;
        // Widens the range to whole pages, with the end clamped to the file size: offset 5000 and
        // length 200 in a 6000-byte file give {4096, 1904}.
        const long long first = offset / kPage * kPage;
        const long long end = std::min(Size(), (offset + length + kPage - 1) / kPage * kPage);
        touched_.push_back({first, end - first});
    }

    int fd_;
    std::vector<ByteRange> touched_;
};

bool IsMusic(const std::string& name, PlannedKinds kinds) {
    const MusicKind kind = MusicKindOf(name);
    if (kinds == PlannedKinds::All) return kind != MusicKind::None;
    return kind == MusicKind::Mp3 || kind == MusicKind::Wma;
}

std::vector<ByteRange> PagesReadFrom(const std::string& path, const TagTables& tables) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // A file that cannot be opened stays in the plan with no ranges.
    if (fd < 0) return {};
    RecordingSource source(fd, lseek(fd, 0, SEEK_END));
    ReadTrackInfo(path, source, tables);
    close(fd);
    return source.Pages();
}

void ReadRanges(const FileReads& file, std::vector<unsigned char>& buffer) {
    const int fd = open(file.path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    for (const ByteRange& range : file.ranges) {
        buffer.resize(static_cast<std::size_t>(range.length));
        // The bytes are discarded; the first failed read ends this file's ranges.
        if (pread(fd, buffer.data(), buffer.size(), range.offset) < 0) break;
    }
    close(fd);
}

// In the order of their paths, close to the walk's order, which reads the tree as it lies on
// the disk.
std::vector<std::string> MusicFiles(const std::string& root, PlannedKinds kinds) {
    std::vector<std::string> paths;
    namespace fs = std::filesystem;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
         ++it) {
        const std::string name = it->path().filename().string();
        // A directory with a full stop in its name is skipped whole and never descended into.
        if (it->is_directory() && name.find('.') != std::string::npos) {
            it.disable_recursion_pending();
            continue;
        }
        // The name test comes first, so the entry's type is asked only for names of a music kind.
        if (IsMusic(name, kinds) && it->is_regular_file()) paths.push_back(it->path().string());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

}  // namespace

std::vector<FileReads> MakeReadPlan(const std::string& root, PlannedKinds kinds) {
    // One set of tag tables serves every file of the plan.
    OwnedTagTables tables;
    std::vector<FileReads> plan;
    for (std::string& path : MusicFiles(root, kinds)) {
        std::vector<ByteRange> ranges = PagesReadFrom(path, tables.View());
        plan.push_back({std::move(path), std::move(ranges)});
    }
    return plan;
}

bool SaveReadPlan(const std::vector<FileReads>& plan, const std::string& file) {
    std::ofstream out(file);
    for (const FileReads& reads : plan) {
        out << reads.path << '\n';
        for (const ByteRange& range : reads.ranges)
            out << range.offset << ' ' << range.length << ' ';
        out << '\n';
    }
    return out.good();
}

std::vector<FileReads> LoadReadPlan(const std::string& file) {
    std::ifstream in(file);
    std::vector<FileReads> plan;
    std::string path;
    std::string ranges;
    // Reads path and range lines in pairs; a last path with no ranges line is dropped, and an
    // empty ranges line gives a file with no ranges.
    while (std::getline(in, path) && std::getline(in, ranges)) {
        FileReads reads{path, {}};
        std::istringstream numbers(ranges);
        ByteRange range;
        while (numbers >> range.offset >> range.length) reads.ranges.push_back(range);
        plan.push_back(std::move(reads));
    }
    return plan;
}

void ReplayReadPlan(const std::vector<FileReads>& plan, int threads) {
    std::atomic<std::size_t> next = 0;
    const auto work = [&] {
        std::vector<unsigned char> buffer;
        // Each thread takes the next unread index from the shared counter, so every file is
        // replayed once, and each thread keeps its own buffer.
        for (std::size_t i = next++; i < plan.size(); i = next++) ReadRanges(plan[i], buffer);
    };
    std::vector<std::jthread> pool;
    // Starts threads minus one extra threads beside the calling one; the jthreads join when pool
    // is destroyed at return, so the replay has finished when the function returns.
    for (int i = 1; i < threads; ++i) pool.emplace_back(work);
    work();
}

std::size_t SimpleLoop(const std::string& root) {
    const std::vector<std::string> paths = MusicFiles(root, PlannedKinds::Mp3AndWma);
    std::vector<unsigned char> head(4096);
    std::vector<unsigned char> tail(128);
    for (const std::string& path : paths) {
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        const off_t size = lseek(fd, 0, SEEK_END);
        // The tail is read only from files longer than 128 bytes.
        if (pread(fd, head.data(), head.size(), 0) >= 0 && size > 128) {
            if (pread(fd, tail.data(), tail.size(), size - 128) < 0) tail.clear();
        }
        close(fd);
    }
    // Counts every listed file, opened or not.
    return paths.size();
}

}  // namespace murvane::bench

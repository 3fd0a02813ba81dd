// The least any scan must do, as a plan: for every music file of a tree, the pages of it that the
// tag readers touch. Replaying the plan reads exactly those bytes and nothing else, on as many
// threads as asked.
#pragma once

#include <string>
#include <vector>

namespace murvane::bench {

struct ByteRange {
    long long offset = 0;
    long long length = 0;
};

struct FileReads {
    std::string path;
    std::vector<ByteRange> ranges;  // page-aligned, ascending, not overlapping
};

// Which files a plan takes: those the window's scan reads, or every kind the readers know.
enum class PlannedKinds { Mp3AndWma, All };

// Runs the tag readers over every music file the scan would reach (no directory with a full
// stop in its name) and records the pages they read: the start, the end, an MP4 movie atom,
// wherever each kind keeps its tag.
std::vector<FileReads> MakeReadPlan(const std::string& root, PlannedKinds kinds);

// A plan kept in a file, so that a process of its own can replay it cold: a line with the path,
// then a line of "offset length" pairs.
bool SaveReadPlan(const std::vector<FileReads>& plan, const std::string& file);
std::vector<FileReads> LoadReadPlan(const std::string& file);

// Opens every planned file, reads its ranges and closes it, spread over `threads` threads.
void ReplayReadPlan(const std::vector<FileReads>& plan, int threads);

// The loop as first measured, with no tag reader run to plan it: lists the tree, then opens
// every music file, reads its first 4 KiB and its last 128 bytes and closes it, on one thread.
// Returns how many files it read.
std::size_t SimpleLoop(const std::string& root);

}  // namespace murvane::bench

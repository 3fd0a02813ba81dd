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

// Runs the tag readers over every MP3 and WMA file the scan would reach (both kinds, no
// directory with a full stop in its name) and records the pages they read.
std::vector<FileReads> MakeReadPlan(const std::string& root);

// Opens every planned file, reads its ranges and closes it, spread over `threads` threads.
void ReplayReadPlan(const std::vector<FileReads>& plan, int threads);

// The loop as first measured, with no tag reader run to plan it: lists the tree, then opens
// every music file, reads its first 4 KiB and its last 128 bytes and closes it, on one thread.
// Returns how many files it read.
std::size_t SimpleLoop(const std::string& root);

}  // namespace murvane::bench

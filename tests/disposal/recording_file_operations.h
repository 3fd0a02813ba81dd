// File operations that record what the worker asked for and answer as told, optionally holding
// each call until the test lets it go, so that a test can act while a file is in hand.
#pragma once

#include <cerrno>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <vector>

#include "platform/file_operations.h"
#include "support/bounded_wait.h"

namespace murvane::testing {

class RecordingFileOperations : public FileOperations {
  public:
    // Every path leads to a file of its own, unchanged, until the test says it is gone.
    std::optional<FileStamp> Stamp(const Text& path) override {
        std::lock_guard lock(mutex_);
        if (gone_.contains(path)) return std::nullopt;
        return FileStamp{{1, static_cast<ino_t>(std::hash<Text>{}(path))}, 1, 0, true};
    }
    void Gone(const Text& path) {
        std::lock_guard lock(mutex_);
        gone_.insert(path);
    }
    FileResult Delete(const Text& path) override {
        return Record("delete " + path, path, FileStep::Delete);
    }
    FileResult Trash(const Text& path, Text& trashedPath) override {
        trashedPath = "/trash/" + path;
        return Record("trash " + path, path, FileStep::TrashInfo);
    }
    FileResult Rename(const Text& from, const Text& to) override {
        return Record("rename " + from + " " + to, from, FileStep::Rename);
    }
    FileResult Copy(const Text& from, const Text& to) override {
        return Record("copy " + from + " " + to, from, FileStep::CopyOpen);
    }

    void FailFor(const Text& path) {
        std::lock_guard lock(mutex_);
        failing_.insert(path);
    }
    // Every call waits until Release(); Calls() shows which one is waiting.
    void Hold() {
        std::lock_guard lock(mutex_);
        held_ = true;
    }
    void Release() {
        {
            std::lock_guard lock(mutex_);
            held_ = false;
        }
        changed_.notify_all();
    }
    void WaitForCalls(std::size_t count) {
        std::unique_lock lock(mutex_);
        EXPECT_TRUE(WaitUntil(changed_, lock, [&] { return calls_.size() >= count; }))
            << "gave up waiting for " << count << " calls";
    }
    std::vector<Text> Calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }

  private:
    FileResult Record(const Text& call, const Text& path, FileStep step) {
        std::unique_lock lock(mutex_);
        calls_.push_back(call);
        changed_.notify_all();
        EXPECT_TRUE(WaitUntil(changed_, lock, [&] { return !held_; })) << "held to the end";
        return failing_.contains(path) ? FileResult::Failed(step, EIO) : FileResult::Done();
    }

    mutable std::mutex mutex_;
    std::set<Text> gone_;
    std::condition_variable changed_;
    std::vector<Text> calls_;
    std::set<Text> failing_;
    bool held_ = false;
};

}  // namespace murvane::testing

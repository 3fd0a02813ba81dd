// A window with a finished scan's results in place, for the review and disposal tests.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "app/event_bindings.h"
#include "support/bounded_wait.h"
#include "ui/headless/headless_form.h"

namespace murvane::testing {

class ReviewWindow {
  public:
    ReviewWindow() : ReviewWindow(fileSystem_) {}
    explicit ReviewWindow(FileOperations& files)
        : files_(files), bindings_(state_, form_, files, DisposalPacing{{}, {}, {}}) {
        form_.RaiseCreated();
        ResetScanState(state_.match);
    }

    // As a scan would leave it: every file after the group's first is a twin of an earlier one.
    void AddGroup(const Text& title, const std::vector<Text>& paths, const Text& artist = "") {
        MatchState& match = state_.match;
        for (std::size_t i = 0; i < paths.size(); ++i) AddScanned(paths[i], i > 0, artist);
        const auto recordOf = [&](const Text& path) {
            return static_cast<std::uint32_t>(*match.scannedFiles.IndexOf(path));
        };
        const TextPool::Id titleId = match.texts.Add(title).id;
        match.groupTable.Append(recordOf(paths.front()), titleId, match.texts.Add(artist).id,
                                titleId);
        const int position = match.groupTable.Count();
        for (std::size_t i = 1; i < paths.size(); ++i) {
            match.groupTable.AppendRecord(position, recordOf(paths[i]));
        }
    }
    // What the scan saw of the path: the file as it is now. A file without a twin founds a key
    // and is its kept copy; one with a twin is a copy of the key founded last. A scan sees each
    // path once: a path shown in a second group keeps what was recorded of it.
    void AddScanned(const Text& path, bool hasTwin, const Text& artist = "") {
        MatchState& match = state_.match;
        if (match.scannedFiles.Find(path)) return;
        const auto record = static_cast<std::uint32_t>(match.scannedFiles.Size());
        if (!hasTwin || match.keys.Empty())
            match.keys.Append(KeyCopies{.first = record, .kept = record, .values = {}});
        const auto key = static_cast<std::int32_t>(match.keys.Size() - 1);
        match.scannedFiles.Add(
            path, ScannedFile{StampAsScanned(path), match.texts.Add(artist).id, hasTwin, key});
    }
    // The file as it is now; a path with nothing behind it (most lists here are made of such
    // paths) as a file the scan saw there that has gone since.
    std::optional<FileStamp> StampAsScanned(const Text& path) {
        if (std::optional<FileStamp> now = files_.Stamp(path)) return now;
        return FileStamp{{2, static_cast<ino_t>(std::hash<Text>{}(path))}, 1, 0, true};
    }
    void AddMainRow(const Text& title) {
        const int row = form_.AppendRow(Control::超级列表框_主);
        form_.SetCell(Control::超级列表框_主, row, 0, NumberText(row + 1));
        form_.SetCell(Control::超级列表框_主, row, 1, title);
    }

    std::vector<std::vector<Text>> DetailRows() const {
        std::vector<std::vector<Text>> rows;
        for (int row = 0; row < form_.RowCount(Control::超级列表框_辅); ++row) {
            rows.push_back({});
            // Index, title, artist and path; the audio figures after them are not compared here.
            for (int column = 0; column <= kPathColumn; ++column) {
                rows.back().push_back(form_.Cell(Control::超级列表框_辅, row, column));
            }
        }
        return rows;
    }
    std::vector<int> Ticks(Control list) const {
        std::vector<int> ticks;
        for (int row = 0; row < form_.RowCount(list); ++row) {
            ticks.push_back(form_.RowTick(list, row));
        }
        return ticks;
    }

    // Waits until the disposal worker has finished and released the queue.
    void WaitUntilIdle() const {
        ExpectEventually([&] { return state_.DisposalBusy == 0; }, "the disposal worker to end");
    }

    PosixFileOperations fileSystem_;
    FileOperations& files_;
    AppState state_;
    HeadlessForm form_;
    EventBindings bindings_;
};

class ReviewFixture : public ::testing::Test, public ReviewWindow {};

}  // namespace murvane::testing

#include "scan/track_read_ahead.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iterator>
#include <thread>

#include "scan/directory_walker.h"
#include "scan/read_ahead_walk_host.h"
#include "support/temp_dir.h"
#include "support/thread_count.h"
#include "tags/owned_tag_tables.h"

namespace murvane {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::ThreadCount;
using testing::ThreadCountAfterJoins;

std::vector<Text> TagFiles() {
    std::vector<Text> paths;
    for (const auto& entry : fs::directory_iterator(MURVANE_TEST_DATA "/tags")) {
        paths.push_back(entry.path().string());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

// A whole MP3 file as far as the readers care: an ID3v2.3 tag with one title frame, then a
// little audio-like filler.
std::string Mp3WithTitle(const std::string& title) {
    const std::size_t frameSize = 1 + title.size();
    const std::size_t tagSize = 10 + frameSize;
    std::string bytes = "ID3";
    bytes += {3, 0, 0, 0, 0, static_cast<char>(tagSize >> 7), static_cast<char>(tagSize & 0x7F)};
    bytes += "TIT2";
    bytes += {0, 0, static_cast<char>(frameSize >> 8), static_cast<char>(frameSize & 0xFF), 0, 0};
    bytes += '\0';  // Latin-1
    bytes += title;
    bytes += std::string(64, '\xFF');
    return bytes;
}

// Readers that start with the first file, as they do once files were found cold.
ReadAheadShape OnAtOnce(int threads, std::size_t window) {
    ReadAheadShape shape;
    shape.threads = threads;
    shape.window = window;
    shape.coldReadsBeforeReaders = 0;
    return shape;
}

TEST(TrackReadAhead, GivesWhatAReadAtEachTurnGives) {
    OwnedTagTables tables;
    const std::vector<Text> files = TagFiles();
    ASSERT_GE(files.size(), 10u);
    const struct { ReadAheadShape shape; } cases[] = {{{0, 0}}, {{1, 1}}, {{4, 2}}, {{16, 128}}};
    for (const auto& c : cases) {
        TrackReadAhead readAhead(tables.View(), kHomeCodePage, c.shape);
        readAhead.Expect(files);
        readAhead.Expect({"/nonexistent/only-announced.mp3"});
        // Every third announced file is skipped, as a file reached before by another path is;
        // the last taken one was never announced.
        std::vector<Text> taken;
        for (std::size_t i = 0; i < files.size(); ++i) {
            if (i % 3 != 1) taken.push_back(files[i]);
        }
        taken.push_back(files.front());
        for (const Text& path : taken) {
            EXPECT_EQ(readAhead.Take(path, StampOf(path)).info, ReadTrackInfo(path, tables.View()))
                << path << " with " << c.shape.threads << " readers";
        }
    }
}

// What may befall b.mp3 (titled "Stale") after it was read or opened ahead and before its turn,
// and the title its turn must then give.
struct FileChange {
    const char* change;
    std::function<void(const TempDir&, const Text&)> apply;
    const char* title;
};

std::vector<FileChange> ChangesBeforeTheTurn() {
    return {
        {"grown",
         [](const TempDir& dir, const Text&) { dir.Write("b.mp3", Mp3WithTitle("Longer")); },
         "Longer"},
        {"rewritten in place, same size, later time",
         [](const TempDir& dir, const Text& path) {
             const auto time = fs::last_write_time(path);
             dir.Write("b.mp3", Mp3WithTitle("Fresh"));
             fs::last_write_time(path, time + std::chrono::seconds(1));
         },
         "Fresh"},
        {"replaced by another file, same size and time",
         [](const TempDir& dir, const Text& path) {
             const auto time = fs::last_write_time(path);
             const Text other = dir.Write("other", Mp3WithTitle("Fresh"));
             fs::last_write_time(other, time);
             fs::rename(other, path);
         },
         "Fresh"},
        {"removed", [](const TempDir&, const Text& path) { fs::remove(path); }, ""},
    };
}

// A scan by size or MD5 reads each file's bytes through the file its record holds, whether a
// reader read it ahead or the caller's thread at its turn; other scans' records hold none.
TEST(TrackReadAhead, RecordsHoldTheirFilesOpenWhenAskedTo) {
    OwnedTagTables tables;
    const std::vector<Text> files = TagFiles();
    ASSERT_GE(files.size(), 6u);
    for (const bool keep : {true, false}) {
        TrackReadAhead readAhead(tables.View(), kHomeCodePage, OnAtOnce(2, 8), {}, nullptr, keep);
        readAhead.Expect({files.begin(), files.begin() + 4});
        readAhead.WaitForReads();
        for (std::size_t i = 0; i < 6; ++i) {  // the last two were not announced
            const StampedTrack read = readAhead.Take(files[i], StampOf(files[i]));
            EXPECT_EQ(read.file != nullptr, keep && read.stamp.has_value()) << files[i];
            if (read.file) {
                EXPECT_EQ(read.file->Stamp(), StampOf(files[i])) << files[i];
            }
        }
    }
}

TEST(TrackReadAhead, AFileChangedAfterItsReadIsReadAgainAtItsTurn) {
    OwnedTagTables tables;
    for (const FileChange& c : ChangesBeforeTheTurn()) {
        TempDir dir;
        const Text first = dir.Write("a.mp3", Mp3WithTitle("First"));
        const Text second = dir.Write("b.mp3", Mp3WithTitle("Stale"));
        TrackReadAhead readAhead(tables.View(), kHomeCodePage, OnAtOnce(2, 8));
        readAhead.Expect({first, second});
        readAhead.WaitForReads();
        c.apply(dir, second);

        EXPECT_EQ(readAhead.Take(first, StampOf(first)).info.title, "First") << c.change;
        EXPECT_EQ(readAhead.Take(second, StampOf(second)).info.title, c.title) << c.change;
    }
}

int OpenDescriptorCount() {
    return static_cast<int>(
        std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

// The warming holds the files it warmed open until they are read: waits up to 10 s for it.
bool OpenDescriptorsReach(int count) {
    for (int i = 0; i < 1000 && OpenDescriptorCount() < count; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return OpenDescriptorCount() == count;
}

bool IsMusic(const Text& name) {
    return EndsInUpperAscii(name, "MP3") || EndsInUpperAscii(name, "WMA");
}

// Cold, the warming opens each file of a directory ahead, and whoever reads the file later goes
// on from that open: a reader ahead, or the walk's thread at the file's turn when no reader was
// told of it. Either way, what the path leads to at the file's turn is what is read.
TEST(TrackReadAhead, AFileChangedAfterItsWarmingIsReadAsItIsAtItsTurn) {
    OwnedTagTables tables;
    for (const FileChange& c : ChangesBeforeTheTurn()) {
        for (const bool announced : {true, false}) {
            TempDir dir;
            const Text first = dir.Write("a.mp3", Mp3WithTitle("First"));
            const Text second = dir.Write("b.mp3", Mp3WithTitle("Stale"));
            const int before = OpenDescriptorCount();
            {
                TrackReadAhead readAhead(tables.View(), kHomeCodePage, OnAtOnce(2, 8), IsMusic);
                readAhead.ExpectDirectories({dir.Dir()});
                ASSERT_TRUE(OpenDescriptorsReach(before + 2)) << c.change;
                c.apply(dir, second);
                readAhead.Expect(announced ? std::vector<Text>{first, second}
                                           : std::vector<Text>{first});
                EXPECT_EQ(readAhead.Take(first, StampOf(first)).info.title, "First");
                EXPECT_EQ(readAhead.Take(second, StampOf(second)).info.title, c.title)
                    << c.change << (announced ? ", read ahead" : ", read at its turn");
            }
            EXPECT_EQ(OpenDescriptorCount(), before) << c.change;
        }
    }
}

TEST(TrackReadAhead, ItsReadersEndWithItWhateverIsLeftToRead) {
    OwnedTagTables tables;
    const std::vector<Text> files = TagFiles();
    const int before = ThreadCount();
    {
        TrackReadAhead readAhead(tables.View(), kHomeCodePage, OnAtOnce(8, 1000));
        for (int round = 0; round < 50; ++round) readAhead.Expect(files);
        EXPECT_EQ(ThreadCount(), before + 8);
        readAhead.Take(files.front(), StampOf(files.front()));
    }
    EXPECT_EQ(ThreadCountAfterJoins(before), before);
}

// The walk with its announcements feeding the readers, as the scan wires them.
class ReadingHost : public ReadAheadWalkHost {
  public:
    explicit ReadingHost(const TagTables& tables)
        : ReadAheadWalkHost(readAhead_),
          readAhead_(tables, kHomeCodePage, OnAtOnce(4, 16), IsMusic) {}
    void ProcessPendingEvents() override {}
    bool StopRequested() const override { return false; }
    bool WantMp3() const override { return true; }
    bool WantWma() const override { return true; }
    void MatchFile(const Text& path, const std::optional<FileStamp>& stamp,
                   OpenedFile opened) override {
        records.emplace_back(path, Take(path, stamp, std::move(opened)).info);
    }

    std::vector<std::pair<Text, TrackInfo>> records;

  private:
    TrackReadAhead readAhead_;
};

TEST(TrackReadAhead, FedByTheWalkGivesEveryFileItsOwnRecord) {
    OwnedTagTables tables;
    TempDir tree;
    const std::vector<Text> files = TagFiles();
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string folder = i % 3 == 0 ? "" : i % 3 == 1 ? "a/" : "a/b/";
        fs::create_directories(tree.Path(folder.empty() ? "." : folder));
        fs::copy_file(files[i], tree.Path(folder + fs::path(files[i]).filename().string()));
    }
    fs::create_symlink(tree.Path("a"), tree.Path("c"));  // a second way into a/
    tree.Write("a/notes.txt", "not music");

    ReadingHost host(tables.View());
    Text dir = tree.Dir();
    DirectoryWalker(host).WalkDirectory(dir);
    const auto music = std::count_if(files.begin(), files.end(), [](const Text& path) {
        return EndsInUpperAscii(path, "MP3") || EndsInUpperAscii(path, "WMA");
    });
    ASSERT_EQ(host.records.size(), static_cast<std::size_t>(music));
    for (const auto& [path, record] : host.records) {
        EXPECT_EQ(record, ReadTrackInfo(path, tables.View())) << path;
    }
}

}  // namespace
}  // namespace murvane

#include "scan/track_read_ahead.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iterator>
#include <thread>

#include "scan/directory_walker.h"
#include "scan/read_ahead_walk_host.h"
#include "support/bounded_wait.h"
#include "support/open_file_limit.h"
#include "support/temp_dir.h"
#include "support/thread_count.h"
#include "tags/owned_tag_tables.h"

namespace murvane {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::ThreadCount;
using testing::ThreadCountAfterJoins;
using testing::WaitUntil;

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
            {
                TrackReadAhead readAhead(tables.View(), kHomeCodePage, OnAtOnce(2, 8), IsMusic);
                readAhead.ExpectDirectories({dir.Dir()});
                ASSERT_TRUE(WaitUntil([&] { return readAhead.Counts().directoriesWarmed == 1; }))
                    << c.change;
                ASSERT_EQ(readAhead.Counts().warmed.kept, 2) << c.change;
                c.apply(dir, second);
                readAhead.Expect(announced ? std::vector<Text>{first, second}
                                           : std::vector<Text>{first});
                EXPECT_EQ(readAhead.Take(first, StampOf(first)).info.title, "First");
                EXPECT_EQ(readAhead.Take(second, StampOf(second)).info.title, c.title)
                    << c.change << (announced ? ", read ahead" : ", read at its turn");
                EXPECT_EQ(readAhead.Counts().warmed.taken, 2) << c.change;
            }
        }
    }
}

// The readers read what the walk announces before the walk takes it: a read-ahead that silently
// stopped reading ahead would still give every record, only slower.
TEST(TrackReadAhead, AnnouncedFilesAreReadByTheReadersAndOthersAtTheirTurn) {
    OwnedTagTables tables;
    std::vector<Text> files = TagFiles();
    std::erase_if(files, [](const Text& path) { return !IsMusic(path); });
    TrackReadAhead readAhead(tables.View(), kHomeCodePage, OnAtOnce(2, files.size()));
    readAhead.Expect(files);
    readAhead.WaitForReads();
    for (const Text& path : files) readAhead.Take(path, StampOf(path));
    const Text unannounced = files.front();
    readAhead.Take(unannounced, StampOf(unannounced));

    const ReadAheadCounts counts = readAhead.Counts();
    EXPECT_EQ(counts.readAhead, static_cast<long long>(files.size()));
    EXPECT_EQ(counts.readAtTurn, 1);
}

// Files warmed for a directory the walk has left would stay open to the end of the scan: a
// directory overtaken while it was warmed kept hundreds.
TEST(TrackReadAhead, ADirectoryTheWalkLeftGivesUpTheFilesWarmedForIt) {
    OwnedTagTables tables;
    TempDir tree;
    for (const char* name : {"one/a.mp3", "one/b.mp3", "one/c.mp3", "two/d.mp3", "two/e.mp3"}) {
        fs::create_directories(tree.Path(name).parent_path());
        tree.Write(name, Mp3WithTitle(name));
    }
    const Text one = tree.Dir() + "one/";
    const Text two = tree.Dir() + "two/";
    TrackReadAhead readAhead(tables.View(), kHomeCodePage, OnAtOnce(2, 8), IsMusic);
    readAhead.ExpectDirectories({one, two});
    ASSERT_TRUE(WaitUntil([&] { return readAhead.Counts().directoriesWarmed == 2; }));
    ASSERT_EQ(readAhead.Counts().warmed.kept, 5);

    readAhead.Entering(one);
    readAhead.Take(one + "a.mp3", StampOf(one + "a.mp3"));
    readAhead.Entering(two);
    const WarmedCounts warmed = readAhead.Counts().warmed;
    EXPECT_EQ(warmed.taken, 1);
    EXPECT_EQ(warmed.released, 2) << "b.mp3 and c.mp3, never read, are closed";
    EXPECT_EQ(warmed.kept - warmed.taken - warmed.released, 2) << "two/ is still ahead";
}

// The warming keeps no more files open than the process's limit leaves room for, whatever the
// directory holds.
TEST(TrackReadAhead, TheWarmingKeepsFilesWithinTheOpenFileBudget) {
    OwnedTagTables tables;
    TempDir tree;
    for (int i = 0; i < 200; ++i) tree.Write("f" + std::to_string(i) + ".mp3", Mp3WithTitle("x"));
    std::optional<TrackReadAhead> readAhead;
    {
        const testing::SoftOpenFileLimit lowered(600);  // room for (600 - 256) / 2 = 172
        readAhead.emplace(tables.View(), kHomeCodePage, OnAtOnce(2, 8), IsMusic);
    }
    readAhead->ExpectDirectories({tree.Dir()});
    ASSERT_TRUE(WaitUntil([&] { return readAhead->Counts().directoriesWarmed == 1; }));
    EXPECT_EQ(readAhead->Counts().warmed.kept, 172);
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
    bool WantsKind(MusicKind kind) const override {
        return kind == MusicKind::Mp3 || kind == MusicKind::Wma;
    }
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

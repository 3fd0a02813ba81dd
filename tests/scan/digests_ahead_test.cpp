#include "scan/digests_ahead.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <thread>

#include "match/matcher.h"
#include "platform/ends_digest.h"
#include "platform/file_content_hasher.h"
#include "reactions/form_match_view.h"
#include "scan/ahead_content_hasher.h"
#include "scan/directory_walker.h"
#include "scan/read_ahead_walk_host.h"
#include "scan/track_read_ahead.h"
#include "support/temp_dir.h"
#include "support/thread_count.h"
#include "tags/owned_tag_tables.h"
#include "ui/headless/headless_form.h"

namespace murvane {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::ThreadCount;
using testing::ThreadCountAfterJoins;

ReadAheadShape OnAtOnce(int threads) {
    ReadAheadShape shape;
    shape.threads = threads;
    shape.coldReadsBeforeReaders = 0;
    return shape;
}

// One reader at work, which only hashes, as before files are found cold.
ReadAheadShape OneWhileWarm() {
    ReadAheadShape shape;
    shape.threads = 4;
    shape.readersWhileWarm = 1;
    shape.coldReadsBeforeReaders = 1000;
    return shape;
}

// A scan by MD5 wired as the window wires it, its readers hashing ahead or not. `beforeFirst`
// runs when the walk hands over its first file, once the readers have read (and hashed) every
// file announced so far.
class Md5Scan : public ReadAheadWalkHost {
  public:
    Md5Scan(const ReadAheadShape& shape, bool ahead, std::function<void()> beforeFirst)
        : ReadAheadWalkHost(readAhead_),
          beforeFirst_(std::move(beforeFirst)),
          readAhead_(tables_.View(), kHomeCodePage, shape, {}, ahead ? &digests_ : nullptr, true),
          view_(form_),
          matcher_(
              state_, options_, view_,
              [this](const Text& path, const std::optional<FileStamp>& stamp, OpenedFile opened) {
                  return Take(path, stamp, std::move(opened));
              },
              ahead ? static_cast<ContentHasher&>(aheadHasher_) : files_) {
        ResetScanState(state_);
    }

    void ProcessPendingEvents() override {}
    bool StopRequested() const override { return false; }
    bool WantsKind(MusicKind kind) const override { return kind == MusicKind::Mp3; }
    void MatchFile(const Text& path, const std::optional<FileStamp>& stamp,
                   OpenedFile opened) override {
        if (beforeFirst_) {
            readAhead_.WaitForReads();
            std::exchange(beforeFirst_, {})();
        }
        matcher_.MatchFile(path, stamp, std::move(opened));
    }

    // Every group's paths, each with its twin flag, and the count of duplicates.
    Text Outcome() const {
        Text outcome;
        for (int position = 1; position <= state_.groupTable.Count(); ++position) {
            for (const Text& path : GroupAt(state_, position).paths) {
                outcome += path + (HasTwin(state_, path) ? " (twin) " : " ");
            }
            outcome += "\n";
        }
        return outcome + "duplicates " + std::to_string(state_.DuplicateCount);
    }
    long long FilesHashed() { return digests_.HashedCount() + aheadHasher_.HashedCount(); }

  private:
    std::function<void()> beforeFirst_;
    OwnedTagTables tables_;
    DigestsAhead digests_;  // outlives the readers that hash into it
    TrackReadAhead readAhead_;
    FileContentHasher files_{[] { return true; }};
    AheadContentHasher aheadHasher_{files_, digests_, [] { return true; }};
    MatchState state_;
    MatchOptions options_{.byMd5 = 1, .wantMp3 = 1};
    HeadlessForm form_;
    FormMatchView view_;
    Matcher matcher_;
};

// The music files of `dir` in the order the walk hands them over.
std::vector<Text> InWalkOrder(const TempDir& dir) {
    std::vector<Text> paths;
    for (const auto& entry : fs::directory_iterator(dir.Path())) {
        if (EndsInUpperAscii(entry.path().string(), "MP3")) paths.push_back(entry.path().string());
    }
    return paths;
}

// New bytes of the same size and a later time: the stamp alone tells the file changed.
void RewriteInPlace(const Text& path, const std::string& bytes) {
    const auto time = fs::last_write_time(path);
    std::ofstream(path, std::ios::binary) << bytes;
    fs::last_write_time(path, time + std::chrono::seconds(1));
}

// A file of three blocks: its ends, the first and the last, and a middle only its hash sees.
std::string Blocks(char head, char middle, char tail) {
    const auto block = static_cast<std::size_t>(kEndBlockBytes);
    return std::string(block, head) + std::string(block, middle) + std::string(block, tail);
}

TEST(DigestsAhead, GiveTheOutcomeOfHashingEachFileInTurn) {
    const bool root = geteuid() == 0;
    const struct {
        const char* name;
        std::map<std::string, std::string> files;
        std::function<void(const TempDir&)> setUp;
        std::function<void(const TempDir&)> changeAfterHashing;
        long long filesHashed;
    } cases[] = {
        {"sizes shared",
         {{"a.mp3", "same"}, {"b.mp3", "same"}, {"c.mp3", "diff"}, {"d.mp3", "x"}},
         {},
         {},
         2},
        {"one size, other first blocks",
         {{"a.mp3", Blocks('a', 'm', 'z')}, {"b.mp3", Blocks('b', 'm', 'z')}},
         {},
         {},
         0},
        {"one size, other last blocks",
         {{"a.mp3", Blocks('a', 'm', 'z')}, {"b.mp3", Blocks('a', 'm', 'y')}},
         {},
         {},
         0},
        {"the same ends, other middles",
         {{"a.mp3", Blocks('a', 'm', 'z')}, {"b.mp3", Blocks('a', 'n', 'z')}},
         {},
         {},
         2},
        {"the same bytes among others of their size",
         {{"a.mp3", Blocks('a', 'm', 'z')},
          {"b.mp3", Blocks('a', 'm', 'y')},
          {"c.mp3", Blocks('a', 'm', 'z')},
          {"d.mp3", Blocks('b', 'm', 'z')}},
         {},
         {},
         2},
        {"unique sizes", {{"a.mp3", "1"}, {"b.mp3", "22"}, {"c.mp3", "333"}}, {}, {}, 0},
        {"hard links to one file",
         {{"a.mp3", "same"}},
         [](const TempDir& dir) { fs::create_hard_link(dir.Path("a.mp3"), dir.Path("b.mp3")); },
         {},
         0},
        {"hard links and another file of their size",
         {{"a.mp3", "same"}, {"c.mp3", "diff"}},
         [](const TempDir& dir) { fs::create_hard_link(dir.Path("a.mp3"), dir.Path("b.mp3")); },
         {},
         0},
        // Rewritten with the same size and ends, so that only the stamp and the whole hash tell:
        // the walk hashes it again, whichever file it is.
        {"the first of its size changed after its hash",
         {{"a.mp3", Blocks('a', 'm', 'z')},
          {"b.mp3", Blocks('a', 'm', 'z')},
          {"c.mp3", Blocks('a', 'm', 'z')}},
         {},
         [](const TempDir& dir) {
             RewriteInPlace(InWalkOrder(dir).front(), Blocks('a', 'n', 'z'));
         },
         4},
        {"a later one changed after its hash",
         {{"a.mp3", Blocks('a', 'm', 'z')},
          {"b.mp3", Blocks('a', 'm', 'z')},
          {"c.mp3", Blocks('a', 'm', 'z')}},
         {},
         [](const TempDir& dir) { RewriteInPlace(InWalkOrder(dir).back(), Blocks('a', 'n', 'z')); },
         4},
        {"files that cannot be read",
         {{"a.mp3", "aaaa"}, {"b.mp3", "aaaa"}, {"locked.mp3", "aaaa"}},
         [](const TempDir& dir) {
             fs::permissions(dir.Path("locked.mp3"), fs::perms::none);
             dir.MakeDir("folder.mp3");
             ASSERT_EQ(::mkfifo(dir.Path("fifo.mp3").c_str(), 0600), 0);
         },
         {},
         root ? 3 : 2},
    };
    const struct {
        const char* name;
        ReadAheadShape shape;
    } shapes[] = {{"readers at tags and hashes", OnAtOnce(4)},
                  {"one reader at hashes only", OneWhileWarm()}};
    for (const auto& shape : shapes) {
        for (const auto& c : cases) {
            TempDir dir;
            for (const auto& [name, bytes] : c.files) dir.Write(name, bytes);
            if (c.setUp) c.setUp(dir);

            Md5Scan ahead(shape.shape, true, [&] {
                if (c.changeAfterHashing) c.changeAfterHashing(dir);
            });
            Text top = dir.Dir();
            DirectoryWalker(ahead).WalkDirectory(top);
            Md5Scan inTurn(shape.shape, false, {});
            DirectoryWalker(inTurn).WalkDirectory(top);

            EXPECT_EQ(ahead.Outcome(), inTurn.Outcome()) << c.name << ", " << shape.name;
            EXPECT_EQ(ahead.FilesHashed(), c.filesHashed) << c.name << ", " << shape.name;
        }
    }
}

// Two files that only a byte halfway tells apart, of `bytes` each, all but that byte a hole: their
// ends agree, so only their whole hashes tell them apart.
// Named as WMA files, whose tags are found at the start, so that the tag readers do not wander
// through the hole.
std::vector<Text> LargeSparseTwins(const TempDir& dir, std::uintmax_t bytes) {
    std::vector<Text> paths;
    for (const char* name : {"1.wma", "2.wma"}) {
        const Text path = dir.Write(name);
        fs::resize_file(path, bytes);
        std::ofstream(path, std::ios::binary | std::ios::in)
            .seekp(static_cast<std::streamoff>(bytes / 2))
            .put(name[0]);
        paths.push_back(path);
    }
    return paths;
}

TEST(DigestsAhead, AStopWhileAReaderHashesALargeFileEndsTheReaders) {
    OwnedTagTables tables;
    TempDir dir;
    const std::vector<Text> paths = LargeSparseTwins(dir, std::uintmax_t{1} << 30);
    const int threadsBefore = ThreadCount();
    DigestsAhead digests;
    int rounds = 0;
    {
        TrackReadAhead readAhead(tables.View(), kHomeCodePage, OnAtOnce(2), {}, &digests);
        readAhead.Expect(paths);
        // Either file may be hashed first, by the reader that learns of the other.
        std::optional<std::pair<Text, FileStamp>> hashing;
        while (!hashing) {
            for (const Text& path : paths) {
                if (digests.Find(StampOf(path).value())) hashing.emplace(path, *StampOf(path));
            }
            std::this_thread::yield();
        }

        FileContentHasher files([] { return true; });
        // The walk waits for the reader's digest; the stop comes with its third round of events.
        AheadContentHasher hasher(files, digests, [&] { return ++rounds < 3; });
        EXPECT_TRUE(hasher.Open(hashing->first, hashing->second)->Md5().stopped);
        EXPECT_EQ(hasher.HashedCount(), 0);
    }
    EXPECT_EQ(rounds, 3);
    EXPECT_EQ(ThreadCountAfterJoins(threadsBefore), threadsBefore)
        << "the readers ended with the scan";
    EXPECT_EQ(digests.HashedCount(), 0) << "the reader gave its hash up between two slices";
}

}  // namespace
}  // namespace murvane

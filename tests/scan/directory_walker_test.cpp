/*
 * Exercises the directory walker through a host that records each path handed to MatchFile, its
 * stamp, whether it came open, and its place among the paths announced through ExpectFiles. Walk
 * runs one walker over a temporary tree and returns the recorded paths relative to the tree's
 * root. The expectations therefore read as relative names in byte order: a directory's files
 * first, then its subdirectories, depth first. The host's public fields steer a walk: kinds
 * decides what matches, stop ends it, readsAtTurn asks for opened files and wantsFilesAheadFrom
 * delays announcements. Cases that need root or a bind mount skip themselves otherwise.
 */
#include "scan/directory_walker.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <unordered_map>

#include "support/temp_dir.h"

namespace murvane {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Records what the walk hands over, relative to the search directory.
class RecordingHost : public WalkHost {
  public:
    explicit RecordingHost(Text root) : root_(std::move(root)) {}

    // Counts every call so tests can set stop from onEvents at a chosen point; the walker makes
    // one call per listed entry, "." and ".." included.
    void ProcessPendingEvents() override {
        ++events;
        if (onEvents) onEvents(events);
    }
    bool StopRequested() const override { return stop; }
    bool WantsKind(MusicKind kind) const override {
        // The walker is expected to ask only about real kinds, never about MusicKind::None.
        EXPECT_NE(kind, MusicKind::None);
        return kinds.contains(kind);
    }
    bool ReadsAtTurn() const override { return readsAtTurn; }
    void MatchFile(const Text& path, const std::optional<FileStamp>& stamp,
                   OpenedFile opened) override {
        // On failure ASSERT returns from MatchFile before anything is pushed, so the parallel
        // vectors stay the same length.
        ASSERT_EQ(path.rfind(root_, 0), 0u) << path;
        handed.push_back(path.substr(root_.size()));
        stamps.push_back(stamp);
        handedOpen.push_back(opened.IsOpen());
        if (opened.IsOpen()) {
            EXPECT_EQ(opened.Stamp(), stamp) << path;
        }
        const auto found = announced.find(path);
        announcedAt.push_back(found == announced.end() ? -1 : found->second);
        if (onMatch) onMatch();
    }
    void ExpectFiles(std::vector<Text> paths) override {
        // Places count from zero in order of announcement, since the size is read before the
        // insert. A path announced twice keeps its first place, because emplace leaves an existing
        // key alone.
        for (const Text& path : paths) announced.emplace(path, static_cast<long>(announced.size()));
    }
    // With the default of 0, announcements are wanted from the start; with 2, none are wanted
    // until two files were handed over.
    bool WantsFilesAhead() const override { return handed.size() >= wantsFilesAheadFrom; }

    // Mp3 alone unless a test replaces the set.
    std::set<MusicKind> kinds{MusicKind::Mp3};
    bool stop = false;
    bool readsAtTurn = false;
    std::size_t wantsFilesAheadFrom = 0;  // how many files go before announcements are wanted
    int events = 0;
    std::function<void(int)> onEvents;
    std::function<void()> onMatch;
    std::vector<Text> handed;
    std::unordered_map<Text, long> announced;  // each path with its place among the announced
    std::vector<long> announcedAt;             // where each handed path stood, or -1
    std::vector<std::optional<FileStamp>> stamps;
    std::vector<bool> handedOpen;

  private:
    Text root_;
};

std::vector<Text> Walk(const TempDir& tree, RecordingHost& host) {
    // WalkDirectory may rewrite the text it is given, so a local copy is passed.
    Text dir = tree.Path().string();
    DirectoryWalker(host).WalkDirectory(dir);
    return host.handed;
}

using Paths = std::vector<Text>;

// MP3 and WMA by their last three bytes, dot or not; the other kinds by their extension.
TEST(DirectoryWalker, HandsOverTheKindsTheHostWants) {
    TempDir tree;
    const char* const names[] = {"song.mp3",     "SONG.Mp3", "songmp3", "mp3",   "song.wma",
                                 "song.mp3.bak", "mp",       "a.mp",    "x.WmA", "a.flac",
                                 "B.FLAC",       "flac",     "c.wv",    "d.aif", "e.flac.bak"};
    for (const char* name : names) tree.Write(name);
    using enum MusicKind;
    // Expected lists are in byte order, upper case before lower. "songmp3" and "mp3" match by
    // their last three bytes, while "song.mp3.bak" and "mp" do not, and a bare "flac" lacks the
    // extension its kind needs.
    const struct {
        std::set<MusicKind> kinds;
        Paths expected;
    } cases[] = {
        {{Mp3}, {"SONG.Mp3", "mp3", "song.mp3", "songmp3"}},
        {{Wma}, {"song.wma", "x.WmA"}},
        {{Mp3, Wma}, {"SONG.Mp3", "mp3", "song.mp3", "song.wma", "songmp3", "x.WmA"}},
        {{Flac}, {"B.FLAC", "a.flac"}},
        {{Flac, WavPack, Aiff}, {"B.FLAC", "a.flac", "c.wv", "d.aif"}},
        {{Opus, Wav}, {}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        RecordingHost host(tree.Dir());
        host.kinds = c.kinds;
        EXPECT_EQ(Walk(tree, host), c.expected) << c.kinds.size();
        // The 15 names plus "." and ".." give 17 calls in every case, whether or not anything
        // matches.
        EXPECT_EQ(host.events, std::ssize(names) + 2)
            << "one event batch per entry, \".\" and \"..\" included";
    }
}

TEST(DirectoryWalker, ListsFilesBeforeSubdirectoriesAndSkipsOnlyHiddenDirectories) {
    TempDir tree;
    tree.Write("b.mp3");
    tree.Write("a sub/inner/deep.mp3");
    tree.Write("a sub/one.mp3");
    tree.Write("z sub/two.mp3");
    tree.Write("Album.2003/in.mp3");
    tree.Write("Greatest Hits Vol. 2/in.mp3");
    tree.Write("Vol.2/in.mp3");
    tree.Write("a.b.c/in.mp3");
    tree.Write("trailing./in.mp3");
    tree.Write(".hidden/away.mp3");
    tree.Write("..two/away.mp3");
    tree.Write(".dotfile.mp3");
    tree.Write("Hits MP3/inside.mp3");
    tree.Write("y.mp3");

    RecordingHost host(tree.Dir());
    // Top-level names come first in byte order, then each subdirectory in byte order with its own
    // files before its subdirectories, so "a sub/one.mp3" precedes "a sub/inner/deep.mp3". "Hits
    // MP3" is a directory, yet it is both handed over by its name and walked. ".hidden" and
    // "..two" are not entered, while names with inner or trailing dots are.
    EXPECT_EQ(Walk(tree, host),
              (Paths{".dotfile.mp3", "Hits MP3", "b.mp3", "y.mp3", "Album.2003/in.mp3",
                     "Greatest Hits Vol. 2/in.mp3", "Hits MP3/inside.mp3", "Vol.2/in.mp3",
                     "a sub/one.mp3", "a sub/inner/deep.mp3", "a.b.c/in.mp3", "trailing./in.mp3",
                     "z sub/two.mp3"}));
}

// The kernel's own trees hold no music, and their links (/proc/*/cwd, /proc/*/root) lead into
// every other tree of the machine.
TEST(DirectoryWalker, NeverEntersAPseudoFileSystem) {
    TempDir tree;
    tree.Write("song.mp3");
    fs::create_symlink("/proc", tree.Path("kernel"));
    const bool sys = fs::is_directory("/sys");
    if (sys) fs::create_symlink("/sys", tree.Path("devices"));

    RecordingHost host(tree.Dir());
    host.kinds = {MusicKind::Mp3, MusicKind::Wma};
    EXPECT_EQ(Walk(tree, host), Paths{"song.mp3"});
    // ".", "..", song.mp3 and kernel make 4 calls, and devices adds one; any entry listed inside
    // /proc or /sys would raise the count.
    EXPECT_EQ(host.events, 4 + (sys ? 1 : 0)) << "only the tree's own entries are listed";
}

TEST(DirectoryWalker, NeverEntersAProcMountedInsideTheTree) {
    if (geteuid() != 0) GTEST_SKIP() << "binding /proc needs root";
    TempDir tree;
    tree.Write("song.mp3");
    fs::create_directory(tree.Path("proc"));
    if (mount("/proc", tree.Path("proc").c_str(), nullptr, MS_BIND, nullptr) != 0) {
        GTEST_SKIP() << "this machine refuses the bind: " << std::strerror(errno);
    }
    RecordingHost host(tree.Dir());
    const Paths handed = Walk(tree, host);
    // Detached before the check so no mount is left in the tree when it is removed; MNT_DETACH
    // unmounts even a busy mount.
    umount2(tree.Path("proc").c_str(), MNT_DETACH);
    EXPECT_EQ(handed, Paths{"song.mp3"});
}

TEST(DirectoryWalker, AnnouncesEveryFileBeforeHandingItOverAndInTheSameOrder) {
    TempDir tree;
    const Text original = tree.Write("a.mp3");
    fs::create_symlink(original, tree.Path("b.mp3"));  // announced, never handed over
    tree.Write("c.wma");
    tree.Write("d.txt");
    tree.Write("sub/e.mp3");
    tree.Write("sub/f.mp3");
    tree.Write("z.mp3");

    RecordingHost host(tree.Dir());
    host.kinds.insert(MusicKind::Wma);
    EXPECT_EQ(Walk(tree, host), (Paths{"a.mp3", "c.wma", "z.mp3", "sub/e.mp3", "sub/f.mp3"}));
    // b.mp3 keeps place 1 although it is skipped as the same file as a.mp3. d.txt is not a wanted
    // kind and gets no place. The subdirectory's files come after z.mp3, at places 4 and 5.
    EXPECT_EQ(host.announcedAt, (std::vector<long>{0, 2, 3, 4, 5}));
}

TEST(DirectoryWalker, AnnouncesTheRestOfADirectoryOnceTheHostWantsIt) {
    TempDir tree;
    for (const char* name : {"a.mp3", "b.mp3", "c.txt", "d.mp3", "e.mp3", "sub/f.mp3"}) {
        tree.Write(name);
    }
    RecordingHost host(tree.Dir());
    host.wantsFilesAheadFrom = 2;
    EXPECT_EQ(Walk(tree, host), (Paths{"a.mp3", "b.mp3", "d.mp3", "e.mp3", "sub/f.mp3"}));
    // a.mp3 and b.mp3 go over unannounced. After the second handover the rest of the root, d.mp3
    // and e.mp3, takes places 0 and 1, and sub/f.mp3 takes 2; c.txt gets none.
    EXPECT_EQ(host.announcedAt, (std::vector<long>{-1, -1, 0, 1, 2}));
}

TEST(DirectoryWalker, AppendsTheSeparatorToTheCallersText) {
    TempDir tree;
    tree.Write("a.mp3");
    for (Text dir : {tree.Path().string(), tree.Dir()}) {
        RecordingHost host(tree.Dir());
        DirectoryWalker(host).WalkDirectory(dir);
        // Both the bare path and the one ending in a separator come back as tree.Dir(), so a
        // separator is added only when it is missing, and the relative name shows none doubled.
        EXPECT_EQ(dir, tree.Dir());
        EXPECT_EQ(host.handed, Paths{"a.mp3"});
    }
}

// Whether the host reads files at their turn or not, the walk hands over the same files, each
// physical file once.
class DirectoryWalkerEitherWay : public ::testing::TestWithParam<bool> {
  protected:
    Paths Walked(const TempDir& tree) {
        RecordingHost host(tree.Dir());
        // The parameter decides whether the host asks for files to be opened at their turn.
        host.readsAtTurn = GetParam();
        return Walk(tree, host);
    }
};

INSTANTIATE_TEST_SUITE_P(ReadAtTurn, DirectoryWalkerEitherWay, ::testing::Bool());

TEST_P(DirectoryWalkerEitherWay, SkipsWhatIsNotARegularFileOrDirectory) {
    TempDir tree;
    // Both names end in .mp3, so only what they lead to excludes them: a named pipe, and a link to
    // nothing.
    ASSERT_EQ(mkfifo(tree.Path("fifo.mp3").c_str(), 0644), 0);
    fs::create_symlink(tree.Path("nowhere.mp3"), tree.Path("dangling.mp3"));
    tree.Write("real.mp3");

    EXPECT_EQ(Walked(tree), Paths{"real.mp3"});
}

TEST(DirectoryWalker, MissingDirectoryYieldsNothing) {
    TempDir tree;
    RecordingHost host(tree.Dir());
    Text dir = tree.Dir() + "absent";
    // Not even "." and ".." are reported for a directory that cannot be opened.
    DirectoryWalker(host).WalkDirectory(dir);
    EXPECT_TRUE(host.handed.empty());
    EXPECT_EQ(host.events, 0);
}

TEST_P(DirectoryWalkerEitherWay, EndsInALinkLoopAndEntersEachDirectoryOnce) {
    TempDir tree;
    tree.Write("music/a.mp3");
    // music/back leads back to the root and other leads to music, so following links would cycle.
    // music comes first in byte order, and other, reaching the same directory, is not entered
    // again.
    fs::create_directory_symlink(tree.Path(), tree.Path("music/back"));
    fs::create_directory_symlink(tree.Path("music"), tree.Path("other"));

    EXPECT_EQ(Walked(tree), Paths{"music/a.mp3"});
}

TEST_P(DirectoryWalkerEitherWay, HandsOverOnePhysicalFileOnce) {
    TempDir tree;
    const Text original = tree.Write("a.mp3");
    fs::create_symlink(original, tree.Path("b.mp3"));
    // The symbolic link reaches the same file as a.mp3, and the hard link is the same inode, so
    // only the first name in byte order is handed over.
    fs::create_hard_link(original, tree.Path("c.mp3"));
    tree.Write("d.mp3");

    EXPECT_EQ(Walked(tree), (Paths{"a.mp3", "d.mp3"}));
}

// A host that reads at the turn gets each readable file open, with the stamp of what it opened;
// what cannot be opened as a file still comes with the stamp of what the name leads to.
TEST(DirectoryWalker, HandsOverOpenWhatTheHostReadsAtItsTurn) {
    TempDir tree;
    tree.Write("a.mp3", "abc");
    fs::create_directory(tree.Path("folder.mp3"));
    const Text locked = tree.Write("locked.mp3", "abcd");
    fs::permissions(locked, fs::perms::none);
    // Root ignores the missing permissions, so whether locked.mp3 comes open depends on the
    // effective user.
    const bool root = geteuid() == 0;

    RecordingHost host(tree.Dir());
    host.readsAtTurn = true;
    ASSERT_EQ(Walk(tree, host), (Paths{"a.mp3", "folder.mp3", "locked.mp3"}));
    for (std::size_t i = 0; i < host.handed.size(); ++i) {
        const Text path = tree.Dir() + host.handed[i];
        EXPECT_EQ(host.stamps[i], StampOf(path)) << path;
    }
    // folder.mp3 matches by name but is a directory, so it comes unopened yet still with the
    // directory's stamp.
    EXPECT_EQ(host.handedOpen, (std::vector<bool>{true, false, root}));
}

TEST(DirectoryWalker, StopsHandingOverOnceTheFlagIsSeen) {
    TempDir tree;
    for (const char* name : {"a.mp3", "b.mp3", "c.mp3", "sub/d.mp3", "sub/e.mp3"}) {
        tree.Write(name);
    }
    RecordingHost host(tree.Dir());
    // Events 1 and 2 are "." and ".."; the stop arrives with the batch before "b.mp3".
    host.onEvents = [&host](int events) { host.stop = host.stop || events == 4; };
    EXPECT_EQ(Walk(tree, host), Paths{"a.mp3"});
    EXPECT_EQ(host.events, 4) << "the second pass and the subdirectory are skipped";
}

TEST(DirectoryWalker, AStopInsideASubdirectoryUnwindsEveryLevel) {
    TempDir tree;
    for (const char* name : {"a/1.mp3", "a/2.mp3", "b/3.mp3", "c/4.mp3"}) tree.Write(name);
    RecordingHost host(tree.Dir());
    // stop turns on at the first event after a/2.mp3 is handed over, so the walker must unwind out
    // of a/ without going on to b/ and c/.
    host.onEvents = [&host](int) { host.stop = host.stop || host.handed.size() == 2; };
    EXPECT_EQ(Walk(tree, host), (Paths{"a/1.mp3", "a/2.mp3"}));
}

}  // namespace
}  // namespace murvane

namespace murvane {
namespace {

TEST(DirectoryWalkerUnusual, NamesAreHandedOverAsTheBytesOnDisk) {
    TempDir tree;
    // Names with a newline, a backslash and bytes above 0x7F, none of them escaped or translated
    // on the way.
    const Paths names = {"a\nb.mp3", "back\\slash.mp3", "caf\xE9.mp3", "\xE4\xB8\xAD.mp3",
                         "\xFF\xFE.mp3"};
    for (const Text& name : names) tree.Write(name);
    tree.Write("\xE9t\xE9/deep.mp3");
    RecordingHost host(tree.Dir());
    Paths expected = names;
    // std::string compares its chars as unsigned, the same byte order the walker lists in. The
    // subdirectory's file follows all top-level files.
    std::sort(expected.begin(), expected.end());
    expected.push_back("\xE9t\xE9/deep.mp3");
    EXPECT_EQ(Walk(tree, host), expected);
}

TEST(DirectoryWalkerUnusual, WhatCannotBeListedYieldsNothingAndTheWalkGoesOn) {
    TempDir tree;
    tree.Write("a/1.mp3");
    tree.Write("b/2.mp3");
    tree.Write("c/3.mp3");
    tree.Write("file-not-dir");
    RecordingHost host(tree.Dir());
    // The second directory disappears while the first one is walked.
    host.onMatch = [&] { fs::remove_all(tree.Path("b")); };
    // remove_all runs after every match; once b is gone it removes nothing. b/ was listed before
    // it vanished, so opening it fails and the walk goes on to c/.
    EXPECT_EQ(Walk(tree, host), (Paths{"a/1.mp3", "c/3.mp3"}));

    RecordingHost fileHost(tree.Dir());
    Text notADirectory = tree.Dir() + "file-not-dir";
    // A path naming a regular file is not a directory and yields no match.
    DirectoryWalker(fileHost).WalkDirectory(notADirectory);
    EXPECT_TRUE(fileHost.handed.empty());
}

TEST(DirectoryWalkerUnusual, AnUnreadableDirectoryIsSkipped) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads every directory";
    TempDir tree;
    tree.Write("locked/1.mp3");
    tree.Write("open/2.mp3");
    // perms::none also takes away the search right, so a non-root user can neither list nor enter
    // the directory.
    fs::permissions(tree.Path("locked"), fs::perms::none);
    RecordingHost host(tree.Dir());
    EXPECT_EQ(Walk(tree, host), Paths{"open/2.mp3"});
}

TEST(DirectoryWalkerUnusual, AHundredThousandEntriesInOneDirectory) {
    TempDir tree;
    constexpr int kEntries = 100000;
    for (int i = 0; i < kEntries; ++i) {
        std::ofstream(tree.Path(std::to_string(i) + ".mp3"));
    }
    RecordingHost host(tree.Dir());
    const Paths handed = Walk(tree, host);
    ASSERT_EQ(handed.size(), static_cast<std::size_t>(kEntries));
    // The order is by bytes, not by number: "10.mp3" sorts before "2.mp3".
    EXPECT_TRUE(std::is_sorted(handed.begin(), handed.end()));
}

// Builds `depth` nested directories named "d" below `root`, one level at a time, since the
// whole path may be longer than a single call accepts; leaves `file` at the bottom.
void MakeDeepTree(const fs::path& root, int depth, const char* file) {
    // Each level is opened relative to the previous descriptor, and the old one is closed, so at
    // most two descriptors are held and no call sees more than the name "d".
    int fd = open(root.c_str(), O_RDONLY | O_DIRECTORY);
    for (int level = 0; level < depth; ++level) {
        ASSERT_EQ(mkdirat(fd, "d", 0755), 0);
        const int next = openat(fd, "d", O_RDONLY | O_DIRECTORY);
        close(fd);
        fd = next;
    }
    // Opening with O_CREAT and closing at once leaves an empty file.
    close(openat(fd, file, O_CREAT | O_WRONLY, 0644));
    close(fd);
}

TEST(DirectoryWalkerUnusual, ATreeTwoThousandDirectoriesDeep) {
    TempDir tree;
    MakeDeepTree(tree.Path(), 2000, "deep.mp3");
    std::ofstream(tree.Path("d/d/shallow.mp3"));
    Text relative;
    for (int depth = 0; depth < 2000; ++depth) relative += "d/";
    RecordingHost host(tree.Dir());
    // Each level adds two bytes, so deep.mp3 lies about 4000 bytes below the root. shallow.mp3
    // comes first because d/d lists its files before its subdirectory.
    EXPECT_EQ(Walk(tree, host), (Paths{"d/d/shallow.mp3", relative + "deep.mp3"}));
}

TEST(DirectoryWalkerUnusual, ATreeDeeperThanAPathCanNameEndsWhereThePathsDo) {
    TempDir tree;
    MakeDeepTree(tree.Path(), 2100, "unreachable.mp3");
    std::ofstream(tree.Path("d/near.mp3"));
    RecordingHost host(tree.Dir());
    // 2100 levels make a relative path of over 4200 bytes, past Linux's 4096-byte path limit, so
    // only what lies nearer the top is handed over.
    EXPECT_EQ(Walk(tree, host), Paths{"d/near.mp3"});
}

}  // namespace
}  // namespace murvane

#include "platform/trash.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/local_time.h"
#include "platform/loop_mount.h"
#include "platform/scoped_environment.h"
#include "platform/trash_info.h"
#include "support/scripted_faults.h"
#include "support/temp_dir.h"
#include "support/tree_snapshot.h"

namespace murvane {
namespace {

namespace fs = std::filesystem;
using testing::Fault;
using testing::LoopMount;
using testing::LoopMountKind;
using testing::ScopedEnvironment;
using testing::ScriptedFaults;
using testing::TempDir;

constexpr uid_t kOtherUser = 4321;

std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool Exists(const fs::path& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

mode_t ModeOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

std::string Describe(const TrashResult& result) {
    return DescribeFileResult(result.file);
}

Text UidText() {
    return NumberText(getuid());
}

// A trashing with the clock read around it: the record's date is one of the seconds between.
struct Trashing {
    TrashResult result;
    std::time_t before;
    std::time_t after;
};

Trashing Trashed(const Trash& trash, const Text& path) {
    const std::time_t before = std::time(nullptr);
    TrashResult result = trash.Put(path);
    return {std::move(result), before, std::time(nullptr)};
}

// The record holds exactly the three lines the freedesktop.org trash asks for.
void ExpectRecord(const Trashing& trashing, const std::string& encodedPath) {
    const std::string text = Bytes(trashing.result.infoPath);
    bool matched = false;
    for (std::time_t second = trashing.before; second <= trashing.after; ++second) {
        matched |= text == "[Trash Info]\nPath=" + encodedPath +
                               "\nDeletionDate=" + LocalDateTimeText(second) + "\n";
    }
    EXPECT_TRUE(matched) << text << "\nwanted Path=" << encodedPath;
}

// Expects the file to be where it was, with its bytes, and the trash not to know it.
void ExpectLeftAlone(const TrashResult& result, const fs::path& file, const std::string& bytes) {
    EXPECT_FALSE(result.Ok());
    EXPECT_TRUE(result.trashedPath.empty());
    EXPECT_EQ(Bytes(file), bytes) << file;
}

class TrashTest : public ::testing::Test {
  protected:
    TrashPlaces Places() const { return {(tree_.Path() / "data/Trash").string(), getuid()}; }
    fs::path HomeTrash() const { return tree_.Path() / "data/Trash"; }
    std::string RealTree() const { return fs::canonical(tree_.Path()).string(); }

    TempDir tree_;
};

// The home trash is where XDG_DATA_HOME says, made as needed and private to the user; the path
// in the record is absolute and percent-encoded, whatever code page the name is in.
TEST_F(TrashTest, HomeTrashTakesFilesOfItsOwnMountWithTheirRecord) {
    ScopedEnvironment environment;
    environment.Set("XDG_DATA_HOME", (tree_.Path() / "data").c_str());
    const Text name = "a b%\xE4\xB8\xAD\xD6\xD0.mp3";  // 中 in UTF-8, then 中 in GBK
    const Text song = tree_.Write("music/" + name, "song bytes");
    struct stat was {};
    ASSERT_EQ(lstat(song.c_str(), &was), 0);

    const Trashing trashing = Trashed(Trash(TrashPlaces::FromEnvironment()), song);

    ASSERT_TRUE(trashing.result.Ok()) << Describe(trashing.result);
    EXPECT_EQ(trashing.result.trashedPath, (HomeTrash() / "files" / name).string());
    EXPECT_EQ(trashing.result.infoPath, (HomeTrash() / "info" / (name + ".trashinfo")).string());
    EXPECT_FALSE(Exists(song));
    EXPECT_EQ(Bytes(trashing.result.trashedPath), "song bytes");
    EXPECT_EQ(trashing.result.stamp.id, (FileId{was.st_dev, was.st_ino}));
    ExpectRecord(trashing, RealTree() + "/music/a%20b%25%E4%B8%AD%D6%D0.mp3");
    for (const char* made : {"data", "data/Trash", "data/Trash/files", "data/Trash/info"}) {
        EXPECT_EQ(ModeOf(tree_.Path() / made), 0700u) << made;
    }
}

// A name the trash holds already is never reused: neither a file's record nor a file without
// one (left by another program) is replaced, and a record made for a name found taken goes again.
TEST_F(TrashTest, ANameTakenInTheTrashIsNeverReplaced) {
    const Trash trash(Places());
    const Trashing first = Trashed(trash, tree_.Write("a/song.mp3", "first"));
    ASSERT_TRUE(first.result.Ok()) << Describe(first.result);
    const std::string firstRecord = Bytes(first.result.infoPath);
    tree_.Write("data/Trash/files/song.mp3.2", "file without record");
    tree_.Write("data/Trash/info/song.mp3.3.trashinfo", "record without file");

    const Trashing second = Trashed(trash, tree_.Write("b/song.mp3", "second"));

    ASSERT_TRUE(second.result.Ok()) << Describe(second.result);
    EXPECT_EQ(second.result.trashedPath, (HomeTrash() / "files/song.mp3.4").string());
    EXPECT_EQ(Bytes(second.result.trashedPath), "second");
    ExpectRecord(second, RealTree() + "/b/song.mp3");
    EXPECT_EQ(Bytes(HomeTrash() / "files/song.mp3"), "first");
    EXPECT_EQ(Bytes(first.result.infoPath), firstRecord);
    EXPECT_EQ(Bytes(HomeTrash() / "files/song.mp3.2"), "file without record");
    EXPECT_FALSE(Exists(HomeTrash() / "info/song.mp3.2.trashinfo"));
    EXPECT_EQ(Bytes(HomeTrash() / "info/song.mp3.3.trashinfo"), "record without file");
    EXPECT_FALSE(Exists(HomeTrash() / "files/song.mp3.3"));
}

// A name near the longest a directory takes still gets a record beside it: the trash's name is
// cut, at a character's end, and the record keeps the whole path.
TEST_F(TrashTest, ALongNameIsCutForTheTrashButNotInTheRecord) {
    Text name;
    for (int i = 0; i < 82; ++i) name += "\xE4\xB8\xAD";
    name += ".mp3";  // 250 bytes
    const Trash trash(Places());
    Text trashedNames[2];
    for (int i = 0; i < 2; ++i) {
        const std::string folder = i == 0 ? "a" : "b";
        const Trashing trashing = Trashed(trash, tree_.Write(folder + "/" + name, folder));
        ASSERT_TRUE(trashing.result.Ok()) << Describe(trashing.result);
        trashedNames[i] = fs::path(trashing.result.trashedPath).filename().string();
        EXPECT_LE(trashedNames[i].size() + 10, 255u);
        EXPECT_TRUE(IsValidUtf8(trashedNames[i])) << trashedNames[i];
        EXPECT_EQ(Bytes(trashing.result.trashedPath), folder);
        ExpectRecord(trashing, RealTree() + "/" + folder + "/" + PercentEncodePath(name));
    }
    EXPECT_NE(trashedNames[0], trashedNames[1]);
}

// When the file cannot be renamed into the trash, its record goes again and the file stays.
TEST_F(TrashTest, AFailedRenameTakesItsRecordBack) {
    const std::vector<Fault> cases[] = {
        {{FileStep::Rename, 1, EACCES}},
        {{FileStep::Rename, 1, EINVAL}, {FileStep::RenameLink, 1, EPERM}},
        {{FileStep::Rename, 1, EINVAL}, {FileStep::RenameUnlink, 1, EBUSY}},
        {{FileStep::TrashInfo, 1, ENOSPC}},
    };
    const Text song = tree_.Write("music/song.mp3", "bytes");
    for (const auto& faults : cases) {
        ScriptedFaults injected(faults);
        const TrashResult result = Trash(Places(), &injected).Put(song);
        ExpectLeftAlone(result, song, "bytes");
        EXPECT_EQ(result.file.step, faults.back().step);
        EXPECT_TRUE(fs::is_empty(HomeTrash() / "info"));
        EXPECT_TRUE(fs::is_empty(HomeTrash() / "files"));
    }
    // Where the file system refuses the no-replace flag, a link and an unlink do the rename.
    ScriptedFaults refused({{FileStep::Rename, 1, EINVAL}});
    const TrashResult linked = Trash(Places(), &refused).Put(song);
    ASSERT_TRUE(linked.Ok()) << Describe(linked);
    EXPECT_FALSE(Exists(song));
    EXPECT_EQ(Bytes(linked.trashedPath), "bytes");
}

TEST_F(TrashTest, OnlyAnExistingFileThatIsNoDirectoryGoes) {
    const struct {
        Text path;
        int error;
    } cases[] = {
        {(tree_.Path() / "missing.mp3").string(), ENOENT},
        {tree_.MakeDir("folder.mp3"), EISDIR},
        {tree_.MakeDir("folder") + "/", EINVAL},
        {"", EINVAL},
        {(tree_.Path() / "no/such/folder/a.mp3").string(), ENOENT},
    };
    for (const auto& c : cases) {
        const TrashResult result = Trash(Places()).Put(c.path);
        EXPECT_EQ(result.file, FileResult::Failed(FileStep::TrashSource, c.error)) << c.path;
        EXPECT_FALSE(NoTrashCanTake(result.file));
    }
    EXPECT_TRUE(Exists(tree_.Path() / "folder.mp3"));
}

// A symbolic link goes to the trash itself; what it leads to stays.
TEST_F(TrashTest, ALinkIsTrashedNotItsTarget) {
    const Text song = tree_.Write("music/song.mp3", "bytes");
    const fs::path link = tree_.Path() / "music/link.mp3";
    fs::create_symlink(song, link);
    const TrashResult result = Trash(Places()).Put(link.string());
    ASSERT_TRUE(result.Ok()) << Describe(result);
    EXPECT_TRUE(fs::is_symlink(result.trashedPath));
    EXPECT_FALSE(Exists(link));
    EXPECT_EQ(Bytes(song), "bytes");
}

// Undo puts a trashed file back, but never over a file that took its old name meanwhile.
TEST_F(TrashTest, RestoreNeverReplacesAFileAtTheOldPath) {
    const Trash trash(Places());
    const Text song = tree_.Write("music/song.mp3", "trashed");
    const TrashResult trashed = trash.Put(song);
    ASSERT_TRUE(trashed.Ok()) << Describe(trashed);

    tree_.Write("music/song.mp3", "newcomer");
    EXPECT_EQ(trash.Restore(trashed.trashedPath, song).error, EEXIST);
    EXPECT_EQ(Bytes(song), "newcomer");
    EXPECT_EQ(Bytes(trashed.trashedPath), "trashed");
    EXPECT_TRUE(Exists(trashed.infoPath));

    fs::remove(song);
    EXPECT_TRUE(trash.Restore(trashed.trashedPath, song).Ok());
    EXPECT_EQ(Bytes(song), "trashed");
    EXPECT_FALSE(Exists(trashed.trashedPath));
    EXPECT_FALSE(Exists(trashed.infoPath));
}

TEST(TrashPlaces, XdgDataHomeWhenAbsoluteElseTheHomeDirectory) {
    const struct {
        const char* dataHome;
        const char* home;
        const char* trash;
    } cases[] = {
        {"/data", "/home/u", "/data/Trash"},
        {"relative/data", "/home/u", "/home/u/.local/share/Trash"},
        {"", "/home/u", "/home/u/.local/share/Trash"},
        {nullptr, "/home/u", "/home/u/.local/share/Trash"},
    };
    for (const auto& c : cases) {
        ScopedEnvironment environment;
        environment.Set("XDG_DATA_HOME", c.dataHome);
        environment.Set("HOME", c.home);
        EXPECT_EQ(TrashPlaces::FromEnvironment().homeTrash, c.trash);
    }
}

TEST(TrashInfo, DeletionDateIsLocalTimeWithoutZone) {
    ScopedEnvironment environment;
    environment.Set("TZ", "CST-8");
    tzset();
    EXPECT_EQ(TrashInfoText("/m/x y.mp3", 0),
              "[Trash Info]\nPath=/m/x%20y.mp3\nDeletionDate=1970-01-01T08:00:00\n");
    EXPECT_EQ(LocalDateTimeWithOffsetText(0), "1970-01-01T08:00:00+08:00");
    environment.Set("TZ", "NST3:30");
    tzset();
    EXPECT_EQ(LocalDateTimeWithOffsetText(86400), "1970-01-01T20:30:00-03:30");
    EXPECT_EQ(PercentEncodePath("/A-z_0.9~/#?%&=+;"), "/A-z_0.9~/%23%3F%25%26%3D%2B%3B");
}

// gio, the desktop's own reader of the trash, finds the file with its old path.
TEST_F(TrashTest, GioListsTheTrashedFile) {
    const Text song = tree_.Write("music/gio song.mp3", "bytes");
    ASSERT_TRUE(Trash(Places()).Put(song).Ok());
    const std::string command =
        "XDG_DATA_HOME='" + (tree_.Path() / "data").string() + "' gio trash --list 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string listed;
    char buffer[4096];
    for (std::size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        listed.append(buffer, got);
    const int status = pclose(pipe);
    if (status != 0) GTEST_SKIP() << "gio cannot list the trash here: " << listed;
    EXPECT_NE(listed.find(RealTree() + "/music/gio song.mp3"), std::string::npos) << listed;
}

// Mounts of their own: the trash at the top of the mount, in the forms freedesktop.org
// allows, and refused where it cannot be trusted.
class MountTrashTest : public ::testing::Test {
  protected:
    // A mount with music/sub/song.mp3 on it; skips the test where nothing can be mounted.
    void MountWithSong(LoopMountKind kind, const std::string& options = {}) {
        std::string why;
        mount_ = LoopMount::Make(kind, options, why);
        if (!mount_) GTEST_SKIP() << LoopMountKindName(kind) << ": " << why;
        fs::create_directories(Top() / "music/sub");
        std::ofstream(Top() / "music/sub/song.mp3") << "song";
    }
    fs::path Top() const { return mount_->Top(); }
    // Everything on the mount but the song and the user's own trash: what must stay as it was.
    testing::TreeSnapshot Others() const {
        testing::TreeSnapshot all = testing::SnapshotOf(Top());
        std::erase_if(all, [](const auto& entry) {
            return entry.first.starts_with(".Trash-") || entry.first.starts_with("music");
        });
        return all;
    }
    fs::path Song() const { return Top() / "music/sub/song.mp3"; }
    Trash HomeTrashElsewhere() const {
        return Trash({(home_.Path() / "data/Trash").string(), getuid()});
    }
    void ExpectInTrash(const Trashing& trashing, const fs::path& trashFolder) const {
        ASSERT_TRUE(trashing.result.Ok()) << Describe(trashing.result);
        EXPECT_EQ(trashing.result.trashedPath, (trashFolder / "files/song.mp3").string());
        EXPECT_EQ(trashing.result.infoPath, (trashFolder / "info/song.mp3.trashinfo").string());
        EXPECT_EQ(Bytes(trashing.result.trashedPath), "song");
        EXPECT_FALSE(Exists(Song()));
        ExpectRecord(trashing, "music/sub/song.mp3");
        EXPECT_FALSE(Exists(home_.Path() / "data/Trash"));
    }

    TempDir home_;
    std::unique_ptr<LoopMount> mount_;
};

class MountTrashKinds : public MountTrashTest,
                        public ::testing::WithParamInterface<LoopMountKind> {};

TEST_P(MountTrashKinds, AnotherMountHasItsOwnTrashAtItsTop) {
    MountWithSong(GetParam());
    if (IsSkipped()) return;
    const fs::path folder = Top() / (".Trash-" + UidText());
    ExpectInTrash(Trashed(HomeTrashElsewhere(), Song().string()), folder);
    if (GetParam() != LoopMountKind::Vfat) {
        EXPECT_EQ(ModeOf(folder), 0700u);
    }
}

INSTANTIATE_TEST_SUITE_P(Mounts, MountTrashKinds,
                         ::testing::Values(LoopMountKind::Tmpfs, LoopMountKind::Ext4,
                                           LoopMountKind::Vfat),
                         [](const auto& kind) { return LoopMountKindName(kind.param); });

// $topdir/.Trash/$uid only when .Trash is a sticky directory and the user's own entry in it is
// the user's; else $topdir/.Trash-$uid, and the shared one is left as it was.
TEST_F(MountTrashTest, TheSharedTrashOnlyWhenItCanBeTrusted) {
    const struct {
        const char* name;
        std::function<void(const fs::path& top)> make;
        bool shared;
    } cases[] = {
        {"sticky",
         [](const fs::path& top) {
             fs::create_directory(top / ".Trash");
             chmod((top / ".Trash").c_str(), 01777);
         },
         true},
        {"not sticky",
         [](const fs::path& top) {
             fs::create_directory(top / ".Trash");
             chmod((top / ".Trash").c_str(), 0777);
         },
         false},
        {"a link to a sticky directory",
         [](const fs::path& top) {
             fs::create_directory(top / "elsewhere");
             chmod((top / "elsewhere").c_str(), 01777);
             fs::create_directory_symlink(top / "elsewhere", top / ".Trash");
         },
         false},
        {"the user's entry made by another user",
         [](const fs::path& top) {
             fs::create_directories(top / ".Trash" / UidText());
             chmod((top / ".Trash").c_str(), 01777);
             ASSERT_EQ(chown((top / ".Trash" / UidText()).c_str(), kOtherUser, kOtherUser), 0);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MountWithSong(LoopMountKind::Tmpfs);
        if (IsSkipped()) return;
        c.make(Top());
        const testing::TreeSnapshot others = Others();
        const fs::path folder =
            c.shared ? Top() / ".Trash" / UidText() : Top() / (".Trash-" + UidText());
        ExpectInTrash(Trashed(HomeTrashElsewhere(), Song().string()), folder);
        if (!c.shared) {
            EXPECT_EQ(Others(), others);
        }
        mount_.reset();
    }
}

// Where no trash on the file's mount can be trusted or written, the file stays where it is.
TEST_F(MountTrashTest, NoTrashTakesTheFileWhereNoneCanBeTrusted) {
    const fs::path own = ".Trash-" + UidText();
    const struct {
        const char* name;
        LoopMountKind kind;
        const char* options;
        std::function<bool(const LoopMount& mount)> make;
    } cases[] = {
        {"the trash a link", LoopMountKind::Tmpfs, "",
         [&](const LoopMount& mount) {
             fs::create_directory(mount.Top() / "elsewhere");
             fs::create_directory_symlink(mount.Top() / "elsewhere", mount.Top() / own);
             return true;
         }},
        {"its files/ a link", LoopMountKind::Tmpfs, "",
         [&](const LoopMount& mount) {
             fs::create_directories(mount.Top() / own / "info");
             fs::create_directory(mount.Top() / "elsewhere");
             fs::create_directory_symlink(mount.Top() / "elsewhere", mount.Top() / own / "files");
             return true;
         }},
        {"the trash another user's", LoopMountKind::Tmpfs, "",
         [&](const LoopMount& mount) {
             fs::create_directory(mount.Top() / own);
             return chown((mount.Top() / own).c_str(), kOtherUser, kOtherUser) == 0;
         }},
        {"a read-only mount", LoopMountKind::Tmpfs, "",
         [](const LoopMount& mount) { return mount.RemountReadOnly(); }},
        {"a read-only mount with a trash", LoopMountKind::Ext4, "",
         [&](const LoopMount& mount) {
             fs::create_directories(mount.Top() / own / "files");
             fs::create_directories(mount.Top() / own / "info");
             return mount.RemountReadOnly();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MountWithSong(c.kind, c.options);
        if (IsSkipped()) return;
        ASSERT_TRUE(c.make(*mount_));
        const TrashResult result = HomeTrashElsewhere().Put(Song().string());
        ExpectLeftAlone(result, Song(), "song");
        EXPECT_TRUE(NoTrashCanTake(result.file)) << Describe(result);
        if (Exists(Top() / "elsewhere")) {
            EXPECT_TRUE(fs::is_empty(Top() / "elsewhere"));
        }
        mount_.reset();
    }
}

// FAT has no owners: the mount says whose every file is, and a trash of another user's is no
// trash of this user's.
TEST_F(MountTrashTest, AFatVolumeOfAnotherUserTakesNothing) {
    MountWithSong(LoopMountKind::Vfat, "uid=4321,gid=4321");
    if (IsSkipped()) return;
    const TrashResult result = HomeTrashElsewhere().Put(Song().string());
    ExpectLeftAlone(result, Song(), "song");
    EXPECT_EQ(result.file, FileResult::Failed(FileStep::TrashFolder, EPERM));
}

// A bind mount shares the device of what it shows, yet a rename out of it fails: its files go
// to a trash at its own top, not to the home trash of the same device.
TEST_F(MountTrashTest, ABindMountIsAMountOfItsOwn) {
    if (geteuid() != 0) GTEST_SKIP() << "bind mounts need root";
    TempDir tree(home_.Path());
    const Text song = tree.Write("music/sub/song.mp3", "song");
    const fs::path bound = tree.Path() / "bound";
    fs::create_directory(bound);
    if (mount((tree.Path() / "music").c_str(), bound.c_str(), nullptr, MS_BIND, nullptr) != 0) {
        GTEST_SKIP() << "this machine refuses the bind";
    }
    const Trashing trashing = Trashed(HomeTrashElsewhere(), (bound / "sub/song.mp3").string());
    EXPECT_TRUE(trashing.result.Ok()) << Describe(trashing.result);
    EXPECT_EQ(trashing.result.trashedPath,
              (bound / (".Trash-" + UidText()) / "files/song.mp3").string());
    if (trashing.result.Ok()) ExpectRecord(trashing, "sub/song.mp3");
    umount2(bound.c_str(), MNT_DETACH);
    EXPECT_FALSE(Exists(song));
    EXPECT_EQ(Bytes(tree.Path() / "music" / (".Trash-" + UidText()) / "files/song.mp3"), "song");
}

}  // namespace
}  // namespace murvane

// Attempts to lose a song through the whole program, each compared on the whole tree: every path
// and its bytes before and after.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "app/event_bindings.h"
#include "support/bounded_wait.h"
#include "support/change_clock.h"
#include "support/temp_dir.h"
#include "support/tree_snapshot.h"
#include "ui/headless/headless_form.h"

namespace murvane {
namespace {

namespace fs = std::filesystem;
using enum Control;
using testing::SnapshotOf;
using testing::TempDir;
using testing::TreeSnapshot;

const fs::path kSafety = fs::path(MURVANE_TEST_DATA) / "safety";
const fs::path kUntagged = fs::path(MURVANE_TEST_DATA) / "tags" / "no_tag.mp3";

class NothingLostTest : public ::testing::Test {
  protected:
    NothingLostTest() : bindings_(state_, form_, files_, DisposalPacing{{}, {}, {}}) {
        form_.RaiseCreated();
    }

    fs::path Copy(const fs::path& from, const std::string& to) {
        fs::create_directories((root_ / to).parent_path());
        fs::copy_file(from, root_ / to);
        return root_ / to;
    }
    // a/x and c/x are one recording; b/x is another recording of the same title.
    void MakeYesterdayTree() {
        Copy(kSafety / "yesterday_beatles.mp3", "a/x.mp3");
        Copy(kSafety / "yesterday_ray_charles.mp3", "b/x.mp3");
        Copy(kSafety / "yesterday_ray_charles.mp3", "c/x.mp3");
    }
    // Another song takes c/x.mp3's place: a new file renamed over it.
    void ReplaceTheCopyAtC() {
        const fs::path replacement = Copy(kSafety / "yesterday_beatles.mp3", "c/new.mp3");
        fs::rename(replacement, tree_.Path("c/x.mp3"));
    }
    void TickArtist() { form_.Click(选择框_艺术家); }
    void Scan() {
        form_.TypeText(编辑框1, root_.string());
        form_.Click(按钮2);
    }
    void ShowFirstRow() {
        form_.SelectRows(超级列表框_主, {0});
        form_.ClickList(超级列表框_主);
    }
    void ProcessTicked() {
        form_.Click(按钮_处理一项);
        WaitUntilIdle();
    }
    void ProcessAllAnsweringYes() {
        form_.QueueAnswer(MessageAnswer::Yes);  // choose everything
        form_.QueueAnswer(MessageAnswer::Yes);  // and delete
        form_.Click(按钮_处理全部);
        WaitUntilIdle();
    }
    void WaitUntilIdle() {
        testing::ExpectEventually([&] { return state_.DisposalBusy == 0; },
                                  "the disposal worker to end");
    }
    std::vector<int> DetailTicks() const {
        std::vector<int> ticks;
        for (int row = 0; row < form_.RowCount(超级列表框_辅); ++row) {
            ticks.push_back(form_.RowTick(超级列表框_辅, row));
        }
        return ticks;
    }
    TreeSnapshot Without(TreeSnapshot tree, const std::string& path) {
        tree.erase(path);
        return tree;
    }

    TempDir tree_;
    fs::path root_ = tree_.Path();  // the scanned tree
    PosixFileOperations files_;
    AppState state_;
    HeadlessForm form_;
    EventBindings bindings_;
};

TEST_F(NothingLostTest, TwoRecordingsOfOneTitleKeepOneCopyEach) {
    MakeYesterdayTree();
    const TreeSnapshot before = SnapshotOf(tree_.Path());
    TickArtist();
    Scan();
    ShowFirstRow();
    ASSERT_EQ(form_.RowCount(超级列表框_辅), 3);
    EXPECT_EQ(form_.Cell(超级列表框_辅, 1, 3), tree_.Path("c/x.mp3").string());
    EXPECT_EQ(form_.Cell(超级列表框_辅, 1, 2), "Ray Charles") << "each file shows its own artist";
    EXPECT_EQ(DetailTicks(), (std::vector<int>{0, 1, 0})) << "only c has a twin";

    ProcessTicked();
    EXPECT_EQ(SnapshotOf(tree_.Path()), Without(before, "c/x.mp3"));

    // Ticking the whole group by hand does not reach the first copy of either recording.
    form_.ClickHeader(超级列表框_辅, 0);
    ProcessTicked();
    EXPECT_EQ(SnapshotOf(tree_.Path()), Without(before, "c/x.mp3"));
    EXPECT_EQ(form_.Pane(18), "3") << "a, b and the gone c refused or failed";
}

TEST_F(NothingLostTest, ProcessAllTakesOnlyFilesWithATwin) {
    MakeYesterdayTree();
    const TreeSnapshot before = SnapshotOf(tree_.Path());
    TickArtist();
    Scan();
    ProcessAllAnsweringYes();
    EXPECT_EQ(SnapshotOf(tree_.Path()), Without(before, "c/x.mp3"));
}

TEST_F(NothingLostTest, WithNoCriterionNoUntaggedSongIsDeleted) {
    Copy(kUntagged, "a/one.mp3");
    Copy(kUntagged, "b/two.mp3");
    Copy(kSafety / "yesterday_beatles.mp3", "c/three.mp3");
    const TreeSnapshot before = SnapshotOf(tree_.Path());
    form_.Click(选择框_歌曲名);
    Scan();
    ASSERT_GT(form_.RowCount(超级列表框_主), 0) << "every file is a duplicate of nothing ticked";
    ProcessAllAnsweringYes();
    EXPECT_EQ(SnapshotOf(tree_.Path()), before);
}

TEST_F(NothingLostTest, UntaggedCopiesByNameLoseOnlyTheLaterCopy) {
    Copy(kUntagged, "a/song.mp3");
    Copy(kUntagged, "b/song.mp3");
    const TreeSnapshot before = SnapshotOf(tree_.Path());
    form_.Click(选择框_歌曲名);
    form_.Click(选择框_文件名);
    Scan();
    ProcessAllAnsweringYes();
    EXPECT_EQ(SnapshotOf(tree_.Path()), Without(before, "b/song.mp3"));
}

TEST_F(NothingLostTest, AFileReplacedAfterTheScanIsLeftAlone) {
    MakeYesterdayTree();
    TickArtist();
    Scan();
    ShowFirstRow();
    ReplaceTheCopyAtC();
    const TreeSnapshot before = SnapshotOf(tree_.Path());
    ProcessTicked();
    EXPECT_EQ(SnapshotOf(tree_.Path()), before);
    EXPECT_EQ(form_.Pane(18), "1");
}

// The detail list still shows the files of a scan that another scan has replaced: what the new
// scan knows of them says nothing about those rows, so they are refused, and the rows say why.
TEST_F(NothingLostTest, AListLeftFromAnEarlierScanIsRefusedAsSuch) {
    MakeYesterdayTree();
    TickArtist();
    Scan();
    ShowFirstRow();
    const TreeSnapshot before = SnapshotOf(tree_.Path());
    form_.Click(按钮2);  // a new scan; the detail list stays as it was
    ProcessTicked();
    form_.ProcessPendingEvents();
    EXPECT_EQ(SnapshotOf(tree_.Path()), before);
    EXPECT_EQ(form_.RowTooltip(超级列表框_辅, 1),
              "删除失败：列表来自之前的搜索，请重新选择\n" + tree_.Path("c/x.mp3").string());
}

// A file bind-mounted over another name is one file under two paths, never its own copy.
TEST_F(NothingLostTest, OneFileUnderTwoPathsIsNotItsOwnDuplicate) {
    const fs::path song = Copy(kSafety / "yesterday_beatles.mp3", "z/song.mp3");
    const fs::path covered = Copy(kUntagged, "a/song.mp3");
    if (mount(song.c_str(), covered.c_str(), nullptr, MS_BIND, nullptr) != 0) {
        GTEST_SKIP() << "bind mounts need root: " << std::strerror(errno);
    }
    const TreeSnapshot before = SnapshotOf(tree_.Path());
    Scan();
    ProcessAllAnsweringYes();
    const TreeSnapshot after = SnapshotOf(tree_.Path());
    umount(covered.c_str());
    EXPECT_EQ(after, before);
    EXPECT_TRUE(fs::exists(song));
}

// Two copies of one song, a/ first: a/x.mp3 is the copy that stays, c/x.mp3 the one to go.
class KeptCopyTest : public NothingLostTest {
  protected:
    void MakeTwoCopies() {
        Copy(kSafety / "yesterday_beatles.mp3", "a/x.mp3");
        Copy(kSafety / "yesterday_beatles.mp3", "c/x.mp3");
    }
    // Scans and opens the group, as a user looks before choosing: the kept copy is chosen then.
    void ScanAndLook() {
        Scan();
        ShowFirstRow();
        ASSERT_EQ(form_.RowCount(超级列表框_辅), 2);
        ASSERT_EQ(DetailTicks(), (std::vector<int>{0, 1}));
    }
    Text DetailTooltip(int row) const { return form_.RowTooltip(超级列表框_辅, row); }
};

// Another program deletes or retags the copy that was to stay after the scan: the copy that was
// to go is now the last one, and stays.
class KeptCopyChangedTest : public KeptCopyTest, public ::testing::WithParamInterface<const char*> {
  protected:
    void Change(const fs::path& kept) {
        fs::remove(kept);
        if (std::string(GetParam()) == "retagged to another song") {
            fs::copy_file(kSafety / "yesterday_ray_charles.mp3", kept);
        }
    }
};

TEST_P(KeptCopyChangedTest, NoCopyGoesOnceTheKeptOneIsGoneOrChanged) {
    MakeTwoCopies();
    ScanAndLook();
    Change(root_ / "a/x.mp3");
    const TreeSnapshot before = SnapshotOf(root_);
    ProcessAllAnsweringYes();
    form_.ProcessPendingEvents();
    EXPECT_EQ(SnapshotOf(root_), before);
    ShowFirstRow();
    EXPECT_EQ(DetailTooltip(1),
              "删除失败：保留的那一份已不在或已改变\n" + (root_ / "c/x.mp3").string());
}

INSTANTIATE_TEST_SUITE_P(Changes, KeptCopyChangedTest,
                         ::testing::Values("deleted", "retagged to another song"));

// Taggers offer to put the modification time back: the size and that time are as the scan saw
// them, and only the change time tells that the copy is another song now.
TEST_F(KeptCopyTest, ACopyRetaggedInPlaceWithItsTimePutBackStays) {
    MakeTwoCopies();
    ScanAndLook();
    const fs::path copy = root_ / "c/x.mp3";
    testing::PassTheChangeClock(tree_, StampOf(copy.string())->changedNs);
    const auto time = fs::last_write_time(copy);
    std::string bytes = SnapshotOf(root_)["c/x.mp3"];
    bytes.replace(bytes.find("Yesterday"), 9, "Tomorrow!");
    std::ofstream(copy, std::ios::binary | std::ios::in | std::ios::out) << bytes;
    fs::last_write_time(copy, time);
    const TreeSnapshot before = SnapshotOf(root_);
    ProcessTicked();
    EXPECT_EQ(SnapshotOf(root_), before);
    EXPECT_EQ(form_.Pane(18), "1");
}

// A copy reached through a symbolic link is never the copy kept: the file it leads to may lie
// outside the tree. Deleting the link takes only the link.
TEST_F(KeptCopyTest, ALinkIsNeverTheKeptCopyAndGoesAsALink) {
    TempDir outside;
    const fs::path real = outside.Path("x.mp3");
    fs::copy_file(kSafety / "yesterday_beatles.mp3", real);
    fs::create_directories(root_ / "a");
    fs::create_symlink(real, root_ / "a/x.mp3");
    Copy(kSafety / "yesterday_beatles.mp3", "c/x.mp3");
    Scan();
    ProcessAllAnsweringYes();
    EXPECT_TRUE(fs::exists(root_ / "c/x.mp3")) << "the tree's only real copy";
    EXPECT_FALSE(fs::is_symlink(root_ / "a/x.mp3"));
    EXPECT_TRUE(fs::exists(real)) << "the file the link led to";
}

// A relative link moved into the target would dangle there, and the song would not have moved.
TEST_F(KeptCopyTest, ALinkIsNotMoved) {
    root_ = tree_.Path("music");
    Copy(kSafety / "yesterday_beatles.mp3", "a/x.mp3");
    fs::create_directories(tree_.Path("elsewhere"));
    fs::copy_file(kSafety / "yesterday_beatles.mp3", tree_.Path("elsewhere/x.mp3"));
    fs::create_directories(root_ / "c");
    fs::create_symlink("../../elsewhere/x.mp3", root_ / "c/x.mp3");
    TempDir target;
    form_.QueueFolder(target.Path().string());
    form_.Click(选择框_自动移动);
    const TreeSnapshot before = SnapshotOf(tree_.Path());
    Scan();
    ShowFirstRow();
    ASSERT_EQ(DetailTicks(), (std::vector<int>{0, 1})) << "the link is the copy to go";
    ProcessTicked();
    form_.ProcessPendingEvents();
    EXPECT_EQ(SnapshotOf(tree_.Path()), before);
    EXPECT_TRUE(fs::is_empty(target.Path()));
    ShowFirstRow();
    EXPECT_EQ(DetailTooltip(1), "移动失败：符号链接，未移动\n" + (root_ / "c/x.mp3").string());
}

// An overlay mount shows its lower folder's files as its own: with both in the tree, the lower
// file and the overlay's view of it look like two copies and are one.
TEST_F(KeptCopyTest, AFileOnAnOverlayIsNeverDeletedAsACopy) {
    Copy(kSafety / "yesterday_beatles.mp3", "lower/x.mp3");
    fs::create_directories(root_ / "upper");
    fs::create_directories(root_ / "work");
    fs::create_directories(root_ / "merged");
    const std::string options = "lowerdir=" + (root_ / "lower").string() +
                                ",upperdir=" + (root_ / "upper").string() +
                                ",workdir=" + (root_ / "work").string();
    if (mount("overlay", (root_ / "merged").c_str(), "overlay", 0, options.c_str()) != 0) {
        GTEST_SKIP() << "overlay mounts need root: " << std::strerror(errno);
    }
    Scan();
    ProcessAllAnsweringYes();
    const bool lowerStays = fs::exists(root_ / "lower/x.mp3");
    const bool mergedStays = fs::exists(root_ / "merged/x.mp3");
    umount((root_ / "merged").c_str());
    EXPECT_TRUE(lowerStays);
    EXPECT_TRUE(mergedStays);
}

class MoveTargetTest : public NothingLostTest {
  protected:
    void ChooseMoveTo(const fs::path& target) {
        form_.QueueFolder(target.string());
        form_.Click(选择框_自动移动);
    }
    void MoveTheTwin() {
        MakeYesterdayTree();
        TickArtist();
        Scan();
        ShowFirstRow();
        ProcessTicked();
    }

    TempDir target_;
};

// A file rewritten after the scan is not the file the user chose to move either.
TEST_F(MoveTargetTest, AFileChangedAfterTheScanIsNotMoved) {
    ChooseMoveTo(target_.Path());
    MakeYesterdayTree();
    TickArtist();
    Scan();
    ShowFirstRow();
    ReplaceTheCopyAtC();
    const TreeSnapshot before = SnapshotOf(tree_.Path());
    ProcessTicked();
    EXPECT_EQ(SnapshotOf(tree_.Path()), before);
    EXPECT_TRUE(fs::is_empty(target_.Path()));
}

// A relative target names a folder that exists from where the program happens to run: it is
// still no target.
TEST_F(MoveTargetTest, ARelativeTargetIsRefusedEvenWhereItExists) {
    const fs::path cwd = fs::current_path();
    fs::current_path(target_.Path());
    fs::create_directory(target_.Path("here"));
    ChooseMoveTo(target_.Path());
    form_.TypeText(编辑框2, "here/");
    form_.FinishEditing(编辑框2);
    MakeYesterdayTree();
    const TreeSnapshot before = SnapshotOf(tree_.Path());
    TickArtist();
    Scan();
    ShowFirstRow();
    ProcessTicked();
    fs::current_path(cwd);
    EXPECT_EQ(SnapshotOf(tree_.Path()), before);
    EXPECT_TRUE(fs::is_empty(target_.Path("here")));
}

TEST_F(MoveTargetTest, AHalfTypedTargetIsNotUsedUntilConfirmed) {
    ChooseMoveTo(target_.Path());
    form_.TypeText(编辑框2, "/tm");
    MoveTheTwin();
    EXPECT_TRUE(fs::exists(target_.Path("x.mp3"))) << "the last confirmed target";
}

TEST_F(MoveTargetTest, AConfirmedTargetWithoutItsSeparatorReceivesTheFile) {
    ChooseMoveTo(target_.Path());
    fs::create_directory(target_.Path("sub"));
    form_.TypeText(编辑框2, target_.Path("sub").string());
    form_.FinishEditing(编辑框2);
    MoveTheTwin();
    EXPECT_TRUE(fs::exists(target_.Path("sub/x.mp3")));
    EXPECT_FALSE(fs::exists(target_.Path("subx.mp3")));
}

TEST_F(MoveTargetTest, NoFileGoesWhereNoDirectoryWasConfirmed) {
    struct Case {
        const char* what;
        Text typed;
    };
    const Case cases[] = {
        {"relative", "music/"},
        {"missing", "/no/such/folder/"},
        {"the placeholder", " 双击修改目录"},
    };
    for (const Case& c : cases) {
        root_ = tree_.Path(c.what);
        ChooseMoveTo(target_.Path());
        form_.TypeText(编辑框2, c.typed);
        form_.FinishEditing(编辑框2);
        MakeYesterdayTree();
        const TreeSnapshot before = SnapshotOf(root_);
        TickArtist();
        Scan();
        ShowFirstRow();
        ProcessTicked();
        EXPECT_EQ(SnapshotOf(root_), before) << c.what;
        EXPECT_TRUE(fs::is_empty(target_.Path())) << c.what;
        TickArtist();
    }
}

}  // namespace
}  // namespace murvane

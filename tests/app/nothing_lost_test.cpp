// Attempts to lose a song through the whole program, each compared on the whole tree: every path
// and its bytes before and after.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "app/event_bindings.h"
#include "support/bounded_wait.h"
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
    // Another song takes c/x.mp3's place: a new file renamed over it.
    const fs::path replacement = Copy(kSafety / "yesterday_beatles.mp3", "c/new.mp3");
    fs::rename(replacement, tree_.Path("c/x.mp3"));
    const TreeSnapshot before = SnapshotOf(tree_.Path());
    ProcessTicked();
    EXPECT_EQ(SnapshotOf(tree_.Path()), before);
    EXPECT_EQ(form_.Pane(18), "1");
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

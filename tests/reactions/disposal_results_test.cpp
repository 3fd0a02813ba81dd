/*
 * Checks how disposal outcomes reach the user. DisposalReason turns each refusal and each file
 * error into a reason text. The fixture runs real deletions in a temp directory with one scripted
 * permission failure. It then reads back the detail rows' ticks, states and tooltips and two
 * status panes.
 */
#include "reactions/disposal_results.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "disposal/disposal_reason.h"
#include "disposal/review_fixture.h"
#include "support/scripted_faults.h"
#include "support/temp_dir.h"

namespace murvane {
namespace {

using enum Control;
using testing::Fault;
using testing::ScriptedFaults;
using testing::TempDir;

// A successful result has an empty reason, so only refusals and failures add text.
TEST(DisposalReason, SaysWhyInTheUsersWords) {
    const struct {
        DisposalResult result;
        Text reason;
    } cases[] = {
        {DisposalResult::Refused(Refusal::OnlyCopy), "只剩这一份，不删除"},
        {DisposalResult::Refused(Refusal::FileChanged), "文件已改变"},
        {DisposalResult::Refused(Refusal::NoTarget), "目标目录无效"},
        {DisposalResult::Of(FileResult::Done()), ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DisposalReason(c.result), c.reason) << c.reason;
    }
}

// Every errno that deleting, renaming and copying a file can meet, each at a step that meets it.
TEST(DisposalReason, NamesEveryErrnoOfTheFileOperations) {
    // Only the errno picks the text, whatever the step: EACCES and EPERM share one reason, and so
    // do EEXIST at a copy and ENOTEMPTY at a rename.
    const struct {
        FileStep step;
        int error;
        Text reason;
    } cases[] = {
        {FileStep::Delete, ENOENT, "文件不存在"},
        {FileStep::Delete, EACCES, "权限不够"},
        {FileStep::Delete, EPERM, "权限不够"},
        {FileStep::Delete, EROFS, "磁盘只读"},
        {FileStep::CopyWrite, ENOSPC, "磁盘已满"},
        {FileStep::CopyWrite, EDQUOT, "磁盘已满"},
        {FileStep::CopyWrite, EFBIG, "文件太大"},
        {FileStep::Rename, EXDEV, "不能跨文件系统移动"},
        {FileStep::CopyName, EEXIST, "目标已存在"},
        {FileStep::Rename, ENOTEMPTY, "目标已存在"},
        {FileStep::Delete, EISDIR, "这是一个目录"},
        {FileStep::CopyCreate, ENOTDIR, "不是目录"},
        {FileStep::Rename, ENAMETOOLONG, "路径太长"},
        {FileStep::CopyOpen, ELOOP, "符号链接太多层"},
        {FileStep::CopyRead, EIO, "读写出错"},
        {FileStep::Delete, EBUSY, "文件正被使用"},
        {FileStep::CopyOpen, ETXTBSY, "文件正被使用"},
        {FileStep::CopyOpen, EMFILE, "打开的文件太多"},
        {FileStep::CopyOpen, ENFILE, "打开的文件太多"},
        {FileStep::CopyRead, ENOMEM, "内存不足"},
        {FileStep::CopyCreate, EINVAL, "操作无效"},
        {FileStep::CopyCreate, EOPNOTSUPP, "文件系统不支持"},
        {FileStep::CopyRead, ESTALE, "网络文件系统无法访问"},
        {FileStep::CopyRead, ENOTCONN, "网络文件系统无法访问"},
        {FileStep::CopyRead, ETIMEDOUT, "网络文件系统无法访问"},
        {FileStep::CopyOpen, ENXIO, "设备不存在"},
        {FileStep::CopyOpen, ENODEV, "设备不存在"},
        {FileStep::CopyWrite, EINTR, "暂时无法访问，请重试"},
        {FileStep::CopyWrite, EAGAIN, "暂时无法访问，请重试"},
        // An errno no file operation is known to meet keeps its number, never an English text.
        {FileStep::CopyRead, ENOTTY, "错误 " + std::to_string(ENOTTY)},
    };
    for (const auto& c : cases) {
        // Printing the errno and its system text identifies which case failed.
        EXPECT_EQ(DisposalReason(DisposalResult::Of(FileResult::Failed(c.step, c.error))), c.reason)
            << c.error << " " << std::strerror(c.error);
    }
}

// A real disposal through the window's bindings: the second deletion fails for want of
// permission, and the group's first file, which has no twin, is refused if it is asked for.
class DisposalResultsTest : public ::testing::Test {
  protected:
    DisposalResultsTest() {
        // Set before any press, so the files go through the Delete step where the fault is
        // scripted.
        window_.state_.DeleteForGood = 1;  // the fault is injected into the deletion itself
        window_.AddGroup("A", {first_, second_, third_});
        window_.AddGroup("B", {"/elsewhere", third_});  // the same path shown in two groups
        window_.AddMainRow("A");
        window_.form_.SelectRows(超级列表框_主, {0});
        // Showing group A fills the detail list with its three files before each test runs.
        window_.form_.ClickList(超级列表框_主);
    }

    HeadlessForm& form() { return window_.form_; }

    // Presses 处理 and lets the UI thread take in what the worker reported.
    void Process() {
        form().QueueAnswer(MessageAnswer::Yes);  // to the question a deletion for good asks
        form().Click(按钮_处理一项);
        window_.WaitUntilIdle();
        // Outcomes come back as events, so without this step the rows would still show their
        // earlier state.
        form().ProcessPendingEvents();
    }

    std::vector<RowState> States() {
        std::vector<RowState> states;
        for (int row = 0; row < form().RowCount(超级列表框_辅); ++row) {
            states.push_back(form().StateOfRow(超级列表框_辅, row));
        }
        return states;
    }

    // Members initialise in declaration order: the directory before the files written into it, the
    // faults before the operations that consult them, and those before the window that uses them.
    TempDir tree_;
    const Text first_ = tree_.Write("1.mp3", "a");
    const Text second_ = tree_.Write("2.mp3", "b");
    const Text third_ = tree_.Write("3.mp3", "c");
    // One EACCES on a Delete step; in these tests the deletion of second_ fails while third_ is
    // removed.
    ScriptedFaults faults_{{Fault{FileStep::Delete, 1, EACCES}}};
    PosixFileOperations files_{&faults_};
    testing::ReviewWindow window_{files_};
};

TEST_F(DisposalResultsTest, RowsShowWhatBecameOfTheirFiles) {
    ASSERT_EQ(window_.Ticks(超级列表框_辅), (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(form().RowTooltip(超级列表框_辅, 0), first_ + "\n保留这一份")
        << "the whole path, and that this copy stays";
    Process();

    EXPECT_TRUE(std::filesystem::exists(second_));
    EXPECT_FALSE(std::filesystem::exists(third_));
    // After one failure and one deletion both panes read 1; after a retry pane 14 reaches 2 while
    // pane 18 stays 1.
    EXPECT_EQ(form().Pane(18), "1");
    EXPECT_EQ(form().Pane(14), "1");
    // Every processed row is unticked, the failed one too, so pressing again queues nothing until
    // a row is ticked by hand.
    EXPECT_EQ(window_.Ticks(超级列表框_辅), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(States(),
              (std::vector<RowState>{RowState::Listed, RowState::Failed, RowState::Done}));
    EXPECT_EQ(form().RowTooltip(超级列表框_辅, 0), first_ + "\n保留这一份");
    // A failed row's tooltip gives action and reason on one line and the path on the next; a done
    // row gives action and path together.
    EXPECT_EQ(form().RowTooltip(超级列表框_辅, 1), "删除失败：权限不够\n" + second_);
    EXPECT_EQ(form().RowTooltip(超级列表框_辅, 2), "已删除：" + third_);
}

TEST_F(DisposalResultsTest, PressingAgainRetriesOnlyWhatFailed) {
    Process();
    form().SetRowTick(超级列表框_辅, 1, 1);
    form().SetRowTick(超级列表框_辅, 2, 1);  // the deleted one, ticked again by hand
    Process();

    EXPECT_FALSE(std::filesystem::exists(second_));
    EXPECT_EQ(form().Pane(18), "1") << "no attempt on the file already deleted";
    EXPECT_EQ(form().Pane(14), "2");
    EXPECT_EQ(States(), (std::vector<RowState>{RowState::Listed, RowState::Done, RowState::Done}));
}

TEST_F(DisposalResultsTest, ARebuiltListStillShowsTheOutcomesAndTicksNoneOfThem) {
    Process();
    form().ClearRows(超级列表框_辅);
    // Rebuilding the detail list from the main row keeps each row's outcome and leaves all three
    // rows unticked.
    form().ClickList(超级列表框_主);

    EXPECT_EQ(window_.Ticks(超级列表框_辅), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(States(),
              (std::vector<RowState>{RowState::Listed, RowState::Failed, RowState::Done}));
    EXPECT_EQ(form().RowTooltip(超级列表框_辅, 2), "已删除：" + third_);
}

TEST_F(DisposalResultsTest, EveryRowShowingThePathIsMarked) {
    // Hands a report straight to the bindings, skipping the worker, then processes the event so
    // the rows update.
    const auto report = [this](const DisposalReport& sent) {
        window_.bindings_.Disposed(sent);
        form().ProcessPendingEvents();
    };
    // Appends rows 3 and 4 after group A's three, with the path in column 3; row 4 repeats third_,
    // already shown at row 2.
    for (const Text& path : {Text("/elsewhere"), third_}) {
        const int row = form().AppendRow(超级列表框_辅);
        form().SetCell(超级列表框_辅, row, 3, path);
        form().SetRowTick(超级列表框_辅, row, 1);
    }
    report({third_, DisposalAction::Move, DisposalResult::Of(FileResult::Done())});
    // Both rows showing third_ (2 and 4) are unticked and row 4 is marked Done, while rows 1 and 3
    // keep their ticks.
    EXPECT_EQ(window_.Ticks(超级列表框_辅), (std::vector<int>{0, 1, 0, 1, 0}));
    EXPECT_EQ(form().StateOfRow(超级列表框_辅, 4), RowState::Done);
    EXPECT_EQ(form().RowTooltip(超级列表框_辅, 4), "已移走：" + third_);

    // A later failure on a file already gone says nothing new about it.
    report({third_, DisposalAction::Delete, DisposalResult::Refused(Refusal::FileChanged)});
    EXPECT_EQ(form().StateOfRow(超级列表框_辅, 2), RowState::Done);
    EXPECT_EQ(form().StateOfRow(超级列表框_辅, 4), RowState::Done);
}

}  // namespace
}  // namespace murvane

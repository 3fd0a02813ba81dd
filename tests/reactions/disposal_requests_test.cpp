/*
 * Checks what the two disposal buttons queue on a recording file-operations stub. 按钮_处理一项 works on
 * the ticked rows of the detail list. 按钮_处理全部 works on the selected, then the ticked, rows of the
 * main list and doubles as the stop button. Questions come before deletions only. Every check on
 * calls goes through Done, which waits for the window's worker to go idle. The recorded calls pile
 * up across presses within a test.
 */
#include "reactions/disposal_requests.h"

#include "disposal/recording_file_operations.h"
#include "disposal/review_fixture.h"

namespace murvane {
namespace {

using enum Control;
using Calls = std::vector<Text>;

// Five groups but four main rows; the second group titled B lets the tests cover a title shared by
// two groups.
class DisposalRequestsTest : public ::testing::Test {
  protected:
    DisposalRequestsTest() {
        window_.AddGroup("A", {"/a1", "/a2", "/a3"});
        window_.AddGroup("B", {"/b1", "/b2"});
        window_.AddGroup("C", {"/c1"});
        window_.AddGroup("D", {"/d1", "/d2"});
        window_.AddGroup("B", {"/b3", "/b4"});  // a second group with the title B
        for (const char* title : {"A", "B", "C", "D"}) window_.AddMainRow(title);
    }

    // Selecting one main row and clicking the list fills the detail list with that group's files;
    // the first row comes up unticked and the rest ticked, as the tick checks show.
    void ShowDetailOf(int mainRow) {
        form_.SelectRows(超级列表框_主, {mainRow});
        form_.ClickList(超级列表框_主);
    }
    // Waits for the worker before reading, so the calls include everything queued so far.
    Calls Done() {
        window_.WaitUntilIdle();
        return files_.Calls();
    }

    testing::RecordingFileOperations files_;
    testing::ReviewWindow window_{files_};
    HeadlessForm& form_ = window_.form_;
    AppState& state_ = window_.state_;
};

TEST_F(DisposalRequestsTest, ProcessTickedQueuesTheTickedDetailRowsAsTheyStand) {
    ShowDetailOf(0);
    form_.Click(按钮_处理一项);
    // The unticked first row is the copy that stays, so only the other two are trashed.
    EXPECT_EQ(Done(), (Calls{"trash /a2", "trash /a3"}));
    EXPECT_TRUE(form_.Messages().empty()) << "no question, in any mode";
    EXPECT_EQ(window_.Ticks(超级列表框_辅), (std::vector<int>{0, 1, 1}));

    form_.Click(按钮_处理一项);
    // Ticks are left as they stood, so pressing again records the same two calls once more, four
    // in all.
    EXPECT_EQ(Done().size(), 4u) << "the same paths are queued again";
}

TEST_F(DisposalRequestsTest, ProcessTickedNeedsTwoDetailRows) {
    ShowDetailOf(2);
    // A one-file group gives a single detail row: even ticked, the press queues nothing and
    // DisposalStopFlag stays 1.
    form_.SetRowTick(超级列表框_辅, 0, 1);
    form_.Click(按钮_处理一项);
    EXPECT_TRUE(Done().empty());
    EXPECT_EQ(state_.DisposalStopFlag, 1) << "no worker was started";
}

TEST_F(DisposalRequestsTest, ProcessAllTakesSelectedRowsFirstThenTickedOnes) {
    form_.SelectRows(超级列表框_主, {3});
    form_.SetRowTick(超级列表框_主, 1, 1);
    form_.SetRowTick(超级列表框_主, 3, 1);
    form_.QueueAnswer(MessageAnswer::Yes);
    form_.Click(按钮_处理全部);

    // Selected row D comes before ticked row B, and in each only the files after the first are
    // disposed.
    EXPECT_EQ(Done(), (Calls{"trash /d2", "trash /b2"})) << "only B's first group counts";
    ASSERT_EQ(form_.Messages().size(), 1u);
    EXPECT_EQ(form_.Messages()[0].text, "是否将重复文件放入回收站？放入回收站的文件可以恢复。");
    EXPECT_EQ(form_.Messages()[0].title, " 重要提示...");
    // Once a run starts, the button shows its stop caption.
    EXPECT_EQ(form_.Caption(按钮_处理全部), "停止处理");
}

// A deletion for good cannot be taken back: both buttons ask first, and say so; a No queues
// nothing. Into the trash, 处理 goes without a question.
TEST_F(DisposalRequestsTest, ADeletionForGoodIsAskedForByBothButtons) {
    ShowDetailOf(0);
    form_.Click(选择框_彻底删除);
    ASSERT_EQ(state_.DeleteForGood, 1);
    // No to the deletion-for-good question queues nothing; the next press asks again and Yes
    // deletes.
    form_.QueueAnswer(MessageAnswer::No);
    form_.Click(按钮_处理一项);
    EXPECT_TRUE(Done().empty());
    ASSERT_EQ(form_.Messages().size(), 1u);
    EXPECT_EQ(form_.Messages()[0].text, "是否删除重复文件，删除将不能恢复。");

    form_.QueueAnswer(MessageAnswer::Yes);
    form_.Click(按钮_处理一项);
    EXPECT_EQ(Done(), (Calls{"delete /a2", "delete /a3"}));

    // Unticking 选择框_彻底删除 returns to the trash, which adds no further message.
    form_.Click(选择框_彻底删除);
    ShowDetailOf(1);
    form_.Click(按钮_处理一项);
    EXPECT_EQ(Done(), (Calls{"delete /a2", "delete /a3", "trash /b2", "trash /b4"}));
    EXPECT_EQ(form_.Messages().size(), 2u) << "no question for the trash";
}

TEST_F(DisposalRequestsTest, ProcessAllWithNothingChosenOffersToTakeEverything) {
    // The first Yes ticks every main row and sets MainCheckToggle. The calls then cover A, B and
    // D, C having only one file.
    form_.QueueAnswer(MessageAnswer::Yes);  // take everything
    form_.QueueAnswer(MessageAnswer::Yes);  // and delete
    form_.Click(按钮_处理全部);

    EXPECT_EQ(Done(), (Calls{"trash /a2", "trash /a3", "trash /b2", "trash /d2"}));
    ASSERT_EQ(form_.Messages().size(), 2u);
    EXPECT_EQ(
        form_.Messages()[0].text,
        "您还没有选择要处理的项目，请您先在左边选择要处理的项！\r\n\r\n是否自动全部选择并处理？");
    EXPECT_EQ(form_.Messages()[0].title, "  重要提示...");
    EXPECT_EQ(window_.Ticks(超级列表框_主), (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(state_.MainCheckToggle, 1);
}

TEST_F(DisposalRequestsTest, ANoToEitherQuestionQueuesNothingAndLeavesTheButtonStarted) {
    form_.Click(按钮_处理全部);  // "take everything?" No
    form_.SetRowTick(超级列表框_主, 0, 1);
    // A No leaves the button showing its stop caption, so this press takes the stop branch and the
    // next one starts again.
    form_.Click(按钮_处理全部);  // the stop branch: back to Ready
    EXPECT_EQ(form_.Caption(按钮_处理全部), "自动处理全部");
    form_.Click(按钮_处理全部);  // "delete?" No
    EXPECT_TRUE(Done().empty());
    EXPECT_EQ(form_.Messages().size(), 2u);
    EXPECT_EQ(form_.Caption(按钮_处理全部), "停止处理");
    EXPECT_EQ(state_.DisposalStopFlag, 0);
}

TEST_F(DisposalRequestsTest, ProcessAllInMoveModeAsksNothing) {
    // Picking a folder through 选择框_自动移动 switches to moving, which renames into that folder without
    // a question.
    form_.QueueFolder("/tmp");
    form_.Click(选择框_自动移动);
    form_.SetRowTick(超级列表框_主, 1, 1);
    form_.Click(按钮_处理全部);
    EXPECT_EQ(Done(), Calls{"rename /b2 /tmp/b2"});
    EXPECT_TRUE(form_.Messages().empty());
}

TEST_F(DisposalRequestsTest, AfterAFinishedRunTheFirstPressOnlyRestoresTheCaption) {
    form_.SetRowTick(超级列表框_主, 3, 1);
    form_.QueueAnswer(MessageAnswer::Yes);
    form_.Click(按钮_处理全部);
    ASSERT_EQ(Done().size(), 1u);

    // After a finished run the caption still reads stop, so one press only restores it and records
    // nothing.
    form_.Click(按钮_处理全部);
    EXPECT_EQ(form_.Caption(按钮_处理全部), "自动处理全部");
    EXPECT_EQ(Done().size(), 1u);
    form_.QueueAnswer(MessageAnswer::Yes);
    form_.Click(按钮_处理全部);
    EXPECT_EQ(Done().size(), 2u);
}

TEST_F(DisposalRequestsTest, AStopPressDropsWhatIsLeftAfterTheFileInHand) {
    // Hold keeps the stub inside its first call, so the stop press lands while one file is in
    // hand; that file completes and the rest of the queue is dropped.
    files_.Hold();
    form_.QueueAnswer(MessageAnswer::Yes);
    form_.QueueAnswer(MessageAnswer::Yes);
    form_.Click(按钮_处理全部);
    files_.WaitForCalls(1);
    form_.Click(按钮_处理全部);  // stop
    files_.Release();
    EXPECT_EQ(Done(), Calls{"trash /a2"});
    EXPECT_EQ(form_.Caption(按钮_处理全部), "自动处理全部");
    EXPECT_EQ(state_.disposalQueue.Size(), 0u);
    // What was left behind the file in hand is said, not a run completed.
    EXPECT_TRUE(form_.Pane(2).starts_with(" 已停止，还有 ") && form_.Pane(2).ends_with(" 个未处理"))
        << form_.Pane(2);
}

TEST_F(DisposalRequestsTest, AStopPressAlsoStopsARunOfTheProcessButton) {
    files_.Hold();
    ShowDetailOf(0);
    form_.Click(按钮_处理一项);
    files_.WaitForCalls(1);
    // 按钮_处理全部 also stops a run that 按钮_处理一项 started.
    form_.Click(按钮_处理全部);
    files_.Release();
    EXPECT_EQ(Done(), Calls{"trash /a2"});
    EXPECT_EQ(form_.Caption(按钮_处理全部), "自动处理全部");
}

}  // namespace
}  // namespace murvane

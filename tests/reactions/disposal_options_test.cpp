/*
 * Drives the disposal option boxes of the review window through a headless form and checks the
 * result of each sequence of clicks, typed text, queued answers and queued folder picks. After
 * each sequence it compares which boxes are ticked, which modes the app state holds and what the
 * target edit box shows. Every answer or folder is queued before the click that asks for it. A
 * click with nothing queued acts as No or Cancel, as the cases ending in kNeither show.
 */
#include "reactions/disposal_options.h"

#include <functional>

#include "disposal/review_fixture.h"

namespace murvane {
namespace {

using enum Control;

// One snapshot compared through the defaulted operator==: both box ticks, both modes from state_,
// and the target text.
struct OptionState {
    int deleteBox;
    int moveBox;
    int deleteMode;
    int moveMode;
    Text target;
    bool operator==(const OptionState&) const = default;
};

// Lets gtest print a mismatch; ticks and modes print as digit pairs, so kDelete shows as boxes 10
// modes 10.
std::ostream& operator<<(std::ostream& out, const OptionState& s) {
    return out << "boxes " << s.deleteBox << s.moveBox << " modes " << s.deleteMode << s.moveMode
               << " target '" << s.target << "'";
}

// The target box's text when no folder is in use; dropping move mode restores it, as kNeither
// shows.
constexpr const char* kPlaceholder = " 双击修改目录";
const OptionState kDelete{1, 0, 1, 0, kPlaceholder};
const OptionState kNeither{0, 0, 0, 0, kPlaceholder};
// A picked folder gains a trailing separator ("/music" shows as "/music/"), while the root "/"
// stays as it is and typed text is kept exactly as typed.
const OptionState kMoveToMusic{0, 1, 0, 1, "/music/"};

class OptionsWindow : public testing::ReviewWindow {
  public:
    // Ticks come from the form but modes from state_, so a case fails if the two ever drift apart.
    OptionState State() const {
        return {form_.Tick(选择框_自动删除), form_.Tick(选择框_自动移动), state_.DeleteMode,
                state_.MoveMode, form_.GetText(编辑框2)};
    }
    // The folder is queued first because the click opens the picker, which takes the next queued
    // choice.
    void ChooseMusicByMoveBox() {
        form_.QueueFolder("/music");
        form_.Click(选择框_自动移动);
    }
};

TEST(DisposalOptions, EveryTransitionOfTheOptions) {
    using Steps = std::function<void(OptionsWindow&, HeadlessForm&)>;
    const struct {
        const char* name;
        Steps steps;
        OptionState expected;
        std::size_t messages;
    } cases[] = {
        {"fresh window deletes", [](auto&, auto&) {}, kDelete, 0},
        {"untick delete", [](auto&, auto& f) { f.Click(选择框_自动删除); }, kNeither, 0},
        {"tick delete, No",
         [](auto&, auto& f) {
             f.Click(选择框_自动删除);
             // The second click ticks delete again and asks a question; No leaves both boxes
             // unticked, and that one message is counted.
             f.QueueAnswer(MessageAnswer::No);
             f.Click(选择框_自动删除);
         },
         kNeither, 1},
        {"tick move, choose", [](auto& t, auto&) { t.ChooseMusicByMoveBox(); }, kMoveToMusic, 0},
        {"from neither, tick move, choose",
         [](auto& t, auto& f) {
             f.Click(选择框_自动删除);
             t.ChooseMusicByMoveBox();
         },
         kMoveToMusic, 0},
        {"tick move, choose the root",
         [](auto&, auto& f) {
             f.QueueFolder("/");
             f.Click(选择框_自动移动);
         },
         {0, 1, 0, 1, "/"},
         0},
        {"tick move, cancel", [](auto&, auto& f) { f.Click(选择框_自动移动); }, kNeither, 0},
        {"move, then tick delete, Yes",
         [](auto& t, auto& f) {
             t.ChooseMusicByMoveBox();
             // Ticking delete while moving asks first; Yes switches to delete but leaves the last
             // target text in the box.
             f.QueueAnswer(MessageAnswer::Yes);
             f.Click(选择框_自动删除);
         },
         {1, 0, 1, 0, "/music/"},
         1},
        {"move, then untick move",
         [](auto& t, auto& f) {
             t.ChooseMusicByMoveBox();
             f.Click(选择框_自动移动);
         },
         kNeither, 0},
        {"move, then empty the target by typing",
         [](auto& t, auto& f) {
             t.ChooseMusicByMoveBox();
             // Emptying the target by typing drops move mode and brings the placeholder back.
             f.TypeText(编辑框2, "");
         },
         kNeither, 0},
        {"move, then type a path without separator",
         [](auto& t, auto& f) {
             t.ChooseMusicByMoveBox();
             f.TypeText(编辑框2, "/other");
         },
         {0, 1, 0, 1, "/other"},
         0},
        {"double-click, choose",
         [](auto&, auto& f) {
             f.QueueFolder("/music");
             f.DoubleClick(编辑框2);
         },
         kMoveToMusic, 0},
        {"double-click, choose the root",
         [](auto&, auto& f) {
             f.QueueFolder("/");
             f.DoubleClick(编辑框2);
         },
         {0, 1, 0, 1, "/"},
         0},
        {"move, then double-click and cancel",
         [](auto& t, auto& f) {
             t.ChooseMusicByMoveBox();
             // A cancelled pick while moving drops move altogether, whereas the same cancel in
             // delete mode (the last case) leaves delete untouched.
             f.DoubleClick(编辑框2);
         },
         kNeither, 0},
        {"delete, double-click and cancel", [](auto&, auto& f) { f.DoubleClick(编辑框2); }, kDelete,
         0},
    };
    for (const auto& c : cases) {
        OptionsWindow window;
        // A fresh window per case, so nothing carries over between cases.
        c.steps(window, window.form_);
        EXPECT_EQ(window.State(), c.expected) << c.name;
        EXPECT_EQ(window.form_.Messages().size(), c.messages) << c.name;
    }
}

// Mixes the window into the fixture so the test body reaches form_, state_ and State() directly.
class DisposalOptionsTest : public ::testing::Test, public OptionsWindow {};

TEST_F(DisposalOptionsTest, TheDeleteQuestionAndThePickerAreTheRightOnes) {
    form_.Click(选择框_自动删除);
    form_.QueueAnswer(MessageAnswer::Yes);
    form_.Click(选择框_自动删除);
    ASSERT_EQ(form_.Messages().size(), 1u);
    EXPECT_EQ(form_.Messages()[0].text,
              "选中此项，处理结果时将把搜索到的重复文件放入回收站，可以恢复。");
    EXPECT_EQ(form_.Messages()[0].title, " 重要提示...");
    EXPECT_EQ(form_.Messages()[0].kind, MessageKind::YesNoInfo);

    form_.QueueFolder("/music");
    form_.DoubleClick(编辑框2);
    // Double-clicking the target opens exactly one picker with this title and requests focus once.
    EXPECT_EQ(form_.PickerTitles(), std::vector<Text>{"请选择目录..."});
    EXPECT_EQ(form_.FocusRequests(), 1);
}

// Each box follows its own tick into the state, and leaves delete, move and the target alone.
TEST_F(DisposalOptionsTest, KeepBestAndDeleteForGoodFollowTheirBoxes) {
    // The window starts with 选择框_保留最好 ticked and 选择框_彻底删除 unticked. Each row below is one click
    // and the pair expected after it.
    EXPECT_EQ(form_.Tick(选择框_保留最好), 1);
    EXPECT_EQ(form_.Tick(选择框_彻底删除), 0);
    const struct {
        Control box;
        int keepBest;
        int deleteForGood;
    } clicks[] = {
        {选择框_保留最好, 0, 0}, {选择框_彻底删除, 0, 1}, {选择框_保留最好, 1, 1},
        {选择框_彻底删除, 1, 0}, {选择框_彻底删除, 1, 1},
    };
    for (const auto& click : clicks) {
        form_.Click(click.box);
        EXPECT_EQ(state_.KeepBest, click.keepBest);
        EXPECT_EQ(state_.DeleteForGood, click.deleteForGood);
        EXPECT_EQ(state_.KeepBest, form_.Tick(选择框_保留最好));
        EXPECT_EQ(state_.DeleteForGood, form_.Tick(选择框_彻底删除));
        // State() stays kDelete after every click, showing these two boxes never touch delete,
        // move or the target.
        EXPECT_EQ(State(), kDelete);
    }
    EXPECT_TRUE(form_.Messages().empty());
}

}  // namespace
}  // namespace murvane

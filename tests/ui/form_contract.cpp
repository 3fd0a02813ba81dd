/*
 * Holds the behaviour every Form must show, as value-parameterised tests on FormContract: each
 * test gets a new harness from the factory, with an EventLog attached, and drives the form through
 * its Form interface alone. Row selection is the one thing done through the harness. The control
 * table (ControlTable, StatusPanes) is the reference for starting state and for which controls
 * have ticks, texts, captions or rows. Nearly every test ends by checking that the log is empty,
 * so any event raised by a program write shows up as a failure.
 */
#include "ui/form_contract.h"

#include <climits>
#include <stdexcept>
#include <string>
#include <thread>

#include "ui/controls.h"

namespace murvane::testing {
namespace {

using enum Control;

// The two report lists that have rows; tests loop over both and use the other one to check that
// the lists do not share rows, selection or cells.
constexpr Control kLists[] = {超级列表框_主, 超级列表框_辅};

// Looks a control up in the table by id; throws std::out_of_range for any id the table lacks, such
// as 主窗口.
const ControlSpec& SpecOf(Control control) {
    for (const ControlSpec& entry : ControlTable()) {
        if (entry.id == control) return entry;
    }
    throw std::out_of_range("not a control of the table");
}

const char* NameOf(Control control) {
    // 主窗口 is not in the table, so it is named here directly instead of through SpecOf, which would
    // throw.
    return control == 主窗口 ? "主窗口" : SpecOf(control).name;
}

// The controls of the table, and the window itself among those that are not of `kind`.
std::vector<Control> ControlsOf(ControlKind kind, bool wanted = true) {
    // With wanted false this collects every table control whose kind differs from `kind`.
    std::vector<Control> found;
    for (const ControlSpec& entry : ControlTable()) {
        if ((entry.kind == kind) == wanted) found.push_back(entry.id);
    }
    // The window has no entry and so no kind; it is added only to the "not of this kind" list,
    // where every operation on it must do nothing.
    if (!wanted) found.push_back(主窗口);
    return found;
}

// Byte strings the reactions write: empty, Chinese, and a path in a legacy code page that is
// not UTF-8 and must come back as it went in.
const Text kTexts[] = {
    "", "plain", "歌曲名 艺术家", "/music/\xff\xfe-\xe4\xb8/a.mp3", Text("with\0nul", 8),
};

// The list gets two rows in the tests that use these, so 2 is the first index past the end;
// INT_MIN and INT_MAX are the ends of int.
const int kMissingRows[] = {-1, INT_MIN, 2, 3, INT_MAX};  // with two rows in the list
// kPaneCount is the first index past the last pane.
const int kOutsidePanes[] = {-1, kPaneCount, 1000, INT_MIN};

// Each test gets a new form from SetUp, so these are the values straight after construction.
TEST_P(FormContract, StartsAsTheControlTableSays) {
    for (const ControlSpec& entry : ControlTable()) {
        SCOPED_TRACE(entry.name);
        if (entry.kind == ControlKind::CheckBox) {
            EXPECT_EQ(form().Tick(entry.id), entry.ticked);
        }
        if (entry.kind == ControlKind::EditBox) {
            EXPECT_EQ(form().GetText(entry.id), entry.caption);
        }
        if (entry.kind == ControlKind::PushButton) {
            EXPECT_EQ(form().Caption(entry.id), entry.caption);
        }
    }
    // Panes start with the initial text StatusPanes gives them, pane by pane.
    for (int i = 0; i < kPaneCount; ++i) EXPECT_EQ(form().Pane(i), StatusPanes()[i].initialText);
    for (Control list : kLists) {
        EXPECT_EQ(form().RowCount(list), 0);
        EXPECT_EQ(form().FirstSelectedRow(list), -1);
    }
}

TEST_P(FormContract, SettingATickRaisesNoClick) {
    for (Control box : ControlsOf(ControlKind::CheckBox)) {
        SCOPED_TRACE(NameOf(box));
        // 7 is written to check that any non-zero tick reads back as 1; the repeated 0 unticks a
        // ticked box.
        for (int ticked : {1, 0, 7, 0}) {
            form().SetTick(box, ticked);
            EXPECT_EQ(form().Tick(box), ticked != 0 ? 1 : 0);
        }
    }
    EXPECT_TRUE(Events().empty());
}

// The log reads the box's text inside OnEvent, so textThen equal to the text shows the write was
// complete before the event was raised.
TEST_P(FormContract, EveryTextWriteRaisesTextChangedOnceWithTheTextInPlace) {
    for (Control box : ControlsOf(ControlKind::EditBox)) {
        SCOPED_TRACE(NameOf(box));
        // Each text twice: writing the text a box already holds still raises the event.
        for (const Text& text : kTexts) {
            for (int write = 0; write < 2; ++write) {
                // Cleared before each write so that exactly the events of that one write are
                // counted.
                Events().clear();
                form().SetText(box, text);
                ASSERT_EQ(Events().size(), 1u);
                EXPECT_EQ(Events()[0].control, box);
                EXPECT_EQ(Events()[0].event, FormEvent::TextChanged);
                EXPECT_EQ(Events()[0].textThen, text);
                EXPECT_EQ(form().GetText(box), text);
            }
        }
    }
}

TEST_P(FormContract, CaptionsChangeSilently) {
    for (Control button : ControlsOf(ControlKind::PushButton)) {
        SCOPED_TRACE(NameOf(button));
        // The empty caption is included to check that it is stored and not ignored.
        for (const char* caption : {"停止", "开始", ""}) {
            form().SetCaption(button, caption);
            EXPECT_EQ(form().Caption(button), caption);
        }
    }
    EXPECT_TRUE(Events().empty());
}

// A tick, text or caption belongs to its own kind of control: given another, a write does
// nothing (and raises nothing) and a read is empty.
TEST_P(FormContract, ControlsOfAnotherKindHaveNoTickTextOrCaption) {
    // These two keep their table values only if no write aimed at other controls reached them;
    // they are checked at the end.
    const Control editBox = 编辑框1;
    const Control button = 按钮2;
    for (Control control : ControlsOf(ControlKind::CheckBox, false)) {
        SCOPED_TRACE(NameOf(control));
        form().SetTick(control, 1);
        EXPECT_EQ(form().Tick(control), 0);
    }
    for (Control control : ControlsOf(ControlKind::EditBox, false)) {
        SCOPED_TRACE(NameOf(control));
        form().SetText(control, "text");
        EXPECT_EQ(form().GetText(control), "");
    }
    for (Control control : ControlsOf(ControlKind::PushButton, false)) {
        SCOPED_TRACE(NameOf(control));
        form().SetCaption(control, "caption");
        EXPECT_EQ(form().Caption(control), "");
    }
    EXPECT_TRUE(Events().empty());
    // An edit box starts with the table's caption as its text, as StartsAsTheControlTableSays also
    // checks.
    EXPECT_EQ(form().GetText(editBox), SpecOf(editBox).caption);
    EXPECT_EQ(form().Caption(button), SpecOf(button).caption);
}

TEST_P(FormContract, RowsAreAppendedCountedAndClearedPerList) {
    for (Control list : kLists) {
        SCOPED_TRACE(NameOf(list));
        const Control other = list == kLists[0] ? kLists[1] : kLists[0];
        for (int expected = 0; expected < 3; ++expected) {
            // AppendRow returns the new row's index, counting up from 0 in each list.
            EXPECT_EQ(form().AppendRow(list), expected);
        }
        // A cell and a tick are set before clearing so that the re-appended row 0 can show whether
        // they survived.
        form().SetCell(list, 0, 1, "old");
        form().SetRowTick(list, 0, 1);
        EXPECT_EQ(form().RowCount(list), 3);
        EXPECT_EQ(form().RowCount(other), 0);

        form().ClearRows(list);
        EXPECT_EQ(form().RowCount(list), 0);
        // A row appended after clearing starts blank, whatever its index held before.
        EXPECT_EQ(form().AppendRow(list), 0);
        EXPECT_EQ(form().Cell(list, 0, 1), "");
        EXPECT_EQ(form().RowTick(list, 0), 0);
        // Cleared again so that the next list starts from a form with no rows.
        form().ClearRows(list);
    }
    EXPECT_TRUE(Events().empty());
}

TEST_P(FormContract, CellsKeepTheirBytes) {
    for (Control list : kLists) {
        SCOPED_TRACE(NameOf(list));
        // One row per entry of kTexts, so textOf below can index kTexts by row.
        for (std::size_t i = 0; i < std::size(kTexts); ++i) form().AppendRow(list);
        // Every cell gets a text of its own, so that cells sharing storage would show.
        auto textOf = [](int row, int column) { return kTexts[row] + std::to_string(column); };
        for (int row = 0; row < form().RowCount(list); ++row) {
            for (int column = 0; column < ColumnCountOf(list); ++column) {
                form().SetCell(list, row, column, textOf(row, column));
            }
        }
        for (int row = 0; row < form().RowCount(list); ++row) {
            for (int column = 0; column < ColumnCountOf(list); ++column) {
                EXPECT_EQ(form().Cell(list, row, column), textOf(row, column));
            }
        }
        // A count rewritten as copies come in reads its latest text, even when shorter or empty.
        for (const Text count : {"9", "10", "2", "", "11"}) form().SetCell(list, 0, 1, count);
        EXPECT_EQ(form().Cell(list, 0, 1), "11");
        // Emptying cell (1, 1) must leave cell (1, 0) of the same row as textOf set it.
        form().SetCell(list, 1, 1, "");
        EXPECT_EQ(form().Cell(list, 1, 1), "");
        EXPECT_EQ(form().Cell(list, 1, 0), textOf(1, 0)) << "its neighbour untouched";
    }
    EXPECT_TRUE(Events().empty());
}

TEST_P(FormContract, RowTicksReadOneOrZero) {
    for (Control list : kLists) {
        SCOPED_TRACE(NameOf(list));
        form().AppendRow(list);
        form().AppendRow(list);
        EXPECT_EQ(form().RowTick(list, 0), 0);
        // 7 reads back as 1, and only row 0 changes.
        form().SetRowTick(list, 0, 7);
        EXPECT_EQ(form().RowTick(list, 0), 1);
        EXPECT_EQ(form().RowTick(list, 1), 0);
        form().SetRowTick(list, 0, 0);
        EXPECT_EQ(form().RowTick(list, 0), 0);
    }
    EXPECT_TRUE(Events().empty());
}

// How a row is drawn and its tooltip belong to the row: they go with it, and a new row in its
// place starts plain again.
TEST_P(FormContract, RowStatesAndTooltipsBelongToTheirRows) {
    for (Control list : kLists) {
        SCOPED_TRACE(NameOf(list));
        form().AppendRow(list);
        form().AppendRow(list);
        EXPECT_EQ(form().StateOfRow(list, 0), RowState::Listed);
        EXPECT_EQ(form().RowTooltip(list, 0), "");
        // The sequence ends with Listed, so a state can go back to the default as well as away
        // from it.
        for (RowState state : {RowState::Done, RowState::Failed, RowState::Listed}) {
            form().SetRowState(list, 1, state);
            EXPECT_EQ(form().StateOfRow(list, 1), state);
        }
        for (const Text& text : kTexts) {
            form().SetRowTooltip(list, 1, text);
            EXPECT_EQ(form().RowTooltip(list, 1), text);
        }
        // Row 1 set again after its tooltip writes, to check once more that row 0 keeps its
        // defaults.
        form().SetRowState(list, 1, RowState::Failed);
        EXPECT_EQ(form().StateOfRow(list, 0), RowState::Listed);
        EXPECT_EQ(form().RowTooltip(list, 0), "");
        // Writes to rows that do not exist are dropped, and reads of them give Listed and an empty
        // tooltip.
        for (int row : kMissingRows) {
            form().SetRowState(list, row, RowState::Done);
            form().SetRowTooltip(list, row, "lost");
            EXPECT_EQ(form().StateOfRow(list, row), RowState::Listed);
            EXPECT_EQ(form().RowTooltip(list, row), "");
        }
        // After clearing, the new row 1 must not inherit the Failed state or the tooltip the old
        // row 1 had.
        form().ClearRows(list);
        form().AppendRow(list);
        form().AppendRow(list);
        EXPECT_EQ(form().StateOfRow(list, 1), RowState::Listed);
        EXPECT_EQ(form().RowTooltip(list, 1), "");
    }
    // Every control other than a report list, the window included, ignores row state and tooltip
    // writes.
    for (Control control : ControlsOf(ControlKind::ReportList, false)) {
        form().SetRowState(control, 0, RowState::Done);
        form().SetRowTooltip(control, 0, "lost");
        EXPECT_EQ(form().StateOfRow(control, 0), RowState::Listed);
        EXPECT_EQ(form().RowTooltip(control, 0), "");
    }
    EXPECT_TRUE(Events().empty());
}

// Tasks posted from another thread run on the form's thread, in order, once it handles its
// pending events, and not before.
TEST_P(FormContract, PostedTasksRunOnTheFormsThreadInOrder) {
    // Only the posted tasks touch these vectors, and the test checks they run on this thread, so
    // no lock is needed.
    std::vector<int> ran;
    std::vector<std::thread::id> threads;
    std::thread poster([&] {
        for (int i = 0; i < 3; ++i) {
            form().Post([&ran, &threads, i] {
                ran.push_back(i);
                threads.push_back(std::this_thread::get_id());
            });
        }
    });
    // After join all three posts have been made, but nothing on this thread has handled events
    // yet, so no task may have run.
    poster.join();
    EXPECT_TRUE(ran.empty());
    form().ProcessPendingEvents();
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
    // This test's thread is the form's thread; every task must report it, not the poster's id.
    EXPECT_EQ(threads, std::vector<std::thread::id>(3, std::this_thread::get_id()));
}

TEST_P(FormContract, SelectionReadsAscendingAndEndsWithTheRows) {
    for (Control list : kLists) {
        SCOPED_TRACE(NameOf(list));
        const Control other = list == kLists[0] ? kLists[1] : kLists[0];
        for (int i = 0; i < 5; ++i) form().AppendRow(list);
        EXPECT_EQ(form().FirstSelectedRow(list), -1);
        EXPECT_EQ(form().SelectedRows(list), std::vector<int>());

        // Rows are selected out of order; both reads must come back ascending, 1 being the lowest.
        SelectRows(list, {3, 1, 4});
        EXPECT_EQ(form().FirstSelectedRow(list), 1);
        EXPECT_EQ(form().SelectedRows(list), std::vector<int>({1, 3, 4}));
        EXPECT_EQ(form().FirstSelectedRow(other), -1);
        // Appending a row keeps the selection as it was.
        form().AppendRow(list);
        EXPECT_EQ(form().SelectedRows(list), std::vector<int>({1, 3, 4}));

        // Clearing the rows also ends the selection.
        form().ClearRows(list);
        EXPECT_EQ(form().FirstSelectedRow(list), -1);
        EXPECT_EQ(form().SelectedRows(list), std::vector<int>());
    }
    EXPECT_TRUE(Events().empty());
}

TEST_P(FormContract, PanesKeepTheirBytesAndOnlyTheirIndicesExist) {
    // Every pane gets the non-UTF-8 path of kTexts[3] plus its index, so panes sharing storage or
    // losing bytes would show.
    auto textOf = [](int pane) { return kTexts[3] + std::to_string(pane); };
    for (int i = 0; i < kPaneCount; ++i) form().SetPane(i, textOf(i));
    // Writes outside 0..kPaneCount-1 change no pane and such indices read empty.
    for (int outside : kOutsidePanes) {
        SCOPED_TRACE(outside);
        form().SetPane(outside, "ignored");
        EXPECT_EQ(form().Pane(outside), "");
    }
    for (int i = 0; i < kPaneCount; ++i) EXPECT_EQ(form().Pane(i), textOf(i));
    // The text with an embedded nul must come back whole in a pane too.
    form().SetPane(0, kTexts[4]);
    EXPECT_EQ(form().Pane(0), kTexts[4]);
    EXPECT_TRUE(Events().empty());
}

TEST_P(FormContract, RowsAndColumnsThatDoNotExistReadEmptyAndIgnoreWrites) {
    for (Control list : kLists) {
        SCOPED_TRACE(NameOf(list));
        for (int row = 0; row < 2; ++row) {
            form().AppendRow(list);
            // Each of the two rows gets "kept" in column 0 so that a stray write to a missing row
            // or column would show.
            form().SetCell(list, row, 0, "kept");
        }
        for (int row : kMissingRows) {
            SCOPED_TRACE(row);
            form().SetCell(list, row, 0, "lost");
            form().SetRowTick(list, row, 1);
            EXPECT_EQ(form().Cell(list, row, 0), "");
            EXPECT_EQ(form().RowTick(list, row), 0);
        }
        // ColumnCountOf(list) is the first column past the last, which differs between the two
        // lists.
        for (int column : {-1, ColumnCountOf(list), INT_MAX}) {
            SCOPED_TRACE(column);
            form().SetCell(list, 0, column, "lost");
            EXPECT_EQ(form().Cell(list, 0, column), "");
        }
        // Writes to missing rows must not have appended rows.
        EXPECT_EQ(form().RowCount(list), 2);
        for (int row = 0; row < 2; ++row) {
            EXPECT_EQ(form().Cell(list, row, 0), "kept");
            // SetRowTick on missing rows must not have ticked an existing one.
            EXPECT_EQ(form().RowTick(list, row), 0);
        }
    }
}

// The detail list's audio columns follow the path, which stays column 3; the main list has
// none of them.
TEST_P(FormContract, OnlyTheDetailListHasTheAudioColumns) {
    // Both calls return 0, each list having had no rows.
    const int detail = form().AppendRow(超级列表框_辅);
    const int main = form().AppendRow(超级列表框_主);
    // Each audio column gets "FLAC 16/44.1" plus its own number, so the expected texts below
    // encode the column numbers.
    for (int column : {kFormatColumn, kBitRateColumn, kDurationColumn, kKeepNoteColumn}) {
        SCOPED_TRACE(column);
        form().SetCell(超级列表框_辅, detail, column, "FLAC 16/44.1" + std::to_string(column));
        form().SetCell(超级列表框_主, main, column, "lost");
        EXPECT_EQ(form().Cell(超级列表框_主, main, column), "");
    }
    form().SetCell(超级列表框_辅, detail, kPathColumn, "/music/a.flac");
    EXPECT_EQ(form().Cell(超级列表框_辅, detail, kPathColumn), "/music/a.flac");
    // With that suffix, "FLAC 16/44.17" and "FLAC 16/44.14" hold only while kKeepNoteColumn is 7
    // and kFormatColumn is 4; renumbering them means updating these lines.
    EXPECT_EQ(form().Cell(超级列表框_辅, detail, kKeepNoteColumn), "FLAC 16/44.17");
    EXPECT_EQ(form().Cell(超级列表框_辅, detail, kFormatColumn), "FLAC 16/44.14");
    EXPECT_TRUE(Events().empty());
}

// A list operation given another control touches neither list, and AppendRow makes no row.
TEST_P(FormContract, ListOperationsOnOtherControlsLeaveTheListsAlone) {
    for (Control list : kLists) {
        // Each list gets one row with a cell, a tick and a selection, which every call below on
        // other controls must leave as they are.
        form().AppendRow(list);
        form().SetCell(list, 0, 0, "kept");
        form().SetRowTick(list, 0, 1);
        SelectRows(list, {0});
    }
    for (Control control : ControlsOf(ControlKind::ReportList, false)) {
        SCOPED_TRACE(NameOf(control));
        // AppendRow on a control without rows returns -1 and adds nothing.
        EXPECT_EQ(form().AppendRow(control), -1);
        EXPECT_EQ(form().RowCount(control), 0);
        form().SetCell(control, 0, 0, "lost");
        form().SetRowTick(control, 0, 0);
        EXPECT_EQ(form().Cell(control, 0, 0), "");
        EXPECT_EQ(form().RowTick(control, 0), 0);
        EXPECT_EQ(form().FirstSelectedRow(control), -1);
        EXPECT_EQ(form().SelectedRows(control), std::vector<int>());
        // ClearRows on another control must not clear either list.
        form().ClearRows(control);
    }
    for (Control list : kLists) {
        SCOPED_TRACE(NameOf(list));
        EXPECT_EQ(form().RowCount(list), 1);
        EXPECT_EQ(form().Cell(list, 0, 0), "kept");
        EXPECT_EQ(form().RowTick(list, 0), 1);
        EXPECT_EQ(form().SelectedRows(list), std::vector<int>({0}));
    }
    EXPECT_TRUE(Events().empty());
}

}  // namespace
}  // namespace murvane::testing

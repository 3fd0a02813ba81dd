/*
 * Qt benchmarks of the report's lists. Each slot builds its own window and fills the main list or
 * the match state outside the timed block. It then times one pass of filling, scrolling, reading
 * the selection or clicking a group open inside QBENCHMARK_ONCE. Where a QCOMPARE follows, it
 * checks that the timed work produced the expected rows.
 */
#include "qt_list_benchmark.h"

#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include "app/event_bindings.h"
#include "qt_test_support.h"
#include "state/app_state.h"
#include "ui/qt/qt_form.h"

using murvane::Control;
using murvane::testing::FindControl;

namespace {

constexpr int kRows = 100000;
constexpr Control kList = Control::超级列表框_主;

// Fills the main list the way the matcher does: append a row, then write its cells.
void Fill(murvane::QtForm& form) {
    for (int i = 0; i < kRows; ++i) {
        // AppendRow returns the new row's index, so row equals i and column 0 holds the one-based
        // number: 1 for the first row.
        const int row = form.AppendRow(kList);
        form.SetCell(kList, row, 0, std::to_string(row + 1));
        form.SetCell(kList, row, 1, "A song title of ordinary length " + std::to_string(i));
        form.SetCell(kList, row, 2, "An artist");
        form.SetCell(kList, row, 3, "2");
    }
}

QTableView& MainList(murvane::QtForm& form) {
    return *qobject_cast<QTableView*>(FindControl(form.Window(), "超级列表框_主"));
}

}  // namespace

void QtListBenchmark::fillAHundredThousandRows() {
    murvane::QtForm form;
    form.ShowCentred();
    QVERIFY(QTest::qWaitForWindowExposed(&form.Window()));
    // Times one pass only; processEvents inside the block makes the view's handling of the new
    // rows part of the measure.
    QBENCHMARK_ONCE {
        Fill(form);
        QCoreApplication::processEvents();
    }
    QCOMPARE(form.RowCount(kList), kRows);
}

void QtListBenchmark::scrollThroughAHundredThousandRows() {
    murvane::QtForm form;
    form.ShowCentred();
    QVERIFY(QTest::qWaitForWindowExposed(&form.Window()));
    Fill(form);
    QScrollBar& bar = *MainList(form).verticalScrollBar();
    QBENCHMARK_ONCE {
        for (int step = 0; step <= 100; ++step) {
            // Gives 101 positions from top to bottom; with a maximum of 99 000, step 50 sets 49
            // 500.
            bar.setValue(bar.maximum() * step / 100);
            // repaint paints at once where update would only queue it, so each position's drawing
            // falls inside the timed block.
            MainList(form).viewport()->repaint();
        }
    }
}

void QtListBenchmark::selectAllAndReadTheSelection() {
    murvane::QtForm form;
    form.ShowCentred();
    QVERIFY(QTest::qWaitForWindowExposed(&form.Window()));
    Fill(form);
    // Selected before timing, so the block measures only reading back the selection.
    MainList(form).selectAll();
    std::size_t selected = 0;
    QBENCHMARK_ONCE {
        selected = form.SelectedRows(kList).size();
    }
    // size_t on both sides, as QCOMPARE wants one type.
    QCOMPARE(selected, std::size_t{kRows});
}

// One title found 20 000 times, every copy with a twin, listed in the main list; a click on its
// row fills the detail list with auto-select on, as the user's click does.
void QtListBenchmark::openAGroupOfTwentyThousandFiles() {
    constexpr int kFiles = 20000;
    murvane::AppState state;
    murvane::QtForm form;
    murvane::EventBindings bindings(state, form);
    form.RaiseCreated();
    form.ShowCentred();
    QVERIFY(QTest::qWaitForWindowExposed(&form.Window()));
    murvane::MatchState& match = state.match;
    const auto title = match.texts.Add("A song title of ordinary length").id;
    const auto artist = match.texts.Add("An artist").id;
    for (int i = 0; i < kFiles; ++i) {
        const std::string path = "/home/someone/Music/Library " + std::to_string(i % 100) +
                                 "/An album of the usual kind/" + std::to_string(i) +
                                 " - A song title of ordinary length.mp3";
        // One key: the first file is its kept copy, every other one a surplus copy.
        const murvane::FileStamp stamp{{1, static_cast<ino_t>(i + 1)}, 4096, 0, true, 0};
        match.scannedFiles.Add(path, {stamp, artist, i > 0, 0});
        const auto record = static_cast<std::uint32_t>(i);
        // The first record alone creates the key and the group's entry; the rest are added by
        // AppendRecord, and the detail list's 20 000 rows checked below count them all.
        if (i == 0) {
            match.keys.Append({.first = record, .kept = record, .values = {}});
            match.groupTable.Append(record, title, artist, title);
        } else {
            match.groupTable.AppendRecord(match.groupTable.Count(), record);
        }
    }
    const int row = form.AppendRow(Control::超级列表框_主);
    form.SetCell(Control::超级列表框_主, row, 1, "A song title of ordinary length");
    QCoreApplication::processEvents();
    QTableView& mainList = MainList(form);
    // The cell's rectangle is taken before timing, so the block holds only the click and the
    // events it raises.
    const QRect firstRow = mainList.visualRect(mainList.model()->index(0, 1));
    QBENCHMARK_ONCE {
        QTest::mouseClick(mainList.viewport(), Qt::LeftButton, {}, firstRow.center());
        QCoreApplication::processEvents();
    }
    // One detail row per file, and the last row ticked, as auto-select leaves it.
    QCOMPARE(form.RowCount(Control::超级列表框_辅), kFiles);
    QCOMPARE(form.RowTick(Control::超级列表框_辅, kFiles - 1), 1);
}

QTEST_MAIN(QtListBenchmark)

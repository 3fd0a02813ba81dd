/*
 * Checks the window's two list controls: their view settings, their column layout, how cell bytes
 * are shown, reads outside the rows, repainting during a scan, and which events clicks raise.
 * Tests reach each list's QTableView through ListView by object name and drive it with QTest mouse
 * and key events. Meanwhile recorder_ collects the events the form raises, and its onEvent lets a
 * test read the form at the moment an event arrives.
 */
#include "qt_list_test.h"

#include <QElapsedTimer>
#include <QHeaderView>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>
#include <chrono>
#include <thread>

#include "qt_test_support.h"
#include "ui/qt/qt_form.h"

using namespace murvane::testing;
using murvane::Control;
using murvane::FormEvent;
using murvane::Text;

namespace {

// Asks the style where it draws the row's check indicator, by describing column 0 of that row as a
// checkable item with text. This gives a click point on the box rather than on the text.
QRect CheckBoxOfRow(QTableView& view, int row) {
    QStyleOptionViewItem option;
    option.initFrom(view.viewport());
    option.rect = view.visualRect(view.model()->index(row, 0));
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.text = view.model()->index(row, 0).data().toString();
    return view.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &view);
}

}  // namespace

// The data tag names the list's object. The int column exists only because a data row needs a
// column.
void QtListTest::listSettings_data() {
    QTest::addColumn<int>("unused");
    QTest::newRow("超级列表框_主") << 0;
    QTest::newRow("超级列表框_辅") << 0;
}

void QtListTest::listSettings() {
    QTableView* view = ListView(form_->Window(), QTest::currentDataTag());
    QVERIFY(view != nullptr);
    QCOMPARE(view->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(view->selectionMode(), QAbstractItemView::ExtendedSelection);
    QCOMPARE(view->editTriggers(), QAbstractItemView::NoEditTriggers);
    QVERIFY(view->showGrid());
    QVERIFY(!view->isSortingEnabled());
    QVERIFY(view->horizontalHeader()->sectionsClickable());
    QVERIFY(!view->horizontalHeader()->isSortIndicatorShown());
    QVERIFY(!view->verticalHeader()->isVisible());
    // The selection looks the same with or without the focus.
    const QPalette& palette = view->palette();
    QCOMPARE(palette.color(QPalette::Inactive, QPalette::Highlight),
             palette.color(QPalette::Active, QPalette::Highlight));

    const Control list = QTest::currentDataTag() == QByteArray("超级列表框_主")
                             ? Control::超级列表框_主
                             : Control::超级列表框_辅;
    // One row is needed for the flag checks. Only column 0 may carry a check state, and no cell
    // may be editable.
    form_->AppendRow(list);
    const QAbstractItemModel& model = *view->model();
    QVERIFY(model.flags(model.index(0, 0)).testFlag(Qt::ItemIsUserCheckable));
    for (int column = 0; column < model.columnCount(); ++column) {
        const Qt::ItemFlags flags = model.flags(model.index(0, column));
        QVERIFY(!flags.testFlag(Qt::ItemIsEditable));
        QVERIFY(flags.testFlag(Qt::ItemIsSelectable));
        QCOMPARE(model.index(0, column).data(Qt::CheckStateRole).isValid(), column == 0);
    }
}

void QtListTest::listColumns_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("header");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("shownAt");  // the place it is drawn in, from the left
    auto row = [](const char* tag, const char* list, int column, const char* header, int width,
                  int shownAt) {
        // Four columns for the main list, eight for the detail list.
        const int count = QByteArray(list) == "超级列表框_主" ? 4 : 8;
        QTest::newRow(tag) << Q(list) << column << Q(header) << width << count << shownAt;
    };
    row("main 0", "超级列表框_主", 0, "全选/序号", 70, 0);
    row("main 1", "超级列表框_主", 1, "           歌  曲  名", 200, 1);
    row("main 2", "超级列表框_主", 2, "  艺  术  家", 100, 2);
    row("main 3", "超级列表框_主", 3, "  重复数", 70, 3);
    row("detail 0", "超级列表框_辅", 0, "全选/序号", 70, 0);
    row("detail 1", "超级列表框_辅", 1, " 歌  曲  名", 150, 1);
    row("detail 2", "超级列表框_辅", 2, " 艺术家", 100, 2);
    // The path keeps its index and is drawn last, after the short audio columns.
    row("detail 3", "超级列表框_辅", 3, "路径", 800, 7);
    row("detail 4", "超级列表框_辅", 4, "格式", 80, 3);
    row("detail 5", "超级列表框_辅", 5, "码率", 60, 4);
    row("detail 6", "超级列表框_辅", 6, "时长", 50, 5);
    row("detail 7", "超级列表框_辅", 7, "说明", 60, 6);
}

void QtListTest::listColumns() {
    QFETCH(QString, list);
    QFETCH(int, column);
    QFETCH(QString, header);
    QFETCH(int, width);
    QFETCH(int, count);
    QFETCH(int, shownAt);
    QTableView* view = ListView(form_->Window(), list.toUtf8().constData());
    QCOMPARE(view->model()->columnCount(), count);
    // visualIndex is where the column is drawn. For detail 3 it is 7, though its logical index is
    // 3.
    QCOMPARE(view->horizontalHeader()->visualIndex(column), shownAt);
    QCOMPARE(view->model()->headerData(column, Qt::Horizontal).toString(), header);
    QCOMPARE(view->horizontalHeader()->sectionSize(column), width);
    const auto alignment = view->model()->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole);
    // testFlag checks only the left bit, so a vertical alignment flag may be set as well.
    QVERIFY(alignment.value<Qt::Alignment>().testFlag(Qt::AlignLeft));
}

void QtListTest::cellsKeepTheirBytes_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    QTest::newRow("UTF-8") << QByteArray("/music/\xe6\x9c\x88/a.mp3") << Q("/music/月/a.mp3");
    // A name from an old disk is shown in the window's legacy code page, GB18030, each name of a
    // path on its own: 后来 is e5908e e69da5 in UTF-8 and baf3 c0b4 in GBK.
    QTest::newRow("GBK") << QByteArray("/music/\xd4\xc2\xc1\xc1/a.mp3") << Q("/music/月亮/a.mp3");
    // Each name in the path is read on its own, so mixing UTF-8 and GBK still shows the same text
    // in all three of these rows.
    QTest::newRow("UTF-8 folder, GBK file")
        << QByteArray("/\xe5\x90\x8e\xe6\x9d\xa5/\xba\xf3\xc0\xb4.mp3") << Q("/后来/后来.mp3");
    QTest::newRow("GBK folder, UTF-8 file")
        << QByteArray("/\xba\xf3\xc0\xb4/\xe5\x90\x8e\xe6\x9d\xa5.mp3") << Q("/后来/后来.mp3");
    QTest::newRow("GBK folder and file")
        << QByteArray("/\xba\xf3\xc0\xb4/\xba\xf3\xc0\xb4.mp3") << Q("/后来/后来.mp3");
    // Bytes that read as neither encoding are shown one character per byte.
    QTest::newRow("neither") << QByteArray("/music/\xff\xfe-\xe4\xb8/a.mp3")
                             << Q("/music/ÿþ-ä¸/a.mp3");
}

void QtListTest::cellsKeepTheirBytes() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    const Text text = bytes.toStdString();
    const int row = form_->AppendRow(Control::超级列表框_辅);
    form_->SetCell(Control::超级列表框_辅, row, 3, text);
    // The cell must give back the exact bytes it was given, whatever the view shows.
    QCOMPARE(form_->Cell(Control::超级列表框_辅, row, 3), text);
    const QTableView* view = ListView(form_->Window(), "超级列表框_辅");
    QCOMPARE(view->model()->index(row, 3).data().toString(), shown);

    // A tooltip puts the program's words on a line before the path: each line reads on its own.
    const Text tooltip = "删除失败：权限不够\n" + text;
    form_->SetRowTooltip(Control::超级列表框_辅, row, tooltip);
    QCOMPARE(form_->RowTooltip(Control::超级列表框_辅, row), tooltip);
    // Column 1 shows the row tooltip, with only its path line re-read like the cell.
    QCOMPARE(view->model()->index(row, 1).data(Qt::ToolTipRole).toString(),
             Q("删除失败：权限不够\n") + shown);
}

// Writes outside the rows are dropped, and reads there give empty text or a tick of 0. The cases
// are row 0 of an empty list, column 4 of the four-column main list, row 2 of a two-row list, and
// row -1.
void QtListTest::rowsOutsideTheListReadEmpty() {
    const Control list = Control::超级列表框_主;
    QCOMPARE(form_->RowCount(list), 0);
    form_->SetCell(list, 0, 0, "x");
    form_->SetRowTick(list, 0, 1);
    QCOMPARE(form_->Cell(list, 0, 0), Text());
    QCOMPARE(form_->RowTick(list, 0), 0);
    QCOMPARE(form_->AppendRow(list), 0);
    QCOMPARE(form_->AppendRow(list), 1);
    form_->SetCell(list, 1, 4, "x");
    form_->SetRowTick(list, 2, 1);
    QCOMPARE(form_->Cell(list, 1, 4), Text());
    QCOMPARE(form_->Cell(list, -1, 0), Text());
    QCOMPARE(form_->RowTick(list, 2), 0);
    QCOMPARE(form_->RowCount(list), 2);
    QCOMPARE(form_->FirstSelectedRow(list), -1);
    form_->ClearRows(list);
    QCOMPARE(form_->RowCount(list), 0);
}

// Counts the paints a widget receives.
class PaintCounter : public QObject {
  public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        // Returning false lets every paint through to the widget; the filter only counts them.
        return false;
    }
};

// A scan runs the window's events in rounds and lets only some of them repaint; the list still
// shows what the scan adds while it runs, and everything once it is over.
void QtListTest::aScanRepaintsTheListsWhileItRuns() {
    const Control list = Control::超级列表框_主;
    QTableView* view = ListView(form_->Window(), "超级列表框_主");
    QTest::qWait(50);  // the window's first paints
    // Counting starts here, so only paints during and after the loop are seen.
    PaintCounter counter(view->viewport());
    QElapsedTimer scan;
    scan.start();
    // For 400 ms the loop adds a row, sleeps 5 ms as scan work would, and lets the form run its
    // pending events.
    while (scan.elapsed() < 400) {
        form_->SetCell(list, form_->AppendRow(list), 1, "Song");
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        form_->ProcessPendingEvents();
    }
    QVERIFY(counter.paints > 0);
    const int duringTheScan = counter.paints;
    form_->SetCell(list, 0, 1, "Changed");
    // A change made after the loop must still be painted.
    QTRY_VERIFY(counter.paints > duringTheScan);
}

// selectedAtEvent is what FirstSelectedRow reads inside the ListClicked handler, with row 1
// selected beforehand. A click on row 2 gives 2. A click on row 3's box keeps 1 but ticks row 3. A
// click on empty space gives -1.
void QtListTest::listClickRaisesAfterTheSelection_data() {
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("selectedAtEvent");
    QTest::addColumn<int>("tickOfRow3");
    QTest::newRow("on a row") << "row 2" << 2 << 0;
    // The tick changes; the selection stays where it was.
    QTest::newRow("on a row's check box") << "check box 3" << 1 << 1;
    QTest::newRow("on empty space") << "below the rows" << -1 << 0;
}

void QtListTest::listClickRaisesAfterTheSelection() {
    QFETCH(QString, where);
    QFETCH(int, selectedAtEvent);
    QFETCH(int, tickOfRow3);
    const Control list = Control::超级列表框_主;
    for (int i = 0; i < 5; ++i) {
        const int row = form_->AppendRow(list);
        form_->SetCell(list, row, 0, std::to_string(row + 1));
        form_->SetCell(list, row, 1, "title " + std::to_string(row));
    }
    QTableView* view = ListView(form_->Window(), "超级列表框_主");
    view->selectRow(1);
    QCOMPARE(form_->FirstSelectedRow(list), 1);

    // -2 marks an event that never arrived, distinct from any row and from -1.
    int firstSelected = -2;
    recorder_->onEvent = [&](Control, FormEvent event, int) {
        if (event == FormEvent::ListClicked) firstSelected = form_->FirstSelectedRow(list);
    };
    // The default point is 10 px above the bottom of the viewport, below all five rows.
    QPoint point(20, view->viewport()->height() - 10);
    if (where == "row 2") point = view->visualRect(view->model()->index(2, 1)).center();
    if (where == "check box 3") point = CheckBoxOfRow(*view, 3).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, point);

    QCOMPARE(recorder_->Count(list, FormEvent::ListClicked), 1);
    QCOMPARE(firstSelected, selectedAtEvent);
    QCOMPARE(form_->RowTick(list, 3), tickOfRow3);
    // Exactly one event in all, the ListClicked itself, so a tick change raises nothing of its
    // own.
    QCOMPARE(recorder_->events.size(), std::size_t{1});
}

void QtListTest::keyboardMovesRaiseNoListClick() {
    const Control list = Control::超级列表框_主;
    for (int i = 0; i < 3; ++i) form_->AppendRow(list);
    QTableView* view = ListView(form_->Window(), "超级列表框_主");
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(0, 1)).center());
    QCOMPARE(recorder_->Count(list, FormEvent::ListClicked), 1);
    // Arrow keys move the selection from row 0 to row 2 without raising ListClicked. Only the
    // earlier mouse click counts.
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Down);
    QCOMPARE(form_->FirstSelectedRow(list), 2);
    QCOMPARE(recorder_->Count(list, FormEvent::ListClicked), 1);
}

void QtListTest::doubleClickRaisesOneListClick() {
    const Control list = Control::超级列表框_主;
    for (int i = 0; i < 3; ++i) form_->AppendRow(list);
    QTableView* view = ListView(form_->Window(), "超级列表框_主");
    const QPoint point = view->visualRect(view->model()->index(1, 2)).center();
    // What a double click delivers: press, release, then press and double click, release.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, point);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, point);
    // The double click adds no second ListClicked, and row 1 alone stays selected.
    QCOMPARE(recorder_->Count(list, FormEvent::ListClicked), 1);
    QCOMPARE(form_->SelectedRows(list), std::vector<int>{1});
}

void QtListTest::headerClickRaisesTheColumn_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("column");
    // Eight rows in all: columns 0 to 3 of each list.
    for (int column = 0; column < 4; ++column) {
        QTest::addRow("main %d", column) << Q("超级列表框_主") << column;
        QTest::addRow("detail %d", column) << Q("超级列表框_辅") << column;
    }
}

void QtListTest::headerClickRaisesTheColumn() {
    QFETCH(QString, list);
    QFETCH(int, column);
    QTableView* view = ListView(form_->Window(), list.toUtf8().constData());
    QHeaderView* header = view->horizontalHeader();
    // Clicks 10 px into the section, in the header viewport's coordinates, at half the header's
    // height.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + 10, header->height() / 2));
    // A header click raises exactly one event, HeaderClicked, which carries the logical column and
    // the list it came from.
    QCOMPARE(recorder_->events.size(), std::size_t{1});
    const auto& event = recorder_->events.front();
    QCOMPARE(event.control,
             list == Q("超级列表框_主") ? Control::超级列表框_主 : Control::超级列表框_辅);
    QCOMPARE(event.event, FormEvent::HeaderClicked);
    QCOMPARE(event.column, column);
}

QTEST_MAIN(QtListTest)

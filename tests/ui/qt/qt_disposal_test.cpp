/*
 * Runs the whole program window on copies of tagged sample files, in a fresh temporary tree for
 * each test. init copies six files into folders a, b and c and waits for the window. ScanTheTree
 * ticks WMA, types the tree's path, presses 按钮2 and expects two titles. Each test then clicks a
 * main row to fill the detail list, presses a process button, and waits until DisposalBusy falls
 * to zero. It then checks the files on disk, the status panes and the detail rows. Dialogs raised
 * along the way are answered by polling timers set up with WhenADialogOpens.
 */
#include "qt_disposal_test.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QBrush>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>

#include "program_window.h"
#include "qt_test_support.h"
#include "ui/qt/qt_form.h"

using murvane::Control;
using murvane::Text;
using murvane::testing::FindControl;

namespace {

const QString kData = QStringLiteral(MURVANE_TEST_DATA "/tags/");
// The title the first main row must show after the scan. It is compared with the cell as bytes.
const Text kSong = "Caf\xC3\xA9 \xE4\xB8\xAD\xE6\x96\x87 \xE4\xBB\xBF \xF0\x9F\x8E\xB5";

void CopyData(const char* from, const QString& to) {
    // The parent folders are made first, because QFile::copy does not create them.
    QDir().mkpath(QFileInfo(to).path());
    QVERIFY(QFile::copy(kData + from, to));
}

// Answers the next modal dialog the way a user would, once it is open.
void WhenADialogOpens(std::function<void(QWidget*)> answer) {
    // Polls every 10 ms so that the answer runs while the dialog's own event loop is running. At
    // the first modal widget it sees, the timer stops and schedules its own deletion, so the
    // answer runs only once.
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog == nullptr) return;
        poll->stop();
        // deleteLater is used rather than delete because the timer is still inside its own timeout
        // signal.
        poll->deleteLater();
        answer(dialog);
    });
    poll->start(10);
}

// Presses Yes on a message box. A dialog that is not a QMessageBox fails the check instead.
void ClickYes(QWidget* dialog) {
    auto* box = qobject_cast<QMessageBox*>(dialog);
    QVERIFY(box != nullptr);
    box->button(QMessageBox::Yes)->click();
}

}  // namespace

QtDisposalTest::QtDisposalTest() = default;
QtDisposalTest::~QtDisposalTest() = default;

void QtDisposalTest::init() {
    tree_ = std::make_unique<QTemporaryDir>();
    QVERIFY(tree_->isValid());
    // The scan must group a's song, b's song and c's "song copy" as one title with three copies,
    // and the two track.wma files as a second title. b/other.mp3 belongs to neither.
    CopyData("id3v23_enc1.mp3", tree_->filePath("a/song.mp3"));
    CopyData("id3v24_enc3.mp3", tree_->filePath("b/song.mp3"));
    CopyData("id3v23_enc1.mp3", tree_->filePath("c/song copy.mp3"));
    CopyData("tagged.wma", tree_->filePath("a/track.wma"));
    CopyData("tagged.wma", tree_->filePath("c/track.wma"));
    CopyData("both_tags.mp3", tree_->filePath("b/other.mp3"));

    program_ = std::make_unique<murvane::testing::ProgramWindow>();
    // These point into program_ and stay valid until cleanup resets it.
    state_ = &program_->state;
    form_ = &program_->form;
    // Waits for the window to become active, so that the mouse and key events sent later reach it.
    QVERIFY(QTest::qWaitForWindowActive(&form_->Window()));
}

void QtDisposalTest::cleanup() {
    // The window is destroyed before the tree, so the window is gone before its files are removed.
    program_.reset();
    tree_.reset();
}

void QtDisposalTest::ScanTheTree() {
    QWidget& window = form_->Window();
    QTest::mouseClick(FindControl(window, "选择框_WMA"), Qt::LeftButton);
    QTest::keyClicks(FindControl(window, "编辑框1"), tree_->path());
    Press("按钮2");
    // Column 1 holds the title and column 3 the copy count: 3 for the song and 2 for the WMA.
    QCOMPARE(form_->RowCount(Control::超级列表框_主), 2);
    QCOMPARE(form_->Cell(Control::超级列表框_主, 0, 1), kSong);
    QCOMPARE(form_->Cell(Control::超级列表框_主, 0, 3), Text("3"));
    QCOMPARE(form_->Cell(Control::超级列表框_主, 1, 1), Text("WMA Title"));
    QCOMPARE(form_->Cell(Control::超级列表框_主, 1, 3), Text("2"));
}

void QtDisposalTest::ClickMainRow(int row) {
    auto* list = qobject_cast<QAbstractItemView*>(FindControl(form_->Window(), "超级列表框_主"));
    QVERIFY(list != nullptr);
    // Clicks the centre of the row's title cell, away from the check box in column 0.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(row, 1)).center());
}

void QtDisposalTest::Press(const char* button) {
    QTest::mouseClick(FindControl(form_->Window(), button), Qt::LeftButton);
}

void QtDisposalTest::WaitForTheWorker() {
    // Waits up to 20 s for DisposalBusy to read zero. QTRY keeps processing events while it waits,
    // so the window goes on updating.
    QTRY_COMPARE_WITH_TIMEOUT(state_->DisposalBusy.load(), 0, 20000);
}

void QtDisposalTest::processTickedDeletesTheAutoSelectedCopies() {
    ScanTheTree();
    ClickMainRow(0);
    // The detail list has three copies. Row 0 is left unticked and kept, and rows 1 and 2 are
    // ticked, so processing removes b/song.mp3 and c/song copy.mp3. Pane 14 then shows 2 and pane
    // 18 stays empty.
    QCOMPARE(form_->RowCount(Control::超级列表框_辅), 3);
    const Text dir = tree_->path().toStdString() + "/";
    QCOMPARE(form_->Cell(Control::超级列表框_辅, 2, 3), dir + "c/song copy.mp3");
    QCOMPARE(form_->RowTick(Control::超级列表框_辅, 0), 0);
    QCOMPARE(form_->RowTick(Control::超级列表框_辅, 1), 1);
    QCOMPARE(form_->RowTick(Control::超级列表框_辅, 2), 1);

    Press("按钮_处理一项");
    WaitForTheWorker();
    QVERIFY(QFile::exists(tree_->filePath("a/song.mp3")));
    QVERIFY(!QFile::exists(tree_->filePath("b/song.mp3")));
    QVERIFY(!QFile::exists(tree_->filePath("c/song copy.mp3")));
    QCOMPARE(form_->Pane(14), Text("2"));
    QCOMPARE(form_->Pane(18), Text(""));
    // Waited for with QTRY, since the closing message may appear after DisposalBusy has reached
    // zero.
    QTRY_COMPARE(form_->Pane(2), Text(" 恭喜，全部处理完成！"));
}

void QtDisposalTest::processTickedMovesIntoTheChosenDirectory() {
    const QString target = tree_->filePath("kept aside");
    QVERIFY(QDir().mkpath(target));
    ScanTheTree();
    // Ticking the move box opens the picker. The answer types the target into folderPath and calls
    // accept through a queued call, so accept runs after this handler has returned.
    WhenADialogOpens([target](QWidget* dialog) {
        auto* path = dialog->findChild<QLineEdit*>("folderPath");
        QVERIFY(path != nullptr);
        path->setText(target);
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    Press("选择框_自动移动");
    // The chosen folder is shown with a trailing separator, and ticking move also clears the
    // delete box.
    QCOMPARE(form_->GetText(Control::编辑框2), target.toStdString() + "/");
    QCOMPARE(form_->Tick(Control::选择框_自动删除), 0);

    // Row 1 is the WMA title. c's copy is moved into the target under its own name, and a's copy
    // stays where it is.
    ClickMainRow(1);
    Press("按钮_处理一项");
    WaitForTheWorker();
    QVERIFY(QFile::exists(tree_->filePath("a/track.wma")));
    QVERIFY(!QFile::exists(tree_->filePath("c/track.wma")));
    QVERIFY(QFile::exists(target + "/track.wma"));
    QCOMPARE(form_->Pane(14), Text("1"));
}

// One copy is rewritten after the scan: it is not the file the user chose, and is left alone.
void QtDisposalTest::theDetailListShowsWhatBecameOfEachCopy() {
    ScanTheTree();
    ClickMainRow(0);
    const Text dir = tree_->path().toStdString() + "/";
    // Appending to c's copy after the scan means its deletion fails with 文件已改变, while b's copy
    // goes to the recycle bin. Pane 14 and pane 18 each show 1.
    QFile changed(tree_->filePath("c/song copy.mp3"));
    QVERIFY(changed.open(QIODevice::Append));
    changed.write("more");
    changed.close();

    Press("按钮_处理一项");
    WaitForTheWorker();
    auto* list = qobject_cast<QAbstractItemView*>(FindControl(form_->Window(), "超级列表框_辅"));
    QVERIFY(list != nullptr);
    const QAbstractItemModel& model = *list->model();
    QTRY_COMPARE(form_->StateOfRow(Control::超级列表框_辅, 2), murvane::RowState::Failed);
    QVERIFY(!QFile::exists(tree_->filePath("b/song.mp3")));
    QVERIFY(QFile::exists(tree_->filePath("c/song copy.mp3")));
    QCOMPARE(form_->Pane(14), Text("1"));
    QCOMPARE(form_->Pane(18), Text("1"));
    const QString pathOf[] = {QString::fromStdString(dir + "a/song.mp3"),
                              QString::fromStdString(dir + "b/song.mp3"),
                              QString::fromStdString(dir + "c/song copy.mp3")};
    // The kept copy shows its path and then 保留这一份. The done copy shows the note and then the path.
    // The failed copy shows the note, the reason, a newline and the path.
    const QString tooltips[] = {pathOf[0] + QString("\n保留这一份"),
                                QString("已放入回收站：") + pathOf[1],
                                QString("删除失败：文件已改变\n") + pathOf[2]};
    const QColor grey(128, 128, 128);
    // Processing clears every tick. Each cell carries its row's tooltip. Only the done row is
    // grey, only the failed row is bold, and only the failed row's first cell has an icon.
    for (int row = 0; row < 3; ++row) {
        QCOMPARE(form_->RowTick(Control::超级列表框_辅, row), 0);
        for (int column = 0; column < 4; ++column) {
            const QModelIndex cell = model.index(row, column);
            QCOMPARE(cell.data(Qt::ToolTipRole).toString(), tooltips[row]);
            QCOMPARE(cell.data(Qt::ForegroundRole).value<QBrush>().color() == grey, row == 1);
            QCOMPARE(cell.data(Qt::FontRole).value<QFont>().bold(), row == 2);
            QCOMPARE(cell.data(Qt::DecorationRole).isValid(), row == 2 && column == 0);
        }
    }
    // The failed row keeps the list's red; the done one is drawn grey.
    const QPoint doneText = list->visualRect(model.index(1, 0)).center();
    // The list's text colour is red, so any grey found on the done row's middle line must come
    // from that row's own foreground.
    QCOMPARE(list->palette().color(QPalette::Text), QColor(255, 0, 0));
    const QImage drawn = list->viewport()->grab().toImage();
    bool anyGrey = false;
    // Scans the whole pixel row through the done row's centre, because where the glyphs fall is
    // not known. A single exactly grey pixel is enough.
    for (int x = 0; x < drawn.width(); ++x) {
        anyGrey = anyGrey || drawn.pixelColor(x, doneText.y()) == grey;
    }
    QVERIFY(anyGrey);
    // Among rows all drawn red, the failed one stands out on a ground of its own.
    const QColor amber(255, 236, 179);
    // Samples 2 px inside the right edge of column 2, at mid height, to read the cell's
    // background.
    const auto groundOf = [&](int row) {
        const QRect cell = list->visualRect(model.index(row, 2));
        return drawn.pixelColor(cell.right() - 2, cell.center().y());
    };
    QCOMPARE(groundOf(2), amber);
    QVERIFY(groundOf(0) != amber);
}

void QtDisposalTest::processAllAsksAndDeletesEveryCopyButTheFirst() {
    ScanTheTree();
    // The second handler is registered only after Yes has been pressed on the first box, so each
    // of the two confirmations gets its own answer.
    WhenADialogOpens([](QWidget* dialog) {
        ClickYes(dialog);            // "take every row?"
        WhenADialogOpens(ClickYes);  // "delete for good?"
    });
    Press("按钮_处理全部");
    // While the worker runs, the button's caption changes to 停止处理.
    QCOMPARE(form_->Caption(Control::按钮_处理全部), Text("停止处理"));
    WaitForTheWorker();
    QStringList left;
    for (const char* dir : {"a", "b", "c"}) {
        for (const QString& name : QDir(tree_->filePath(dir)).entryList(QDir::Files)) {
            left << QString("%1/%2").arg(dir, name);
        }
    }
    // Every copy except the first of each title is gone, three files in all, and b/other.mp3,
    // which is not a copy, remains.
    QCOMPARE(left, (QStringList{"a/song.mp3", "a/track.wma", "b/other.mp3"}));
    QCOMPARE(form_->Pane(14), Text("3"));
}

QTEST_MAIN(QtDisposalTest)

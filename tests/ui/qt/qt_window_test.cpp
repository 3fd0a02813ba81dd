/*
 * Checks the main window that the FormFixture base builds (reached through form_, with recorder_
 * collecting its events) against a fixed table of controls, colours, fonts, frame and tooltips.
 * Most data-driven tests name each row after a control's object name, and the test body finds that
 * control with FindControl(QTest::currentDataTag()), so a tag that matches no object name fails at
 * the null check. Looks are checked two ways: through the widget's palette and geometry, and
 * through pixels from PixelAt, which grabs the widget as the style actually draws it.
 * colourSchemes switches the window's scheme and puts scheme 2 back after each row, because the
 * frame tests expect its olive colour.
 */
#include "qt_window_test.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyleOption>
#include <QTest>

#include "qt_test_support.h"
#include "ui/qt/app_identity.h"
#include "ui/qt/qt_form.h"

using namespace murvane::testing;
using murvane::Control;
using murvane::Text;

namespace {

// Colours only these tests expect: the status bar beyond its panes, the detail list's base, and
// plain reference colours.
const QColor kStatusColour(196, 215, 240);
const QColor kDetailBackground(216, 243, 254);
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);

// Finds the caption in whichever property the widget's class keeps it, and returns an empty string
// for any other class, so the list, status bar and unnamed group rows expect "". Check boxes and
// push buttons both answer through the QAbstractButton branch.
QString CaptionOf(const QWidget* widget) {
    if (auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
    if (auto* edit = qobject_cast<const QLineEdit*>(widget)) return edit->text();
    if (auto* group = qobject_cast<const QGroupBox*>(widget)) return group->title();
    return {};
}

}  // namespace

// Each row gives the Qt class the control must inherit, its parent's object name, its geometry
// relative to that parent, its caption, and for check boxes its starting tick (1 ticked, 0 clear).
void QtWindowTest::controlTable_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("in");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("ticked");  // -1: not a check box

    auto row = [](const char* name, const char* kind, const char* in, QRect place,
                  const char* caption, int ticked) {
        QTest::newRow(name) << Q(kind) << Q(in) << place << Q(caption) << ticked;
    };
    row("标签1", "QLabel", "主窗口", {3, -1, 48, 24}, "搜索目录", -1);
    row("编辑框1", "QLineEdit", "主窗口", {54, 0, 432, 24}, "", -1);
    row("按钮1", "QPushButton", "主窗口", {488, 0, 48, 24}, "选择..", -1);
    row("按钮2", "QPushButton", "主窗口", {548, 0, 48, 48}, "开始", -1);
    row("标签2", "QLabel", "主窗口", {2, 29, 40, 16}, "匹配顶", -1);
    row("分组框1", "QGroupBox", "主窗口", {42, 20, 310, 28}, "", -1);
    row("选择框_歌曲名", "QCheckBox", "分组框1", {3, 11, 61, 14}, "歌曲名", 1);
    row("选择框_艺术家", "QCheckBox", "分组框1", {72, 11, 56, 14}, "艺术家", 0);
    row("选择框_文件名", "QCheckBox", "分组框1", {137, 11, 56, 14}, "文件名", 0);
    row("选择框_大小", "QCheckBox", "分组框1", {206, 11, 49, 14}, "大小", 0);
    row("选择框_MD5", "QCheckBox", "分组框1", {266, 11, 41, 14}, "MD5", 0);
    row("选择框_MP3", "QCheckBox", "主窗口", {361, 22, 48, 16}, "MP3", 1);
    row("选择框_WMA", "QCheckBox", "主窗口", {361, 34, 48, 16}, "WMA", 0);
    row("选择框_其他格式", "QCheckBox", "主窗口", {409, 34, 64, 16}, "其他格式", 1);
    row("选择框_繁简通配", "QCheckBox", "主窗口", {409, 21, 110, 14}, "繁简及写法通配", 0);
    row("选择框3", "QCheckBox", "主窗口", {479, 34, 69, 16}, "自动选取", 1);
    // This group box starts 5 pixels above the window, so only its lower part is inside it.
    row("分组框2", "QGroupBox", "主窗口", {602, -5, 375, 55}, "", -1);
    row("选择框_自动删除", "QCheckBox", "分组框2", {3, 11, 94, 14}, "删除重复文件", 1);
    row("选择框_自动移动", "QCheckBox", "分组框2", {112, 11, 46, 14}, "移到", 0);
    row("编辑框2", "QLineEdit", "分组框2", {159, 11, 207, 14}, " 双击修改目录", -1);
    row("按钮_处理一项", "QPushButton", "分组框2", {5, 30, 49, 22}, "处理", -1);
    row("按钮_处理全部", "QPushButton", "分组框2", {278, 30, 90, 22}, "自动处理全部", -1);
    row("选择框_保留最好", "QCheckBox", "分组框2", {64, 34, 106, 14}, "保留音质最好的", 1);
    row("选择框_彻底删除", "QCheckBox", "分组框2", {180, 34, 70, 14}, "彻底删除", 0);
    row("超级列表框_主", "QTableView", "主窗口", {0, 49, 464, 503}, "", -1);
    row("超级列表框_辅", "QTableView", "主窗口", {464, 49, 512, 503}, "", -1);
    row("状态条1", "QFrame", "主窗口", {0, 552, 979, 20}, "", -1);
}

void QtWindowTest::controlTable() {
    QFETCH(QString, kind);
    QFETCH(QString, in);
    QFETCH(QRect, place);
    QFETCH(QString, caption);
    QFETCH(int, ticked);
    QWidget* widget = FindControl(form_->Window(), QTest::currentDataTag());
    QVERIFY(widget != nullptr);
    // inherits accepts subclasses, and on failure the message shows the class that was actually
    // created.
    QVERIFY2(widget->inherits(kind.toLatin1().constData()), widget->metaObject()->className());
    // Rows placed in "主窗口" expect the top-level window itself as parent, since that window carries
    // the name.
    QCOMPARE(widget->parentWidget()->objectName(), in);
    QCOMPARE(widget->geometry(), place);
    // QRect::bottom() is top + height - 1, so only a control lying wholly above its parent may be
    // hidden; for 分组框2, -5 + 55 - 1 = 49, so it must still be visible.
    QVERIFY(widget->isVisible() || place.bottom() < 0);
    QCOMPARE(CaptionOf(widget), caption);
    // Reached only for check box rows; for those the class check above has already proven the cast
    // succeeds.
    if (ticked >= 0) QCOMPARE(qobject_cast<QCheckBox*>(widget)->isChecked(), ticked == 1);
}

void QtWindowTest::colours_data() {
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("background");
    QTest::newRow("标签1") << kBlack << kWindowColour;
    QTest::newRow("编辑框1") << kBlack << kWhite;
    QTest::newRow("标签2") << kRed << kWindowColour;
    QTest::newRow("分组框1") << kBlack << kWindowColour;
    QTest::newRow("选择框_歌曲名") << kBlack << kWindowColour;
    QTest::newRow("选择框_艺术家") << kBlack << kWindowColour;
    QTest::newRow("选择框_文件名") << kBlack << kWindowColour;
    QTest::newRow("选择框_大小") << kBlack << kWindowColour;
    QTest::newRow("选择框_MD5") << kBlack << kWindowColour;
    QTest::newRow("选择框_MP3") << kRed << kWindowColour;
    QTest::newRow("选择框_WMA") << kBlue << kWindowColour;
    QTest::newRow("选择框_其他格式") << kBlack << kWindowColour;
    QTest::newRow("选择框_繁简通配") << kBlack << kWindowColour;
    QTest::newRow("选择框3") << kBlack << kWindowColour;
    QTest::newRow("分组框2") << kBlack << kWindowColour;
    QTest::newRow("选择框_保留最好") << kBlack << kWindowColour;
    QTest::newRow("选择框_彻底删除") << kRed << kWindowColour;
    QTest::newRow("选择框_自动删除") << kRed << kWindowColour;
    QTest::newRow("选择框_自动移动") << kBlack << kWindowColour;
    QTest::newRow("编辑框2") << kRed << kWhite;
    QTest::newRow("超级列表框_主") << kBlack << kWhite;
    QTest::newRow("超级列表框_辅") << kRed << kDetailBackground;
}

void QtWindowTest::colours() {
    QFETCH(QColor, text);
    QFETCH(QColor, background);
    QWidget* widget = FindControl(form_->Window(), QTest::currentDataTag());
    QVERIFY(widget != nullptr);
    // Line edits and item views paint their text on the Base role with the Text colour, while
    // other widgets use Window and WindowText; this is why 编辑框1 expects white where the labels
    // expect kWindowColour.
    const bool textArea = widget->inherits("QLineEdit") || widget->inherits("QAbstractItemView");
    const QPalette& palette = widget->palette();
    QCOMPARE(palette.color(textArea ? QPalette::Text : QPalette::WindowText), text);
    QCOMPARE(palette.color(textArea ? QPalette::Base : QPalette::Window), background);
}

// Frames drawn by the theme, scheme 2: olive green.
void QtWindowTest::framesInTheSchemeColour_data() {
    // "left" samples the middle of the left edge, "top" the middle of the top edge, and
    // "indicator" the left edge of the check box's box.
    QTest::addColumn<QString>("where");  // which edge to look at
    QTest::newRow("编辑框1") << "left";
    QTest::newRow("编辑框2") << "left";
    QTest::newRow("按钮1") << "top";
    QTest::newRow("按钮2") << "top";
    QTest::newRow("按钮_处理全部") << "top";
    QTest::newRow("分组框1") << "left";
    QTest::newRow("超级列表框_主") << "left";
    QTest::newRow("超级列表框_辅") << "left";
    QTest::newRow("选择框_MP3") << "indicator";
    QTest::newRow("选择框_WMA") << "indicator";
}

void QtWindowTest::framesInTheSchemeColour() {
    QFETCH(QString, where);
    QWidget* widget = FindControl(form_->Window(), QTest::currentDataTag());
    // Default point, the middle of the left edge: for 编辑框1, 24 pixels high, that is (0, 12).
    QPoint point(0, widget->height() / 2);
    if (where == "top") point = QPoint(widget->width() / 2, 0);
    if (where == "indicator") {
        QStyleOptionButton option;
        option.initFrom(widget);
        // The style reports the indicator rectangle in the widget's own coordinates, so the same
        // point can go straight to PixelAt.
        const QRect box =
            widget->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, widget);
        point = QPoint(box.left(), box.center().y());
    }
    QCOMPARE(PixelAt(*widget, point), kOliveFrame);
}

void QtWindowTest::backgroundsAsDrawn() {
    QWidget& window = form_->Window();
    // 分组框1 ends at x = 42 + 310 = 352 and 选择框_MP3 starts at 361, so x = 356 falls on bare window
    // background.
    QCOMPARE(PixelAt(window, {356, 30}), kWindowColour);  // between the criteria and MP3
    QWidget* statusBar = FindControl(window, "状态条1");
    // The status bar is 979 wide, so x = 972 lies near its right end.
    QCOMPARE(PixelAt(*statusBar, {972, 10}), kStatusColour);  // beyond the last pane
    QTableView* detail = ListView(window, "超级列表框_辅");
    // Samples the viewport rather than the view, so the centre pixel comes from the list's
    // background and not its frame.
    QCOMPARE(PixelAt(*detail->viewport(), detail->viewport()->rect().center()), kDetailBackground);
    QWidget* mp3 = FindControl(window, "选择框_MP3");
    // The check box's last pixel column, past its caption, must show the window colour, so the
    // check box paints no background of its own.
    QCOMPARE(PixelAt(*mp3, {mp3->width() - 1, mp3->height() / 2}), kWindowColour);
}

// A check box narrower than its box and caption cuts the caption off; one that reaches into the
// check box beside it on the same row hides that one's box. Rows are check boxes whose tops lie
// less than half a box apart; the stacked rows overlap by a few pixels, as MP3 and WMA always did.
void QtWindowTest::checkBoxesShowTheirWholeCaptionsSideBySide() {
    // Walks the program's own control table, so any check box added there is checked too without
    // touching this test.
    std::vector<QWidget*> boxes;
    for (const murvane::ControlSpec& entry : murvane::ControlTable()) {
        if (entry.kind != murvane::ControlKind::CheckBox) continue;
        auto* box = qobject_cast<QCheckBox*>(FindControl(form_->Window(), entry.name));
        QStyleOptionButton option;
        option.initFrom(box);
        const QRect caption =
            box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
        // The caption ends where the style starts the contents plus the drawn width of the text in
        // the check box's font; it has to fit within the widget.
        const int captionEnd = caption.left() + box->fontMetrics().horizontalAdvance(box->text());
        QVERIFY2(captionEnd <= box->width(), entry.name);
        boxes.push_back(box);
    }
    for (QWidget* a : boxes) {
        for (QWidget* b : boxes) {
            if (a == b || a->parentWidget() != b->parentWidget()) continue;
            // Same row means the tops differ by less than half of a's height. MP3 (y 22) and 繁简通配
            // (y 21) differ by 1 < 8, so they are compared and must not touch; MP3 and WMA (y 34)
            // differ by 12 >= 8 and may overlap. Every pair is tried in both orders.
            if (std::abs(a->y() - b->y()) >= a->height() / 2) continue;
            const QString pair = a->objectName() + Q(" / ") + b->objectName();
            QVERIFY2(!a->geometry().intersects(b->geometry()), qPrintable(pair));
        }
    }
}

void QtWindowTest::fonts() {
    // Only 按钮2 gets a bold font at pixel size 21; the controls sampled below must keep the
    // application font unchanged.
    const QFont start = FindControl(form_->Window(), "按钮2")->font();
    QVERIFY(start.bold());
    QCOMPARE(start.pixelSize(), 21);
    for (const char* name : {"按钮1", "标签1", "编辑框1", "选择框3", "超级列表框_主"}) {
        const QFont font = FindControl(form_->Window(), name)->font();
        QVERIFY2(!font.bold(), name);
        QCOMPARE(font, QApplication::font());
    }
    // The family is checked only where that font is installed, so machines without it still pass.
    const QStringList families = QFontDatabase::families();
    if (families.contains(Q("WenQuanYi Micro Hei"))) {
        QCOMPARE(QApplication::font().family(), Q("WenQuanYi Micro Hei"));
    }
}

void QtWindowTest::windowIsFixedWithoutMaximise() {
    QWidget& window = form_->Window();
    QCOMPARE(
        window.windowTitle(),
        Q("Murvane1.0版   内部工具   Ferolin 出品    使用说明：匹配项越多越精确   Q群：20261211"));
    // Equal minimum and maximum sizes keep the window from being resized.
    QCOMPARE(window.size(), QSize(979, 572));
    QCOMPARE(window.minimumSize(), QSize(979, 572));
    QCOMPARE(window.maximumSize(), QSize(979, 572));
    const Qt::WindowFlags flags = window.windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    // Setting the outer size, frame included, must leave the 979 x 572 client area alone.
    form_->SetWindowOuterSize(985, 600);
    QCOMPARE(window.size(), QSize(979, 572));
    // Centred with its frame and caption (985 x 600), which this platform does not draw; on a
    // screen smaller than that its top left corner stays in view.
    const QRect area = window.screen()->availableGeometry();
    // For example, a 1920 x 1080 free area gives (467, 240): (1920 - 985) / 2 rounds down to 467.
    // std::max keeps the offset at 0 when the area is smaller than 985 x 600.
    QCOMPARE(window.pos(), QPoint(area.left() + std::max(0, (area.width() - 985) / 2),
                                  area.top() + std::max(0, (area.height() - 600) / 2)));
}

void QtWindowTest::focusMainWindowTakesTheFocusFromAControl() {
    QWidget* edit = FindControl(form_->Window(), "编辑框2");
    edit->setFocus();
    // Focus changes go through the event loop, so the test waits for them instead of reading them
    // at once.
    QTRY_COMPARE(QApplication::focusWidget(), edit);
    form_->FocusMainWindow();
    QTRY_COMPARE(QApplication::focusWidget(), &form_->Window());
}

void QtWindowTest::colourSchemes_data() {
    QTest::addColumn<int>("scheme");
    QTest::addColumn<QColor>("frame");
    // Rows run in order, and each ends by switching back to scheme 2, so the unknown scheme 4 must
    // leave olive, not the silver of the row before it.
    QTest::newRow("1 blue") << 1 << QColor(127, 157, 185);
    QTest::newRow("2 olive green") << 2 << kOliveFrame;
    QTest::newRow("3 silver") << 3 << QColor(165, 172, 178);
    QTest::newRow("no such scheme: unchanged") << 4 << kOliveFrame;
}

void QtWindowTest::colourSchemes() {
    QFETCH(int, scheme);
    QFETCH(QColor, frame);
    form_->UseColourScheme(scheme);
    QWidget* edit = FindControl(form_->Window(), "编辑框1");
    QCOMPARE(PixelAt(*edit, {0, edit->height() / 2}), frame);
    // A widget created after the switch still draws in the scheme colour, so the scheme applies
    // across the application and not only to the form's own widgets.
    QPushButton later(Q("OK"));  // dialogs made afterwards get the scheme too
    later.resize(80, 24);
    QCOMPARE(PixelAt(later, {40, 0}), frame);
    form_->UseColourScheme(2);
}

void QtWindowTest::escapeCloses_data() {
    // Only the row tags matter; the tag names the control that takes the focus before Escape.
    QTest::addColumn<int>("unused");
    for (const char* name :
         {"主窗口", "编辑框1", "编辑框2", "按钮2", "选择框3", "超级列表框_主", "超级列表框_辅"}) {
        QTest::newRow(name) << 0;
    }
}

void QtWindowTest::escapeCloses() {
    // The "主窗口" row gets the window itself, which FindControl matches by its own name.
    QWidget* focus = FindControl(form_->Window(), QTest::currentDataTag());
    QVERIFY(focus != nullptr);
    focus->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), focus);
    QTest::keyClick(focus, Qt::Key_Escape);
    // Escape from any of these controls must close the window and report the closing exactly once.
    QCOMPARE(recorder_->closings, 1);
    QVERIFY(!form_->Window().isVisible());
    // The controls outlive the closing: a reaction still running may go on using them.
    QCOMPARE(FindControl(form_->Window(), "按钮2")->objectName(), Q("按钮2"));
}

void QtWindowTest::tooltipsInTheOrderAdded() {
    // Compared as a whole vector, so both the order of adding and every control and text pairing
    // must match.
    const std::vector<std::pair<Control, Text>> expected = {
        {Control::按钮1, "选择要搜索的目录"},
        {Control::按钮_处理一项, "处理右边列表框选择的项"},
        {Control::按钮_处理全部, "自动处理左边列表框选择的项，并保留重复文件的第一项不处理"},
        {Control::选择框_歌曲名, "选中将匹配文件中的歌曲名信息，"},
        {Control::选择框_艺术家, "选中将匹配文件中的艺术家信息"},
        {Control::选择框_文件名, "选中将匹配文件名"},
        {Control::选择框_MP3, "选中将搜索MP3音乐文件"},
        {Control::选择框_WMA, "选中将搜索WMA音乐文件"},
        {Control::选择框3, "单击左边列表框中项目时，自行选择右边列表框中的重复项"},
        {Control::选择框_其他格式,
         "选中将搜索FLAC、APE、M4A、Ogg、Opus、WavPack、WAV、AIFF音乐文件"},
        {Control::选择框_繁简通配,
         "选中后匹配时不分繁体与简体、全角与半角、大小写、多余空格，"
         "并忽略标题末尾的“[320K]”“(Remastered)”之类标记"},
        {Control::选择框_保留最好,
         "选中将保留音质最好的一份：无损优先，其次码率、时长、文件大小；不勾选则保留最先找到的一"
         "份"},
        {Control::选择框_彻底删除, "勾选后删除的文件不进回收站，不能恢复"},
    };
    QVERIFY(form_->Tooltips().Added() == expected);
}

// Shown on resting, even while another window is active; centred below; one line.
void QtWindowTest::tooltipShowsCentredBelowItsControl() {
    // A different window is made active first, so the balloon has to appear while the form is not
    // the active window.
    QWidget other;
    other.resize(50, 50);
    other.move(0, 0);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QVERIFY(!form_->Window().isActiveWindow());

    QWidget* button = FindControl(form_->Window(), "按钮1");
    const murvane::BalloonTip& balloon = form_->Tooltips().Balloon();
    QVERIFY(!balloon.isVisible());
    QTest::mouseMove(button, button->rect().center());
    QTRY_VERIFY(balloon.isVisible());
    QCOMPARE(balloon.Text(), Q("选择要搜索的目录"));
    // The global point at the control's bottom-left corner; the balloon's top must line up with
    // it.
    const QPoint below = button->mapToGlobal(QPoint(0, button->height()));
    const QRect shown = balloon.geometry();
    QCOMPARE(shown.top(), below.y());
    // The centres may differ by one pixel, which allows for rounding when halving a width.
    QVERIFY(std::abs(shown.center().x() - button->mapToGlobal(button->rect().center()).x()) <= 1);
    QVERIFY(shown.width() > balloon.fontMetrics().horizontalAdvance(balloon.Text()));
    // A height under two text lines plus a margin means the text did not wrap.
    QVERIFY(shown.height() < 2 * balloon.fontMetrics().height() + 10);  // one line

    // 标签1 has no tooltip, so resting on it must hide the balloon.
    QTest::mouseMove(FindControl(form_->Window(), "标签1"));
    QTRY_VERIFY(!balloon.isVisible());
}

// The menu entry, the icon and the window's class share one id; without an icon theme that has
// it (as in this test) the built-in icon stands in, at every size the package installs.
void QtWindowTest::identifiesItselfToTheDesktop() {
    // Sets the desktop file name, application name and window icon that the checks below read.
    murvane::IdentifyApplication();
    QCOMPARE(QGuiApplication::desktopFileName(), QString("org.murvane.Murvane"));
    QCOMPARE(QCoreApplication::applicationName(), QString("org.murvane.Murvane"));
    const QIcon icon = QGuiApplication::windowIcon();
    QVERIFY(!icon.isNull());
    // availableSizes must list each of 48, 128 and 256, and the failure message shows which size
    // is missing.
    for (const int size : {48, 128, 256}) {
        QVERIFY2(icon.availableSizes().contains(QSize(size, size)),
                 qPrintable(QString::number(size)));
    }
    QVERIFY(!icon.pixmap(48).isNull());
}

// QTEST_MAIN creates the application and runs every private slot of QtWindowTest, repeating each
// data-driven test once per row.
QTEST_MAIN(QtWindowTest)

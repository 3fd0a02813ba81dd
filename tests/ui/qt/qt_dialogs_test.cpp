/*
 * Drives the form's modal dialogs as a user would, then checks what they showed and what the form
 * answered. Each test registers a handler through WhenModalOpens before it calls the form method
 * that opens the dialog. The handler copies the dialog's title, texts, widgets or pixels into
 * local variables and closes the dialog with a button. The comparisons run only after the form
 * call has returned. The folder-picker tests first build a private home with PickerHome, which
 * points HOME and XDG_CONFIG_HOME at a temporary folder for as long as the test runs. They find
 * the picker's tree, path box and buttons by object name or by caption.
 */
#include "qt_dialogs_test.h"

#include <sys/stat.h>

#include <QDialog>
#include <QFile>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include "qt_test_support.h"
#include "ui/qt/chinese_qt_texts.h"
#include "ui/qt/folder_picker.h"
#include "ui/qt/qt_form.h"

using namespace murvane::testing;
using murvane::MessageAnswer;
using murvane::MessageKind;
using murvane::Text;

// The program speaks Chinese in Qt's own texts as well; the system may lack the translations.
void QtDialogsTest::initTestCase() {
    // Records whether the Chinese Qt texts went in. messageBoxes demands this flag only once it
    // knows the translation file exists, so a system without the package skips the caption check
    // instead of failing it.
    chineseQtTexts_ = murvane::InstallChineseQtTexts(*QCoreApplication::instance());
}

// The three rows are an OK-only error box and a Yes/No question box answered each way. press is
// the QMessageBox button the handler clicks, and answer is the MessageAnswer the form must return
// for that click. captions are the expected button texts, which are checked only when the
// translations are present.
void QtDialogsTest::messageBoxes_data() {
    QTest::addColumn<bool>("yesNo");
    QTest::addColumn<int>("press");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("captions");
    QTest::newRow("error, OK") << false << int(QMessageBox::Ok) << int(MessageAnswer::Ok)
                               << QStringList{Q("确定")};
    QTest::newRow("question, Yes") << true << int(QMessageBox::Yes) << int(MessageAnswer::Yes)
                                   << QStringList{Q("是(&Y)"), Q("否(&N)")};
    QTest::newRow("question, No") << true << int(QMessageBox::No) << int(MessageAnswer::No)
                                  << QStringList{Q("是(&Y)"), Q("否(&N)")};
}

void QtDialogsTest::messageBoxes() {
    QFETCH(bool, yesNo);
    QFETCH(int, press);
    QFETCH(int, answer);
    QFETCH(QStringList, captions);
    QStringList shownCaptions;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    Qt::WindowModality modality = Qt::NonModal;
    QColor frame;
    // Everything is copied out of the box before the click, because the comparisons run after
    // ShowMessage has returned and the box is closed by then.
    WhenModalOpens<QMessageBox>([&](QMessageBox& box) {
        title = box.windowTitle();
        text = box.text();
        icon = box.icon();
        buttons = box.standardButtons();
        for (QAbstractButton* button : box.buttons()) shownCaptions << button->text();
        modality = box.windowModality();
        QAbstractButton* button = box.button(QMessageBox::StandardButton(press));
        // Samples the pixel in the button's top row, halfway across, on the button about to be
        // pressed. It must equal kOliveFrame.
        frame = PixelAt(*button, {button->width() / 2, 0});
        button->click();
    });
    // The title's leading spaces and trailing dots are passed as they are, and the title check
    // expects them unchanged. YesNoInfo must give the Information icon with Yes and No, while
    // OkError must give Critical with OK alone.
    const MessageAnswer answered =
        form_->ShowMessage("您这样匹配是错误的，是否更正！", "  重要提示...",
                           yesNo ? MessageKind::YesNoInfo : MessageKind::OkError);
    QCOMPARE(int(answered), answer);
    QCOMPARE(title, Q("  重要提示..."));
    QCOMPARE(text, Q("您这样匹配是错误的，是否更正！"));
    QCOMPARE(icon, yesNo ? QMessageBox::Information : QMessageBox::Critical);
    QCOMPARE(buttons, yesNo ? QMessageBox::Yes | QMessageBox::No
                            : QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(modality, Qt::ApplicationModal);
    QCOMPARE(frame, kOliveFrame);
    // The caption check comes last, after every other comparison has run, so a missing translation
    // file skips only this part.
    if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qt_zh_CN.qm")) {
        QSKIP("Qt's Chinese translations (qt6-translations-l10n) are not installed");
    }
    QVERIFY(chineseQtTexts_);
    // Sorting both lists makes the check independent of the order in which box.buttons() returns
    // the buttons.
    shownCaptions.sort();
    captions.sort();
    QCOMPARE(shownCaptions, captions);
}

namespace {

// A home of its own, with an XDG desktop folder named as a Chinese system names it.
struct PickerHome {
    // Creates the desktop folder 桌面 and two Music folders whose names order differently as text
    // ("CD 10" before "CD 2") and as numbers. It also writes a user-dirs.dirs that points the
    // desktop at 桌面. The old HOME and XDG_CONFIG_HOME are saved before they are overwritten, so
    // the destructor can put them back.
    PickerHome() {
        QDir(home.path()).mkpath(Q("桌面"));
        QDir(home.path()).mkpath("Music/CD 10");
        QDir(home.path()).mkpath("Music/CD 2");
        QDir(home.path()).mkpath(".config");
        QFile dirs(home.path() + "/.config/user-dirs.dirs");
        dirs.open(QIODevice::WriteOnly);
        // $HOME is written literally, as the user-dirs format has it, so it resolves against the
        // HOME that is set below.
        dirs.write("XDG_DESKTOP_DIR=\"$HOME/桌面\"\n");
        dirs.close();
        savedHome = qgetenv("HOME");
        savedConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    }
    ~PickerHome() {
        qputenv("HOME", savedHome);
        // An empty saved value is treated as unset, so an XDG_CONFIG_HOME that was set but empty
        // before the test comes back removed.
        if (savedConfig.isEmpty()) {
            qunsetenv("XDG_CONFIG_HOME");
        } else {
            qputenv("XDG_CONFIG_HOME", savedConfig);
        }
    }
    // With no argument it returns the home itself. Path("Music") gives home + "/Music" without a
    // doubled separator.
    QString Path(const QString& relative = {}) const {
        return relative.isEmpty() ? home.path() : home.path() + "/" + relative;
    }

    QTemporaryDir home;
    QByteArray savedHome;
    QByteArray savedConfig;
};

// Precondition: the dialog has a child with this object name, because the result is dereferenced
// without a check.
QTreeView& Tree(QDialog& dialog) {
    return *dialog.findChild<QTreeView*>("folderTree");
}

QLineEdit& PathEdit(QDialog& dialog) {
    return *dialog.findChild<QLineEdit*>("folderPath");
}

// The dialog's button with that caption; null when there is none, which ends the test.
QPushButton* Button(QDialog& dialog, const char* caption) {
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->text() == Q(caption)) return button;
    }
    return nullptr;
}

// Returns the text of each of parent's rows in the given role. fetchMore runs first because a
// lazily filled model may report no rows until asked, and it runs only once, so only one batch is
// fetched.
QStringList Children(QAbstractItemModel& model, const QModelIndex& parent, int role) {
    if (model.canFetchMore(parent)) model.fetchMore(parent);
    QStringList texts;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        texts << model.index(row, 0, parent).data(role).toString();
    }
    return texts;
}

}  // namespace

void QtDialogsTest::folderPickerShowsATreeFromTheDesktop() {
    const PickerHome home;
    QString title;
    QStringList topLabels;
    QStringList topPaths;
    QStringList inHome;
    QStringList inMusic;
    QString shown;
    bool modal = false;
    WhenModalOpens<QDialog>([&](QDialog& dialog) {
        title = dialog.windowTitle();
        // Counts as modal only if the dialog is application-modal and its parent is the main
        // window.
        modal = dialog.windowModality() == Qt::ApplicationModal &&
                dialog.parentWidget() == &form_->Window();
        QAbstractItemModel& model = *Tree(dialog).model();
        topLabels = Children(model, {}, Qt::DisplayRole);
        topPaths = Children(model, {}, Qt::ToolTipRole);
        // Row 1 of the top level is home. Its children are expected to be just 桌面 and Music, so
        // the hidden .config folder stays out, and the Music list expects "CD 2" before "CD 10".
        inHome = Children(model, model.index(1, 0), Qt::DisplayRole);
        inMusic = Children(
            model, model.index(static_cast<int>(inHome.indexOf("Music")), 0, model.index(1, 0)),
            Qt::DisplayRole);
        // Selecting row 0, the desktop, must put its full path into the path box, and OK must
        // return that same path.
        Tree(dialog).setCurrentIndex(model.index(0, 0));
        shown = PathEdit(dialog).text();
        Button(dialog, "确定")->click();
    });
    const Text picked = form_->PickFolder("请选择目录...");
    QCOMPARE(title, Q("请选择目录..."));
    QVERIFY(modal);
    QCOMPARE(topLabels, (QStringList{Q("桌面"), Q("主文件夹"), Q("文件系统 /")}));
    QCOMPARE(topPaths, (QStringList{home.Path(Q("桌面")), home.Path(), "/"}));
    QCOMPARE(inHome, (QStringList{Q("桌面"), "Music"}));
    QCOMPARE(inMusic, (QStringList{"CD 2", "CD 10"}));
    QCOMPARE(shown, home.Path(Q("桌面")));
    QCOMPARE(QString::fromStdString(picked), home.Path(Q("桌面")));
}

// A folder copied from Windows keeps its GBK name (后来 is baf3 c0b4): the tree shows it read as
// GBK, and the picker answers the bytes on disk, which the scan can walk.
void QtDialogsTest::folderPickerListsAndReturnsAFolderNamedInGbk() {
    const PickerHome home;
    const std::string music = home.Path("Music").toStdString();
    const std::string gbk = music + "/\xba\xf3\xc0\xb4";
    // Raw mkdir with a byte string makes the name on disk exactly the GBK bytes given.
    QCOMPARE(mkdir(gbk.c_str(), 0755), 0);
    QCOMPARE(mkdir((gbk + "/CD 1").c_str(), 0755), 0);
    QStringList inMusic;
    QStringList inGbk;
    QString tooltip;
    QString shown;
    WhenModalOpens<QDialog>([&](QDialog& dialog) {
        QAbstractItemModel& model = *Tree(dialog).model();
        const QModelIndex homeIndex = model.index(1, 0);
        const QStringList inHome = Children(model, homeIndex, Qt::DisplayRole);
        const QModelIndex musicIndex =
            model.index(static_cast<int>(inHome.indexOf("Music")), 0, homeIndex);
        inMusic = Children(model, musicIndex, Qt::DisplayRole);
        // The folder is found by its GBK reading 后来, and the expected list places it before the
        // two CD folders.
        const QModelIndex gbkIndex =
            model.index(static_cast<int>(inMusic.indexOf(Q("后来"))), 0, musicIndex);
        inGbk = Children(model, gbkIndex, Qt::DisplayRole);
        tooltip = gbkIndex.data(Qt::ToolTipRole).toString();
        Tree(dialog).setCurrentIndex(gbkIndex);
        shown = PathEdit(dialog).text();
        Button(dialog, "确定")->click();
    });
    const Text picked = form_->PickFolder("请选择目录...");
    QCOMPARE(inMusic, (QStringList{Q("后来"), "CD 2", "CD 10"}));
    QCOMPARE(inGbk, QStringList{"CD 1"});
    QCOMPARE(tooltip, home.Path(Q("Music/后来")));
    QCOMPARE(shown, home.Path(Q("Music/后来")));
    // picked is compared as bytes with the raw path, while the tooltip and the path box hold the
    // readable form.
    QCOMPARE(picked, gbk);
}

// In typed and expected, @ stands for the test's home plus a separator. A typed "-" means the
// handler presses Cancel instead of typing. For example, "@Music/./CD 2/.." must come back tidied
// to home/Music, and "Music" without a leading slash is refused with a message containing 完整路径.
void QtDialogsTest::folderPickerTakesATypedPath_data() {
    QTest::addColumn<QString>("typed");     // relative ones lie in the test's home
    QTest::addColumn<QString>("expected");  // empty: cancelled
    QTest::addColumn<QString>("refusal");   // what the refusal says, if there is one
    QTest::newRow("a folder") << "@Music/CD 2"
                              << "@Music/CD 2"
                              << "";
    QTest::newRow("trailing separators") << "@Music//"
                                         << "@Music"
                                         << "";
    QTest::newRow("untidy") << "@Music/./CD 2/.."
                            << "@Music"
                            << "";
    QTest::newRow("the root") << "/"
                              << "/"
                              << "";
    QTest::newRow("missing") << "@nowhere"
                             << "" << Q("目录不存在");
    QTest::newRow("a file") << "@.config/user-dirs.dirs"
                            << "" << Q("这不是一个目录");
    QTest::newRow("relative") << "Music"
                              << "" << Q("完整路径");
    QTest::newRow("nothing") << ""
                             << "" << Q("请选择一个目录");
    QTest::newRow("cancel") << "-"
                            << ""
                            << "";
}

void QtDialogsTest::folderPickerTakesATypedPath() {
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QFETCH(QString, refusal);
    const PickerHome home;
    // For example, "@Music//" becomes home + "/Music//", and its expected "@Music" becomes home +
    // "/Music".
    typed.replace("@", home.Path() + "/");
    expected.replace("@", home.Path() + "/");
    QString refused;
    WhenModalOpens<QDialog>([&](QDialog& dialog) {
        if (typed == "-") {
            Button(dialog, "取消")->click();
            return;
        }
        PathEdit(dialog).setText(typed);
        // The refusal handler is set up, with the picker passed as its second argument, before OK
        // is pressed. If no refusal box opens, refused stays empty.
        WhenModalOpens<QMessageBox>(
            [&](QMessageBox& box) {
                refused = box.text();
                box.accept();
            },
            &dialog);
        Button(dialog, "确定")->click();
        // After a refusal the picker stays open. Rejecting it lets PickFolder return, with the
        // empty answer the data expects.
        if (dialog.isVisible()) dialog.reject();
    });
    const Text picked = form_->PickFolder("请选择目录...");
    QCOMPARE(QString::fromStdString(picked), expected);
    // Rows without a refusal require that no box was shown. The other rows need only the phrase
    // inside the box's text, and the whole text is printed on failure.
    if (refusal.isEmpty()) {
        QVERIFY2(refused.isEmpty(), qPrintable(refused));
    } else {
        QVERIFY2(refused.contains(refusal), qPrintable(refused));
    }
}

// FolderPathText drops any trailing separators, keeps a lone root, and passes the empty cancelled
// answer through: "/home/music//" gives "/home/music".
void QtDialogsTest::folderPathText_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << "/home/music"
                           << "/home/music";
    QTest::newRow("trailing separator") << "/home/music/"
                                        << "/home/music";
    QTest::newRow("several trailing") << "/home/music//"
                                      << "/home/music";
    QTest::newRow("root") << "/"
                          << "/";
    QTest::newRow("cancelled") << ""
                               << "";
    QTest::newRow("not ASCII") << Q("/音乐/") << Q("/音乐");
}

void QtDialogsTest::folderPathText() {
    QFETCH(QString, path);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(murvane::FolderPathText(path)), text);
}

QTEST_MAIN(QtDialogsTest)

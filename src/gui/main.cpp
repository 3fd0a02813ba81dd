// murvane: the window program. No arguments, no settings: every run starts from the window's
// initial state.
#include <QApplication>
#include <QWidget>
#include <iostream>

#include "app/event_bindings.h"
#include "gui/termination_signals.h"
#include "platform/tag_code_page.h"
#include "platform/warmed_files.h"
#include "state/app_state.h"
#include "ui/qt/app_identity.h"
#include "ui/qt/chinese_qt_texts.h"
#include "ui/qt/qt_form.h"

namespace {

// A termination request takes the path of a user closing the window, so that a disposal in hand
// finishes its file first; an open message box or folder picker is dismissed on the way. The
// event loop is then told to end itself: another top-level window still shown (a balloon tip, a
// window that is still being mapped) would otherwise keep it running.
void CloseLikeTheUser(murvane::QtForm& form) {
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    form.Window().close();
    QApplication::quit();
}

}  // namespace

int main(int argc, char* argv[]) {
    murvane::RaiseOpenFileLimit();
    QApplication application(argc, argv);
    murvane::IdentifyApplication();
    murvane::InstallChineseQtTexts(application);
    murvane::AppState state;
    const murvane::CodePageChoice codePage = murvane::ChooseTagCodePage();
    if (!codePage.problem.empty()) std::cerr << "murvane: " << codePage.problem << '\n';
    state.TagCodePage = codePage.codePage;
    int exitCode = 0;
    {
        // The window outlives the bindings, which stop and wait for a running disposal worker,
        // and the state outlives both.
        murvane::QtForm form(state.TagCodePage);
        murvane::EventBindings bindings(state, form);
        form.RaiseCreated();
        form.ShowCentred();
        // Taken over only now: a request handled before the loop runs would close a window that
        // is shown again afterwards, and ask a loop that has not started to end. Until here the
        // signals end the process as they always do; nothing can be in hand yet.
        const murvane::TerminationSignals terminationSignals([&form] { CloseLikeTheUser(form); });
        exitCode = QApplication::exec();
    }
    return exitCode;
}

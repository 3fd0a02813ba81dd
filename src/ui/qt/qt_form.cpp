/*
 * Implements the Form interface over the main window and its control widgets. Each Control id is
 * looked up in controls_.byId or mapped to one of the two report lists; a call naming an unknown
 * id or a widget of the wrong kind does nothing and answers a neutral value. User actions reach
 * events_ through Raise, wired once in WireEvents. events_ is set later by SetEvents and cleared
 * in the destructor, and Raise drops any event while it is null. Edit texts are mirrored in
 * editTexts_ under a mutex for callers off the UI thread.
 */
#include "ui/qt/qt_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <algorithm>

#include "ui/qt/edit_box.h"
#include "ui/qt/folder_picker.h"
#include "ui/qt/qt_text.h"
#include "ui/qt/theme.h"

namespace murvane {

QtForm::QtForm(const Text& legacyCodePage) : shownLegacyText_(legacyCodePage) {
    UseDefaultLook();
    window_ = std::make_unique<MainWindow>();
    controls_ = MakeControlWidgets(*window_);
    // The status bar and both lists read legacy names with the form's own converter, so a name
    // looks the same everywhere.
    controls_.statusBar->ShowLegacyTextWith(shownLegacyText_);
    for (ReportListView* list : {controls_.mainList, controls_.detailList}) {
        list->Model().ShowLegacyTextWith(shownLegacyText_);
    }
    tooltips_ = new BalloonTooltips(window_.get());
    // Each edit box starts with its caption as its text, so GetText answers that initial text
    // before any typing.
    for (const ControlSpec& entry : ControlTable()) {
        if (entry.kind == ControlKind::EditBox) editTexts_[entry.id] = entry.caption;
    }
    WireEvents();
    // events_ is checked when the window closes, not here, because SetEvents may come after
    // construction.
    window_->onClosing = [this] {
        if (events_ != nullptr) events_->OnClosing();
    };
}

// The widgets go before anything their signal handlers use; no event is raised meanwhile.
QtForm::~QtForm() {
    events_ = nullptr;
    window_.reset();
}

void QtForm::WireEvents() {
    // id = id copies the binding into the lambda, so each handler keeps its own control id.
    for (const auto& [id, widget] : controls_.byId) {
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            // clicked comes from the user only (mouse or space bar), after a box's tick changed.
            QObject::connect(button, &QAbstractButton::clicked, button,
                             [this, id = id] { Raise(id, FormEvent::Clicked); });
        }
        // The edit-box wiring is checked apart from the button cast; the two casts do not depend
        // on each other.
        if (qobject_cast<EditBox*>(widget) != nullptr) WireEditBox(id, widget);
    }
    for (ReportListView* list : {controls_.mainList, controls_.detailList}) {
        const Control id =
            list == controls_.mainList ? Control::超级列表框_主 : Control::超级列表框_辅;
        list->onClicked = [this, id] { Raise(id, FormEvent::ListClicked); };
        list->onHeaderClicked = [this, id](int column) {
            Raise(id, FormEvent::HeaderClicked, column);
        };
    }
}

void QtForm::WireEditBox(Control id, QWidget* widget) {
    // The caller has already checked the widget's kind with qobject_cast, so the static_cast
    // cannot meet another kind.
    auto* edit = static_cast<EditBox*>(widget);
    // textEdited is the user's typing only; program writes raise their event in SetText.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [this, id](const QString& text) {
        StoreText(id, ToText(text));
        Raise(id, FormEvent::TextChanged);
    });
    QObject::connect(edit, &QLineEdit::editingFinished, edit,
                     [this, id] { Raise(id, FormEvent::EditingDone); });
    edit->onDoubleClicked = [this, id] { Raise(id, FormEvent::DoubleClicked); };
}

void QtForm::Raise(Control control, FormEvent event, int column) {
    if (events_ != nullptr) events_->OnEvent(control, event, column);
}

bool QtForm::OnUiThread() const {
    // Compares the calling thread with the thread the window lives in.
    return QThread::currentThread() == window_->thread();
}

QWidget* QtForm::Widget(Control control) const {
    auto found = controls_.byId.find(control);
    return found == controls_.byId.end() ? nullptr : found->second;
}

ReportListView* QtForm::List(Control list) const {
    if (list == Control::超级列表框_主) return controls_.mainList;
    if (list == Control::超级列表框_辅) return controls_.detailList;
    return nullptr;
}

int QtForm::Tick(Control box) const {
    auto* check = qobject_cast<QCheckBox*>(Widget(box));
    // A missing widget, or one that is not a check box, reads as unticked.
    return check != nullptr && check->isChecked() ? 1 : 0;
}

// setChecked emits toggled, never clicked, so no reaction runs.
void QtForm::SetTick(Control box, int ticked) {
    if (auto* check = qobject_cast<QCheckBox*>(Widget(box))) check->setChecked(ticked != 0);
}

Text QtForm::GetText(Control box) const {
    std::lock_guard lock(textsMutex_);
    auto found = editTexts_.find(box);
    // An unknown id reads as empty; the copy is made while the lock is held.
    return found == editTexts_.end() ? Text() : found->second;
}

void QtForm::StoreText(Control box, const Text& text) {
    std::lock_guard lock(textsMutex_);
    editTexts_[box] = text;
}

// QLineEdit::setText stays silent when the text does not change, and reports a change before
// the copy that GetText reads is up to date; so the event is raised here, once, afterwards.
void QtForm::SetText(Control box, const Text& text) {
    auto* edit = qobject_cast<EditBox*>(Widget(box));
    if (edit == nullptr) return;
    // Off the UI thread the stored copy is updated at once, so GetText sees the new text, and the
    // widget write is queued to the edit box; when the queued call runs on the UI thread, it sets
    // the widget, stores again and raises TextChanged there.
    if (!OnUiThread()) {
        StoreText(box, text);
        QMetaObject::invokeMethod(
            edit, [this, box, text] { SetText(box, text); }, Qt::QueuedConnection);
        return;
    }
    // setText does not emit textEdited, so the typing handler does not store or raise a second
    // time.
    edit->setText(ToQString(text));
    StoreText(box, text);
    Raise(box, FormEvent::TextChanged);
}

Text QtForm::Caption(Control button) const {
    auto* push = qobject_cast<QPushButton*>(Widget(button));
    // An id that is not a push button has an empty caption.
    return push == nullptr ? Text() : ToText(push->text());
}

void QtForm::SetCaption(Control button, const Text& caption) {
    if (auto* push = qobject_cast<QPushButton*>(Widget(button))) push->setText(ToQString(caption));
}

void QtForm::ClearRows(Control list) {
    if (ReportListView* view = List(list)) view->Model().Clear();
}

int QtForm::RowCount(Control list) const {
    const ReportListView* view = List(list);
    return view == nullptr ? 0 : view->Model().Rows();
}

int QtForm::AppendRow(Control list) {
    ReportListView* view = List(list);
    // -1 tells the caller that the list id is unknown and no row was added.
    return view == nullptr ? -1 : view->Model().AppendRow();
}

Text QtForm::Cell(Control list, int row, int column) const {
    const ReportListView* view = List(list);
    return view == nullptr ? Text() : view->Model().Cell(row, column);
}

void QtForm::SetCell(Control list, int row, int column, const Text& text) {
    if (ReportListView* view = List(list)) view->Model().SetCell(row, column, text);
}

int QtForm::RowTick(Control list, int row) const {
    const ReportListView* view = List(list);
    return view == nullptr ? 0 : view->Model().Tick(row);
}

void QtForm::SetRowTick(Control list, int row, int ticked) {
    if (ReportListView* view = List(list)) view->Model().SetTick(row, ticked);
}

int QtForm::FirstSelectedRow(Control list) const {
    const ReportListView* view = List(list);
    return view == nullptr ? -1 : view->FirstSelectedRow();
}

std::vector<int> QtForm::SelectedRows(Control list) const {
    const ReportListView* view = List(list);
    return view == nullptr ? std::vector<int>() : view->SelectedRows();
}

RowState QtForm::StateOfRow(Control list, int row) const {
    const ReportListView* view = List(list);
    // Listed is the answer for an unknown list.
    return view == nullptr ? RowState::Listed : view->Model().State(row);
}

void QtForm::SetRowState(Control list, int row, RowState state) {
    if (ReportListView* view = List(list)) view->Model().SetState(row, state);
}

Text QtForm::RowTooltip(Control list, int row) const {
    const ReportListView* view = List(list);
    return view == nullptr ? Text() : view->Model().Tooltip(row);
}

void QtForm::SetRowTooltip(Control list, int row, const Text& text) {
    if (ReportListView* view = List(list)) view->Model().SetTooltip(row, text);
}

Text QtForm::Pane(int index) const {
    return controls_.statusBar->Pane(index);
}

void QtForm::SetPane(int index, const Text& text) {
    controls_.statusBar->SetPane(index, text);
}

MessageAnswer QtForm::ShowMessage(const Text& text, const Text& title, MessageKind kind) {
    const bool yesNo = kind == MessageKind::YesNoInfo;
    // Only YesNoInfo gets an information icon with Yes and No buttons; every other kind is a
    // critical box with Ok.
    QMessageBox box(yesNo ? QMessageBox::Information : QMessageBox::Critical, ToQString(title),
                    ToShownQString(text, &shownLegacyText_),
                    yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, window_.get());
    box.setWindowModality(Qt::ApplicationModal);
    const int pressed = box.exec();
    // An Ok box answers Ok however it was closed.
    if (!yesNo) return MessageAnswer::Ok;
    // Closing a Yes/No box any way other than Yes counts as No.
    return pressed == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
}

Text QtForm::PickFolder(const Text& title) {
    return murvane::PickFolder(window_.get(), title, shownLegacyText_);
}

// Handling the window's events (and the repaints they bring) costs far more than a directory
// entry: done for every entry, it would let the window, not the disk, set the pace of a scan.
// So events are handled at most once per slice, which no user can tell from every entry.
void QtForm::ProcessPendingEvents() {
    // Returns at once until kEventSliceMs (15 ms) have passed since the last handling; the first
    // call always handles events, because the timer is not yet valid.
    if (sinceEventsHandled_.isValid() && sinceEventsHandled_.elapsed() < kEventSliceMs) return;
    // A repaint is due when kRepaintMs (100 ms) have passed since the last one, or when none has
    // happened: calls at 0, 15, 30 … ms repaint at 0, then hold repaints until the call at or
    // after 100 ms.
    const bool repaint = !sinceRepainted_.isValid() || sinceRepainted_.elapsed() >= kRepaintMs;
    if (repaint) sinceRepainted_.start();
    window_->HoldRepaints(!repaint);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Letting go reposts a withheld update request at low priority, so it is painted at a later
    // pass of the event loop.
    window_->HoldRepaints(false);
    // The slice starts after the events were handled, so the time spent handling them does not
    // count toward the next slice.
    sinceEventsHandled_.start();
}

// Queued on the window, the task goes with it when the window is destroyed before it ran.
void QtForm::Post(std::function<void()> task) {
    // A task posted from a worker runs on the window's thread, where it may touch widgets.
    QMetaObject::invokeMethod(window_.get(), std::move(task), Qt::QueuedConnection);
}

void QtForm::FocusMainWindow() {
    window_->activateWindow();
    window_->setFocus(Qt::OtherFocusReason);
}

// The window keeps a fixed size; the status bar stays docked along its bottom edge.
void QtForm::SetWindowOuterSize(int width, int height) {
    // Takes away a frame on each side, and the caption plus the bottom frame; an outer width of
    // 600 + 2 × kFrameWidth gives a client width of 600. Results below zero become 0.
    const int clientWidth = std::max(0, width - 2 * kFrameWidth);
    const int clientHeight = std::max(0, height - kCaptionHeight - kFrameWidth);
    window_->SetClientSize(clientWidth, clientHeight);
    // The status bar is placed on the last kStatusBarHeight pixels of the client area, across its
    // whole width.
    controls_.statusBar->setGeometry(0, clientHeight - kStatusBarHeight, clientWidth,
                                     kStatusBarHeight);
}

void QtForm::UseColourScheme(int scheme) {
    ApplyColourScheme(scheme);
}

void QtForm::AddTooltip(Control control, const Text& text) {
    tooltips_->Add(control, Widget(control), text);
}

void QtForm::RaiseCreated() {
    // The creation event is raised for the main window's id with column 0.
    Raise(Control::主窗口, FormEvent::Created);
}

void QtForm::ShowCentred() {
    const QScreen* screen = window_->screen();
    // A window not yet shown may have no screen, so the primary screen is used.
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        const QRect area = screen->availableGeometry();
        // The outer size is estimated with the same frame and caption constants as
        // SetWindowOuterSize.
        const QSize outer(window_->width() + 2 * kFrameWidth,
                          window_->height() + kCaptionHeight + kFrameWidth);
        // A screen smaller than the window shows its top left corner.
        window_->move(area.left() + std::max(0, (area.width() - outer.width()) / 2),
                      area.top() + std::max(0, (area.height() - outer.height()) / 2));
    }
    window_->show();
}

}  // namespace murvane

/*
 * Stands in for the window with plain data. Check boxes, edit boxes and push buttons live in maps
 * keyed by control, and those maps are seeded from the control table at construction. Because a
 * write only touches an existing entry, controls of another kind stay out of the maps and their
 * writes are dropped. The two report lists each hold rows plus an ordered selection set. The
 * user-action methods change state and then raise events through the receiver given to SetEvents;
 * with none set, nothing is raised. Tasks posted from any thread wait under a mutex until
 * ProcessPendingEvents runs them on the calling thread.
 */
#include "ui/headless/headless_form.h"

namespace murvane {

// Each edit box starts with its table caption as its text, and each pane starts with its initial
// text, which is empty for the spacers.
HeadlessForm::HeadlessForm() {
    for (const ControlSpec& entry : ControlTable()) {
        if (entry.kind == ControlKind::CheckBox) ticks_[entry.id] = entry.ticked ? 1 : 0;
        if (entry.kind == ControlKind::EditBox) editTexts_[entry.id] = entry.caption;
        if (entry.kind == ControlKind::PushButton) captions_[entry.id] = entry.caption;
    }
    for (int i = 0; i < kPaneCount; ++i) panes_[i] = StatusPanes()[i].initialText;
}

// This reads 0 for any control that is not a check box.
int HeadlessForm::Tick(Control box) const {
    auto found = ticks_.find(box);
    return found == ticks_.end() ? 0 : found->second;
}

// The contains check keeps operator[] from adding entries for other controls. Any nonzero value is
// stored as 1, and no Clicked event is raised.
void HeadlessForm::SetTick(Control box, int ticked) {
    if (ticks_.contains(box)) ticks_[box] = ticked ? 1 : 0;
}

// The lock is taken because GetText may run on another thread while the UI thread writes the box.
Text HeadlessForm::GetText(Control box) const {
    std::lock_guard lock(paneMutex_);
    auto found = editTexts_.find(box);
    return found == editTexts_.end() ? Text() : found->second;
}

// The lock is released before raising the event, so a reaction that reads or writes a box does not
// block on this non-recursive mutex. An unknown box returns without raising anything, while equal
// text still raises the event.
void HeadlessForm::SetText(Control box, const Text& text) {
    {
        std::lock_guard lock(paneMutex_);
        auto found = editTexts_.find(box);
        if (found == editTexts_.end()) return;
        found->second = text;
    }
    Raise(box, FormEvent::TextChanged);
}

Text HeadlessForm::Caption(Control button) const {
    auto found = captions_.find(button);
    return found == captions_.end() ? Text() : found->second;
}

void HeadlessForm::SetCaption(Control button, const Text& caption) {
    auto found = captions_.find(button);
    if (found != captions_.end()) found->second = caption;
}

const HeadlessForm::ListData* HeadlessForm::List(Control list) const {
    if (list == Control::超级列表框_主) return &mainList_;
    if (list == Control::超级列表框_辅) return &detailList_;
    return nullptr;
}

// The const overload does the mapping. Casting away const is sound here because this object itself
// is non-const.
HeadlessForm::ListData* HeadlessForm::List(Control list) {
    return const_cast<ListData*>(std::as_const(*this).List(list));
}

// The selection is cleared too, so no stale row indices outlive the rows.
void HeadlessForm::ClearRows(Control list) {
    if (ListData* data = List(list)) {
        data->rows.Clear();
        data->selected.clear();
    }
}

int HeadlessForm::RowCount(Control list) const {
    const ListData* data = List(list);
    return data == nullptr ? 0 : data->rows.Count();
}

int HeadlessForm::AppendRow(Control list) {
    ListData* data = List(list);
    return data == nullptr ? -1 : data->rows.Append();
}

Text HeadlessForm::Cell(Control list, int row, int column) const {
    const ListData* data = List(list);
    return data == nullptr ? Text() : Text(data->rows.Cell(row, column));
}

void HeadlessForm::SetCell(Control list, int row, int column, const Text& text) {
    if (ListData* data = List(list)) data->rows.SetCell(row, column, text);
}

int HeadlessForm::RowTick(Control list, int row) const {
    const ListData* data = List(list);
    return data != nullptr && data->rows.Ticked(row) ? 1 : 0;
}

void HeadlessForm::SetRowTick(Control list, int row, int ticked) {
    if (ListData* data = List(list)) data->rows.SetTicked(row, ticked != 0);
}

// A control that is not a list reads as Listed, the state a new row starts in.
RowState HeadlessForm::StateOfRow(Control list, int row) const {
    const ListData* data = List(list);
    return data == nullptr ? RowState::Listed : data->rows.State(row);
}

void HeadlessForm::SetRowState(Control list, int row, RowState state) {
    if (ListData* data = List(list)) data->rows.SetState(row, state);
}

Text HeadlessForm::RowTooltip(Control list, int row) const {
    const ListData* data = List(list);
    return data == nullptr ? Text() : Text(data->rows.Tooltip(row));
}

void HeadlessForm::SetRowTooltip(Control list, int row, const Text& text) {
    if (ListData* data = List(list)) data->rows.SetTooltip(row, text);
}

// The set is ordered, so its first element is the smallest selected index.
int HeadlessForm::FirstSelectedRow(Control list) const {
    const ListData* data = List(list);
    return data == nullptr || data->selected.empty() ? -1 : *data->selected.begin();
}

std::vector<int> HeadlessForm::SelectedRows(Control list) const {
    const ListData* data = List(list);
    if (data == nullptr) return {};
    return {data->selected.begin(), data->selected.end()};
}

// The bounds are checked before locking, so an index outside 0..18 reads empty.
Text HeadlessForm::Pane(int index) const {
    if (index < 0 || index >= kPaneCount) return {};
    std::lock_guard lock(paneMutex_);
    return panes_[static_cast<std::size_t>(index)];
}

void HeadlessForm::SetPane(int index, const Text& text) {
    if (index < 0 || index >= kPaneCount) return;
    std::lock_guard lock(paneMutex_);
    panes_[static_cast<std::size_t>(index)] = text;
}

// Every message is recorded. An OkError box answers Ok without touching the queue; any other kind
// takes the next queued answer, or No when the queue is empty.
MessageAnswer HeadlessForm::ShowMessage(const Text& text, const Text& title, MessageKind kind) {
    messages_.push_back({text, title, kind});
    if (kind == MessageKind::OkError) return MessageAnswer::Ok;
    if (answers_.empty()) return MessageAnswer::No;
    const MessageAnswer answer = answers_.front();
    answers_.pop_front();
    return answer;
}

// With no queued folder, the result is empty, the same as a cancel.
Text HeadlessForm::PickFolder(const Text& title) {
    pickerTitles_.push_back(title);
    if (folders_.empty()) return {};
    Text folder = folders_.front();
    folders_.pop_front();
    return folder;
}

// The count and the hook come first. The queue is swapped out under the lock and run outside it,
// so a task may Post without blocking, and whatever it posts waits for the next call.
void HeadlessForm::ProcessPendingEvents() {
    ++pendingEventsCalls_;
    if (pendingEventsHook_) pendingEventsHook_();
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard lock(postedMutex_);
        tasks.swap(posted_);
    }
    for (const auto& task : tasks) task();
}

void HeadlessForm::Post(std::function<void()> task) {
    std::lock_guard lock(postedMutex_);
    posted_.push_back(std::move(task));
}

// The column is meaningful only for HeaderClicked; the other events pass 0.
void HeadlessForm::Raise(Control control, FormEvent event, int column) {
    if (events_ != nullptr) events_->OnEvent(control, event, column);
}

void HeadlessForm::RaiseCreated() {
    Raise(Control::主窗口, FormEvent::Created);
}

// The expression 1 − tick flips 1 to 0 and 0 to 1, for check boxes only. Clicked is raised for any
// control.
void HeadlessForm::Click(Control control) {
    if (ticks_.contains(control)) ticks_[control] = 1 - ticks_[control];
    Raise(control, FormEvent::Clicked);
}

void HeadlessForm::DoubleClick(Control control) {
    Raise(control, FormEvent::DoubleClicked);
}

void HeadlessForm::FinishEditing(Control box) {
    Raise(box, FormEvent::EditingDone);
}

// This behaves like a program write: TextChanged fires once and EditingDone does not.
void HeadlessForm::TypeText(Control box, const Text& text) {
    SetText(box, text);
}

// The selection is replaced, rows that do not exist are dropped and duplicates collapse. No event
// is raised; ClickList raises one.
void HeadlessForm::SelectRows(Control list, std::vector<int> rows) {
    ListData* data = List(list);
    if (data == nullptr) return;
    data->selected.clear();
    for (int row : rows) {
        if (data->rows.Exists(row)) data->selected.insert(row);
    }
}

void HeadlessForm::ClickList(Control list) {
    Raise(list, FormEvent::ListClicked);
}

void HeadlessForm::ClickHeader(Control list, int column) {
    Raise(list, FormEvent::HeaderClicked, column);
}

// Nothing happens unless a receiver is set.
void HeadlessForm::Close() {
    if (events_ != nullptr) events_->OnClosing();
}

}  // namespace murvane

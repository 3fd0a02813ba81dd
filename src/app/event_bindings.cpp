/*
 * Routes each form event to a reaction through a fixed table of control and event pairs, and owns
 * the disposal worker along with the journal and file system it uses. The constructor points the
 * worker's reports and journal at this object and registers it with the form. OnClosing and the
 * destructor shut the worker down. Reports are posted to the form and run only while alive_ still
 * exists.
 */
#include "app/event_bindings.h"

#include "reactions/disposal_options.h"
#include "reactions/disposal_requests.h"
#include "reactions/disposal_results.h"
#include "reactions/review_lists.h"
#include "reactions/scan_control.h"
#include "reactions/window_reactions.h"

namespace murvane {
namespace {

using Reaction = void (*)(AppContext& app, Control control, int column);

struct Binding {
    Control control;
    FormEvent event;
    Reaction react;
};

// Reactions that need neither the control nor the column.
template <void (*Plain)(AppContext&)>
void Run(AppContext& app, Control /*control*/, int /*column*/) {
    Plain(app);
}

DisposalShared DisposalSharedOf(AppState& state) {
    return {state.DeleteMode,    state.DeleteForGood,    state.MoveMode,
            state.DisposedCount, state.DisposalStopFlag, state.DisposalBusy,
            state.ScanNumber,    state.disposalQueue,    state.moveTarget};
}

using enum Control;
using enum FormEvent;

// OnEvent searches this table in order and runs only the first match, so a pair listed twice never
// reaches its second reaction, and an unlisted pair is ignored. ToggleAllChecks is bound without
// Run because it uses the control and column.
constexpr Binding kBindings[] = {
    {主窗口, Created, Run<WindowCreated>},
    {按钮1, Clicked, Run<BrowseClicked>},
    {选择框_艺术家, Clicked, Run<ArtistBoxClicked>},
    {按钮2, Clicked, Run<StartStopClicked>},
    {超级列表框_主, ListClicked, Run<ShowGroupFiles>},
    {超级列表框_主, HeaderClicked, ToggleAllChecks},
    {超级列表框_辅, HeaderClicked, ToggleAllChecks},
    {选择框_自动删除, Clicked, Run<DeleteBoxClicked>},
    {选择框_自动移动, Clicked, Run<MoveBoxClicked>},
    {编辑框2, TextChanged, Run<TargetTextChanged>},
    {编辑框2, EditingDone, Run<TargetEditingDone>},
    {编辑框2, DoubleClicked, Run<TargetBoxDoubleClicked>},
    {选择框_保留最好, Clicked, Run<KeepBestBoxClicked>},
    {选择框_彻底删除, Clicked, Run<DeleteForGoodBoxClicked>},
    {按钮_处理一项, Clicked, Run<ProcessTicked>},
    {按钮_处理全部, Clicked, Run<ProcessAll>},
};

}  // namespace

EventBindings::EventBindings(AppState& state, Form& form, FileOperations& files,
                             DisposalPacing pacing)
    : disposal_(DisposalSharedOf(state), form, files, pacing), app_{state, form, disposal_} {
    disposal_.SetReports(this);
    disposal_.SetJournal(&journal_);
    form.SetEvents(this);
}

// fileSystem_ is declared before disposal_, so it is built before the worker that is handed it.
EventBindings::EventBindings(AppState& state, Form& form)
    : EventBindings(state, form, fileSystem_) {}

// The worker is shut down before the form's receiver is cleared. alive_ is destroyed with the
// members after this body, so reports still queued in the form then do nothing.
EventBindings::~EventBindings() {
    disposal_.Shutdown();
    app_.form.SetEvents(nullptr);
}

void EventBindings::OnEvent(Control control, FormEvent event, int column) {
    for (const Binding& binding : kBindings) {
        if (binding.control == control && binding.event == event) {
            binding.react(app_, control, column);
            return;
        }
    }
}

void EventBindings::Disposed(const DisposalReport& report) {
    app_.form.Post([this, alive = std::weak_ptr<bool>(alive_), report] {
        if (alive.lock()) ShowDisposalResult(app_, report);
    });
}

void EventBindings::OnClosing() {
    app_.state.ScanStopFlag = 1;
    disposal_.Shutdown();
}

}  // namespace murvane

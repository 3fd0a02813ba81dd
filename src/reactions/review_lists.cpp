#include "reactions/review_lists.h"

#include "match/kept_copies.h"
#include "properties/property_texts.h"
#include "reactions/disposal_results.h"

namespace murvane {
namespace {

constexpr Control kMainList = Control::超级列表框_主;
constexpr Control kDetailList = Control::超级列表框_辅;

// Each file shows its own artist, so that two recordings of one title can be told apart; the
// placeholder's empty path shows the group's.
Text ArtistOf(const MatchState& match, const DuplicateGroup& group, std::size_t member) {
    const std::uint32_t record = group.records[member];
    return record == GroupTable::kEmptyPath ? group.artist : Text(ArtistAt(match, record));
}

// What the copy sounds like, and whether it stays: the kept copy says so, and a copy that is
// likely another recording says why it is not chosen (in full in its tooltip).
Text DescribeCopy(AppContext& app, int row, const Text& path) {
    Form& form = app.form;
    MatchState& match = app.state.match;
    if (const std::optional<AudioProperties> sound = PropertiesOf(match, path)) {
        form.SetCell(kDetailList, row, kFormatColumn, FormatColumnText(*sound));
        form.SetCell(kDetailList, row, kBitRateColumn, BitrateColumnText(*sound));
        form.SetCell(kDetailList, row, kDurationColumn, DurationColumnText(*sound));
    }
    if (IsKeptCopy(match, path)) {
        form.SetCell(kDetailList, row, kKeepNoteColumn, "保留");
        return "保留这一份";
    }
    if (const std::optional<Text> reason = AnotherRecordingReason(match, path)) {
        form.SetCell(kDetailList, row, kKeepNoteColumn, "另一版本？");
        return *reason;
    }
    return {};
}

// The path column is too narrow for most paths: the whole one shows as the row's tooltip, or
// what became of the file when the disposal has dealt with it.
void AppendDetailRows(AppContext& app, const DuplicateGroup& group) {
    Form& form = app.form;
    MatchState& match = app.state.match;
    for (std::size_t i = 0; i < group.paths.size(); ++i) {
        const Text& path = group.paths[i];
        const int row = form.AppendRow(kDetailList);
        form.SetCell(kDetailList, row, 0, NumberText(static_cast<long long>(i) + 1));
        form.SetCell(kDetailList, row, 1, group.title);
        form.SetCell(kDetailList, row, 2, ArtistOf(match, group, i));
        form.SetCell(kDetailList, row, kPathColumn, path);
        const Text note = DescribeCopy(app, row, path);
        if (!ShowKnownOutcome(app, row, path)) {
            form.SetRowTooltip(kDetailList, row, note.empty() ? path : path + "\n" + note);
        }
    }
}

}  // namespace

void ChooseKeptCopies(AppContext& app) {
    ChooseKeptCopies(app.state.match,
                     app.state.KeepBest == 1 ? KeepRule::Best : KeepRule::FirstMet);
}

namespace {

void SetAllTicks(Form& form, Control list, int ticked) {
    const int rows = form.RowCount(list);
    for (int row = 0; row < rows; ++row) form.SetRowTick(list, row, ticked);
}

}  // namespace

void ShowGroupFiles(AppContext& app) {
    Form& form = app.form;
    if (form.RowCount(kMainList) == 0) return;
    form.ClearRows(kDetailList);
    app.state.detailListScan = app.state.ScanNumber;
    ChooseKeptCopies(app);
    const Text key = form.Cell(kMainList, form.FirstSelectedRow(kMainList), 1);
    const MatchState& match = app.state.match;
    for (int position : GroupsWithTitle(match, key)) {
        AppendDetailRows(app, GroupAt(match, position));
    }

    // Auto-select ticks only the surplus copies: the kept copy of every distinct recording
    // stays on disk, and so does a copy that is likely another recording. Files the disposal
    // has dealt with are not chosen again.
    if (form.Tick(Control::选择框3) == 1) {
        const int rows = form.RowCount(kDetailList);
        for (int row = 0; row < rows; ++row) {
            if (form.StateOfRow(kDetailList, row) == RowState::Listed &&
                IsSurplusCopy(app.state.match, form.Cell(kDetailList, row, 3))) {
                form.SetRowTick(kDetailList, row, 1);
            }
        }
    }
}

void ToggleAllChecks(AppContext& app, Control list, int column) {
    if (column != 0 || app.form.RowCount(list) == 0) return;
    int& toggle = list == kMainList ? app.state.MainCheckToggle : app.state.DetailCheckToggle;
    SetAllTicks(app.form, list, toggle == 0 ? 1 : 0);
    toggle = 1 - toggle;
}

void TickAllMainRows(AppContext& app) {
    SetAllTicks(app.form, kMainList, 1);
    app.state.MainCheckToggle = 1;
}

}  // namespace murvane

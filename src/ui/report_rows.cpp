/*
 * Stores cells as arena references in one flat deque indexed by row times columns plus column,
 * with each row's marks in a parallel deque. Empty text maps to kEmpty and never reaches the
 * arena. Reads of an unknown row or column return an empty view, and writes to one are dropped.
 */
#include "ui/report_rows.h"

namespace murvane {

void ReportRows::Clear() {
    cells_.clear();
    // shrink_to_fit asks the deques to hand back the memory a long list held, not just drop its
    // elements.
    cells_.shrink_to_fit();
    marks_.clear();
    marks_.shrink_to_fit();
    texts_.Clear();
}

int ReportRows::Append() {
    // Appends columns_ kEmpty references, so in a 4-column list row 2 occupies cells_ 8 to 11.
    cells_.insert(cells_.end(), static_cast<std::size_t>(columns_), kEmpty);
    marks_.emplace_back();
    return Count() - 1;
}

std::string_view ReportRows::Cell(int row, int column) const {
    if (!Exists(row) || column < 0 || column >= columns_) return {};
    return TextOf(cells_[static_cast<std::size_t>(row) * columns_ + column]);
}

void ReportRows::SetCell(int row, int column, std::string_view text) {
    if (!Exists(row) || column < 0 || column >= columns_) return;
    cells_[static_cast<std::size_t>(row) * columns_ + column] = Keep(text);
}

void ReportRows::SetTicked(int row, bool ticked) {
    if (Exists(row)) MarksOf(row).ticked = ticked;
}

void ReportRows::SetState(int row, RowState state) {
    if (Exists(row)) MarksOf(row).state = state;
}

std::string_view ReportRows::Tooltip(int row) const {
    return Exists(row) ? TextOf(MarksOf(row).tooltip) : std::string_view();
}

void ReportRows::SetTooltip(int row, std::string_view text) {
    if (Exists(row)) MarksOf(row).tooltip = Keep(text);
}

std::string_view ReportRows::TextOf(TextArena::Ref ref) const {
    return ref == kEmpty ? std::string_view() : texts_.At(ref);
}

TextArena::Ref ReportRows::Keep(std::string_view text) {
    return text.empty() ? kEmpty : texts_.Add(text);
}

}  // namespace murvane

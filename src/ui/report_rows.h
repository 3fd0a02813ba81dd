// The rows of a report list: every cell a reference into an arena of texts, a row's tick, state
// and tooltip in a few bytes beside. A list may show a row for each of tens of thousands of
// titles, and a string object per cell would weigh more than the texts in it. A cell written
// again gets new room: the old text stays unused until the list is cleared, which costs little
// as cells are rarely rewritten (a group's count as copies come in).
#pragma once

#include <cstdint>
#include <deque>
#include <string_view>

#include "text/text_arena.h"
#include "ui/form.h"

namespace murvane {

class ReportRows {
  public:
    explicit ReportRows(int columns) : columns_(columns) {}

    void Clear();
    int Count() const { return static_cast<int>(marks_.size()); }
    int Columns() const { return columns_; }
    // A row or column that does not exist reads empty (unticked, listed) and ignores writes.
    bool Exists(int row) const { return row >= 0 && row < Count(); }
    // A new row of empty cells; its index.
    int Append();
    std::string_view Cell(int row, int column) const;
    void SetCell(int row, int column, std::string_view text);
    bool Ticked(int row) const { return Exists(row) && MarksOf(row).ticked; }
    void SetTicked(int row, bool ticked);
    RowState State(int row) const { return Exists(row) ? MarksOf(row).state : RowState::Listed; }
    void SetState(int row, RowState state);
    std::string_view Tooltip(int row) const;
    void SetTooltip(int row, std::string_view text);

  private:
    // No room is taken for the empty text.
    static constexpr TextArena::Ref kEmpty = UINT32_MAX;

    struct Marks {
        TextArena::Ref tooltip = kEmpty;
        bool ticked = false;
        RowState state = RowState::Listed;
    };

    const Marks& MarksOf(int row) const { return marks_[static_cast<std::size_t>(row)]; }
    Marks& MarksOf(int row) { return marks_[static_cast<std::size_t>(row)]; }
    std::string_view TextOf(TextArena::Ref ref) const;
    TextArena::Ref Keep(std::string_view text);

    const int columns_;
    std::deque<TextArena::Ref> cells_;  // row after row, `columns_` to a row
    std::deque<Marks> marks_;
    TextArena texts_;
};

}  // namespace murvane

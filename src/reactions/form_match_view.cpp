/*
 * Implements the matcher's view on the form: progress text and the files-seen and duplicate counts
 * go to status-bar panes, and each new title becomes a main-list row that later calls update by
 * its row index.
 */
#include "reactions/form_match_view.h"

#include "ui/panes.h"

namespace murvane {
namespace {

constexpr Control kMainList = Control::超级列表框_主;
constexpr int kNumberColumn = 0;
constexpr int kTitleColumn = 1;
constexpr int kArtistColumn = 2;
constexpr int kCountColumn = 3;

}  // namespace

void FormMatchView::ShowProgress(const Text& progressText, std::int32_t filesSeen) {
    form_.SetPane(kTaskPane, progressText);
    form_.SetPane(kFilesSeenPane, NumberText(filesSeen));
}

void FormMatchView::ShowDuplicateCount(std::int32_t duplicates) {
    form_.SetPane(kDuplicatesPane, NumberText(duplicates));
}

// The number column shows the row index plus one, so the first row reads 1; the count column
// starts at "1" until ShowGroupSize overwrites it with the group's size.
int FormMatchView::AppendTitleRow(const Text& title, const Text& artist) {
    const int row = form_.AppendRow(kMainList);
    form_.SetCell(kMainList, row, kNumberColumn, NumberText(row + 1));
    form_.SetCell(kMainList, row, kTitleColumn, title);
    form_.SetCell(kMainList, row, kArtistColumn, artist);
    form_.SetCell(kMainList, row, kCountColumn, "1");
    return row;
}

void FormMatchView::ShowGroupSize(int row, long long files) {
    form_.SetCell(kMainList, row, kCountColumn, NumberText(files));
}

}  // namespace murvane

/*
 * Drives the review lists through a headless form. The fixture files three groups, two of title T
 * and one of U, and lists T and U as main rows. Clicking a main row rebuilds the detail list from
 * every group of the lowest selected row's title. Header clicks on column zero flip a toggle kept
 * in the shared state.
 */
#include "reactions/review_lists.h"

#include "disposal/review_fixture.h"

namespace murvane {
namespace {

using enum Control;
using Rows = std::vector<std::vector<Text>>;
using TickList = std::vector<int>;

class ReviewListsTest : public testing::ReviewFixture {
  protected:
    ReviewListsTest() {
        AddGroup("T", {"/a/1.mp3", "/b/1.mp3"}, "A1");
        AddGroup("U", {"/a/2.mp3"});
        AddGroup("T", {"/c/1.mp3", "/d/1.mp3"}, "A2");
        AddMainRow("T");
        AddMainRow("U");
    }

    // The selection is set before the click, because the rows the click acts on depend on it.
    void ClickMainRow(std::vector<int> rows) {
        form_.SelectRows(超级列表框_主, std::move(rows));
        form_.ClickList(超级列表框_主);
    }
};

// A later group of the same title was founded by a file that is new on some criterion: it is the
// first of its recording and stays unticked like the first group's founder.
TEST_F(ReviewListsTest, ShowsEveryGroupOfTheTitleAndTicksOnlyFilesWithATwin) {
    ClickMainRow({0});
    EXPECT_EQ(DetailRows(), (Rows{{"1", "T", "A1", "/a/1.mp3"},
                                  {"2", "T", "A1", "/b/1.mp3"},
                                  {"1", "T", "A2", "/c/1.mp3"},
                                  {"2", "T", "A2", "/d/1.mp3"}}));
    // Each group's first path is its founder and stays unticked; the second path of each T group
    // is ticked as a twin.
    EXPECT_EQ(Ticks(超级列表框_辅), (TickList{0, 1, 0, 1}));
}

TEST_F(ReviewListsTest, AutoSelectOffTicksNothingAndASingleFileStaysUnticked) {
    ClickMainRow({1});
    EXPECT_EQ(DetailRows(), (Rows{{"1", "U", "", "/a/2.mp3"}}));
    EXPECT_EQ(Ticks(超级列表框_辅), TickList{0});

    // Clicking 选择框3 unticks the auto-select box, which starts ticked, so the next rebuild ticks
    // nothing.
    form_.Click(选择框3);
    ClickMainRow({0});
    EXPECT_EQ(Ticks(超级列表框_辅), (TickList{0, 0, 0, 0}));
}

TEST_F(ReviewListsTest, TheLowestSelectedRowIsShownAndNoSelectionMeansTheEmptyTitle) {
    // Rows 1 and 0 are both selected; row 0 (title T) is the lower one and wins, giving its four
    // files.
    ClickMainRow({1, 0});
    EXPECT_EQ(DetailRows().size(), 4u);
    ClickMainRow({});
    EXPECT_EQ(DetailRows(), (Rows{{"1", "", "", ""}})) << "the placeholder group";
}

TEST_F(ReviewListsTest, AnEmptyMainListLeavesTheDetailListAsItWas) {
    ClickMainRow({0});
    form_.ClearRows(超级列表框_主);
    form_.ClickList(超级列表框_主);
    EXPECT_EQ(DetailRows().size(), 4u);
}

TEST_F(ReviewListsTest, HeaderClicksOnColumnZeroTickAndUntickInTurn) {
    ClickMainRow({0});
    form_.ClickHeader(超级列表框_辅, 0);
    EXPECT_EQ(Ticks(超级列表框_辅), (TickList{1, 1, 1, 1}));
    form_.ClickHeader(超级列表框_辅, 2);
    EXPECT_EQ(Ticks(超级列表框_辅), (TickList{1, 1, 1, 1})) << "other columns change nothing";

    // A rebuild does not reset the toggle: the next click unticks.
    ClickMainRow({1});
    form_.ClickHeader(超级列表框_辅, 0);
    EXPECT_EQ(Ticks(超级列表框_辅), TickList{0});
    EXPECT_EQ(state_.DetailCheckToggle, 0);

    form_.ClickHeader(超级列表框_主, 0);
    EXPECT_EQ(Ticks(超级列表框_主), (TickList{1, 1}));
    EXPECT_EQ(state_.MainCheckToggle, 1);
}

TEST_F(ReviewListsTest, AHeaderClickOnAnEmptyListKeepsTheToggle) {
    form_.ClickHeader(超级列表框_辅, 0);
    EXPECT_EQ(state_.DetailCheckToggle, 0);
}

}  // namespace
}  // namespace murvane

#include "match/matcher.h"

#include <gtest/gtest.h>

#include <map>

#include "reactions/form_match_view.h"
#include "ui/headless/headless_form.h"

namespace murvane {
namespace {

constexpr Control kMainList = Control::超级列表框_主;
using Rows = std::vector<std::vector<Text>>;
using Paths = std::vector<Text>;

struct Tags {
    Text title;
    Text artist;
};

// Runs the matcher over files whose tags are given, as one scan would.
class MatcherTest : public ::testing::Test {
  protected:
    MatcherTest() { ResetScanState(state_); }

    void Scan(const std::vector<std::pair<Text, Tags>>& files) {
        std::map<Text, Tags> tags(files.begin(), files.end());
        FormMatchView view(form_);
        Matcher matcher(state_, options_, view,
                        [&tags](const Text& path, const std::optional<FileStamp>& /*stamp*/) {
                            TrackInfo info;
                            info.title = tags.at(path).title;
                            info.artist = tags.at(path).artist;
                            return info;
                        });
        // Each path is a file of its own unless a test makes two paths one file.
        for (std::size_t i = 0; i < files.size(); ++i) {
            const Text& path = files[i].first;
            const auto inode = sameFileAs.contains(path) ? sameFileAs.at(path) : i + 1;
            matcher.MatchFile(path, FileStamp{FileId{1, static_cast<ino_t>(inode)}, 0, 0, true});
        }
    }

    // The paths that have an earlier twin, in the order scanned.
    Paths Twins(const std::vector<std::pair<Text, Tags>>& files) const {
        Paths twins;
        for (const auto& file : files) {
            if (HasTwin(state_, file.first)) twins.push_back(file.first);
        }
        return twins;
    }

    Rows MainRows() const {
        Rows rows;
        for (int row = 0; row < form_.RowCount(kMainList); ++row) {
            rows.push_back({});
            for (int column = 0; column < kListColumns; ++column) {
                rows.back().push_back(form_.Cell(kMainList, row, column));
            }
        }
        return rows;
    }

    Paths PathsOf(int position) const { return state_.groupTable.At(position).paths; }

    MatchState state_;
    MatchOptions options_{.byTitle = 1, .wantMp3 = 1};
    std::map<Text, std::size_t> sameFileAs;  // path -> the (1-based) inode it shares
    HeadlessForm form_;
};

TEST_F(MatcherTest, DuplicatesJoinTheFoundersGroupAndShareOneRow) {
    Scan({{"/m/a.mp3", {"X", "Ann"}},
          {"/m/b.mp3", {"X", "Bob"}},
          {"/m/c.mp3", {"Y", "Cid"}},
          {"/m/d.mp3", {"X", "Dan"}}});

    ASSERT_EQ(state_.groupTable.Count(), 3);
    EXPECT_EQ(PathsOf(1), Paths{""}) << "the placeholder";
    EXPECT_EQ(PathsOf(2), (Paths{"/m/a.mp3", "/m/b.mp3", "/m/d.mp3"}));
    EXPECT_EQ(state_.groupTable.At(2).artist, "Ann");
    EXPECT_EQ(PathsOf(3), Paths{"/m/c.mp3"});
    EXPECT_EQ(MainRows(), (Rows{{"1", "X", "Bob", "3"}}));
    EXPECT_EQ(state_.FilesSeenCount, 4);
    EXPECT_EQ(state_.DuplicateCount, 2);
    EXPECT_EQ(form_.Pane(6), "4");
    EXPECT_EQ(form_.Pane(10), "2");
}

TEST_F(MatcherTest, TitlesAreSeenTrimmedButGroupedRaw) {
    Scan({{"/a.mp3", {"Song", ""}},
          {"/b.mp3", {" Song\xE3\x80\x80", ""}},
          {"/c.mp3", {"Song", ""}}});

    EXPECT_EQ(PathsOf(2), (Paths{"/a.mp3", "/c.mp3"}));
    EXPECT_EQ(MainRows(), (Rows{{"1", " Song\xE3\x80\x80", "", "1"}, {"2", "Song", "", "2"}}));
    EXPECT_EQ(state_.DuplicateCount, 2) << "counted although no group took it";
}

TEST_F(MatcherTest, EmptyOrBlankTitlesNeverMatchByTitle) {
    Scan({{"/a.mp3", {"", ""}},
          {"/b.mp3", {"", ""}},
          {"/c.mp3", {"  ", ""}},
          {"/d.mp3", {"\xE3\x80\x80", ""}}});
    EXPECT_EQ(state_.groupTable.Count(), 5);
    EXPECT_TRUE(MainRows().empty());
    EXPECT_EQ(state_.DuplicateCount, 0);
}

TEST_F(MatcherTest, WithNoCriterionEveryFileIsADuplicate) {
    options_ = {};
    Scan({{"/a.mp3", {"A", ""}},
          {"/b.mp3", {"B", ""}},
          {"/c.mp3", {"", "E"}},
          {"/d.mp3", {"A", ""}}});

    EXPECT_EQ(state_.groupTable.Count(), 1);
    EXPECT_EQ(PathsOf(1), (Paths{"", "/c.mp3"})) << "empty titles join the placeholder";
    // The empty title's row (index 2) lies past the single group and keeps "1".
    EXPECT_EQ(MainRows(), (Rows{{"1", "A", "", "1"}, {"2", "B", "", "1"}, {"3", "", "E", "1"}}));
    EXPECT_EQ(state_.DuplicateCount, state_.FilesSeenCount);
}

TEST_F(MatcherTest, TwoGroupsWithOneTitleFeedOnlyTheFirst) {
    options_.byArtist = 1;
    Scan({{"/a.mp3", {"T", "A1"}},
          {"/b.mp3", {"T", "A2"}},
          {"/c.mp3", {"T", "A1"}},
          {"/d.mp3", {"T", "A2"}}});

    ASSERT_EQ(state_.groupTable.Count(), 3);
    EXPECT_EQ(PathsOf(2), (Paths{"/a.mp3", "/c.mp3", "/d.mp3"}));
    EXPECT_EQ(PathsOf(3), Paths{"/b.mp3"});
    EXPECT_EQ(MainRows(), (Rows{{"1", "T", "A1", "3"}}));
}

TEST_F(MatcherTest, SizeOrMd5TickedFindsNothingAndLeavesTheDuplicatesPane) {
    for (auto tick : {&MatchOptions::bySize, &MatchOptions::byMd5}) {
        ResetScanState(state_);
        form_.SetPane(10, "7");
        options_ = {.byTitle = 1};
        options_.*tick = 1;
        Scan({{"/a.mp3", {"X", ""}}, {"/b.mp3", {"X", ""}}});
        EXPECT_EQ(state_.groupTable.Count(), 3);
        EXPECT_TRUE(MainRows().empty());
        EXPECT_EQ(form_.Pane(10), "7");
    }
}

TEST_F(MatcherTest, FileNamesCompareByteForByte) {
    options_ = {.byFileName = 1};
    Scan({{"/1/Song.mp3", {"a", ""}},
          {"/2/song.mp3", {"b", ""}},
          {"/3/Song.MP3", {"c", ""}},
          {"/4/Song.mp3", {"d", ""}}});
    EXPECT_EQ(state_.DuplicateCount, 1);
    EXPECT_EQ(MainRows(), (Rows{{"1", "d", "", "1"}}));
}

TEST_F(MatcherTest, CriteriaMayBeSatisfiedByDifferentEarlierFiles) {
    options_ = {.byFileName = 1, .byTitle = 1};
    Scan({{"/1/x.mp3", {"T1", ""}}, {"/2/y.mp3", {"T2", ""}}, {"/3/x.mp3", {"T2", ""}}});
    EXPECT_EQ(PathsOf(3), (Paths{"/2/y.mp3", "/3/x.mp3"}));
    EXPECT_EQ(MainRows(), (Rows{{"1", "T2", "", "2"}}));
}

// A file may be chosen or deleted only when an earlier, physically different file shares every
// ticked value; the per-criterion groups and rows stay as they are.
TEST_F(MatcherTest, OnlyFilesWithAnEarlierTwinMayGo) {
    struct Case {
        const char* what;
        MatchOptions options;
        std::vector<std::pair<Text, Tags>> files;
        Paths twins;
    };
    const MatchOptions titleAndArtist{.byTitle = 1, .byArtist = 1};
    const std::vector<Case> cases = {
        {"two recordings of one title",
         titleAndArtist,
         {{"/a/x.mp3", {"Yesterday", "Beatles"}},
          {"/b/x.mp3", {"Yesterday", "Ray Charles"}},
          {"/c/x.mp3", {"Yesterday", "Ray Charles"}}},
         {"/c/x.mp3"}},
        {"values met by different earlier files",
         {.byFileName = 1, .byTitle = 1},
         {{"/1/x.mp3", {"T1", ""}}, {"/2/y.mp3", {"T2", ""}}, {"/3/x.mp3", {"T2", ""}}},
         {}},
        {"nothing ticked: every file a duplicate, none a copy",
         {},
         {{"/a.mp3", {"", ""}}, {"/b.mp3", {"", ""}}, {"/c.mp3", {"A", ""}}},
         {}},
        {"untagged files by name",
         {.byFileName = 1},
         {{"/1/x.mp3", {"", ""}}, {"/2/x.mp3", {"", ""}}, {"/3/y.mp3", {"", ""}}},
         {"/2/x.mp3"}},
        {"an empty ticked value makes no key",
         titleAndArtist,
         {{"/a.mp3", {"T", ""}}, {"/b.mp3", {"T", ""}}},
         {}},
        {"blanks are trimmed as for the seen-sets",
         titleAndArtist,
         {{"/a.mp3", {"T", "A"}}, {"/b.mp3", {" T ", "A\xE3\x80\x80"}}},
         {"/b.mp3"}},
        {"values do not run into each other",
         titleAndArtist,
         {{"/a.mp3", {"ab", "c"}}, {"/b.mp3", {"a", "bc"}}},
         {}},
    };
    for (const Case& c : cases) {
        ResetScanState(state_);
        form_.ClearRows(kMainList);
        options_ = c.options;
        Scan(c.files);
        EXPECT_EQ(Twins(c.files), c.twins) << c.what;
    }
}

TEST_F(MatcherTest, OneFileUnderTwoPathsIsNoTwinOfItself) {
    sameFileAs = {{"/a/song.mp3", 1}};
    const std::vector<std::pair<Text, Tags>> files = {{"/z/song.mp3", {"S", "A"}},
                                                      {"/a/song.mp3", {"S", "A"}}};
    Scan(files);
    EXPECT_EQ(Twins(files), Paths{});
    EXPECT_EQ(state_.DuplicateCount, 1) << "the groups stay as they were";
}

TEST_F(MatcherTest, ResetLeavesOnlyThePlaceholder) {
    Scan({{"/a.mp3", {"X", ""}}, {"/b.mp3", {"X", ""}}});
    ResetScanState(state_);
    EXPECT_EQ(state_.groupTable.Count(), 1);
    EXPECT_EQ(state_.FilesSeenCount, 0);
    EXPECT_EQ(state_.DuplicateCount, 0);
    EXPECT_EQ(state_.SeenTitles.Size() + state_.ListedTitles.Size(), 0u);
    form_.ClearRows(kMainList);
    Scan({{"/a.mp3", {"X", ""}}, {"/b.mp3", {"X", ""}}});
    EXPECT_EQ(MainRows(), (Rows{{"1", "X", "", "2"}}));
}

TEST(ProgressText, ShortensPathsLongerThanFiftyBytes) {
    const Text name40(40, 'n');
    const struct {
        Text path;
        Text shown;
    } cases[] = {
        {"/music/" + Text(39, 'a') + ".mp3", "/music/" + Text(39, 'a') + ".mp3"},  // 50 bytes
        {"/music/" + Text(40, 'a') + ".mp3", "/music/.../" + Text(40, 'a') + ".mp3"},
        {"/music/deep/er/" + name40, "/music/.../" + name40},
        {"/" + Text(50, 'r') + ".mp3", ".../" + Text(50, 'r') + ".mp3"},  // nothing from byte 4
        {"/ab/" + Text(47, 'x'), "/ab/.../" + Text(47, 'x')},             // "/" at byte 4
        {"/\xE4\xB8\xAD/" + Text(46, 'x'), "/\xE4\xB8\xAD/.../" + Text(46, 'x')},
    };
    for (const auto& c : cases) EXPECT_EQ(ProgressText(c.path), c.shown) << c.path;
}

TEST(FileNameOf, TakesWhatFollowsTheLastSeparator) {
    EXPECT_EQ(FileNameOf("/a/b.mp3"), "b.mp3");
    EXPECT_EQ(FileNameOf("b.mp3"), "b.mp3");
    EXPECT_EQ(FileNameOf("/a/"), "");
}

TEST(SeenSet, AddsEachKeyOnceUntilCleared) {
    SeenSet set;
    EXPECT_TRUE(set.Add("b"));
    EXPECT_TRUE(set.Add(""));
    EXPECT_FALSE(set.Add("b"));
    EXPECT_EQ(set.Size(), 2u);
    set.Clear();
    EXPECT_EQ(set.Size(), 0u);
    EXPECT_TRUE(set.Add("b"));
}

}  // namespace
}  // namespace murvane

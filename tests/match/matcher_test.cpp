/*
 * Tests the matcher by giving it files whose tags and bytes each test sets, then reading back the
 * match state, the headless form's main list and its panes. Scan builds a map of tags, points
 * FakeContent at it, and calls MatchFile once per path in the given order, so "earlier" always
 * means earlier in the list. A fresh Matcher is built for each Scan, but state_, form_ and
 * content_ last for the whole test, so tests that run several cases reset the scan state and clear
 * the main list before each one. FakeContent records which files had their ends read and which
 * were hashed, so tests can check when hashing happens.
 */
#include "match/matcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <set>

#include "fold/spelling_folder.h"
#include "platform/ends_digest.h"
#include "platform/md5_digest.h"
#include "reactions/form_match_view.h"
#include "ui/headless/headless_form.h"

namespace murvane {
namespace {

constexpr Control kMainList = Control::超级列表框_主;
using Rows = std::vector<std::vector<Text>>;
using Paths = std::vector<Text>;

// Title and artist reach the matcher only through the tag-reading lambda in Scan; bytes reach it
// only through FakeContent.
struct Tags {
    Text title;
    Text artist;
    std::optional<Text> bytes = std::nullopt;  // none: the file cannot be read
};

// Answers from the bytes each test gives, and keeps the order in which files were hashed.
class FakeContent : public ContentHasher {
  public:
    // Chooses the bytes for a path and returns null when they are none, which the matcher sees as
    // an unreadable file. The path must be in the map that files points at, or at() throws.
    std::unique_ptr<FileContent> Open(const Text& path,
                                      const std::optional<FileStamp>& /*stamp*/) override {
        // set::insert reports false for a path already in opened, so again is true from the second
        // open on. In AWaitingFileThatChangedItsSizeGetsNoMd5, /a.mp3 opens first with "1234" and
        // on its next open with "12345".
        const bool again = !opened.insert(path).second;
        const std::optional<Text>& bytes =
            again && rewritten.contains(path) ? rewritten.at(path) : files->at(path).bytes;
        if (!bytes) return nullptr;
        return std::make_unique<Content>(*this, path, *bytes);
    }

    // Points at the map that Scan builds on its own stack, so it is only valid while that Scan
    // runs.
    const std::map<Text, Tags>* files = nullptr;
    // Paths in the order Md5 was asked for, stopped hashes included. Tests that compare it across
    // cases clear it before each one.
    std::vector<Text> hashed;
    std::vector<Text> endsRead;
    // An empty value means no stop, because the tests' paths are never empty.
    Text stopAt;                     // hashing this file meets a stop request
    std::function<void()> onStop;    // what the events run before it does
    std::map<Text, Text> rewritten;  // the bytes a file has when it is opened a second time

  private:
    std::set<Text> opened;
    // Holds its own copy of the bytes, so Size, EndsDigest and Md5 all work on the same text for
    // the life of one opened file.
    class Content : public FileContent {
      public:
        Content(FakeContent& owner, Text path, Text bytes)
            : owner_(owner), path_(std::move(path)), bytes_(std::move(bytes)) {}
        long long Size() const override { return static_cast<long long>(bytes_.size()); }
        // Records the path before digesting, so endsRead lists every request, in order, including
        // repeat reads.
        std::optional<std::uint64_t> EndsDigest() override {
            owner_.endsRead.push_back(path_);
            return EndsDigestOfBytes(
                {reinterpret_cast<const unsigned char*>(bytes_.data()), bytes_.size()});
        }
        Md5Outcome Md5() override {
            owner_.hashed.push_back(path_);
            // The stop comes after the path is recorded, so a stopped hash still shows in hashed.
            // onStop runs first, letting a test change the state while the hash is still in
            // progress.
            if (path_ == owner_.stopAt) {
                if (owner_.onStop) owner_.onStop();
                return {.hex = {}, .stopped = true};
            }
            Md5Digest digest;
            digest.Add({reinterpret_cast<const unsigned char*>(bytes_.data()), bytes_.size()});
            // Finish() returns an optional; value() takes the hex digest of all the bytes given.
            return {digest.Finish().value()};
        }

      private:
        FakeContent& owner_;
        Text path_;
        Text bytes_;
    };
};

// Runs the matcher over files whose tags are given, as one scan would.
class MatcherTest : public ::testing::Test {
  protected:
    // Gives every test the state that ResetScanState leaves, which ResetLeavesOnlyThePlaceholder
    // checks: a group table holding only the placeholder group.
    MatcherTest() { ResetScanState(state_); }

    void Scan(const std::vector<std::pair<Text, Tags>>& files) {
        std::map<Text, Tags> tags(files.begin(), files.end());
        FormMatchView view(form_);
        content_.files = &tags;
        // The lambda stands in for reading tags. It ignores the stamp and the opened file and
        // copies only title and artist, so every other field of the track keeps its default. It
        // captures tags by reference, which is valid because the matcher is dropped before Scan
        // returns.
        Matcher matcher(
            state_, options_, view,
            [&tags](const Text& path, const std::optional<FileStamp>& /*stamp*/,
                    OpenedFile /*opened*/) {
                StampedTrack read;
                read.info.title = tags.at(path).title;
                read.info.artist = tags.at(path).artist;
                return read;
            },
            content_);
        // Each path is a file of its own unless a test makes two paths one file.
        for (std::size_t i = 0; i < files.size(); ++i) {
            const Text& path = files[i].first;
            // By default the inode is index plus one, so no two paths share one. With sameFileAs =
            // {{"/a/song.mp3", 1}}, the second path gets inode 1, the same as the first path at
            // index 0.
            const auto inode = sameFileAs.contains(path) ? sameFileAs.at(path) : i + 1;
            // Every stamp has device 1, so the inode alone decides whether two paths are one file.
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

    // Reads kMainListColumns cells from each row. The expectations below show these as the row
    // number, the title, the artist and a count.
    Rows MainRows() const {
        Rows rows;
        for (int row = 0; row < form_.RowCount(kMainList); ++row) {
            rows.push_back({});
            for (int column = 0; column < kMainListColumns; ++column) {
                rows.back().push_back(form_.Cell(kMainList, row, column));
            }
        }
        return rows;
    }

    // The paths that founded no group, in the order scanned.
    Paths Duplicates(const std::vector<std::pair<Text, Tags>>& files) const {
        std::set<Text> founders;
        // Group positions are 1-based and position 1 is the placeholder, whose first path is the
        // empty text. Starting at 2 keeps that empty text out of founders.
        for (int position = 2; position <= state_.groupTable.Count(); ++position) {
            founders.insert(PathsOf(position).front());
        }
        Paths duplicates;
        for (const auto& file : files) {
            if (!founders.contains(file.first)) duplicates.push_back(file.first);
        }
        return duplicates;
    }

    // Returns a copy of the group's paths, so callers may compare it or take front() without
    // touching the state.
    Paths PathsOf(int position) const { return GroupAt(state_, position).paths; }

    MatchState state_;
    // By title alone, looking for mp3 files. Tests that assign a designated initializer replace
    // the whole struct, so any field not named there takes its default.
    MatchOptions options_{.byTitle = 1, .wantMp3 = 1};
    std::map<Text, std::size_t> sameFileAs;  // path -> the (1-based) inode it shares
    HeadlessForm form_;
    FakeContent content_;
};

// a, b and d share the title X, so b and d join a's group, and c founds its own. The group keeps
// its founder's artist, Ann, while the single row shows the first duplicate, Bob, with a count of
// 3. Panes 6 and 10 show the same numbers as FilesSeenCount and DuplicateCount.
TEST_F(MatcherTest, DuplicatesJoinTheFoundersGroupAndShareOneRow) {
    Scan({{"/m/a.mp3", {"X", "Ann"}},
          {"/m/b.mp3", {"X", "Bob"}},
          {"/m/c.mp3", {"Y", "Cid"}},
          {"/m/d.mp3", {"X", "Dan"}}});

    ASSERT_EQ(state_.groupTable.Count(), 3);
    EXPECT_EQ(PathsOf(1), Paths{""}) << "the placeholder";
    EXPECT_EQ(PathsOf(2), (Paths{"/m/a.mp3", "/m/b.mp3", "/m/d.mp3"}));
    EXPECT_EQ(GroupAt(state_, 2).artist, "Ann");
    EXPECT_EQ(PathsOf(3), Paths{"/m/c.mp3"});
    EXPECT_EQ(MainRows(), (Rows{{"1", "X", "Bob", "3"}}));
    EXPECT_EQ(state_.FilesSeenCount, 4);
    EXPECT_EQ(state_.DuplicateCount, 2);
    EXPECT_EQ(form_.Pane(6), "4");
    EXPECT_EQ(form_.Pane(10), "2");
}

// /b.mp3's title has blanks at both ends. Once trimmed it matches the title already seen, so it is
// counted as a duplicate. Its raw text differs, though, so group 2 takes only a and c, and b gets
// a row of its own, listed first because it was met first.
TEST_F(MatcherTest, TitlesAreSeenTrimmedButGroupedRaw) {
    Scan({{"/a.mp3", {"Song", ""}},
          {"/b.mp3", {" Song\xE3\x80\x80", ""}},
          {"/c.mp3", {"Song", ""}}});

    EXPECT_EQ(PathsOf(2), (Paths{"/a.mp3", "/c.mp3"}));
    EXPECT_EQ(MainRows(), (Rows{{"1", " Song\xE3\x80\x80", "", "1"}, {"2", "Song", "", "2"}}));
    EXPECT_EQ(state_.DuplicateCount, 2) << "counted although no group took it";
}

// No title here counts as seen, so each of the four files founds a group of its own: 4 groups plus
// the placeholder make 5, with no rows and no duplicates.
TEST_F(MatcherTest, EmptyOrBlankTitlesNeverMatchByTitle) {
    Scan({{"/a.mp3", {"", ""}},
          {"/b.mp3", {"", ""}},
          {"/c.mp3", {"  ", ""}},
          {"/d.mp3", {"\xE3\x80\x80", ""}}});
    EXPECT_EQ(state_.groupTable.Count(), 5);
    EXPECT_TRUE(MainRows().empty());
    EXPECT_EQ(state_.DuplicateCount, 0);
}

// With nothing ticked, every file counts as a duplicate and no group is founded. The file with an
// empty title joins the placeholder group.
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

    // d matches b's title and artist, yet joins group 2, because the first group that holds title
    // T takes it. The single row keeps a's artist and a count of 3.
    ASSERT_EQ(state_.groupTable.Count(), 3);
    EXPECT_EQ(PathsOf(2), (Paths{"/a.mp3", "/c.mp3", "/d.mp3"}));
    EXPECT_EQ(PathsOf(3), Paths{"/b.mp3"});
    EXPECT_EQ(MainRows(), (Rows{{"1", "T", "A1", "3"}}));
}

// Size and MD5 are criteria like the others: a file is a duplicate when every ticked value was
// seen, and may go only when one earlier file shares them all.
TEST_F(MatcherTest, SizeAndMd5CompareTheBytes) {
    struct Case {
        const char* what;
        MatchOptions options;
        std::vector<std::pair<Text, Tags>> files;
        Paths duplicates;
        Paths twins;
    };
    // Copies of one recording under other names and tags, and a same-sized other recording
    // with the tags of the first.
    const std::vector<std::pair<Text, Tags>> copies = {{"/a/song.mp3", {"Song", "Ann", "abcd"}},
                                                       {"/b/copy.mp3", {"Other", "Bob", "abcd"}},
                                                       {"/c/song.mp3", {"Song", "Ann", "abce"}}};
    // In "values from different earlier files", /3.mp3's title T was seen in /1.mp3 and its MD5 of
    // "wxyz" in /2.mp3. It is therefore a duplicate, but it has no twin. In the unreadable cases,
    // FakeContent returns null, so no size or MD5 is noted and nothing matches.
    const std::vector<Case> cases = {
        {"by MD5: the copy, not the look-alike",
         {.byMd5 = 1},
         copies,
         {"/b/copy.mp3"},
         {"/b/copy.mp3"}},
        {"by size: both",
         {.bySize = 1},
         copies,
         {"/b/copy.mp3", "/c/song.mp3"},
         {"/b/copy.mp3", "/c/song.mp3"}},
        {"by size and MD5", {.byMd5 = 1, .bySize = 1}, copies, {"/b/copy.mp3"}, {"/b/copy.mp3"}},
        {"by title alone the look-alike", {.byTitle = 1}, copies, {"/c/song.mp3"}, {"/c/song.mp3"}},
        {"by MD5 and title",
         {.byMd5 = 1, .byTitle = 1},
         {{"/1.mp3", {"T", "", "abcd"}},
          {"/2.mp3", {"U", "", "abcd"}},
          {"/3.mp3", {"U", "", "wxyz"}},
          {"/4.mp3", {"U", "", "abcd"}}},
         {"/4.mp3"},
         {"/4.mp3"}},
        {"values from different earlier files",
         {.byMd5 = 1, .byTitle = 1},
         {{"/1.mp3", {"T", "", "abcd"}},
          {"/2.mp3", {"U", "", "wxyz"}},
          {"/3.mp3", {"T", "", "wxyz"}}},
         {"/3.mp3"},
         {}},
        {"empty files are copies of each other",
         {.byMd5 = 1, .bySize = 1},
         {{"/1.mp3", {"", "", ""}}, {"/2.mp3", {"", "", ""}}},
         {"/2.mp3"},
         {"/2.mp3"}},
        {"unreadable files have no size",
         {.bySize = 1},
         {{"/1.mp3", {"", "", std::nullopt}}, {"/2.mp3", {"", "", std::nullopt}}},
         {},
         {}},
        {"unreadable files have no MD5",
         {.byMd5 = 1},
         {{"/1.mp3", {"", "", std::nullopt}},
          {"/2.mp3", {"", "", std::nullopt}},
          {"/3.mp3", {"", "", ""}},
          {"/4.mp3", {"", "", std::nullopt}}},
         {},
         {}},
    };
    // Each case starts from a reset state and an empty main list, and sets its options before it
    // scans, because both carry over from the case before.
    for (const Case& c : cases) {
        ResetScanState(state_);
        form_.ClearRows(kMainList);
        options_ = c.options;
        Scan(c.files);
        EXPECT_EQ(Duplicates(c.files), c.duplicates) << c.what;
        EXPECT_EQ(Twins(c.files), c.twins) << c.what;
        EXPECT_EQ(state_.DuplicateCount, static_cast<int>(c.duplicates.size())) << c.what;
    }
}

// The first file of a size waits unread; a second file of that size has its ends read first.
// The first file of a signature (size and ends) waits unhashed; a second one has it hashed first,
// so that the outcome is that of hashing every file in turn.
TEST_F(MatcherTest, HashesOnlyFilesThatShareASizeAndEnds) {
    options_ = {.byMd5 = 1};
    const std::vector<std::pair<Text, Tags>> files = {
        {"/first.mp3", {"A", "", "1234"}}, {"/lone.mp3", {"B", "", "12345"}},
        {"/other.mp3", {"C", "", "9999"}}, {"/copy.mp3", {"D", "", "1234"}},
        {"/third.mp3", {"E", "", "9999"}}, {"/again.mp3", {"F", "", "1234"}},
    };
    Scan(files);
    // Tracing the six files: /first.mp3 (4 bytes) waits, /lone.mp3 is the only file of 5 bytes and
    // is never read, and /other.mp3 is the second 4-byte file, so /first.mp3's ends are read and
    // then its own. /copy.mp3, /third.mp3 and /again.mp3 each have their ends read as they arrive.
    EXPECT_EQ(content_.endsRead,
              (Paths{"/first.mp3", "/other.mp3", "/copy.mp3", "/third.mp3", "/again.mp3"}));
    // /copy.mp3 shares /first.mp3's ends, so /first.mp3 is hashed just before it. /third.mp3
    // shares /other.mp3's ends, so /other.mp3 is hashed just before it. /again.mp3 meets a
    // signature whose files are already hashed, so only it is hashed.
    EXPECT_EQ(content_.hashed,
              (Paths{"/first.mp3", "/copy.mp3", "/other.mp3", "/third.mp3", "/again.mp3"}));
    EXPECT_EQ(Duplicates(files), (Paths{"/copy.mp3", "/third.mp3", "/again.mp3"}));
    EXPECT_EQ(Twins(files), (Paths{"/copy.mp3", "/third.mp3", "/again.mp3"}));
    EXPECT_EQ(MainRows(), (Rows{{"1", "D", "", "1"}, {"2", "E", "", "1"}, {"3", "F", "", "1"}}));
}

// Files of three blocks: the first and last are the ends; only the whole hash sees the middle.
Text Blocks(char head, char middle, char tail) {
    // Each file is three kEndBlockBytes blocks long. Files made by Blocks therefore all share one
    // size and differ only where the letters differ.
    const auto block = static_cast<std::size_t>(kEndBlockBytes);
    return Text(block, head) + Text(block, middle) + Text(block, tail);
}

// Files of one size that the ends tell apart are never hashed; files with the same ends are, and
// only their whole bytes group them. The lone one of its signature comes first and last, and with
// other criteria ticked, so that a wrong order of the seen-sets would show.
TEST_F(MatcherTest, EndsSortOutFilesOfOneSizeBeforeTheWholeHash) {
    struct Case {
        const char* what;
        MatchOptions options;
        Text second;  // the bytes of the file after "/1.mp3", which has Blocks('a', 'm', 'z')
        Paths hashed;
        Paths duplicates;
    };
    const Text one = Blocks('a', 'm', 'z');
    // /0.mp3 differs from /1.mp3 only in its last block, and /3.mp3 only in its first block, so
    // their ends set them apart from /1.mp3. All four share the title T. The short case has
    // another size, so nothing at all is hashed.
    const std::vector<Case> cases = {
        {"another first block", {.byMd5 = 1}, Blocks('b', 'm', 'z'), {}, {}},
        {"another last block", {.byMd5 = 1}, Blocks('a', 'm', 'y'), {}, {}},
        {"the same ends, another middle",
         {.byMd5 = 1},
         Blocks('a', 'n', 'z'),
         {"/1.mp3", "/2.mp3"},
         {}},
        {"the same bytes", {.byMd5 = 1}, one, {"/1.mp3", "/2.mp3"}, {"/2.mp3"}},
        {"the same bytes, by title and MD5",
         {.byMd5 = 1, .byTitle = 1},
         one,
         {"/1.mp3", "/2.mp3"},
         {"/2.mp3"}},
        {"the same bytes, by size and MD5",
         {.byMd5 = 1, .bySize = 1},
         one,
         {"/1.mp3", "/2.mp3"},
         {"/2.mp3"}},
        {"another middle, by size and MD5",
         {.byMd5 = 1, .bySize = 1},
         Blocks('a', 'n', 'z'),
         {"/1.mp3", "/2.mp3"},
         {}},
        {"a short file, whole in its first block", {.byMd5 = 1}, "short", {}, {}},
    };
    for (const Case& c : cases) {
        ResetScanState(state_);
        form_.ClearRows(kMainList);
        content_.hashed.clear();
        options_ = c.options;
        const std::vector<std::pair<Text, Tags>> files = {
            {"/0.mp3", {"T", "", Blocks('a', 'm', 'x')}},
            {"/1.mp3", {"T", "", one}},
            {"/2.mp3", {"T", "", c.second}},
            {"/3.mp3", {"T", "", Blocks('c', 'm', 'z')}},
        };
        Scan(files);
        EXPECT_EQ(content_.hashed, c.hashed) << c.what;
        EXPECT_EQ(Duplicates(files), c.duplicates) << c.what;
        EXPECT_EQ(Twins(files), c.duplicates) << c.what;
        // Each hashed file adds its MD5 unless that MD5 was already seen. In "the same bytes", two
        // files are hashed and one is a duplicate, which leaves one MD5 noted.
        EXPECT_EQ(state_.seen.Count(Criterion::Md5), c.hashed.size() - c.duplicates.size())
            << c.what;
    }
}

// A waiting file rewritten to another size before its turn is not the file the scan saw.
TEST_F(MatcherTest, AWaitingFileThatChangedItsSizeGetsNoMd5) {
    options_ = {.byMd5 = 1};
    // /a.mp3 is first opened at 4 bytes and waits. When /b.mp3, also 4 bytes, makes the matcher
    // open it again, it has 5 bytes. The expectation is that no file, /d.mp3 included, becomes a
    // duplicate of it.
    content_.rewritten = {{"/a.mp3", "12345"}};
    const std::vector<std::pair<Text, Tags>> files = {{"/a.mp3", {"A", "", "1234"}},
                                                      {"/b.mp3", {"B", "", "1234"}},
                                                      {"/c.mp3", {"C", "", "abcde"}},
                                                      {"/d.mp3", {"D", "", "12345"}}};
    Scan(files);
    EXPECT_EQ(Duplicates(files), Paths{});
}

TEST_F(MatcherTest, AFileWhoseHashMeetsAStopIsLeftOut) {
    options_ = {.byMd5 = 1};
    // The stop falls either on the waiting file, which is hashed only once /second.mp3 arrives, or
    // on /second.mp3 itself. In both cases /second.mp3 is left out and /waiting.mp3 stays the only
    // member of group 2.
    for (const Text stopAt : {"/waiting.mp3", "/second.mp3"}) {
        ResetScanState(state_);
        content_.stopAt = stopAt;
        Scan({{"/waiting.mp3", {"A", "", "1234"}}, {"/second.mp3", {"A", "", "1234"}}});
        EXPECT_EQ(state_.groupTable.Count(), 2) << stopAt;
        EXPECT_EQ(PathsOf(2), Paths{"/waiting.mp3"}) << stopAt;
        EXPECT_FALSE(FindScanned(state_, "/second.mp3")) << stopAt;
        EXPECT_EQ(state_.DuplicateCount, 0) << stopAt;
    }
}

// A stop and a start pressed together run a whole new scan inside the hash; what it leaves
// must stay as it is.
TEST_F(MatcherTest, AScanStartedDuringAHashKeepsItsState) {
    options_ = {.byMd5 = 1};
    content_.stopAt = "/waiting.mp3";
    // Resetting the state from inside the hash means the matcher must write nothing into it once
    // the stop returns. The checks below find it still as ResetScanState left it.
    content_.onStop = [this] { ResetScanState(state_); };
    Scan({{"/waiting.mp3", {"A", "", "1234"}}, {"/second.mp3", {"A", "", "1234"}}});
    EXPECT_EQ(state_.groupTable.Count(), 1);
    EXPECT_TRUE(state_.scannedFiles.Empty());
    EXPECT_TRUE(state_.unhashed.Empty());
    EXPECT_EQ(state_.seen.Count(Criterion::Md5), 0u);
}

TEST_F(MatcherTest, FileNamesCompareByteForByte) {
    options_ = {.byFileName = 1};
    // Song.mp3, song.mp3 and Song.MP3 differ in their bytes, so only /4/Song.mp3 matches, and it
    // matches /1/Song.mp3.
    Scan({{"/1/Song.mp3", {"a", ""}},
          {"/2/song.mp3", {"b", ""}},
          {"/3/Song.MP3", {"c", ""}},
          {"/4/Song.mp3", {"d", ""}}});
    EXPECT_EQ(state_.DuplicateCount, 1);
    EXPECT_EQ(MainRows(), (Rows{{"1", "d", "", "1"}}));
}

TEST_F(MatcherTest, CriteriaMayBeSatisfiedByDifferentEarlierFiles) {
    options_ = {.byFileName = 1, .byTitle = 1};
    // /3/x.mp3 has its name from /1/x.mp3 and its title from /2/y.mp3, so it joins the group of
    // /2/y.mp3, the file whose title it shares.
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
    // In "values do not run into each other", "ab"+"c" and "a"+"bc" join into the same text. They
    // still give no twin, so the key keeps the values apart.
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
    // The second path gets inode 1, the same as the first, so both paths are one file. Its values
    // match, but that earlier file is itself, so it has no twin.
    sameFileAs = {{"/a/song.mp3", 1}};
    const std::vector<std::pair<Text, Tags>> files = {{"/z/song.mp3", {"S", "A"}},
                                                      {"/a/song.mp3", {"S", "A"}}};
    Scan(files);
    EXPECT_EQ(Twins(files), Paths{});
    EXPECT_EQ(state_.DuplicateCount, 1) << "the groups stay as they were";
}

TEST_F(MatcherTest, ResetLeavesOnlyThePlaceholder) {
    options_ = {.byMd5 = 1, .bySize = 1, .byTitle = 1};
    Scan({{"/a.mp3", {"X", "", "ab"}}, {"/b.mp3", {"X", "", "ab"}}, {"/c.mp3", {"Y", "", "c"}}});
    ResetScanState(state_);
    EXPECT_EQ(state_.groupTable.Count(), 1);
    EXPECT_EQ(state_.FilesSeenCount, 0);
    EXPECT_EQ(state_.DuplicateCount, 0);
    EXPECT_EQ(state_.seen.Count(Criterion::Title) + state_.listedRows.size(), 0u);
    EXPECT_EQ(state_.seen.Count(Criterion::Size) + state_.seen.Count(Criterion::Md5), 0u);
    // After a reset the texts table holds a single entry, the empty text, and nothing from the
    // scan before.
    EXPECT_EQ(state_.texts.Size(), 1u) << "the empty text alone";
    EXPECT_TRUE(state_.unhashed.Empty());
    form_.ClearRows(kMainList);
    Scan({{"/a.mp3", {"X", "", "ab"}}, {"/b.mp3", {"X", "", "ab"}}, {"/c.mp3", {"Y", "", "c"}}});
    // The same files scanned again give the same single row as a fresh scan, so nothing left over
    // from the first scan affects the second.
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
    // The starting text is longer than every result, so a result written over only part of it
    // would leave a tail and fail.
    Text shown = "what an earlier file showed, longer than any of these paths" + Text(50, '.');
    for (const auto& c : cases) {
        ProgressText(c.path, shown);
        EXPECT_EQ(shown, c.shown) << c.path;
    }
}

TEST(FileNameOf, TakesWhatFollowsTheLastSeparator) {
    EXPECT_EQ(FileNameOf("/a/b.mp3"), "b.mp3");
    EXPECT_EQ(FileNameOf("b.mp3"), "b.mp3");
    // With no separator the whole text is the name; with a separator at the end the name is empty.
    EXPECT_EQ(FileNameOf("/a/"), "");
}

TEST(SeenValues, NotesEachTextOncePerCriterionUntilCleared) {
    SeenValues seen;
    // Values are numbers here, and each criterion keeps a set of its own: Add is true the first
    // time a number is met for that criterion, and false after that until Clear.
    EXPECT_TRUE(seen.Add(Criterion::Title, 3));
    EXPECT_TRUE(seen.Add(Criterion::Artist, 3)) << "a title met is no artist met";
    EXPECT_FALSE(seen.Add(Criterion::Title, 3));
    EXPECT_TRUE(seen.Add(Criterion::Title, 0));
    EXPECT_EQ(seen.Count(Criterion::Title), 2u);
    EXPECT_EQ(seen.Count(Criterion::Md5), 0u);
    seen.Clear();
    EXPECT_EQ(seen.Count(Criterion::Title), 0u);
    EXPECT_TRUE(seen.Add(Criterion::Title, 3));
}

// One song under the spellings of Taiwan, the mainland and a ripper's quality marks; a live
// take; one title full-width and capitals, another remastered.
const std::vector<std::pair<Text, Tags>> kSpelledFiles = {
    {"/m/a.mp3", {"後來", "劉若英"}},
    {"/m/b.mp3", {"后来", "刘若英"}},
    {"/m/c.mp3", {"後來 [320K]", "劉若英 "}},
    {"/m/d.mp3", {"後來 (Live)", "劉若英"}},
    {"/m/e.mp3", {"ＹＥＳＴＥＲＤＡＹ", "The Beatles"}},
    {"/m/f.mp3", {"Yesterday (Remastered 2009)", "the beatles"}},
};

TEST_F(MatcherTest, UntickedFoldingKeepsOtherSpellingsApart) {
    options_.byArtist = 1;
    // Without folding, each of the six spellings founds a group of its own: 6 groups plus the
    // placeholder make 7, with no rows and no twins.
    Scan(kSpelledFiles);
    EXPECT_EQ(state_.groupTable.Count(), 7);
    EXPECT_TRUE(MainRows().empty());
    EXPECT_TRUE(Twins(kSpelledFiles).empty());
}

TEST_F(MatcherTest, FoldedSpellingsMeetAndShowTheirOwnTexts) {
    // The test is skipped when the folder cannot convert Traditional characters, since the first
    // three files meet only through that conversion.
    if (!SpellingFolder().ConvertsTraditional()) GTEST_SKIP() << "OpenCC's t2s is missing";
    options_.byArtist = 1;
    options_.foldSpellings = 1;
    Scan(kSpelledFiles);

    // The quality mark and the trailing blank fold away for c, but "(Live)" keeps d apart. e and f
    // meet once the case, the width and "(Remastered 2009)" are folded.
    ASSERT_EQ(state_.groupTable.Count(), 4);
    EXPECT_EQ(PathsOf(2), (Paths{"/m/a.mp3", "/m/b.mp3", "/m/c.mp3"}));
    EXPECT_EQ(GroupAt(state_, 2).title, "後來") << "the founder's raw title";
    EXPECT_EQ(PathsOf(3), Paths{"/m/d.mp3"}) << "a live take is another recording";
    EXPECT_EQ(PathsOf(4), (Paths{"/m/e.mp3", "/m/f.mp3"}));
    // One row per folded title, showing the first duplicate's own texts.
    EXPECT_EQ(MainRows(), (Rows{{"1", "后来", "刘若英", "3"},
                                {"2", "Yesterday (Remastered 2009)", "the beatles", "2"}}));
    EXPECT_EQ(Twins(kSpelledFiles), (Paths{"/m/b.mp3", "/m/c.mp3", "/m/f.mp3"}));
    // The review finds a row's groups by the title the row shows.
    EXPECT_EQ(GroupsWithTitle(state_, "后来"), std::vector<int>{2});
    EXPECT_EQ(FirstGroupWithTitle(state_, "Yesterday (Remastered 2009)"), 4);
    EXPECT_EQ(FirstGroupWithTitle(state_, "後來"), 2);
}

TEST_F(MatcherTest, FoldedFileNamesKeepTheirExtensionApart) {
    options_ = {.byFileName = 1, .wantMp3 = 1, .wantWma = 1};
    const std::vector<std::pair<Text, Tags>> files = {
        {"/m/x/Ｙｅｓｔｅｒｄａｙ  .mp3", {"A", ""}},
        {"/m/y/yesterday .mp3", {"B", ""}},
        {"/m/z/yesterday.wma", {"C", ""}},
        {"/m/z/\xD7\xF2\xC8\xD5.mp3", {"D", ""}},  // GBK, never folded
        {"/m/w/\xD7\xF2\xC8\xD5.mp3", {"E", ""}},
    };
    Scan(files);
    // Without folding, only the two paths with identical bytes in their names match.
    EXPECT_EQ(Duplicates(files), Paths{"/m/w/\xD7\xF2\xC8\xD5.mp3"});

    ResetScanState(state_);
    form_.ClearRows(kMainList);
    options_.foldSpellings = 1;
    Scan(files);
    // With folding, "/m/y/yesterday .mp3" now matches the full-width name with blanks, while
    // "yesterday.wma" stays apart because of its extension.
    EXPECT_EQ(Duplicates(files), (Paths{"/m/y/yesterday .mp3", "/m/w/\xD7\xF2\xC8\xD5.mp3"}));
}

}  // namespace
}  // namespace murvane

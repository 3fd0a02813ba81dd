// The whole cycle on real tagged files, through the headless window: scan, review, dispose.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/event_bindings.h"
#include "support/bounded_wait.h"
#include "support/temp_dir.h"
#include "ui/headless/headless_form.h"

namespace murvane {
namespace {

namespace fs = std::filesystem;
using enum Control;
using testing::TempDir;

const fs::path kData = fs::path(MURVANE_TEST_DATA) / "tags";

class FullCycleTest : public ::testing::Test {
  protected:
    // bindings_ is declared after files_, state_ and form_, so those are already built when it is
    // constructed from them.
    FullCycleTest() : bindings_(state_, form_, files_, DisposalPacing{{}, {}, {}}) {
        form_.RaiseCreated();
        // Three copies of one song (two encodings of the same title), a WMA file twice, and a
        // song of its own.
        Copy("id3v23_enc1.mp3", "a/song.mp3");
        // b/song.mp3 comes from a different source file than a/song.mp3, yet the test expects all
        // three song files in one row with a count of 3.
        Copy("id3v24_enc3.mp3", "b/song.mp3");
        Copy("id3v23_enc1.mp3", "c/song copy.mp3");
        Copy("tagged.wma", "a/track.wma");
        Copy("tagged.wma", "c/track.wma");
        Copy("both_tags.mp3", "b/other.mp3");
    }

    void Copy(const char* from, const std::string& to) {
        // The parent folder is made first, e.g. the tree's a for a/song.mp3; copy_file throws if
        // the target already exists, so each target name is used once.
        fs::create_directories(tree_.Path(to).parent_path());
        fs::copy_file(kData / from, tree_.Path(to));
    }
    void Scan() {
        form_.Click(选择框_WMA);
        form_.TypeText(编辑框1, tree_.Path().string());
        form_.Click(按钮2);
    }
    void WaitUntilIdle() {
        // Disposal runs on a worker, so the tests wait for DisposalBusy to reach zero before
        // looking at the files.
        testing::ExpectEventually([&] { return state_.DisposalBusy == 0; },
                                  "the disposal worker to end");
    }
    std::vector<Text> Column(Control list, int column) const {
        std::vector<Text> cells;
        // Cells are read top to bottom, so comparing the vectors also checks row order.
        for (int row = 0; row < form_.RowCount(list); ++row) {
            cells.push_back(form_.Cell(list, row, column));
        }
        return cells;
    }

    TempDir tree_;
    PosixFileOperations files_;
    AppState state_;
    HeadlessForm form_;
    EventBindings bindings_;
};

TEST_F(FullCycleTest, ScanReviewAndDeleteTheSurplusCopies) {
    Scan();
    const Text song = "Caf\xC3\xA9 \xE4\xB8\xAD\xE6\x96\x87 \xE4\xBB\xBF \xF0\x9F\x8E\xB5";
    // Only two rows appear: the three song files, then the two WMA copies; other.mp3 forms no row
    // of its own.
    EXPECT_EQ(Column(超级列表框_主, 1), (std::vector<Text>{song, "WMA Title"}));
    EXPECT_EQ(Column(超级列表框_主, 3), (std::vector<Text>{"3", "2"}));
    EXPECT_EQ(form_.Pane(6), "6");
    EXPECT_EQ(form_.Pane(10), "3");

    // Selecting row 0 and clicking the list fills 超级列表框_辅 with that group's three paths, in a, b,
    // c order.
    form_.SelectRows(超级列表框_主, {0});
    form_.ClickList(超级列表框_主);
    // The expected paths are built by plain concatenation, so Dir() must end with a separator.
    const Text dir = tree_.Dir();
    EXPECT_EQ(Column(超级列表框_辅, 3),
              (std::vector<Text>{dir + "a/song.mp3", dir + "b/song.mp3", dir + "c/song copy.mp3"}));
    form_.Click(按钮_处理一项);
    WaitUntilIdle();

    // Only a/song.mp3 stays, the later two copies are gone, and pane 14 reads 2, as many as were
    // removed.
    EXPECT_TRUE(fs::exists(dir + "a/song.mp3"));
    EXPECT_FALSE(fs::exists(dir + "b/song.mp3"));
    EXPECT_FALSE(fs::exists(dir + "c/song copy.mp3"));
    EXPECT_EQ(form_.Pane(14), "2");
    EXPECT_EQ(form_.Pane(18), "");
}

TEST_F(FullCycleTest, ProcessAllMovesEveryCopyButTheFirst) {
    // The target is made inside the scanned tree but empty, so the scan finds nothing in it.
    const Text target = tree_.MakeDir("kept aside");
    Scan();
    // The folder and the answer are queued before the clicks that use them.
    form_.QueueFolder(target);
    form_.Click(选择框_自动移动);
    form_.QueueAnswer(MessageAnswer::Yes);  // "take every row?"
    form_.Click(按钮_处理全部);
    WaitUntilIdle();

    const Text dir = tree_.Dir();
    // Three files move: c/track.wma and both later song copies, while a/song.mp3 and a/track.wma
    // stay; pane 14 reads 3.
    EXPECT_TRUE(fs::exists(dir + "a/song.mp3"));
    EXPECT_TRUE(fs::exists(dir + "a/track.wma"));
    EXPECT_TRUE(fs::exists(target + "/track.wma"));
    EXPECT_TRUE(fs::exists(target + "/song.mp3"));
    EXPECT_TRUE(fs::exists(target + "/song copy.mp3"));
    EXPECT_FALSE(fs::exists(dir + "b/song.mp3"));
    EXPECT_EQ(form_.Pane(14), "3");
}

// One song kept in every kind the scan reads: FLAC, APE, M4A (AAC and ALAC), Ogg Vorbis, Opus,
// WavPack, WAV, AIFF, MP3 and WMA copies are all copies of one another.
TEST(EveryKind, CopiesOfOneSongInEveryKindFormOneGroup) {
    const fs::path formats = fs::path(MURVANE_TEST_DATA) / "formats";
    const char* const names[] = {
        "tagged.flac", "tagged.ape",  "aac_moov_last.m4a", "alac_moov_first.m4a",
        "tagged.ogg",  "tagged.opus", "tagged.wv",         "id3.wav",
        "id3.aiff",    "moon.mp3",    "moon.wma"};
    TempDir tree;
    // Eleven files of eleven kinds are copied flat into one folder with no subfolders.
    for (const char* name : names) fs::copy_file(formats / name, tree.Path(name));
    PosixFileOperations files;
    AppState state;
    HeadlessForm form;
    EventBindings bindings(state, form, files, DisposalPacing{{}, {}, {}});
    form.RaiseCreated();
    form.Click(选择框_WMA);
    form.TypeText(编辑框1, tree.Path().string());
    form.Click(按钮2);

    ASSERT_EQ(form.RowCount(超级列表框_主), 1);
    EXPECT_EQ(form.Cell(超级列表框_主, 0, 1), "月亮代表我的心");
    // The count cell must equal std::size(names), 11, so every kind joined the single row.
    EXPECT_EQ(form.Cell(超级列表框_主, 0, 3), std::to_string(std::size(names)));
    // FirstGroupWithTitle gives a position, asserted non-zero, that GroupAt resolves to a group
    // holding all eleven paths.
    const int position = FirstGroupWithTitle(state.match, "月亮代表我的心");
    ASSERT_NE(position, 0);
    EXPECT_EQ(GroupAt(state.match, position).paths.size(), std::size(names));
}

}  // namespace
}  // namespace murvane

/*
 * Drives whole scans through the window's event bindings on a headless form. A path typed into
 * 编辑框1 and a press of 按钮2 start the walk; a second press, closing the window or the state's stop
 * flag ends it. Tests build real trees in temporary directories, some holding hand-built ID3v2.4
 * MP3s or a FLAC copy. They then check the messages, status panes, button caption, the match
 * state's counts and groups, and that no reader thread outlives a scan. The pending-events hook
 * runs at each pump of the event loop, so a test acts mid-scan by counting pumps.
 */
#include "reactions/scan_control.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "app/event_bindings.h"
#include "support/temp_dir.h"
#include "support/thread_count.h"
#include "ui/headless/headless_form.h"

namespace murvane {
namespace {

using testing::TempDir;
using testing::ThreadCount;
using testing::ThreadCountAfterJoins;
using enum Control;

// These are status-bar pane indices: the task pane shows the scan's state text, and the files-seen
// pane shows the count of files matched.
constexpr int kTaskPane = 2;
constexpr int kFilesSeenPane = 6;

// Encodes a size as four bytes of seven bits each, high part first, as ID3v2 sizes are written.
// For example, 200 becomes 0, 0, 1, 72, since 200 >> 7 is 1 and 200 & 0x7F is 72. Bits above the
// 28th are dropped.
std::string Synchsafe(std::size_t value) {
    std::string bytes;
    for (int shift = 21; shift >= 0; shift -= 7) {
        bytes.push_back(static_cast<char>((value >> shift) & 0x7F));
    }
    return bytes;
}

// An MP3 whose ID3v2.4 tag holds the title and the artist in UTF-8, before one frame header.
std::string TaggedMp3(const std::string& title, const std::string& artist) {
    // Each text frame is its four-letter id, the synchsafe size of the data, two zero flag bytes,
    // then the data: an encoding byte followed by the text.
    auto frame = [](const std::string& id, const std::string& text) {
        const std::string data = "\x03" + text;
        return id + Synchsafe(data.size()) + std::string(2, '\0') + data;
    };
    const std::string frames = frame("TIT2", title) + frame("TPE1", artist);
    // The tag header's size counts only the frames; the filler after the frame header gives the
    // file a body to read.
    return "ID3" + std::string("\x04\x00\x00", 3) + Synchsafe(frames.size()) + frames +
           "\xFF\xFB\x90\x64" + std::string(400, 'U');
}

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ScanControlTest : public ::testing::Test {
  protected:
    // Raising the creation event sets the starting flags, such as the stop flag at 1, which the
    // tests check again after each scan.
    ScanControlTest() : bindings_(state_, form_) { form_.RaiseCreated(); }

    void StartScanOf(const Text& directory) {
        form_.TypeText(编辑框1, directory);
        form_.Click(按钮2);
    }

    // Clears all five criterion boxes before ticking the requested ones, so each test matches only
    // on what it names.
    void TickOnly(std::initializer_list<Control> criteria) {
        for (Control box : {选择框_MD5, 选择框_大小, 选择框_文件名, 选择框_歌曲名, 选择框_艺术家}) {
            form_.SetTick(box, 0);
        }
        for (Control box : criteria) form_.SetTick(box, 1);
    }

    // The first path of every group but the placeholder.
    std::set<Text> Founders() const {
        std::set<Text> founders;
        const GroupTable& groups = state_.match.groupTable;
        for (int position = 2; position <= groups.Count(); ++position) {
            founders.insert(GroupAt(state_.match, position).paths.front());
        }
        return founders;
    }

    AppState state_;
    HeadlessForm form_;
    EventBindings bindings_;
};

TEST_F(ScanControlTest, RefusesASearchDirectoryOfLessThanTwoBytes) {
    // The empty path and the bare root are both refused before any walk. A row is appended first
    // to show that the main list is cleared even so.
    for (const Text directory : {"", "/"}) {
        form_.AppendRow(超级列表框_主);
        StartScanOf(directory);
        ASSERT_FALSE(form_.Messages().empty());
        EXPECT_EQ(form_.Messages().back().text, "目录选择错误");
        EXPECT_EQ(form_.Messages().back().title, " 提示...");
        EXPECT_EQ(form_.Messages().back().kind, MessageKind::OkError);
        EXPECT_EQ(form_.RowCount(超级列表框_主), 0);
        EXPECT_EQ(form_.Pane(kTaskPane), " 恭喜，搜索完毕！！");
        EXPECT_EQ(form_.Caption(按钮2), "开始");
        EXPECT_EQ(state_.ScanStopFlag, 1);
        EXPECT_EQ(form_.PendingEventsCalls(), 0);
    }
    EXPECT_EQ(form_.Messages().size(), 2u);
}

TEST_F(ScanControlTest, TwoBytesAreEnough) {
    // The hook sets the stop flag at the first pump, so walking the root ends at once.
    form_.SetPendingEventsHook([this] { state_.ScanStopFlag = 1; });  // keep "//" short
    StartScanOf("//");
    EXPECT_TRUE(form_.Messages().empty());
    EXPECT_GT(form_.PendingEventsCalls(), 0) << "the root is walked";
    EXPECT_EQ(form_.Pane(kTaskPane), " 恭喜，搜索完毕！！");
}

// A directory the walk cannot enter would otherwise end as a scan that found nothing.
TEST_F(ScanControlTest, ADirectoryThatCannotBeWalkedIsRefusedWithItsReason) {
    TempDir tree;
    const Text file = tree.Write("song.mp3");
    const struct {
        Text directory;
        Text problem;
    } cases[] = {
        {tree.Dir() + "absent", "目录不存在"},
        {tree.Dir() + "absent/deeper", "目录不存在"},
        {file + "/below", "目录不存在"},
        {file, "无法打开目录（这是一个文件，不是目录）"},
        {"music/albums", "无法打开目录（请给出以 / 开头的完整路径）"},
        {tree.Dir() + Text(5000, 'x'), "无法打开目录（路径太长）"},
    };
    // Messages accumulate across cases, so the expected count rises by one per refused directory.
    std::size_t messages = 0;
    for (const auto& c : cases) {
        form_.AppendRow(超级列表框_主);
        StartScanOf(c.directory);
        ASSERT_EQ(form_.Messages().size(), ++messages) << c.directory;
        EXPECT_EQ(form_.Messages().back().text, c.problem + "\n" + c.directory);
        EXPECT_EQ(form_.Messages().back().title, " 提示...");
        EXPECT_EQ(form_.Messages().back().kind, MessageKind::OkError);
        EXPECT_EQ(form_.Pane(kTaskPane), " 搜索未进行：" + c.problem) << "not a finished search";
        EXPECT_EQ(form_.RowCount(超级列表框_主), 0) << "the last results are gone all the same";
        EXPECT_EQ(form_.Caption(按钮2), "开始");
        EXPECT_EQ(state_.ScanStopFlag, 1);
        EXPECT_EQ(form_.PendingEventsCalls(), 0) << "no walk";
    }
}

TEST_F(ScanControlTest, ADirectoryThatCannotBeOpenedIsRefused) {
    TempDir tree;
    const Text closed = tree.MakeDir("closed");
    std::filesystem::permissions(closed, std::filesystem::perms::none);
    // A process that can still read a directory with no permission bits gets no refusal, so the
    // test is skipped.
    if (access(closed.c_str(), R_OK) == 0) GTEST_SKIP() << "the user reads any directory (root)";
    StartScanOf(closed);
    ASSERT_EQ(form_.Messages().size(), 1u);
    EXPECT_EQ(form_.Messages().back().text, "无法打开目录（权限不够）\n" + closed);
    EXPECT_EQ(form_.Pane(kTaskPane), " 搜索未进行：无法打开目录（权限不够）");
}

// A library copied from Windows names files in GBK beside folders named in UTF-8.
TEST_F(ScanControlTest, TheSameNameInGbkAndInUtf8IsOneName) {
    TempDir tree;
    // The same name is written in UTF-8 under a/ and as GBK bytes under b/. With the tag code page
    // set to GB18030 the two compare equal, so b/'s file joins a/'s group and is the one
    // duplicate.
    const Text utf8 = tree.Write("a/\xE5\x90\x8E\xE6\x9D\xA5.mp3");
    const Text gbk = tree.Write("b/\xBA\xF3\xC0\xB4.mp3");
    tree.Write("c/\xBA\xF3\xC0\xB4.MP3");  // another name: the extension differs
    state_.TagCodePage = "GB18030";
    TickOnly({选择框_文件名});
    StartScanOf(tree.Path().string());
    EXPECT_EQ(state_.match.FilesSeenCount, 3);
    EXPECT_EQ(state_.match.DuplicateCount, 1);
    EXPECT_EQ(Founders().count(utf8), 1u);
    EXPECT_EQ(Founders().count(gbk), 0u) << "b/ holds a copy of a/'s name";
    EXPECT_EQ(GroupAt(state_.match, 1).paths.back(), gbk) << "kept as its bytes";
}

TEST_F(ScanControlTest, ShowsItsStateWhileScanningAndWhenDone) {
    TempDir tree;
    tree.Write("a.mp3");
    tree.Write("sub/b.mp3");
    Text captionDuring;
    // Records the caption while the walk is running; the finished scan then replaces it.
    form_.SetPendingEventsHook([&] { captionDuring = form_.Caption(按钮2); });
    StartScanOf(tree.Path().string());

    EXPECT_EQ(captionDuring, "停止");
    EXPECT_EQ(form_.Caption(按钮2), "开始");
    EXPECT_EQ(form_.Pane(kTaskPane), " 恭喜，搜索完毕！！");
    EXPECT_EQ(form_.Pane(kFilesSeenPane), "2");
    EXPECT_EQ(state_.ScanStopFlag, 1);
}

TEST_F(ScanControlTest, ASecondPressStopsTheWalkAtOnce) {
    TempDir tree;
    // There are enough files that the walk cannot finish before the tenth pump.
    for (int i = 0; i < 20000; ++i) tree.Write("many/" + std::to_string(i) + ".mp3");
    std::vector<Text> seen;
    const int threadsBefore = ThreadCount();
    int threadsDuring = 0;
    // Batches 1 to 5 are the top level's ".", "..", "many" and many's "." and ".."; batches 6
    // to 9 come before its first four files.
    form_.SetPendingEventsHook([&] {
        if (form_.PendingEventsCalls() == 10) {
            // The second press happens inside the hook, so the caption and both panes are read
            // right after the stop takes effect.
            form_.Click(按钮2);
            seen = {form_.Caption(按钮2), form_.Pane(kTaskPane), form_.Pane(kFilesSeenPane)};
            threadsDuring = ThreadCount();
        }
    });
    StartScanOf(tree.Path().string());
    EXPECT_EQ(threadsDuring, threadsBefore) << "files in memory start no reader";
    EXPECT_EQ(ThreadCountAfterJoins(threadsBefore), threadsBefore) << "no reader outlives the scan";

    EXPECT_EQ(seen, (std::vector<Text>{"开始", " 已停止工作!", "4"}));
    EXPECT_EQ(form_.Pane(kFilesSeenPane), "4") << "no file is matched after the stop";
    // There are ten pumps in all: the walk makes no further call once it sees the stop.
    EXPECT_EQ(form_.PendingEventsCalls(), 10);
    EXPECT_EQ(form_.Pane(kTaskPane), " 恭喜，搜索完毕！！");
    EXPECT_EQ(form_.Caption(按钮2), "开始");
}

TEST_F(ScanControlTest, OptionsAreTakenWhenTheScanStarts) {
    TempDir tree;
    tree.Write("a.mp3");
    tree.Write("b.mp3");
    form_.SetPendingEventsHook([&] {
        // Unticks MP3 mid-scan; both files are still counted, and the match options keep the value
        // read at the start.
        if (form_.Tick(选择框_MP3) == 1) form_.Click(选择框_MP3);
    });
    StartScanOf(tree.Path().string());
    EXPECT_EQ(form_.Pane(kFilesSeenPane), "2");
    EXPECT_EQ(state_.matchOptions.wantMp3, 1);
}

TEST_F(ScanControlTest, WithNoFileKindTheFilesSeenPaneKeepsTheLastCount) {
    TempDir tree;
    tree.Write("a.mp3");
    StartScanOf(tree.Path().string());
    ASSERT_EQ(form_.Pane(kFilesSeenPane), "1");
    // Unticking MP3 leaves no ticked kind that takes a.mp3. The second scan still walks but
    // matches nothing, and the pane is not rewritten.
    form_.Click(选择框_MP3);
    form_.SetPendingEventsHook({});
    StartScanOf(tree.Path().string());
    EXPECT_EQ(form_.Pane(kFilesSeenPane), "1");
    EXPECT_EQ(state_.match.FilesSeenCount, 0);
    EXPECT_GT(form_.PendingEventsCalls(), 0) << "the tree is still walked";
}

// 周杰倫 is 周杰伦 written in Traditional characters: one artist only once spellings are folded.
TEST_F(ScanControlTest, TheFoldingBoxJoinsTraditionalAndSimplifiedSpellings) {
    TempDir tree;
    const Text simplified = tree.Write("a/晴天.mp3", TaggedMp3("晴天", "周杰伦"));
    const Text traditional = tree.Write("b/晴天.mp3", TaggedMp3("晴天", "周杰倫"));
    TickOnly({选择框_歌曲名, 选择框_艺术家});
    EXPECT_EQ(form_.Tick(选择框_繁简通配), 0) << "unticked at start";
    // Ticking folding joins the two files into one group; unticking it again checks that the
    // option does not linger from the previous scan.
    for (const int fold : {0, 1, 0}) {
        SCOPED_TRACE(fold);
        if (form_.Tick(选择框_繁简通配) != fold) form_.Click(选择框_繁简通配);
        StartScanOf(tree.Path().string());
        EXPECT_EQ(state_.matchOptions.foldSpellings, fold);
        EXPECT_EQ(state_.match.FilesSeenCount, 2);
        EXPECT_EQ(state_.match.DuplicateCount, fold);
        EXPECT_EQ(form_.RowCount(超级列表框_主), fold);
        if (fold == 1) {
            EXPECT_EQ(Founders(), std::set<Text>{simplified});
            EXPECT_EQ(GroupAt(state_.match, 2).paths.back(), traditional);
        }
    }
}

// The other kinds come with one box, ticked at start; MP3 and WMA keep their own.
TEST_F(ScanControlTest, TheOtherKindsBoxTakesFlacAndTheRest) {
    TempDir tree;
    const std::string flac = FileBytes(MURVANE_TEST_DATA "/formats/tagged.flac");
    ASSERT_FALSE(flac.empty());
    tree.Write("a/song.flac", flac);
    tree.Write("b/song.FLAC", flac);
    tree.Write("c/song.mp3", TaggedMp3("晴天", "周杰伦"));
    TickOnly({选择框_大小});
    const struct {
        int mp3;
        int other;
        int seen;
        int duplicates;
    } cases[] = {{1, 1, 3, 1}, {0, 1, 2, 1}, {1, 0, 1, 0}, {0, 0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "MP3 " << c.mp3 << ", other " << c.other);
        form_.SetTick(选择框_MP3, c.mp3);
        form_.SetTick(选择框_其他格式, c.other);
        StartScanOf(tree.Path().string());
        EXPECT_EQ(state_.matchOptions.wantOtherKinds, c.other);
        EXPECT_EQ(state_.match.FilesSeenCount, c.seen);
        EXPECT_EQ(state_.match.DuplicateCount, c.duplicates);
    }
}

TEST_F(ScanControlTest, ClosingTheWindowStopsTheScan) {
    TempDir tree;
    for (int i = 0; i < 50; ++i) tree.Write(std::to_string(i) + ".mp3");
    form_.SetPendingEventsHook([&] {
        // Closing at the fifth pump stops the walk after two files have been matched.
        if (form_.PendingEventsCalls() == 5) form_.Close();
    });
    const int threadsBefore = ThreadCount();
    StartScanOf(tree.Path().string());
    EXPECT_EQ(state_.match.FilesSeenCount, 2);
    EXPECT_EQ(ThreadCountAfterJoins(threadsBefore), threadsBefore) << "no reader outlives the scan";
}

// What has no bytes to read (a directory named like a song, an empty file's neighbour that
// vanished) has no size and no MD5 and founds a group; an empty file is hashed like any other.
TEST_F(ScanControlTest, PathsWithoutBytesFoundGroupsByMd5) {
    TempDir tree;
    // Directories named x.mp3 are walked as songs; having no bytes, each founds its own group. The
    // two empty files share an MD5 and pair.
    const Text folder1 = tree.MakeDir("1/x.mp3");
    const Text folder2 = tree.MakeDir("2/x.mp3");
    const Text empty1 = tree.Write("3/empty.mp3");
    const Text empty2 = tree.Write("4/empty.mp3");
    TickOnly({选择框_MD5});
    StartScanOf(tree.Path().string());
    EXPECT_EQ(state_.match.FilesSeenCount, 4);
    EXPECT_EQ(state_.match.DuplicateCount, 1);
    const std::set<Text> founders = Founders();
    EXPECT_TRUE(founders.contains(folder1) && founders.contains(folder2));
    // Exactly one of the two empty files founds the group; which one depends on the walk order.
    EXPECT_NE(founders.contains(empty1), founders.contains(empty2));
}

TEST_F(ScanControlTest, AStopPressedWhileAFileIsHashedEndsTheScanThere) {
    TempDir tree;
    // 8 << 20 is 8 MiB per file, large enough that hashing pumps events between slices.
    constexpr std::uintmax_t kLarge = 8 << 20;
    for (const char* name : {"large/1.mp3", "large/2.mp3"}) {
        std::filesystem::resize_file(tree.Write(name), kLarge);
    }
    TickOnly({选择框_MD5});
    int callsAtStop = 0;
    // The second file has the first one hashed; the stop comes after its first slice.
    form_.SetPendingEventsHook([&] {
        // Fires once, the first time the files-seen pane shows 2, which is while the second file
        // is being hashed.
        if (callsAtStop == 0 && form_.Pane(kFilesSeenPane) == "2") {
            callsAtStop = form_.PendingEventsCalls();
            form_.Click(按钮2);
        }
    });
    StartScanOf(tree.Path().string());

    ASSERT_NE(callsAtStop, 0) << "events ran while the file was hashed";
    EXPECT_EQ(form_.PendingEventsCalls(), callsAtStop) << "no further slice, no further entry";
    EXPECT_EQ(state_.match.seen.Count(Criterion::Md5), 0u);
    // Only the placeholder and the first file's group are in the table.
    EXPECT_EQ(state_.match.groupTable.Count(), 2) << "the second file is left out";
    EXPECT_EQ(form_.Pane(kTaskPane), " 恭喜，搜索完毕！！");
}

}  // namespace
}  // namespace murvane

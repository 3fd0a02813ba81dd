#include "reactions/scan_control.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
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

constexpr int kTaskPane = 2;
constexpr int kFilesSeenPane = 6;

class ScanControlTest : public ::testing::Test {
  protected:
    ScanControlTest() : bindings_(state_, form_) { form_.RaiseCreated(); }

    void StartScanOf(const Text& directory) {
        form_.TypeText(编辑框1, directory);
        form_.Click(按钮2);
    }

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
            founders.insert(groups.At(position).paths.front());
        }
        return founders;
    }

    AppState state_;
    HeadlessForm form_;
    EventBindings bindings_;
};

TEST_F(ScanControlTest, RefusesASearchDirectoryOfLessThanTwoBytes) {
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
    if (access(closed.c_str(), R_OK) == 0) GTEST_SKIP() << "the user reads any directory (root)";
    StartScanOf(closed);
    ASSERT_EQ(form_.Messages().size(), 1u);
    EXPECT_EQ(form_.Messages().back().text, "无法打开目录（权限不够）\n" + closed);
    EXPECT_EQ(form_.Pane(kTaskPane), " 搜索未进行：无法打开目录（权限不够）");
}

// A library copied from Windows names files in GBK beside folders named in UTF-8.
TEST_F(ScanControlTest, TheSameNameInGbkAndInUtf8IsOneName) {
    TempDir tree;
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
    EXPECT_EQ(state_.match.groupTable.At(1).paths.back(), gbk) << "kept as its bytes";
}

TEST_F(ScanControlTest, ShowsItsStateWhileScanningAndWhenDone) {
    TempDir tree;
    tree.Write("a.mp3");
    tree.Write("sub/b.mp3");
    Text captionDuring;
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
    for (int i = 0; i < 20000; ++i) tree.Write("many/" + std::to_string(i) + ".mp3");
    std::vector<Text> seen;
    const int threadsBefore = ThreadCount();
    int threadsDuring = 0;
    // Batches 1 to 5 are the top level's ".", "..", "many" and many's "." and ".."; batches 6
    // to 9 come before its first four files.
    form_.SetPendingEventsHook([&] {
        if (form_.PendingEventsCalls() == 10) {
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
    EXPECT_EQ(form_.PendingEventsCalls(), 10);
    EXPECT_EQ(form_.Pane(kTaskPane), " 恭喜，搜索完毕！！");
    EXPECT_EQ(form_.Caption(按钮2), "开始");
}

TEST_F(ScanControlTest, OptionsAreTakenWhenTheScanStarts) {
    TempDir tree;
    tree.Write("a.mp3");
    tree.Write("b.mp3");
    form_.SetPendingEventsHook([&] {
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
    form_.Click(选择框_MP3);
    form_.SetPendingEventsHook({});
    StartScanOf(tree.Path().string());
    EXPECT_EQ(form_.Pane(kFilesSeenPane), "1");
    EXPECT_EQ(state_.match.FilesSeenCount, 0);
    EXPECT_GT(form_.PendingEventsCalls(), 0) << "the tree is still walked";
}

TEST_F(ScanControlTest, ClosingTheWindowStopsTheScan) {
    TempDir tree;
    for (int i = 0; i < 50; ++i) tree.Write(std::to_string(i) + ".mp3");
    form_.SetPendingEventsHook([&] {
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
    EXPECT_NE(founders.contains(empty1), founders.contains(empty2));
}

TEST_F(ScanControlTest, AStopPressedWhileAFileIsHashedEndsTheScanThere) {
    TempDir tree;
    constexpr std::uintmax_t kLarge = 8 << 20;
    for (const char* name : {"large/1.mp3", "large/2.mp3"}) {
        std::filesystem::resize_file(tree.Write(name), kLarge);
    }
    TickOnly({选择框_MD5});
    int callsAtStop = 0;
    // The second file has the first one hashed; the stop comes after its first slice.
    form_.SetPendingEventsHook([&] {
        if (callsAtStop == 0 && form_.Pane(kFilesSeenPane) == "2") {
            callsAtStop = form_.PendingEventsCalls();
            form_.Click(按钮2);
        }
    });
    StartScanOf(tree.Path().string());

    ASSERT_NE(callsAtStop, 0) << "events ran while the file was hashed";
    EXPECT_EQ(form_.PendingEventsCalls(), callsAtStop) << "no further slice, no further entry";
    EXPECT_EQ(state_.match.SeenMd5s.Size(), 0u);
    EXPECT_EQ(state_.match.groupTable.Count(), 2) << "the second file is left out";
    EXPECT_EQ(form_.Pane(kTaskPane), " 恭喜，搜索完毕！！");
}

}  // namespace
}  // namespace murvane

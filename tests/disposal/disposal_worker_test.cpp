/*
 * Tests drive the disposal worker in two ways. Some go through a ReviewWindow's form: they fill
 * the detail list, click 按钮_处理一项 and wait until DisposalBusy drops to 0. Others build the worker
 * by hand from atomics, a DisposalQueue and a DisposalTarget. File operations are either the real
 * POSIX ones, optionally with scripted faults, or RecordingFileOperations, which logs each call as
 * text so a test can compare the exact sequence. Results are checked on disk, in AppState counters
 * and in the form's panes and messages. Several tests use a form hook to make a request or a stop
 * land exactly while the worker finishes.
 */
#include "disposal/disposal_worker.h"

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "recording_file_operations.h"
#include "review_fixture.h"
#include "support/bounded_wait.h"
#include "support/other_file_system.h"
#include "support/scripted_faults.h"
#include "support/temp_dir.h"
#include "support/tree_snapshot.h"

namespace murvane {
namespace {

using enum Control;
using testing::TempDir;

// Reads the whole file as raw bytes through its stream buffer. A path that cannot be opened gives
// an empty string, which the comparisons then show as a mismatch.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Fills the detail list with the given paths, the first unticked and the rest ticked, queues
// them, and waits for the worker to finish.
void QueueIn(testing::ReviewWindow& window, const std::vector<Text>& paths) {
    // Clearing first matters because QueueIn runs twice in one test: rows left from the earlier
    // call would be queued again.
    window.form_.ClearRows(超级列表框_辅);
    for (const Text& path : paths) {
        const int row = window.form_.AppendRow(超级列表框_辅);
        window.form_.SetCell(超级列表框_辅, row, 3, path);
        // Row 0 is unticked and registered without a twin, so it founds the key that every later
        // path in the list counts as a copy of.
        window.form_.SetRowTick(超级列表框_辅, row, row == 0 ? 0 : 1);
        window.AddScanned(path, row > 0);
    }
    window.state_.detailListScan = window.state_.ScanNumber;  // as if the list were filled now
    // The click queues the ticked rows and starts the worker. WaitUntilIdle then blocks until
    // DisposalBusy is 0, so the checks after QueueIn see the finished run.
    window.form_.Click(按钮_处理一项);
    window.WaitUntilIdle();
}

class DisposalWorkerTest : public testing::ReviewFixture {
  protected:
    void QueueThroughTheDetailList(const std::vector<Text>& paths) { QueueIn(*this, paths); }

    TempDir tree_;
};

TEST_F(DisposalWorkerTest, DeletesAndCountsAMissingFileAsOneFailure) {
    const Text kept = tree_.Write("keep.mp3", "k");
    const Text first = tree_.Write("a.mp3", "a");
    const Text third = tree_.Write("c.mp3", "c");
    // gone.mp3 is queued but never written, so its disposal fails. That gives one failure next to
    // the two files that do go, a.mp3 and c.mp3.
    QueueThroughTheDetailList({kept, first, tree_.Dir() + "gone.mp3", third});

    EXPECT_TRUE(std::filesystem::exists(kept));
    EXPECT_FALSE(std::filesystem::exists(first));
    EXPECT_FALSE(std::filesystem::exists(third));
    EXPECT_EQ(state_.DisposedCount, 2);
    EXPECT_EQ(form_.Pane(14), "2");
    EXPECT_EQ(form_.Pane(18), "1");
    EXPECT_EQ(form_.Pane(2), " 恭喜，全部处理完成！");
}

TEST_F(DisposalWorkerTest, ANameThatIsNotUtf8IsDisposedOfLikeAnyOther) {
    const Text latin1 = tree_.Write("caf\xE9.mp3", "x");
    const Text target = tree_.MakeDir("target") + "/";
    QueueThroughTheDetailList({tree_.Write("kept.mp3", "k"), latin1});
    EXPECT_FALSE(std::filesystem::exists(latin1));

    const Text other = tree_.Write("na\xEFve.mp3", "y");
    // Ticking 选择框_自动移动 opens the folder choice, and QueueFolder supplies its answer beforehand.
    // The second half of the test therefore moves instead of deleting.
    form_.QueueFolder(tree_.Path("target").string());
    form_.Click(选择框_自动移动);
    // "/kept" has nothing behind it on disk. StampAsScanned gives it a stamp as a file the scan
    // saw, so it can still serve as the kept copy.
    QueueThroughTheDetailList({"/kept", other});
    EXPECT_EQ(ReadFile(target + "na\xEFve.mp3"), "y");
    // No scan ran between the two QueueIn calls, so the count adds up across both runs: 1 deleted
    // plus 1 moved gives "2".
    EXPECT_EQ(form_.Pane(14), "2");
}

TEST_F(DisposalWorkerTest, TheFailureCountGrowsAcrossScansAndTheSuccessCountRestarts) {
    form_.SetPane(18, "41");
    state_.DisposedCount = 5;
    form_.TypeText(编辑框1, tree_.Dir() + "empty");
    // The click with 编辑框1 pointing at an empty folder starts a new scan. The scan resets
    // DisposedCount to 0 but, as the check below shows, leaves pane 18 at the preset "41".
    form_.Click(按钮2);  // a new scan
    EXPECT_EQ(state_.DisposedCount, 0);
    const Text doomed = tree_.Write("b.mp3");
    // doomed appears twice. AddScanned returns early for a path it already holds, and only one
    // disposal happens, so pane 14 reads "1" and no failure is added.
    QueueThroughTheDetailList({tree_.Write("first.mp3", "f"), doomed, doomed});
    EXPECT_EQ(form_.Pane(18), "41") << "the same path twice in one run is dealt with once";
    EXPECT_EQ(form_.Pane(14), "1");
}

TEST_F(DisposalWorkerTest, MovesIntoTheTargetAndNeverReplacesAFileThere) {
    const Text target = tree_.MakeDir("target") + "/";
    tree_.Write("target/taken.mp3", "already there");
    const Text taken = tree_.Write("music/taken.mp3", "the duplicate");
    const Text free = tree_.Write("music/free.mp3", "moves");
    form_.QueueFolder(tree_.Path("target").string());
    form_.Click(选择框_自动移动);
    // Choosing the folder writes it into 编辑框2 with a trailing slash.
    ASSERT_EQ(form_.GetText(编辑框2), target);

    // taken.mp3 already exists in the target, so its move is refused and counted as one failure.
    // The file in the target keeps "already there" and the source stays put. free.mp3 moves.
    QueueThroughTheDetailList({"/kept", taken, free});

    EXPECT_EQ(ReadFile(target + "taken.mp3"), "already there");
    EXPECT_EQ(ReadFile(taken), "the duplicate");
    EXPECT_EQ(ReadFile(target + "free.mp3"), "moves");
    EXPECT_FALSE(std::filesystem::exists(free));
    EXPECT_EQ(form_.Pane(14), "1");
    EXPECT_EQ(form_.Pane(18), "1");
}

// Moves whose rename is refused as across file systems, so that they copy: the worker counts
// a move only when the file ends up in the target alone.
TEST(DisposalWorker, AMoveThatCopiesIsWholeOrCountsAsAFailure) {
    const struct {
        const char* what;
        std::vector<testing::Fault> faults;
        bool moves;
    } cases[] = {
        {"the copy completes", {{FileStep::Rename, 1, EXDEV}}, true},
        {"the copy fails half-way",
         {{FileStep::Rename, 1, EXDEV}, {FileStep::CopyWrite, 2, EIO}},
         false},
        {"the source cannot be deleted",
         {{FileStep::Rename, 1, EXDEV}, {FileStep::Delete, 1, EACCES}},
         false},
    };
    for (const auto& c : cases) {
        TempDir tree;
        // 3 << 20 = 3,145,728 bytes of 'b'.
        const Text source = tree.Write("music/big.mp3", std::string(3 << 20, 'b'));
        tree.MakeDir("target");
        // The snapshot taken before the run is the whole expected tree in the failing cases: no
        // partial copy in target/ and the source unchanged.
        const auto before = testing::SnapshotOf(tree.Path());
        testing::ScriptedFaults faults(c.faults);
        PosixFileOperations files(&faults);
        testing::ReviewWindow window(files);
        window.form_.QueueFolder(tree.Path("target").string());
        window.form_.Click(选择框_自动移动);
        QueueIn(window, {"/kept", source});

        auto expected = before;
        // On success the entry keeps its content but moves from music/big.mp3 to target/big.mp3.
        // extract lets the old node be re-keyed under the new path.
        if (c.moves) expected["target/big.mp3"] = expected.extract("music/big.mp3").mapped();
        EXPECT_EQ(testing::SnapshotOf(tree.Path()), expected) << c.what;
        EXPECT_EQ(window.state_.DisposedCount, c.moves ? 1 : 0) << c.what;
        // Pane 18 stays empty when no failure has been recorded at all.
        EXPECT_EQ(window.form_.Pane(18), c.moves ? "" : "1") << c.what;
    }
}

TEST(DisposalWorker, AMoveToAnotherFileSystemLeavesOneFile) {
    const auto elsewhere = testing::OtherFileSystem();
    if (!elsewhere) GTEST_SKIP() << "no second file system is at hand";
    TempDir tree;
    TempDir other(*elsewhere);
    const Text source = tree.Write("music/song.mp3", "the duplicate");
    // The default ReviewWindow uses its own PosixFileOperations, so the move crosses a real device
    // boundary.
    testing::ReviewWindow window;
    window.form_.QueueFolder(other.Path().string());
    window.form_.Click(选择框_自动移动);
    QueueIn(window, {"/kept", source});
    EXPECT_FALSE(std::filesystem::exists(source));
    EXPECT_EQ(ReadFile(other.Dir() + "song.mp3"), "the duplicate");
    EXPECT_EQ(window.state_.DisposedCount, 1);
}

// Nothing is queued, and the user is told why rather than shown a run that did nothing.
TEST_F(DisposalWorkerTest, WithNeitherModeNothingIsQueuedAndTheUserIsToldWhy) {
    const Text file = tree_.Write("a.mp3");
    // With this click, neither delete nor move is selected.
    form_.Click(选择框_自动删除);
    // Supplies the answer to the message box the worker's refusal raises.
    form_.QueueAnswer(MessageAnswer::Ok);
    QueueThroughTheDetailList({"/kept", file});
    EXPECT_TRUE(std::filesystem::exists(file));
    ASSERT_FALSE(form_.Messages().empty());
    EXPECT_EQ(form_.Messages().back().text, "没有处理任何文件：请先勾选“删除重复文件”或“移到”。");
    EXPECT_EQ(form_.Pane(2), " 没有处理：未选择删除或移到");
    EXPECT_EQ(form_.Pane(18), "");
}

// A form that runs a hook when the worker writes its completion text, so that a request can
// arrive exactly while the run is finishing.
class FinishingHookForm : public HeadlessForm {
  public:
    // Set by a test before the worker starts.
    std::function<void()> onFinishing;
    void SetPane(int index, const Text& text) override {
        HeadlessForm::SetPane(index, text);
        // std::exchange empties onFinishing before calling it, so the hook fires at most once even
        // if the completion text is written again.
        if (text == " 恭喜，全部处理完成！" && onFinishing) std::exchange(onFinishing, {})();
    }
};

// A request of scan 1 for a copy whose kept copy is "/kept", both as the fake file system shows
// them.
DisposalRequest CopyOf(testing::RecordingFileOperations& files, const Text& path) {
    // Builds a request of scan 1 from the path, its current stamp and the kept copy "/kept" with
    // its stamp. RecordingFileOperations gives every path that is not marked gone a stamp, so the
    // dereference holds here.
    return {path, files.Stamp(path), 1, KeptCopy{"/kept", *files.Stamp("/kept")}};
}

TEST(DisposalWorker, PathsQueuedWhileARunFinishesAreTakenUp) {
    // deleteMode 1 with forGood 0 makes the worker trash files, as the "trash" calls below show.
    std::atomic<int> deleteMode{1}, forGood{0}, moveMode{0}, disposed{0}, stop{0}, busy{0}, scan{1};
    DisposalQueue queue;
    FinishingHookForm form;
    testing::RecordingFileOperations files;
    DisposalTarget target;
    DisposalWorker worker(
        {deleteMode, forGood, moveMode, disposed, stop, busy, scan, queue, target}, form, files,
        DisposalPacing{{}, {}, std::chrono::milliseconds(20)});
    form.onFinishing = [&] {
        // /late is appended during the completion text. The expected calls show it is still
        // handled by this same worker, without a second StartDisposalWorker.
        EXPECT_FALSE(queue.Append(CopyOf(files, "/late"), busy))
            << "the finishing worker still counts as busy";
    };
    ASSERT_TRUE(queue.Append(CopyOf(files, "/first"), busy));
    worker.StartDisposalWorker();
    // Bounded wait: a worker that never clears busy fails the test instead of hanging it.
    ASSERT_TRUE(testing::WaitUntil([&] { return busy == 0; }));
    EXPECT_EQ(files.Calls(), (std::vector<Text>{"trash /first", "trash /late"}));
    EXPECT_EQ(queue.Size(), 0u);
}

TEST(DisposalWorker, AStopDuringTheFinalPauseHoldsForPathsQueuedMeanwhile) {
    std::atomic<int> deleteMode{1}, forGood{0}, moveMode{0}, disposed{0}, stop{0}, busy{0}, scan{1};
    DisposalQueue queue;
    DisposalTarget target;
    FinishingHookForm form;
    testing::RecordingFileOperations files;
    DisposalWorker worker(
        {deleteMode, forGood, moveMode, disposed, stop, busy, scan, queue, target}, form, files,
        DisposalPacing{{}, {}, std::chrono::milliseconds(20)});
    form.onFinishing = [&] {
        queue.Append(CopyOf(files, "/late"), busy);
        // The stop comes after /late is queued. The worker honours the stop rather than taking up
        // /late, so only /first is trashed.
        stop = 1;
    };
    ASSERT_TRUE(queue.Append(CopyOf(files, "/first"), busy));
    worker.StartDisposalWorker();
    ASSERT_TRUE(testing::WaitUntil([&] { return busy == 0; }));
    EXPECT_EQ(files.Calls(), std::vector<Text>{"trash /first"});
    // The worker leaves the user's stop set rather than clearing it on exit.
    EXPECT_EQ(stop, 1) << "the stop the user asked for";
}

// The user ticks 移到 while a run goes on and is still choosing the folder: the files wait for
// the choice instead of failing one by one for want of a target.
TEST(DisposalWorker, AMoveWaitsWhileTheTargetIsBeingChosen) {
    std::atomic<int> deleteMode{0}, forGood{0}, moveMode{1}, disposed{0}, stop{0}, busy{0}, scan{1};
    DisposalQueue queue;
    DisposalTarget target;
    HeadlessForm form;
    testing::RecordingFileOperations files;
    TempDir chosen;
    // BeginChoosing comes before the worker starts, so its first move finds the target mid-choice
    // and waits.
    target.BeginChoosing();
    DisposalWorker worker(
        {deleteMode, forGood, moveMode, disposed, stop, busy, scan, queue, target}, form, files,
        DisposalPacing{{}, {}, {}});
    ASSERT_TRUE(queue.Append(CopyOf(files, "/song.mp3"), busy));
    worker.StartDisposalWorker();
    ASSERT_TRUE(testing::WaitUntil([&] { return target.AnyoneWaits(); }));
    // Set comes before EndChoosing, so the waiting move wakes to a chosen folder. Its rename then
    // goes to that folder plus the file's name.
    target.Set(chosen.Dir());
    target.EndChoosing();
    ASSERT_TRUE(testing::WaitUntil([&] { return busy == 0; }));
    EXPECT_EQ(files.Calls(), std::vector<Text>{"rename /song.mp3 " + chosen.Dir() + "song.mp3"});
    EXPECT_EQ(form.Pane(18), "");
}

TEST(DisposalWorker, RequestsAppendingWhileTheWorkerRunsAreAllServed) {
    testing::RecordingFileOperations files;
    testing::ReviewWindow window(files);
    for (int row = 0; row < 4; ++row) {
        window.form_.AppendRow(超级列表框_辅);
        window.form_.SetCell(超级列表框_辅, row, 3, "/p" + std::to_string(row));
        window.form_.SetRowTick(超级列表框_辅, row, row == 0 ? 0 : 1);
        window.AddScanned("/p" + std::to_string(row), row > 0);
    }
    // Fifty presses while the worker may still be running each queue the same three ticked rows
    // again.
    for (int press = 0; press < 50; ++press) window.form_.Click(按钮_处理一项);
    window.WaitUntilIdle();
    const std::vector<Text> calls = files.Calls();
    // Comparing sets ignores order and repeats. The check requires each ticked path to be trashed
    // and the unticked /p0 never to be touched.
    EXPECT_EQ(std::set<Text>(calls.begin(), calls.end()),
              (std::set<Text>{"trash /p1", "trash /p2", "trash /p3"}));
}

TEST(DisposalWorker, ClosingTheWindowStopsAndWaitsForTheWorker) {
    testing::RecordingFileOperations files;
    auto window = std::make_unique<testing::ReviewWindow>(files);
    // From now on every file call blocks inside Record until Release, so the worker is caught
    // holding /a.
    files.Hold();
    for (const char* path : {"/kept", "/a", "/b", "/c"}) {
        const int row = window->form_.AppendRow(超级列表框_辅);
        window->form_.SetCell(超级列表框_辅, row, 3, path);
        window->form_.SetRowTick(超级列表框_辅, row, row == 0 ? 0 : 1);
        window->AddScanned(path, row > 0);
    }
    window->form_.Click(按钮_处理一项);
    files.WaitForCalls(1);
    // Release comes from another thread because Close blocks until the worker ends. The 20 ms
    // delay lets Close start waiting first.
    std::thread release([&files] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        files.Release();
    });
    // Close must both stop the worker and wait for it. When it returns, busy is 0 and only the
    // call already in hand happened.
    window->form_.Close();
    EXPECT_EQ(window->state_.DisposalBusy, 0);
    EXPECT_EQ(files.Calls(), std::vector<Text>{"trash /a"});
    // The window goes before the join. files is declared first and outlives both the window and
    // the release thread.
    window.reset();
    release.join();
}

}  // namespace
}  // namespace murvane

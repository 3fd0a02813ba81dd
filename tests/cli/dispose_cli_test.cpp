// `murvane-cli scan --dispose` on real trees of one song kept several ways: the plan touches
// nothing, and --yes disposes of what the window's 自动处理全部 disposes of, through its worker.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <sstream>

#include "app/event_bindings.h"
#include "cli/cli.h"
#include "cli/cli_run.h"
#include "platform/disposal_journal.h"
#include "platform/scoped_environment.h"
#include "support/bounded_wait.h"
#include "support/temp_dir.h"
#include "support/tree_snapshot.h"
#include "ui/headless/headless_form.h"

namespace murvane {
namespace {

namespace fs = std::filesystem;
using testing::ScopedEnvironment;
using testing::SnapshotOf;
using testing::TempDir;
using testing::TreeSnapshot;

using testing::CliRun;
using testing::RunArgs;

// Yesterday by The Beatles five ways (FLAC, MP3 320k and 128k, WMA 64k, a live take of 42 s) and
// by Ray Charles twice: by title and artist, two keys that two files or more share. The FLAC is
// of a kind the scan does not look at.
void MakeLibrary(const TempDir& tree) {
    const fs::path data = MURVANE_TEST_DATA;
    for (const char* name : {"yesterday.flac", "yesterday_320k.mp3", "yesterday_128k.mp3",
                             "yesterday_64k.wma", "yesterday_live.mp3"}) {
        fs::copy_file(data / "keep" / name, tree.Path(name));
    }
    fs::copy_file(data / "safety/yesterday_beatles.mp3", tree.Path("beatles.mp3"));
    fs::create_directories(tree.Path("ray"));
    fs::copy_file(data / "safety/yesterday_ray_charles.mp3", tree.Path("ray/a.mp3"));
    fs::copy_file(data / "safety/yesterday_ray_charles.mp3", tree.Path("ray/b.mp3"));
}

std::vector<std::string> ScanArgs(const TempDir& tree, std::vector<std::string> more) {
    std::vector<std::string> args{"scan",   tree.Path().string(), "--by", "title,artist", "--kinds",
                                  "mp3,wma"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// The files left of the library after every surplus copy has gone: each key's best copy, the
// live take (likely another recording) and the FLAC the scan did not see.
const std::set<std::string> kLeftAfterDisposal = {"ray/", "ray/a.mp3", "yesterday.flac",
                                                  "yesterday_320k.mp3", "yesterday_live.mp3"};

std::set<std::string> NamesIn(const TreeSnapshot& snapshot) {
    std::set<std::string> names;
    for (const auto& [name, bytes] : snapshot) names.insert(name);
    return names;
}

std::string Line(const std::string& text, const std::string& part) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.find(part) != std::string::npos) return line;
    }
    return {};
}

// A home of its own for the trash and the journal, on the file system of the trees.
class DisposeCliTest : public ::testing::Test {
  protected:
    DisposeCliTest() {
        MakeLibrary(tree_);
        environment_.Set("XDG_STATE_HOME", (home_.Path() / "state").c_str());
        environment_.Set("XDG_DATA_HOME", (home_.Path() / "data").c_str());
    }

    TempDir tree_;
    TempDir home_;
    TempDir target_;
    ScopedEnvironment environment_;
};

TEST_F(DisposeCliTest, ThePlanNamesTheSurplusCopiesAndChangesNothing) {
    const TreeSnapshot tree = SnapshotOf(tree_.Path());
    const TreeSnapshot target = SnapshotOf(target_.Path());
    const std::string dir = tree_.Dir();
    const std::string best = dir + "yesterday_320k.mp3";
    const struct {
        std::string way;
        std::string to;
    } cases[] = {{"trash", "trash"},
                 {"delete", "delete"},
                 {"move=" + target_.Path().string(), target_.Dir()}};
    for (const auto& c : cases) {
        const CliRun run = RunArgs(ScanArgs(tree_, {"--dispose", c.way}));
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        const std::string plan = run.out.substr(run.out.find("\"plan\""));
        for (const char* gone : {"yesterday_128k.mp3", "yesterday_64k.wma", "beatles.mp3"}) {
            EXPECT_NE(plan.find("{\"path\": \"" + dir + gone + "\", \"to\": \"" + c.to +
                                "\", \"kept\": \"" + best + "\"}"),
                      std::string::npos)
                << c.way << ' ' << gone << '\n'
                << plan;
        }
        EXPECT_NE(plan.find("{\"path\": \"" + dir + "ray/b.mp3\", \"to\": \"" + c.to +
                            "\", \"kept\": \"" + dir + "ray/a.mp3\"}"),
                  std::string::npos)
            << plan;
        EXPECT_EQ(std::count(plan.begin(), plan.end(), '{'), 4) << plan;
        EXPECT_EQ(SnapshotOf(tree_.Path()), tree) << c.way;
        EXPECT_EQ(SnapshotOf(target_.Path()), target) << c.way;
        EXPECT_TRUE(fs::is_empty(home_.Path())) << c.way;
    }
}

// The window with the scan's boxes of the command line ticked, and 自动处理全部 pressed with no
// row ticked: its two questions (tick everything? delete for good?) answered Yes.
void DeleteForGoodInTheWindow(const TempDir& tree) {
    AppState state;
    HeadlessForm form;
    PosixFileOperations files;
    EventBindings bindings(state, form, files, DisposalPacing{{}, {}, {}});
    form.RaiseCreated();
    for (const ControlSpec& entry : ControlTable()) {
        if (entry.parent == Control::分组框1) form.SetTick(entry.id, 0);
    }
    for (Control box : {Control::选择框_歌曲名, Control::选择框_艺术家, Control::选择框_MP3,
                        Control::选择框_WMA}) {
        form.SetTick(box, 1);
    }
    form.SetTick(Control::选择框_其他格式, 0);  // as --kinds mp3,wma
    form.TypeText(Control::编辑框1, tree.Path().string());
    form.Click(Control::按钮2);
    state.DeleteForGood = 1;
    form.SetTick(Control::选择框_自动删除, 0);
    form.QueueAnswer(MessageAnswer::Yes);
    form.Click(Control::选择框_自动删除);
    form.QueueAnswer(MessageAnswer::Yes);
    form.QueueAnswer(MessageAnswer::Yes);
    form.Click(Control::按钮_处理全部);
    testing::ExpectEventually([&] { return state.DisposalBusy == 0; }, "the window's disposal");
}

TEST_F(DisposeCliTest, YesDeletesWhatTheWindowDeletesAndJournalsIt) {
    TempDir windowTree;
    MakeLibrary(windowTree);
    DeleteForGoodInTheWindow(windowTree);

    const CliRun run = RunArgs(ScanArgs(tree_, {"--dispose", "delete", "--yes"}));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const TreeSnapshot left = SnapshotOf(tree_.Path());
    EXPECT_EQ(left, SnapshotOf(windowTree.Path()));
    EXPECT_EQ(NamesIn(left), kLeftAfterDisposal);
    EXPECT_EQ(Line(run.out, "yesterday_128k.mp3\", \"to\""),
              "  {\"path\": \"" + tree_.Dir() + "yesterday_128k.mp3\", \"to\": \"delete\", " +
                  "\"kept\": \"" + tree_.Dir() + "yesterday_320k.mp3\", \"result\": \"done\", " +
                  "\"destination\": null, \"reason\": \"\"},");

    const JournalContents journal = ReadJournal(DefaultJournalPath());
    std::set<std::string> journaled;
    for (const JournalRecord& record : journal.records) {
        if (record.source.starts_with(tree_.Dir()) && record.done &&
            record.action == JournalAction::Delete) {
            journaled.insert(record.source.substr(tree_.Dir().size()));
        }
    }
    EXPECT_EQ(journaled, (std::set<std::string>{"yesterday_128k.mp3", "yesterday_64k.wma",
                                                "beatles.mp3", "ray/b.mp3"}));
}

TEST_F(DisposeCliTest, TrashPutsTheCopiesInTheTrashOfXdgDataHome) {
    const TreeSnapshot before = SnapshotOf(tree_.Path());
    const CliRun run = RunArgs(ScanArgs(tree_, {"--dispose", "trash", "--yes"}));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(NamesIn(SnapshotOf(tree_.Path())), kLeftAfterDisposal);
    const fs::path trash = home_.Path() / "data/Trash";
    for (const char* name : {"yesterday_128k.mp3", "yesterday_64k.wma", "beatles.mp3", "b.mp3"}) {
        EXPECT_TRUE(fs::exists(trash / "files" / name)) << name;
        EXPECT_TRUE(fs::exists(trash / "info" / (std::string(name) + ".trashinfo"))) << name;
        EXPECT_NE(Line(run.out, "\"destination\": \"" + (trash / "files" / name).string() + "\""),
                  "")
            << run.out;
    }
    // What went to the trash can come back.
    const CliRun undo = RunArgs({"undo", "--last-run"});
    EXPECT_EQ(undo.status, 0) << undo.err;
    EXPECT_EQ(SnapshotOf(tree_.Path()), before);
}

// A move that finds the name taken at the target fails for that file alone; the file stays.
TEST_F(DisposeCliTest, AFileThatCannotGoIsAFailureWithItsReason) {
    const std::string taken = target_.Write("yesterday_64k.wma", "another file of that name");
    const CliRun run =
        RunArgs(ScanArgs(tree_, {"--dispose", "move=" + target_.Path().string(), "--yes"}));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_TRUE(
        run.err.starts_with("murvane-cli: cannot move " + tree_.Dir() + "yesterday_64k.wma: "))
        << run.err;
    EXPECT_NE(Line(run.out, "yesterday_64k.wma\", \"to\"").find("\"result\": \"failed\""),
              std::string::npos)
        << run.out;
    EXPECT_TRUE(fs::exists(tree_.Path("yesterday_64k.wma")));
    EXPECT_EQ(SnapshotOf(target_.Path()).at("yesterday_64k.wma"), "another file of that name");
    EXPECT_TRUE(fs::exists(target_.Path("yesterday_128k.mp3")));
    EXPECT_FALSE(fs::exists(tree_.Path("yesterday_128k.mp3")));
}

// A copy in a directory that cannot be written to stays; root writes anywhere.
TEST_F(DisposeCliTest, ACopyInAReadOnlyDirectoryStaysAndFails) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only directories";
    fs::permissions(tree_.Path("ray"), fs::perms(0555));
    const CliRun run = RunArgs(ScanArgs(tree_, {"--dispose", "delete", "--yes"}));
    fs::permissions(tree_.Path("ray"), fs::perms(0755));
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.starts_with("murvane-cli: cannot delete " + tree_.Dir() + "ray/b.mp3: "))
        << run.err;
    EXPECT_TRUE(fs::exists(tree_.Path("ray/b.mp3")));
    EXPECT_FALSE(fs::exists(tree_.Path("yesterday_128k.mp3")));
}

// The copies list: the best copy by its sound, or the first met; the live take is never chosen.
TEST_F(DisposeCliTest, KeepChoosesTheBestOrTheFirstMetCopy) {
    const std::string dir = tree_.Dir();
    const CliRun best = RunArgs(ScanArgs(tree_, {"--keep", "best"}));
    const CliRun first = RunArgs(ScanArgs(tree_, {"--keep", "first"}));
    ASSERT_EQ(best.status, 0) << best.err;
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(RunArgs(ScanArgs(tree_, {"--properties"})).out, best.out);

    const auto kept = [&](const std::string& out) {
        std::set<std::string> paths;
        std::istringstream in(out.substr(out.find("\"copies\"")));
        for (std::string line; std::getline(in, line);) {
            if (line.find("\"kept\": true") == std::string::npos) continue;
            const std::size_t start = line.find(dir) + dir.size();
            paths.insert(line.substr(start, line.find('"', start) - start));
        }
        return paths;
    };
    EXPECT_EQ(kept(best.out), (std::set<std::string>{"yesterday_320k.mp3", "ray/a.mp3"}));
    // The walk meets a folder's names in order: beatles.mp3 comes first.
    EXPECT_EQ(kept(first.out), (std::set<std::string>{"beatles.mp3", "ray/a.mp3"}));

    EXPECT_EQ(Line(best.out, "\"path\": \"" + dir + "yesterday_320k.mp3\""),
              "  {\"key\": 1, \"path\": \"" + dir +
                  "yesterday_320k.mp3\", \"format\": \"MP3\", \"bitrate\": \"320k\", "
                  "\"duration\": \"00:02\", \"kept\": true, \"note\": \"\"},");
    EXPECT_NE(Line(best.out, "yesterday_live.mp3\", \"format\"")
                  .find("\"kept\": false, \"note\": \"时长"),
              std::string::npos)
        << best.out;
}

}  // namespace
}  // namespace murvane

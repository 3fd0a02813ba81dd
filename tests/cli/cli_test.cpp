/*
 * Runs the command-line front end in process through RunArgs and RunCli, then checks the exit
 * status, standard output and standard error of each run against fixed text. Usage mistakes, help,
 * single-file tags, directory scans grouped by various keys, kind filters, legacy tag code pages
 * and failures to walk or write are covered, along with the JSON string writer. Scan tests build
 * their trees in a fresh TempDir, so each run sees only the files it wrote.
 */
#include "cli/cli.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "cli/cli_run.h"
#include "cli/json_writer.h"
#include "support/temp_dir.h"

namespace murvane {
namespace {

using testing::TempDir;
using Args = std::vector<std::string>;

using testing::CliRun;
using testing::RunArgs;

// Every malformed command line must fail before any work starts: nothing on stdout and exactly one
// line on stderr.
TEST(Cli, BadUseIsOneLineAndStatusTwo) {
    // Covers no arguments, unknown commands, missing operands, options lacking their value,
    // unknown key or kind names, "none" or "all" mixed with other kinds, "all" given to --by,
    // unknown code pages, a second directory, unknown options, relative or absent move targets,
    // and --yes without --dispose.
    const Args cases[] = {
        {},
        {"frobnicate"},
        {"tags"},
        {"tags", "--colour", "a.mp3"},
        {"scan"},
        {"scan", "/m", "--by"},
        {"scan", "/m", "--by", "title,colour"},
        {"scan", "/m", "--kinds", "mp3,none"},
        {"scan", "/m", "--kinds", "mp3,all"},
        {"scan", "/m", "--kinds", "flac,mp4"},
        {"scan", "/m", "--by", "all"},
        {"scan", "/m", "--tag-encoding", "NO-SUCH-CODE-PAGE"},
        {"scan", "/m", "--tag-encoding"},
        {"tags", "--tag-encoding", "NO-SUCH-CODE-PAGE", "a.mp3"},
        {"tags", "a.mp3", "--tag-encoding"},
        {"scan", "/m", "/n"},
        {"scan", "/m", "--fast"},
        {"scan", "/m", "--keep"},
        {"scan", "/m", "--keep", "worst"},
        {"scan", "/m", "--dispose"},
        {"scan", "/m", "--dispose", "burn"},
        {"scan", "/m", "--dispose", "move=relative/dir"},
        {"scan", "/m", "--dispose", "move=/no/such/directory"},
        {"scan", "/m", "--dispose", "move="},
        {"scan", "/m", "--yes"},
        {"journal", "--all"},
        {"undo"},
        {"undo", "--everything"},
    };
    for (const Args& args : cases) {
        const CliRun run = RunArgs(args);
        EXPECT_EQ(run.status, kCliUsageError);
        EXPECT_TRUE(run.out.empty());
        // Counting newlines rather than comparing text keeps the wording free while still
        // requiring a single-line message.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

// Help and version are successes: status 0, nothing on stderr, and only the first line of stdout
// is pinned.
TEST(Cli, HelpAndVersionGoToStdoutWithStatusZero) {
    const struct {
        Args args;
        std::string firstLine;
    } cases[] = {
        {{"--help"},
         "Usage: murvane-cli tags [--picture] [--tag-encoding NAME] FILE... | murvane-cli scan "
         "DIR"},
        {{"-h"},
         "Usage: murvane-cli tags [--picture] [--tag-encoding NAME] FILE... | murvane-cli scan "
         "DIR"},
        {{"--version"}, std::string("murvane-cli ") + MURVANE_VERSION},
    };
    for (const auto& c : cases) {
        const CliRun run = RunArgs(c.args);
        EXPECT_EQ(run.status, 0);
        EXPECT_TRUE(run.err.empty()) << run.err;
        EXPECT_TRUE(run.out.starts_with(c.firstLine)) << run.out;
    }
}

// A path that cannot be read still yields status 0 and a full record whose fields are all empty
// and whose picture size is 0.
TEST(Cli, TagsOfAnUnreadableFileIsAnEmptyRecord) {
    const CliRun run = RunArgs({"tags", "/no/such/file.mp3"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(
        run.out,
        "{\"path\": \"/no/such/file.mp3\", \"artist\": \"\", \"title\": \"\", \"album\": \"\", "
        "\"rights\": \"\", \"comment\": \"\", \"track\": \"\", \"encodedBy\": \"\", "
        "\"genre\": \"\", \"lyrics\": \"\", \"year\": \"\", \"url\": \"\", \"composer\": \"\", "
        "\"extra1\": \"\", \"spare1\": \"\", \"bitrate\": \"\", \"sampleRate\": \"\", "
        "\"channels\": \"\", \"spare2\": \"\", \"spare3\": \"\", \"duration\": \"\", "
        "\"picture\": {\"size\": 0}, \"extra2\": \"\"}\n");
}

// Two files share the name a.mp3 in different folders, so grouping by name finds one duplicate
// among two files seen.
TEST(Cli, ScanPrintsRowsGroupsAndCounts) {
    TempDir tree;
    tree.Write("a.mp3");
    tree.Write("sub/a.mp3");
    const CliRun run = RunArgs({"scan", tree.Path().string(), "--by", "name"});
    EXPECT_EQ(run.status, 0);
    const std::string dir = tree.Dir();
    // The whole document is compared byte for byte, so field order, spacing and line breaks are
    // part of what is checked.
    EXPECT_EQ(run.out,
              "{\"rows\": [[\"1\", \"\", \"\", \"2\"]],\n"
              " \"groups\": [\n"
              "  {\"paths\": [\"\", \"" +
                  dir +
                  "sub/a.mp3\"], \"title\": \"\", "
                  "\"artist\": \"\"},\n"
                  "  {\"paths\": [\"" +
                  dir +
                  "a.mp3\"], \"title\": \"\", \"artist\": \"\"}],\n"
                  " \"FilesSeenCount\": 2, \"DuplicateCount\": 1}\n");
}

// a.mp3 and sub/copy.mp3 hold the same bytes, while other.mp3 differs in one byte but has the same
// length.
TEST(Cli, ScanBySizeAndMd5ComparesTheBytes) {
    TempDir tree;
    tree.Write("a.mp3", "abc");
    tree.Write("sub/copy.mp3", "abc");
    tree.Write("sub/other.mp3", "abd");
    // md5 joins only the two equal files, giving 1 duplicate; size joins all three 3-byte files,
    // giving 2; size,md5 must agree on both keys, giving 1 again.
    for (const auto& [by, duplicates] : {std::pair{"md5", 1}, {"size", 2}, {"size,md5", 1}}) {
        const CliRun run = RunArgs({"scan", tree.Path().string(), "--by", by});
        EXPECT_EQ(run.status, 0) << by;
        EXPECT_NE(run.out.find("\"FilesSeenCount\": 3, \"DuplicateCount\": " +
                               std::to_string(duplicates) + "}"),
                  std::string::npos)
            << by << ": " << run.out;
    }
}

// "none" on its own is a valid kind list, and the scan then counts no files at all.
TEST(Cli, ScanOfNoKindsSeesNoFile) {
    TempDir tree;
    tree.Write("a.mp3");
    tree.Write("a.wma");
    const CliRun run = RunArgs({"scan", tree.Path().string(), "--kinds", "none"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("\"FilesSeenCount\": 0, \"DuplicateCount\": 0"), std::string::npos)
        << run.out;
}

// One file of each kind; the window's box for the other kinds takes all eight at once.
TEST(Cli, KindsNameTheWindowsBoxes) {
    // Eleven files: ten audio kinds plus a.txt, which no kind list ever counts.
    TempDir tree;
    for (const char* name : {"a.mp3", "a.wma", "a.flac", "a.ape", "a.m4a", "a.ogg", "a.opus",
                             "a.wv", "a.wav", "a.aiff", "a.txt"}) {
        tree.Write(name);
    }
    const struct {
        Args kinds;
        int seen;
    } cases[] = {
        {{}, 9},  // as the window starts: MP3 and the other kinds
        {{"--kinds", "mp3,wma"}, 2},
        {{"--kinds", "wma"}, 1},
        {{"--kinds", "other"}, 8},
        {{"--kinds", "flac"}, 8},
        {{"--kinds", "wv,mp3"}, 9},
        {{"--kinds", "all"}, 10},
        {{"--kinds", "none"}, 0},
    };
    // Grouping by none isolates the count of files seen from any duplicate finding.
    for (const auto& c : cases) {
        Args args{"scan", tree.Path().string(), "--by", "none"};
        args.insert(args.end(), c.kinds.begin(), c.kinds.end());
        const CliRun run = RunArgs(args);
        EXPECT_EQ(run.status, 0);
        EXPECT_NE(run.out.find("\"FilesSeenCount\": " + std::to_string(c.seen) + ","),
                  std::string::npos)
            << (c.kinds.empty() ? "default" : c.kinds.back()) << ": " << run.out;
    }
}

// The two names differ only in one artist character, written in its traditional and its simplified
// form, so they join only when --fold is given.
TEST(Cli, FoldJoinsTraditionalAndSimplifiedNames) {
    TempDir tree;
    tree.Write("a/晴天 周杰伦.mp3");
    tree.Write("b/晴天 周杰倫.mp3");
    for (const auto& [fold, duplicates] : {std::pair{false, 0}, {true, 1}}) {
        Args args{"scan", tree.Path().string(), "--by", "name"};
        if (fold) args.push_back("--fold");
        const CliRun run = RunArgs(args);
        EXPECT_EQ(run.status, 0);
        EXPECT_NE(run.out.find("\"DuplicateCount\": " + std::to_string(duplicates) + "}"),
                  std::string::npos)
            << fold << ": " << run.out;
    }
}

// The file is read whole in binary. If it cannot be opened, the iterator range is empty and the
// result is an empty string.
std::string DataFile(const std::string& name) {
    std::ifstream in(std::string(MURVANE_TEST_DATA "/legacy/") + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each legacy file and its Unicode counterpart carry the same title. With the right
// --tag-encoding, both must land in one group listing that title, giving one duplicate.
TEST(Cli, LegacyAndUnicodeTagsOfOneTitleFormOneGroup) {
    const struct {
        const char* codePage;
        const char* legacyFile;
        const char* unicodeFile;
        std::string title;
    } cases[] = {
        {"GB18030", "gbk_v1.mp3", "utf16_v23.mp3", "月亮代表我的心"},
        {"GB18030", "gbk_v23.mp3", "utf16_v23.mp3", "月亮代表我的心"},
        {"CP1252", "cp1252_v1.mp3", "cp1252_utf16_v23.mp3", "Café Crème"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legacyFile);
        TempDir tree;
        // Write returns the path it wrote, and that path is what the scan prints inside the
        // group's paths.
        const Text legacy = tree.Write("a.mp3", DataFile(c.legacyFile));
        const Text unicode = tree.Write("b.mp3", DataFile(c.unicodeFile));
        const CliRun run = RunArgs({"scan", tree.Path().string(), "--tag-encoding", c.codePage});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find("[\"" + legacy + "\", \"" + unicode + "\"], \"title\": \"" +
                               c.title + "\""),
                  std::string::npos)
            << run.out;
        EXPECT_NE(run.out.find("\"DuplicateCount\": 1}"), std::string::npos) << run.out;
    }
}

// The environment names one code page and the option another. Decoding the BIG5 sample correctly
// shows that the option took effect.
TEST(Cli, TagEncodingOptionWinsOverTheEnvironment) {
    setenv("MURVANE_TAG_ENCODING", "CP1252", 1);
    const CliRun run = RunArgs(
        {"tags", "--tag-encoding", "BIG5", std::string(MURVANE_TEST_DATA "/legacy/big5_v1.mp3")});
    // The variable is cleared straight after the run so later tests in this process do not inherit
    // it.
    unsetenv("MURVANE_TAG_ENCODING");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("\"title\": \"月亮代表我的心\""), std::string::npos) << run.out;
}

// Scanning the root directory is refused with status 1 and this exact one-line message.
TEST(Cli, ScanOfARefusedDirectorySaysSo) {
    const CliRun run = RunArgs({"scan", "/"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "目录选择错误\n");
}

// Three ways a directory cannot be walked: it does not exist, it is a file, or it is a relative
// path. Each gives status 1 and its own message that ends with the path given.
TEST(Cli, ScanOfADirectoryThatCannotBeWalkedSaysWhy) {
    TempDir tree;
    const Text file = tree.Write("song.mp3");
    const struct {
        Text directory;
        Text err;
    } cases[] = {
        {tree.Dir() + "absent", "目录不存在：" + tree.Dir() + "absent\n"},
        {file, "无法打开目录（这是一个文件，不是目录）：" + file + "\n"},
        {"tests/data", "无法打开目录（请给出以 / 开头的完整路径）：tests/data\n"},
    };
    for (const auto& c : cases) {
        const CliRun run = RunArgs({"scan", c.directory});
        EXPECT_EQ(run.status, 1) << c.directory;
        EXPECT_EQ(run.err, c.err);
    }
}

// A full disk must not pass for a complete document.
TEST(Cli, OutputThatCannotBeWrittenIsAFailure) {
    // Writes to /dev/full fail as if the disk were full; systems without that device skip the
    // test.
    std::ofstream full("/dev/full");
    if (!full) GTEST_SKIP() << "no /dev/full";
    std::ostringstream err;
    // RunCli is called directly so that stdout can be the failing stream; status kCliOutputError
    // and the fixed message must follow.
    const int status =
        RunCli({"scan", MURVANE_TEST_DATA, "--by", "md5", "--kinds", "mp3,wma"}, full, err);
    EXPECT_EQ(status, kCliOutputError);
    EXPECT_EQ(err.str(), "murvane-cli: cannot write the output\n");
}

// Valid UTF-8 is written as a quoted string with quotes, backslashes and control bytes escaped.
// Any invalid byte turns the whole text into a hex object instead.
TEST(JsonWriter, WritesValidUtf8AsAStringAndAnythingElseAsHex) {
    const struct {
        std::string text;
        std::string json;
    } cases[] = {
        {"plain", "\"plain\""},
        {"q\"b\\\n\x01", "\"q\\\"b\\\\\\n\\u0001\""},
        {"\xE4\xB8\xAD", "\"\xE4\xB8\xAD\""},
        {"a\xFF", "{\"hex\": \"61ff\"}"},
        // Escapes past the first eight bytes, and next to each other.
        {"/music/long name\"/\x1f\\.mp3", "\"/music/long name\\\"/\\u001f\\\\.mp3\""},
        {"0123456\t89abcdef\\", "\"0123456\\t89abcdef\\\\\""},
        {"\xE4\xB8\xAD\xE6\x96\x87 \x7f~ !#[]", "\"\xE4\xB8\xAD\xE6\x96\x87 \x7f~ !#[]\""},
        // A text found invalid after escapes and whole words is written as hex alone.
        {"a\"0123456789\xE4\xB8", "{\"hex\": \"612230313233343536373839e4b8\"}"},
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        // A temporary writer on its own stream writes one value, so the stream holds exactly that
        // value's JSON.
        JsonWriter(out).Text(c.text);
        EXPECT_EQ(out.str(), c.json);
    }
}

}  // namespace
}  // namespace murvane

/*
 * Parses the scan command into a ScanRequest and runs it on a fresh headless session as a user
 * would run the window: ticking boxes, typing the directory and clicking 按钮2. The results are read
 * back from the form and the match state and printed as one JSON document of rows, groups,
 * optional copies, counters and optional disposals. Any message the window shows goes to stderr
 * and makes the exit status 1.
 */
#include <map>
#include <optional>
#include <string>

#include "cli/cli.h"
#include "cli/copy_list.h"
#include "cli/json_writer.h"
#include "cli/scan_disposal.h"
#include "cli/scan_session.h"
#include "match/kept_copies.h"

namespace murvane {
namespace {

using enum Control;

// Words are matched exactly, so case matters: "Title" makes the list bad.
const std::map<std::string, Control> kCriteria = {
    {"title", 选择框_歌曲名}, {"artist", 选择框_艺术家}, {"name", 选择框_文件名},
    {"size", 选择框_大小},    {"md5", 选择框_MD5},
};
// The window has one box for every kind but MP3 and WMA, so each of their names ticks it.
const std::map<std::string, Control> kKinds = {
    {"mp3", 选择框_MP3},       {"wma", 选择框_WMA},       {"other", 选择框_其他格式},
    {"flac", 选择框_其他格式}, {"ape", 选择框_其他格式},  {"m4a", 选择框_其他格式},
    {"ogg", 选择框_其他格式},  {"opus", 选择框_其他格式}, {"wv", 选择框_其他格式},
    {"wav", 选择框_其他格式},  {"aiff", 选择框_其他格式},
};
// The boxes that --kinds controls. RunScan clears all three before ticking the requested ones, and
// "all" means exactly these.
constexpr Control kKindBoxes[] = {选择框_MP3, 选择框_WMA, 选择框_其他格式};

// Filled by RunScanCommand and read by RunScan. ticked holds the criteria, then the kinds, then
// the fold box.
struct ScanRequest {
    Text directory;
    std::vector<Control> ticked;
    Text tagCodePage;
    KeepRule keep = KeepRule::Best;
    bool listCopies = false;  // --properties, --keep or --dispose
    std::optional<DisposalOrder> disposal;
};

// Reads the box's starting tick from the control table, so the default kinds follow the window. A
// box missing from the table counts as unticked.
bool TickedAtStart(Control box) {
    for (const ControlSpec& entry : ControlTable()) {
        if (entry.id == box) return entry.ticked;
    }
    return false;
}

// Turns a comma list into the boxes it ticks ("none" ticks none); nothing when a word is unknown.
std::optional<std::vector<Control>> BoxesOf(const std::string& list,
                                            const std::map<std::string, Control>& words) {
    std::vector<Control> boxes;
    if (list == "none") return boxes;
    for (const Text& word : SplitAtChar(list, ',')) {
        const auto found = words.find(word);
        if (found == words.end()) return std::nullopt;
        boxes.push_back(found->second);
    }
    // Reached when no word gave a box, so a list without words is refused. "none" is the only way
    // to tick no box.
    if (boxes.empty()) return std::nullopt;
    return boxes;
}

// "all" ticks every kind box.
std::optional<std::vector<Control>> KindBoxesOf(const std::string& list) {
    if (list == "all") return std::vector<Control>(std::begin(kKindBoxes), std::end(kKindBoxes));
    return BoxesOf(list, kKinds);
}

// Each row of the main list becomes an array of kMainListColumns cells. This also opens the
// document's object, which RunScan closes.
void WriteRows(JsonWriter& json, const Form& form) {
    json.Raw("{\"rows\": [");
    for (int row = 0; row < form.RowCount(超级列表框_主); ++row) {
        json.Raw(row ? ", [" : "[");
        for (int column = 0; column < kMainListColumns; ++column) {
            if (column) json.Raw(", ");
            json.Text(form.Cell(超级列表框_主, row, column));
        }
        json.Raw("]");
    }
    json.Raw("],\n");
}

void WriteGroups(JsonWriter& json, const MatchState& match) {
    json.Raw(" \"groups\": [");
    for (int position = 1; position <= match.groupTable.Count(); ++position) {
        json.Raw(position > 1 ? ",\n  {\"paths\": [" : "\n  {\"paths\": [");
        bool first = true;
        match.groupTable.ForEachRecord(position, [&](std::uint32_t record) {
            if (!first) json.Raw(", ");
            first = false;
            json.Text(GroupPathAt(match, record));
        });
        const GroupEntry& group = match.groupTable.At(position);
        json.Raw("], \"title\": ");
        json.Text(match.texts.At(group.title));
        json.Raw(", \"artist\": ");
        json.Text(match.texts.At(group.artist));
        json.Raw("}");
    }
    json.Raw("],\n");
}

// A message of the window on one line of stderr: its lines joined as "words：path".
Text OneLine(const Text& message) {
    Text line;
    for (const char c : message) {
        if (c == '\n') {
            line += "：";
        } else {
            line += c;
        }
    }
    return line;
}

// Prints the scan's results; false when the window would have shown a message (a refused
// directory).
bool RunScan(const ScanRequest& request, std::ostream& out, std::ostream& err) {
    // The code page and keep rule are set before RaiseCreated and the ticks after it. Every box of
    // 分组框1 and every kind box therefore ends as the request says, whatever the window ticked at
    // its start.
    ScanSession& session = FreshSession();
    AppState& state = session.state;
    HeadlessForm& form = session.form;
    state.TagCodePage = request.tagCodePage;
    state.KeepBest = request.keep == KeepRule::Best ? 1 : 0;
    form.RaiseCreated();
    for (const ControlSpec& entry : ControlTable()) {
        if (entry.parent == 分组框1) form.SetTick(entry.id, 0);
    }
    for (Control box : kKindBoxes) form.SetTick(box, 0);
    for (Control box : request.ticked) form.SetTick(box, 1);
    form.TypeText(编辑框1, request.directory);
    form.Click(按钮2);

    for (const ShownMessage& message : form.Messages()) err << OneLine(message.text) << '\n';
    // Read only after the click. Any message means the window refused the scan: disposal is then
    // skipped, while the rows, groups and counters are still printed.
    const bool scanned = form.Messages().empty();
    JsonWriter json(out);
    WriteRows(json, form);
    WriteGroups(json, state.match);
    if (request.listCopies) {
        // Kept copies are chosen before WriteCopies and before any disposal, by the same rule that
        // KeepBest was set from.
        ChooseKeptCopies(state.match, request.keep);
        WriteCopies(json, state.match);
    }
    json.Raw(" \"FilesSeenCount\": " + std::to_string(state.match.FilesSeenCount) +
             ", \"DuplicateCount\": " + std::to_string(state.match.DuplicateCount));
    // A refused directory leaves nothing to dispose of.
    bool disposed = true;
    // Runs with carryOut as --yes set it. A false result makes the exit status 1 even though the
    // scan itself succeeded.
    if (scanned && request.disposal)
        disposed = RunScanDisposal(session, *request.disposal, json, err);
    json.Raw("}\n");
    return scanned && disposed;
}

std::optional<KeepRule> KeepRuleOf(const std::string& word) {
    if (word == "best") return KeepRule::Best;
    if (word == "first") return KeepRule::FirstMet;
    return std::nullopt;
}

}  // namespace

int RunScanCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::optional<Text> directory;
    // Title alone by default; a --by list replaces it rather than adding to it.
    std::vector<Control> criteria{选择框_歌曲名};
    std::vector<Control> kinds;  // as the window starts
    for (Control box : kKindBoxes) {
        if (TickedAtStart(box)) kinds.push_back(box);
    }
    bool fold = false;
    std::optional<Text> tagEncoding;
    ScanRequest request;
    bool yes = false;
    // Options and the one DIR may come in any order. A later --by or --kinds replaces an earlier
    // one, and the last --keep or --dispose wins.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--by" || arg == "--kinds") {
            if (i + 1 == args.size()) return UsageError(err, arg + " needs a LIST");
            const bool by = arg == "--by";
            auto boxes = by ? BoxesOf(args[++i], kCriteria) : KindBoxesOf(args[++i]);
            if (!boxes) return UsageError(err, "bad " + arg + " list '" + args[i] + "'");
            (by ? criteria : kinds) = *boxes;
        } else if (arg == "--fold") {
            fold = true;
        } else if (arg == kTagEncodingOption) {
            if (i + 1 == args.size()) return UsageError(err, arg + " needs a NAME");
            tagEncoding = args[++i];
        } else if (arg == "--keep") {
            if (i + 1 == args.size()) return UsageError(err, "--keep needs best or first");
            const std::optional<KeepRule> rule = KeepRuleOf(args[++i]);
            if (!rule) return UsageError(err, "bad --keep '" + args[i] + "'");
            request.keep = *rule;
            request.listCopies = true;
        } else if (arg == "--dispose") {
            if (i + 1 == args.size()) return UsageError(err, "--dispose needs a WAY");
            request.disposal = ParseDisposalWay(args[++i]);
            if (!request.disposal) {
                return UsageError(err, "bad --dispose '" + args[i] +
                                           "': trash, delete or move=DIR with DIR the absolute "
                                           "path of an existing directory");
            }
            request.listCopies = true;
        } else if (arg == "--properties") {
            request.listCopies = true;
        } else if (arg == "--yes") {
            yes = true;
        } else if (arg.starts_with("--")) {
            return UsageError(err, "unknown option '" + arg + "'");
        } else if (directory) {
            return UsageError(err, "scan takes one DIR");
        } else {
            directory = arg;
        }
    }
    if (!directory) return UsageError(err, "scan needs a DIR");
    // Checked only after the loop, so --yes may come before --dispose.
    if (yes && !request.disposal) return UsageError(err, "--yes goes with --dispose");
    if (request.disposal) request.disposal->carryOut = yes;
    const std::optional<Text> codePage = TagCodePageFor(tagEncoding, err);
    if (!codePage) return kCliUsageError;

    std::vector<Control> ticked = criteria;
    ticked.insert(ticked.end(), kinds.begin(), kinds.end());
    if (fold) ticked.push_back(选择框_繁简通配);
    request.directory = *directory;
    request.ticked = std::move(ticked);
    request.tagCodePage = *codePage;
    // A false from RunScan, meaning a refused directory or a failed disposal, is exit status 1.
    return RunScan(request, out, err) ? 0 : 1;
}

}  // namespace murvane

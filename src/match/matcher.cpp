#include "match/matcher.h"

#include "platform/path.h"

namespace murvane {
namespace {

constexpr long long kLongestWholePath = 50;
constexpr long long kHeadSearchStart = 4;

// A criterion that is not ticked always agrees; a ticked one agrees when the non-empty value
// was already in its set. The value is added either way, duplicates included.
int SeenBefore(int ticked, SeenSet& seen, const Text& value) {
    if (!ticked) return 1;
    return !value.empty() && !seen.Add(value) ? 1 : 0;
}

}  // namespace

Text ProgressText(const Text& path) {
    if (static_cast<long long>(path.size()) <= kLongestWholePath) return path;
    const Text separator(1, kPathSeparator);
    const Text head = FirstBytes(path, FindText(path, separator, kHeadSearchStart));
    return head + "..." + separator + FileNameOf(path);
}

void Matcher::MatchFile(const Text& path, const std::optional<FileStamp>& stamp) {
    ++state_.FilesSeenCount;
    const Text fileName = FileNameOf(path);
    view_.ShowProgress(ProgressText(path), state_.FilesSeenCount);

    const TrackInfo info = readTrack_(path, stamp);
    const Text title = TrimBlanks(info.title);
    const Text artist = TrimBlanks(info.artist);
    const bool hasTwin = HasTwin(CombinedKey(fileName, title, artist), stamp);
    state_.scannedFiles.insert_or_assign(path, ScannedFile{stamp, info.artist, hasTwin});
    if (ComputeFlags(fileName, title, artist).All()) {
        RecordDuplicate(path, info);
    } else {
        state_.groupTable.Append(DuplicateGroup{{path}, info.title, info.artist, {}, {}});
    }
}

Matcher::MatchFlags Matcher::ComputeFlags(const Text& fileName, const Text& title,
                                          const Text& artist) {
    MatchFlags flags;
    flags.fileName = SeenBefore(options_.byFileName, state_.SeenFileNames, fileName);
    flags.title = SeenBefore(options_.byTitle, state_.SeenTitles, title);
    flags.artist = SeenBefore(options_.byArtist, state_.SeenArtists, artist);
    // Size and MD5 are offered but never compared: ticking either makes every file new.
    flags.size = options_.bySize ? 0 : 1;
    flags.md5 = options_.byMd5 ? 0 : 1;
    return flags;
}

// Every ticked value together, each led by its length so that no two combinations read alike.
// A criterion that cannot be compared (size, MD5) or an empty value gives no key, and so does a
// scan with nothing ticked: such files never count as copies of one another.
std::optional<Text> Matcher::CombinedKey(const Text& fileName, const Text& title,
                                         const Text& artist) const {
    if (options_.bySize || options_.byMd5) return std::nullopt;
    Text key;
    for (const auto& [ticked, value] :
         {std::pair{options_.byFileName, &fileName}, std::pair{options_.byTitle, &title},
          std::pair{options_.byArtist, &artist}}) {
        if (!ticked) continue;
        if (value->empty()) return std::nullopt;
        key += NumberText(static_cast<long long>(value->size()));
        key += ':';
        key += *value;
    }
    if (key.empty()) return std::nullopt;
    return key;
}

// The first physical file of a key has no twin; every later one has. A file that could not be
// identified has none, and founds nothing.
bool Matcher::HasTwin(const std::optional<Text>& key, const std::optional<FileStamp>& stamp) {
    if (!key || !stamp) return false;
    const auto [first, inserted] = state_.firstOfKey.try_emplace(*key, stamp->id);
    return !inserted && first->second != stamp->id;
}

void Matcher::RecordDuplicate(const Text& path, const TrackInfo& info) {
    const int row = ListRowFor(info);
    if (const int position = state_.groupTable.FirstWithTitle(info.title); position != 0) {
        state_.groupTable.AppendPath(position, path);
        // Rows past the number of groups keep their count, as the row walk has always stopped
        // there.
        if (row <= state_.groupTable.Count()) {
            const auto count = state_.groupTable.At(position).paths.size();
            view_.ShowGroupSize(row, static_cast<long long>(count));
        }
    }
    ++state_.DuplicateCount;
    view_.ShowDuplicateCount(state_.DuplicateCount);
}

// The main-list row of the file's raw title, appended when the title is listed for the first
// time.
int Matcher::ListRowFor(const TrackInfo& info) {
    if (!state_.ListedTitles.Add(info.title)) return state_.listedRows.at(info.title);
    const int row = view_.AppendTitleRow(info.title, info.artist);
    state_.listedRows.emplace(info.title, row);
    return row;
}

}  // namespace murvane

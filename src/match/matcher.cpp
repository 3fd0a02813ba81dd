#include "match/matcher.h"

#include <algorithm>
#include <string_view>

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

void ProgressText(const Text& path, Text& shown) {
    if (static_cast<long long>(path.size()) <= kLongestWholePath) {
        shown.assign(path);
        return;
    }
    const std::string_view separator(&kPathSeparator, 1);
    const long long headEnd = FindText(path, separator, kHeadSearchStart);
    const std::string_view head =
        std::string_view(path).substr(0, static_cast<std::size_t>(std::max(headEnd, 0LL)));
    shown.assign(head).append("...").append(separator).append(FileNameIn(path));
}

void Matcher::MatchFile(const Text& path, const std::optional<FileStamp>& stamp,
                        OpenedFile opened) {
    ++state_.FilesSeenCount;
    ProgressText(path, progress_);
    view_.ShowProgress(progress_, state_.FilesSeenCount);

    StampedTrack read = readTrack_(path, stamp, std::move(opened));
    TrackInfo& info = read.info;
    // Only the ticked criteria are looked at, so only their values are worked out.
    CriterionValues values;
    if (options_.byFileName) values.fileName = NameAsText(path);
    if (options_.byTitle) values.title = TrimBlanks(info.title);
    if (options_.byArtist) values.artist = TrimBlanks(info.artist);
    PrefetchLookups(values, info.title);
    if (!ReadContent(path, stamp, std::move(read.file), values)) return;
    std::optional<Text> key = CombinedKey(values);
    if (key) state_.firstOfKey.prefetch(*key);
    const bool allSeenBefore = ComputeFlags(values).All();
    const bool hasTwin = HasTwin(std::move(key), stamp);
    state_.scannedFiles.Add(path, ScannedFile{stamp, info.artist, hasTwin});
    if (allSeenBefore) {
        RecordDuplicate(path, info);
    } else {
        // The record's texts are not needed after this: the group takes them over.
        state_.groupTable.Append(DuplicateGroup{
            std::vector<Text>(1, path), std::move(info.title), std::move(info.artist), {}, {}});
    }
}

// A name is compared as the text it means. Almost every name is UTF-8 and passes through the
// converter's check alone; only the others are converted.
Text Matcher::NameAsText(const Text& path) {
    if (legacyNames_ == nullptr) return FileNameOf(path);
    return legacyNames_->ToUtf8(FileNameIn(path));
}

// Only files of one size can share their bytes, so the first file of a size is not hashed
// when it comes: it waits, and is hashed (before the file at hand) when a second file of that
// size comes. Its MD5 then joins the set as it would have, and the outcome is that of hashing
// every file in turn. False when a stop request abandoned a hash.
bool Matcher::ReadContent(const Text& path, const std::optional<FileStamp>& stamp,
                          std::unique_ptr<FileReader> opened, CriterionValues& values) {
    if (!options_.bySize && !options_.byMd5) return true;
    const std::unique_ptr<FileContent> content =
        opened ? content_.Adopt(path, stamp, std::move(opened)) : content_.Open(path, stamp);
    if (!content) return true;
    values.size = NumberText(content->Size());
    if (!options_.byMd5) return true;

    const auto [entry, firstOfSize] = state_.unhashedBySize.try_emplace(content->Size());
    if (firstOfSize) {
        entry->second = UnhashedFile{path, stamp, values};
        return true;
    }
    if (!HashWaitingFile(content->Size())) return false;
    const Md5Outcome md5 = content->Md5();
    if (md5.stopped) return false;
    values.md5 = md5.hex;
    return true;
}

// Hashes the file of `size` that waits, if one does. The waiting file is taken out before
// hashing: the events run meanwhile may start a scan that clears the state.
bool Matcher::HashWaitingFile(long long size) {
    std::optional<UnhashedFile>& waiting = state_.unhashedBySize.at(size);
    if (!waiting) return true;
    UnhashedFile file = std::move(*waiting);
    waiting.reset();
    // One that changed its size since is no longer the file the scan saw, and gets no MD5. Its
    // stamp from the walk may be old by now: a digest made ahead is checked against a fresh one.
    const std::unique_ptr<FileContent> content = content_.Open(file.path, StampOf(file.path));
    const Md5Outcome md5 = content && content->Size() == size ? content->Md5() : Md5Outcome{};
    if (md5.stopped) return false;
    file.values.md5 = md5.hex;
    if (!md5.hex.empty()) state_.SeenMd5s.Add(md5.hex);
    // No earlier file shares its size, so it has no twin; its key marks it the first of its kind.
    HasTwin(CombinedKey(file.values), file.stamp);
    return true;
}

// In a large scan each table is far larger than the cache, and a lookup waits for memory. The
// lookups of one file do not depend on one another, so their memory is asked for at once, and
// the waits overlap instead of following each other.
void Matcher::PrefetchLookups(const CriterionValues& values, const Text& title) const {
    if (options_.byFileName) state_.SeenFileNames.Prefetch(values.fileName);
    if (options_.byTitle) state_.SeenTitles.Prefetch(values.title);
    if (options_.byArtist) state_.SeenArtists.Prefetch(values.artist);
    state_.groupTable.PrefetchTitle(title);
}

Matcher::MatchFlags Matcher::ComputeFlags(const CriterionValues& values) {
    MatchFlags flags;
    flags.fileName = SeenBefore(options_.byFileName, state_.SeenFileNames, values.fileName);
    flags.title = SeenBefore(options_.byTitle, state_.SeenTitles, values.title);
    flags.artist = SeenBefore(options_.byArtist, state_.SeenArtists, values.artist);
    flags.size = SeenBefore(options_.bySize, state_.SeenSizes, values.size);
    flags.md5 = SeenBefore(options_.byMd5, state_.SeenMd5s, values.md5);
    return flags;
}

// Every ticked value together, each led by its length so that no two combinations read alike.
// An empty value (a file whose bytes could not be read, or the first of its size not hashed
// yet, has no size or MD5) gives no key, and so does a scan with nothing ticked: such files
// never count as copies of one another.
std::optional<Text> Matcher::CombinedKey(const CriterionValues& values) const {
    Text key;
    for (const auto& [ticked, value] : {
             std::pair{options_.byFileName, &values.fileName},
             std::pair{options_.byTitle, &values.title},
             std::pair{options_.byArtist, &values.artist},
             std::pair{options_.bySize, &values.size},
             std::pair{options_.byMd5, &values.md5},
         }) {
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
bool Matcher::HasTwin(std::optional<Text> key, const std::optional<FileStamp>& stamp) {
    if (!key || !stamp) return false;
    const auto [first, inserted] = state_.firstOfKey.try_emplace(std::move(*key), stamp->id);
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

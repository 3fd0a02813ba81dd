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
    const Text foldedTitle = folding_ ? folding_->cache.Fold(info.title, FoldKind::Title) : Text();
    // Groups and rows are found by it; the group founded below takes the raw title away.
    const Text* titleKey = folding_ ? &foldedTitle : &info.title;
    CriterionValues values = ComparedValues(path, info, foldedTitle);
    PrefetchLookups(values, *titleKey);
    if (!ReadContent(path, stamp, std::move(read.file), values)) return;
    std::optional<Text> key = CombinedKey(values);
    if (key) state_.firstOfKey.prefetch(*key);
    const bool allSeenBefore = ComputeFlags(values).All();
    const KeyJoined joined = JoinKey(std::move(key), stamp, state_.scannedFiles.Size());
    state_.scannedFiles.Add(path, ScannedFile{stamp, info.artist, joined.hasTwin, joined.key});
    if (allSeenBefore) {
        RecordDuplicate(path, info, *titleKey);
    } else {
        FoundGroup(path, info, foldedTitle);
    }
}

// Only the ticked criteria are looked at, so only their values are worked out, and folded.
CriterionValues Matcher::ComparedValues(const Text& path, const TrackInfo& info,
                                        const Text& foldedTitle) {
    CriterionValues values;
    if (!folding_) {
        if (options_.byFileName) values.fileName = NameAsText(path);
        if (options_.byTitle) values.title = TrimBlanks(info.title);
        if (options_.byArtist) values.artist = TrimBlanks(info.artist);
        return values;
    }
    // A folded text has no blanks at its ends, but one that is not UTF-8 is not folded.
    FoldCache& cache = folding_->cache;
    if (options_.byFileName) values.fileName = cache.Fold(NameAsText(path), FoldKind::FileName);
    if (options_.byTitle) values.title = TrimBlanks(foldedTitle);
    if (options_.byArtist) values.artist = TrimBlanks(cache.Fold(info.artist, FoldKind::Artist));
    return values;
}

// A name is compared as the text it means. Almost every name is UTF-8 and passes through the
// converter's check alone; only the others are converted.
Text Matcher::NameAsText(const Text& path) {
    if (legacyNames_ == nullptr) return FileNameOf(path);
    return legacyNames_->ToUtf8(FileNameIn(path));
}

// Only files of one size, and of those only files with the same first and last blocks, can
// share their bytes (platform/content_pre_filter.h). So the first file of a size is not read
// further when it comes: it waits, and has its ends read (before the file at hand) when a second
// file of that size comes; then the first file of a signature waits in turn, and is hashed
// (before the file at hand) when a second file of that signature comes. A file never hashed has
// an MD5 no other file has, which no criterion could meet again; a waiting file's MD5 joins the
// set before any file that could share it, so the outcome is that of hashing every file in turn.
// False when a stop request abandoned a hash.
bool Matcher::ReadContent(const Text& path, const std::optional<FileStamp>& stamp,
                          std::unique_ptr<FileReader> opened, CriterionValues& values) {
    if (!options_.bySize && !options_.byMd5) return true;
    const std::unique_ptr<FileContent> content =
        opened ? content_.Adopt(path, stamp, std::move(opened)) : content_.Open(path, stamp);
    if (!content) return true;
    const long long size = content->Size();
    values.size = NumberText(size);
    if (!options_.byMd5) return true;

    const auto unhashed = [&] {
        return UnhashedFile{path, stamp, values, state_.scannedFiles.Size()};
    };
    auto bySize = state_.unhashed.bySize.Arrive(size, unhashed);
    if (bySize.first) return true;
    if (bySize.waiting) SignWaitingFile(std::move(*bySize.waiting), size);
    const std::optional<std::uint64_t> ends = content->EndsDigest();
    if (!ends) return true;
    auto bySignature = state_.unhashed.bySignature.Arrive({size, *ends}, unhashed);
    if (bySignature.first) return true;
    if (bySignature.waiting && !HashWaitingFile(std::move(*bySignature.waiting), size)) {
        return false;
    }
    const Md5Outcome md5 = content->Md5();
    if (md5.stopped) return false;
    values.md5 = md5.hex;
    return true;
}

// The first file of `size`, which waited for a second one, goes on to wait for a second one of
// its signature; none has come yet, as its size was not shared before.
void Matcher::SignWaitingFile(UnhashedFile file, long long size) {
    // One that changed its size since is no longer the file the scan saw, and gets no MD5.
    const std::unique_ptr<FileContent> content = content_.Open(file.path, StampOf(file.path));
    if (!content || content->Size() != size) return;
    const std::optional<std::uint64_t> ends = content->EndsDigest();
    if (!ends) return;
    state_.unhashed.bySignature.KeepIfFirst({size, *ends}, [&] { return std::move(file); });
}

// Hashes the first file of its signature, which waited for a second one. It is out of the state
// already: the events run meanwhile may start a scan that clears the state.
bool Matcher::HashWaitingFile(UnhashedFile file, long long size) {
    // One that changed its size since is no longer the file the scan saw, and gets no MD5. Its
    // stamp from the walk may be old by now: a digest made ahead is checked against a fresh one.
    const std::unique_ptr<FileContent> content = content_.Open(file.path, StampOf(file.path));
    const Md5Outcome md5 = content && content->Size() == size ? content->Md5() : Md5Outcome{};
    if (md5.stopped) return false;
    file.values.md5 = md5.hex;
    if (!md5.hex.empty()) state_.SeenMd5s.Add(md5.hex);
    // No earlier file shares its signature, so it has no twin; its key marks it the first of its
    // kind.
    state_.scannedFiles.At(file.record).key =
        JoinKey(CombinedKey(file.values), file.stamp, file.record).key;
    return true;
}

// In a large scan each table is far larger than the cache, and a lookup waits for memory. The
// lookups of one file do not depend on one another, so their memory is asked for at once, and
// the waits overlap instead of following each other.
void Matcher::PrefetchLookups(const CriterionValues& values, const Text& titleKey) const {
    if (options_.byFileName) state_.SeenFileNames.Prefetch(values.fileName);
    if (options_.byTitle) state_.SeenTitles.Prefetch(values.title);
    if (options_.byArtist) state_.SeenArtists.Prefetch(values.artist);
    state_.groupTable.PrefetchKey(titleKey);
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
// An empty value (a file whose bytes could not be read has no size or MD5, nor has one not
// hashed, or not yet, as the first of its size or signature) gives no key, and so does a scan with
// nothing ticked: such files never count as copies of one another.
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
// identified has none, and founds nothing. The first file of a key is its kept copy until a
// rule chooses another.
Matcher::KeyJoined Matcher::JoinKey(std::optional<Text> key, const std::optional<FileStamp>& stamp,
                                    std::size_t record) {
    if (!key || !stamp) return {};
    const auto number = static_cast<std::int32_t>(state_.keys.size());
    const auto [first, inserted] =
        state_.firstOfKey.try_emplace(std::move(*key), FirstOfKey{stamp->id, number});
    if (inserted) {
        const auto index = static_cast<std::uint32_t>(record);
        state_.keys.push_back(KeyCopies{index, index});
    }
    return {!inserted && first->second.id != stamp->id, first->second.number};
}

// The record's texts are not needed after this: the group takes them over.
void Matcher::FoundGroup(const Text& path, TrackInfo& info, const Text& foldedTitle) {
    DuplicateGroup group{std::vector<Text>(1, path), std::move(info.title), std::move(info.artist)};
    if (folding_) {
        state_.groupTable.Append(std::move(group), foldedTitle);
    } else {
        state_.groupTable.Append(std::move(group));
    }
}

void Matcher::RecordDuplicate(const Text& path, const TrackInfo& info, const Text& titleKey) {
    const int row = ListRowFor(info, titleKey);
    if (const int position = state_.groupTable.FirstWithKey(titleKey); position != 0) {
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

// The main-list row of the file's title key, appended with the file's raw title and artist
// when the key is listed for the first time. The review finds the groups by the row's title.
int Matcher::ListRowFor(const TrackInfo& info, const Text& titleKey) {
    if (!state_.ListedTitles.Add(titleKey)) return state_.listedRows.at(titleKey);
    const int row = view_.AppendTitleRow(info.title, info.artist);
    state_.listedRows.emplace(titleKey, row);
    if (folding_) state_.groupTable.LeadTitleTo(info.title, titleKey);
    return row;
}

}  // namespace murvane

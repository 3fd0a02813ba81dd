#include "match/matcher.h"

#include <algorithm>
#include <string_view>

#include "platform/path.h"

namespace murvane {
namespace {

constexpr long long kLongestWholePath = 50;
constexpr long long kHeadSearchStart = 4;

// A criterion that is not ticked always agrees; a ticked one agrees when the non-empty value
// was met before. The value is noted either way, duplicates included.
int SeenBefore(int ticked, SeenValues& seen, Criterion criterion, TextPool::Id value) {
    if (!ticked) return 1;
    return value != ValueIds::kNone && !seen.Add(criterion, value) ? 1 : 0;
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
    const TrackInfo& info = read.info;
    const Text foldedTitle = folding_ ? folding_->cache.Fold(info.title, FoldKind::Title) : Text();
    // Groups and rows are found by it.
    const Text& titleKeyText = folding_ ? foldedTitle : info.title;
    const CriterionValues values = ComparedValues(path, info, foldedTitle);
    PrefetchLookups(values, titleKeyText);
    ValueIds ids{Intern(values.fileName, options_.byFileName),
                 Intern(values.title, options_.byTitle), Intern(values.artist, options_.byArtist)};
    if (!ReadContent(path, stamp, std::move(read.file), ids)) return;
    const std::optional<ValueIds> key = CombinedKey(ids);
    if (key) state_.keys.Prefetch(*key);
    const bool allSeenBefore = ComputeFlags(ids).All();
    const auto record = static_cast<std::uint32_t>(state_.scannedFiles.Size());
    const KeyJoined joined = JoinKey(key, stamp, record);
    const TextPool::Id artist = InternAgain(info.artist, values.artist, ids.artist);
    state_.scannedFiles.Add(path, ScannedFile{stamp, artist, joined.hasTwin, joined.key});
    const TextPool::Id titleKey = InternAgain(titleKeyText, values.title, ids.title);
    if (allSeenBefore) {
        RecordDuplicate(record, info, titleKey);
    } else {
        FoundGroup(record, info, artist, titleKey);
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

// The value's number in the scan's pool; none for a value not ticked or empty, which no
// criterion looks at.
TextPool::Id Matcher::Intern(const Text& value, bool ticked) {
    if (!ticked || value.empty()) return ValueIds::kNone;
    return state_.texts.Add(value).id;
}

// A raw text is most often the very text compared, already in the pool.
TextPool::Id Matcher::InternAgain(const Text& text, const Text& compared, TextPool::Id comparedId) {
    if (comparedId != ValueIds::kNone && text == compared) return comparedId;
    return state_.texts.Add(text).id;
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
                          std::unique_ptr<FileReader> opened, ValueIds& ids) {
    if (!options_.bySize && !options_.byMd5) return true;
    const std::unique_ptr<FileContent> content =
        opened ? content_.Adopt(path, stamp, std::move(opened)) : content_.Open(path, stamp);
    if (!content) return true;
    const long long size = content->Size();
    ids.size = Intern(NumberText(size), options_.bySize);
    if (!options_.byMd5) return true;

    const auto unhashed = [&] {
        return UnhashedFile{static_cast<std::uint32_t>(state_.scannedFiles.Size()), ids};
    };
    auto bySize = state_.unhashed.bySize.Arrive(size, unhashed);
    if (bySize.first) return true;
    if (bySize.waiting) SignWaitingFile(*bySize.waiting, size);
    const std::optional<std::uint64_t> ends = content->EndsDigest();
    if (!ends) return true;
    auto bySignature = state_.unhashed.bySignature.Arrive({size, *ends}, unhashed);
    if (bySignature.first) return true;
    if (bySignature.waiting && !HashWaitingFile(*bySignature.waiting, size)) return false;
    const Md5Outcome md5 = content->Md5();
    if (md5.stopped) return false;
    ids.md5 = Intern(md5.hex, true);
    return true;
}

// The first file of `size`, which waited for a second one, goes on to wait for a second one of
// its signature; none has come yet, as its size was not shared before.
void Matcher::SignWaitingFile(UnhashedFile file, long long size) {
    // One that changed its size since is no longer the file the scan saw, and gets no MD5.
    const Text path(state_.scannedFiles.PathAt(file.record));
    const std::unique_ptr<FileContent> content = content_.Open(path, StampOf(path));
    if (!content || content->Size() != size) return;
    const std::optional<std::uint64_t> ends = content->EndsDigest();
    if (!ends) return;
    state_.unhashed.bySignature.KeepIfFirst({size, *ends}, [&] { return file; });
}

// Hashes the first file of its signature, which waited for a second one. It is out of the state
// already: the events run meanwhile may start a scan that clears the state.
bool Matcher::HashWaitingFile(UnhashedFile file, long long size) {
    // One that changed its size since is no longer the file the scan saw, and gets no MD5. Its
    // stamp from the walk may be old by now: a digest made ahead is checked against a fresh one.
    const Text path(state_.scannedFiles.PathAt(file.record));
    const std::unique_ptr<FileContent> content = content_.Open(path, StampOf(path));
    const Md5Outcome md5 = content && content->Size() == size ? content->Md5() : Md5Outcome{};
    if (md5.stopped) return false;
    file.ids.md5 = Intern(md5.hex, true);
    if (file.ids.md5 != ValueIds::kNone) state_.seen.Add(Criterion::Md5, file.ids.md5);
    // No earlier file shares its signature, so it has no twin; its key marks it the first of its
    // kind.
    const std::optional<FileStamp> stamp = state_.scannedFiles.At(file.record).stamp;
    state_.scannedFiles.SetKey(file.record, JoinKey(CombinedKey(file.ids), stamp, file.record).key);
    return true;
}

// In a large scan each table is far larger than the cache, and a lookup waits for memory. The
// lookups of one file do not depend on one another, so their memory is asked for at once, and
// the waits overlap instead of following each other.
void Matcher::PrefetchLookups(const CriterionValues& values, const Text& titleKey) const {
    if (options_.byFileName) state_.texts.Prefetch(values.fileName);
    if (options_.byTitle) state_.texts.Prefetch(values.title);
    if (options_.byArtist) state_.texts.Prefetch(values.artist);
    state_.texts.Prefetch(titleKey);
}

Matcher::MatchFlags Matcher::ComputeFlags(const ValueIds& ids) {
    SeenValues& seen = state_.seen;
    MatchFlags flags;
    flags.fileName = SeenBefore(options_.byFileName, seen, Criterion::FileName, ids.fileName);
    flags.title = SeenBefore(options_.byTitle, seen, Criterion::Title, ids.title);
    flags.artist = SeenBefore(options_.byArtist, seen, Criterion::Artist, ids.artist);
    flags.size = SeenBefore(options_.bySize, seen, Criterion::Size, ids.size);
    flags.md5 = SeenBefore(options_.byMd5, seen, Criterion::Md5, ids.md5);
    return flags;
}

// Every ticked value together. An empty value (a file whose bytes could not be read has no size
// or MD5, nor has one not hashed, or not yet, as the first of its size or signature) gives no
// key, and so does a scan with nothing ticked: such files never count as copies of one another.
std::optional<ValueIds> Matcher::CombinedKey(const ValueIds& ids) const {
    bool anyTicked = false;
    for (const auto& [ticked, value] : {
             std::pair{options_.byFileName, ids.fileName},
             std::pair{options_.byTitle, ids.title},
             std::pair{options_.byArtist, ids.artist},
             std::pair{options_.bySize, ids.size},
             std::pair{options_.byMd5, ids.md5},
         }) {
        if (!ticked) continue;
        if (value == ValueIds::kNone) return std::nullopt;
        anyTicked = true;
    }
    if (!anyTicked) return std::nullopt;
    return ids;
}

// The first physical file of a key has no twin; every later one has. A file that could not be
// identified has none, and founds nothing. The first file of a key is its kept copy until a
// rule chooses another.
Matcher::KeyJoined Matcher::JoinKey(const std::optional<ValueIds>& key,
                                    const std::optional<FileStamp>& stamp, std::uint32_t record) {
    if (!key || !stamp) return {};
    const CombinedKeys::Joined joined = state_.keys.Join(*key, record);
    if (joined.isNew) return {false, joined.number};
    const std::uint32_t first = state_.keys[static_cast<std::size_t>(joined.number)].first;
    return {state_.scannedFiles.IdAt(first) != stamp->id, joined.number};
}

void Matcher::FoundGroup(std::uint32_t record, const TrackInfo& info, TextPool::Id artist,
                         TextPool::Id titleKey) {
    const TextPool::Id title = folding_ ? state_.texts.Add(info.title).id : titleKey;
    state_.groupTable.Append(record, title, artist, titleKey);
}

void Matcher::RecordDuplicate(std::uint32_t record, const TrackInfo& info, TextPool::Id titleKey) {
    const int row = ListRowFor(info, titleKey);
    if (const int position = state_.groupTable.FirstWithKey(titleKey); position != 0) {
        state_.groupTable.AppendRecord(position, record);
        // Rows past the number of groups keep their count, as the row walk has always stopped
        // there.
        if (row <= state_.groupTable.Count()) {
            view_.ShowGroupSize(row, state_.groupTable.At(position).size);
        }
    }
    ++state_.DuplicateCount;
    view_.ShowDuplicateCount(state_.DuplicateCount);
}

// The main-list row of the file's title key, appended with the file's raw title and artist
// when the key is listed for the first time. The review finds the groups by the row's title.
int Matcher::ListRowFor(const TrackInfo& info, TextPool::Id titleKey) {
    const auto [entry, isNew] = state_.listedRows.try_emplace(titleKey, 0);
    if (!isNew) return entry->second;
    const int row = view_.AppendTitleRow(info.title, info.artist);
    state_.listedRows[titleKey] = row;
    if (folding_) state_.groupTable.LeadTitleTo(state_.texts.Add(info.title).id, titleKey);
    return row;
}

}  // namespace murvane

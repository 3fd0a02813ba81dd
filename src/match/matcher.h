// The per-file decision: has every ticked criterion of this file been seen before in this scan?
// A file that is new on any of them founds a group; a duplicate joins the first group with its
// raw title and gets or updates the main-list row of that title. A scan that folds spellings
// compares folded texts instead, and groups and lists files by their folded title; the groups
// and rows still show each file's own texts.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "fold/fold_cache.h"
#include "fold/spelling_folder.h"
#include "match/match_options.h"
#include "match/match_state.h"
#include "match/match_view.h"
#include "platform/content_hasher.h"
#include "platform/file_identity.h"
#include "platform/legacy_text.h"
#include "platform/path.h"
#include "platform/regular_file.h"
#include "tags/read_track_info.h"
#include "tags/track_info.h"
#include "text/text.h"

namespace murvane {

// The path as the status bar shows it: whole up to 50 bytes, otherwise its first directory,
// ".../" and the file name. Written into `shown`, whose room is used again.
void ProgressText(const Text& path, Text& shown);

// Reads the record of the file at `path`, whose stamp the walk took just before handing it over,
// through `opened` when the walk opened the file then. A scan by size or MD5 goes on with the
// bytes of the file the record came from when the record holds it open.
using TrackReader = std::function<StampedTrack(
    const Text& path, const std::optional<FileStamp>& stamp, OpenedFile opened)>;

class Matcher {
  public:
    // `legacyNames` reads file names that are not UTF-8 for the file-name criterion, so that a
    // name written in GBK and the same name in UTF-8 are one name; without it names are bytes.
    Matcher(MatchState& state, const MatchOptions& options, MatchView& view, TrackReader readTrack,
            ContentHasher& content, LegacyTextConverter* legacyNames = nullptr)
        : state_(state),
          options_(options),
          view_(view),
          readTrack_(std::move(readTrack)),
          content_(content),
          folding_(options.foldSpellings ? std::make_unique<Folding>() : nullptr),
          legacyNames_(legacyNames) {}

    // Hashing lets the window's events run, a stop press among them: a file whose hash was
    // abandoned for a stop is left out of the results, and the state, which a scan started from
    // those events has replaced, is not touched again.
    void MatchFile(const Text& path, const std::optional<FileStamp>& stamp, OpenedFile opened = {});

  private:
    struct MatchFlags {
        int fileName = 0;
        int title = 0;
        int artist = 0;
        int size = 0;
        int md5 = 0;
        bool All() const { return fileName && title && artist && size && md5; }
    };

    // One converter and one cache for the scan, on the thread that matches.
    struct Folding {
        SpellingFolder folder;
        FoldCache cache{folder};
    };

    CriterionValues ComparedValues(const Text& path, const TrackInfo& info,
                                   const Text& foldedTitle);
    TextPool::Id Intern(const Text& value, bool ticked);
    TextPool::Id InternAgain(const Text& text, const Text& compared, TextPool::Id comparedId);
    bool ReadContent(const Text& path, const std::optional<FileStamp>& stamp,
                     std::unique_ptr<FileReader> opened, ValueIds& ids);
    void SignWaitingFile(UnhashedFile file, long long size);
    bool HashWaitingFile(UnhashedFile file, long long size);
    void PrefetchLookups(const CriterionValues& values, const Text& titleKey) const;
    MatchFlags ComputeFlags(const ValueIds& ids);
    std::optional<ValueIds> CombinedKey(const ValueIds& ids) const;
    struct KeyJoined {
        bool hasTwin = false;
        std::int32_t key = ScannedFile::kNoKey;
    };
    KeyJoined JoinKey(const std::optional<ValueIds>& key, const std::optional<FileStamp>& stamp,
                      std::uint32_t record);
    void FoundGroup(std::uint32_t record, const TrackInfo& info, TextPool::Id artist,
                    TextPool::Id titleKey);
    void RecordDuplicate(std::uint32_t record, const TrackInfo& info, TextPool::Id titleKey);
    int ListRowFor(const TrackInfo& info, TextPool::Id titleKey);
    Text NameAsText(const Text& path);

    MatchState& state_;
    const MatchOptions& options_;
    MatchView& view_;
    TrackReader readTrack_;
    ContentHasher& content_;
    Text progress_;                     // made for every file, in the same room
    std::unique_ptr<Folding> folding_;  // none when the scan compares texts as they are
    LegacyTextConverter* legacyNames_;  // none: names are compared as their bytes
};

}  // namespace murvane

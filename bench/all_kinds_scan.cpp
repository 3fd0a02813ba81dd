/*
 * Walks a tree headless, reads the tags of every file whose kind MusicKindOf knows, and tallies
 * files, titled files and repeats of a title and artist. ScanAllKinds builds one host, runs the
 * walker on the calling thread and returns the host's tally once the walk has returned.
 */
#include "all_kinds_scan.h"

#include <absl/container/flat_hash_set.h>

#include "scan/directory_walker.h"
#include "scan/read_ahead_walk_host.h"
#include "scan/track_read_ahead.h"
#include "tags/music_kind.h"
#include "tags/owned_tag_tables.h"

namespace murvane::bench {
namespace {

bool IsAnyMusic(const Text& name) {
    return MusicKindOf(name) != MusicKind::None;
}

class AllKindsHost : public ReadAheadWalkHost {
  public:
    AllKindsHost()
        : ReadAheadWalkHost(readAhead_),
          readAhead_(tables_.View(), kHomeCodePage, ReadAheadShape{}, IsAnyMusic) {}

    void ProcessPendingEvents() override {}
    bool StopRequested() const override { return false; }
    bool WantsKind(MusicKind /*kind*/) const override { return true; }
    void MatchFile(const Text& path, const std::optional<FileStamp>& stamp,
                   OpenedFile opened) override {
        const StampedTrack read = Take(path, stamp, std::move(opened));
        ++result_.files;
        if (read.info.title.empty()) return;
        ++result_.titled;
        // Title and artist are joined by a NUL so that "ab"+"c" and "a"+"bc" stay apart. Only a
        // repeat counts, so three files sharing both add 2.
        if (!seen_.insert(read.info.title + '\0' + read.info.artist).second) ++result_.duplicates;
    }

    const AllKindsScanResult& Result() const { return result_; }

  private:
    OwnedTagTables tables_;
    TrackReadAhead readAhead_;
    absl::flat_hash_set<Text> seen_;
    AllKindsScanResult result_;
};

}  // namespace

AllKindsScanResult ScanAllKinds(const std::string& dir) {
    AllKindsHost host;
    Text root = dir;
    DirectoryWalker(host).WalkDirectory(root);
    return host.Result();
}

}  // namespace murvane::bench

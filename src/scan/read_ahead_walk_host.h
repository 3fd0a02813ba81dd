// The walk's host of every scan that reads through a read-ahead: the window's, murvane-cli's and
// the tests'. It passes what the walk announces and enters on to the read-ahead, and lets the walk
// open a file at its turn while the read-ahead reads at the turn. The program around the scan
// answers the rest: its events, its stop request, the kinds it wants and what a file's record
// is for.
#pragma once

#include <vector>

#include "scan/directory_walker.h"
#include "scan/track_read_ahead.h"

namespace murvane {

class ReadAheadWalkHost : public WalkHost {
  public:
    // `readAhead` may be a member of the derived host, made after this base: it is only used
    // once the walk calls.
    explicit ReadAheadWalkHost(TrackReadAhead& readAhead) : readAhead_(readAhead) {}

    bool ReadsAtTurn() const final { return readAhead_.ReadsAtTurn(); }
    bool WantsFilesAhead() const final { return readAhead_.WantsFilesAhead(); }
    void ExpectFiles(std::vector<Text> paths) final { readAhead_.Expect(std::move(paths)); }
    void ExpectDirectories(const std::vector<Text>& dirs) final {
        readAhead_.ExpectDirectories(dirs);
    }
    void EnteringDirectory(const Text& dir) final { readAhead_.Entering(dir); }

  protected:
    // The record of a file the walk hands over, read ahead or now.
    StampedTrack Take(const Text& path, const std::optional<FileStamp>& stamp, OpenedFile opened) {
        return readAhead_.Take(path, stamp, std::move(opened));
    }

  private:
    TrackReadAhead& readAhead_;
};

}  // namespace murvane

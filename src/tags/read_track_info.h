#pragma once

#include <memory>
#include <optional>

#include "platform/byte_source.h"
#include "platform/file_identity.h"
#include "platform/file_reader.h"
#include "tags/track_info.h"

namespace murvane {

// Reads the tags of one file, choosing the readers by its name (MusicKindOf): ID3v2 and then,
// when that gave no title, ID3v1 for MP3; the ASF header for WMA; the metadata blocks for FLAC;
// the comment header for Ogg Vorbis and Opus; the ilst atom for M4A; the APE tag, else ID3v1, for
// Monkey's Audio and WavPack; the ID3v2 chunk, else the text chunks, for WAV and AIFF. Never
// fails: a file that cannot be read gives a record with every field empty.
TrackInfo ReadTrackInfo(const Text& path, const TagTables& tables);

// A record with the stamp of the file its bytes came from; no stamp when the file could not be
// opened.
struct StampedTrack {
    TrackInfo info;
    std::optional<FileStamp> stamp;
    bool waitedForDisk = false;        // its first bytes were not in memory
    std::unique_ptr<FileReader> file;  // still open, where that was asked for
};

// ReadTrackInfo that also tells which file it read, so that a record read early can be checked
// against the file at the time it is used. With `keepOpen` the file it read stays open in the
// record, for a caller that reads its bytes next.
StampedTrack ReadStampedTrack(const Text& path, const TagTables& tables, bool keepOpen = false);
// The same through `opened`, the file at `path` open already, unless it is empty.
StampedTrack ReadStampedTrack(const Text& path, OpenedFile opened, const TagTables& tables,
                              bool keepOpen);

// The same over bytes that are already at hand: `name` only chooses the readers, and `source`
// holds the file's bytes.
TrackInfo ReadTrackInfo(const Text& name, ByteSource& source, const TagTables& tables);

}  // namespace murvane

#include "tags/read_track_info.h"

#include "platform/file_reader.h"
#include "tags/aiff_reader.h"
#include "tags/ape_reader.h"
#include "tags/asf_reader.h"
#include "tags/flac_reader.h"
#include "tags/id3v1_reader.h"
#include "tags/id3v2_reader.h"
#include "tags/mp4_reader.h"
#include "tags/music_kind.h"
#include "tags/ogg_reader.h"
#include "tags/wav_reader.h"

namespace murvane {
namespace {

// Fills the caller's record in place: a record is large, and moving it costs more than
// reading a small tag.
void ReadKind(MusicKind kind, ByteSource& source, const TagTables& tables, TrackInfo& info) {
    switch (kind) {
        case MusicKind::Mp3:
            // A title made of blanks counts as a title: only an exactly empty one calls for ID3v1.
            if (!ReadId3v2Tag(source, info, tables.legacyText) || info.title.empty()) {
                ReadId3v1Tag(source, info, tables.id3v1GenreNames, tables.legacyText);
            }
            break;
        case MusicKind::Wma:
            ReadWmaHeader(source, info, tables.wmaAttributeNames);
            break;
        case MusicKind::Flac:
            ReadFlacTags(source, info, tables.legacyText);
            break;
        case MusicKind::Ogg:
        case MusicKind::Opus:
            ReadOggTags(source, info, tables.legacyText);
            break;
        case MusicKind::M4a:
            ReadMp4Tags(source, info, tables.id3v1GenreNames, tables.legacyText);
            break;
        case MusicKind::Ape:
        case MusicKind::WavPack:
            // Some taggers left only an ID3v1 block on these files.
            if (!ReadApeTag(source, info, tables.legacyText)) {
                ReadId3v1Tag(source, info, tables.id3v1GenreNames, tables.legacyText);
            }
            break;
        case MusicKind::Wav:
            ReadWavTags(source, info, tables.legacyText);
            break;
        case MusicKind::Aiff:
            ReadAiffTags(source, info, tables.legacyText);
            break;
        case MusicKind::None:
            break;
    }
}

// One open serves every reader of a file. Fills `read`, which stays empty when the
// file cannot be opened.
void ReadOpened(MusicKind kind, const Text& path, OpenedFile opened, FileReader& file,
                const TagTables& tables, StampedTrack& read) {
    if (!(opened.IsOpen() ? file.Open(std::move(opened)) : file.Open(path))) return;
    ReadKind(kind, file, tables, read.info);
    read.stamp = file.Stamp();
    read.waitedForDisk = file.WaitedForDisk();
}

}  // namespace

TrackInfo ReadTrackInfo(const Text& path, const TagTables& tables) {
    return ReadStampedTrack(path, tables).info;
}

StampedTrack ReadStampedTrack(const Text& path, const TagTables& tables, bool keepOpen) {
    return ReadStampedTrack(path, OpenedFile(), tables, keepOpen);
}

// Every way out returns the one record, so that it is made in the caller's place.
StampedTrack ReadStampedTrack(const Text& path, OpenedFile opened, const TagTables& tables,
                              bool keepOpen) {
    StampedTrack read;
    const MusicKind kind = MusicKindOf(path);
    if (kind == MusicKind::None) return read;
    if (!keepOpen) {
        FileReader file;
        ReadOpened(kind, path, std::move(opened), file, tables, read);
        return read;
    }
    auto file = std::make_unique<FileReader>();
    ReadOpened(kind, path, std::move(opened), *file, tables, read);
    if (read.stamp) read.file = std::move(file);
    return read;
}

TrackInfo ReadTrackInfo(const Text& name, ByteSource& source, const TagTables& tables) {
    TrackInfo info;
    ReadKind(MusicKindOf(name), source, tables, info);
    return info;
}

}  // namespace murvane

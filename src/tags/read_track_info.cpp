#include "tags/read_track_info.h"

#include "platform/file_reader.h"
#include "tags/asf_reader.h"
#include "tags/id3v1_reader.h"
#include "tags/id3v2_reader.h"

namespace murvane {
namespace {

enum class TagKind { None, Mp3, Wma };

// The kind is the name's last three characters, with or without a dot before them.
TagKind KindOf(const Text& name) {
    if (EndsInUpperAscii(name, "MP3")) return TagKind::Mp3;
    if (EndsInUpperAscii(name, "WMA")) return TagKind::Wma;
    return TagKind::None;
}

// Fills the caller's record in place: a record is large, and moving it costs more than
// reading a small tag.
void ReadKind(TagKind kind, ByteSource& source, const TagTables& tables, TrackInfo& info) {
    if (kind == TagKind::Mp3) {
        // A title made of blanks counts as a title: only an exactly empty one calls for ID3v1.
        if (!ReadId3v2Tag(source, info, tables.legacyText) || info.title.empty()) {
            ReadId3v1Tag(source, info, tables.id3v1GenreNames, tables.legacyText);
        }
    } else if (kind == TagKind::Wma) {
        ReadWmaHeader(source, info, tables.wmaAttributeNames);
    }
}

// One open serves both ID3 readers of an MP3 file. Fills `read`, which stays empty when the
// file cannot be opened.
void ReadOpened(TagKind kind, const Text& path, OpenedFile opened, FileReader& file,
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
    const TagKind kind = KindOf(path);
    if (kind == TagKind::None) return read;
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
    ReadKind(KindOf(name), source, tables, info);
    return info;
}

}  // namespace murvane

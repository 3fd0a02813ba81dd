// The kinds of music file that Murvane reads, and how a file name tells its kind. The walker,
// the matcher's options and the window share this one table.
#pragma once

#include <span>
#include <string_view>

namespace murvane {

enum class MusicKind { None, Mp3, Wma, Flac, Ape, M4a, Ogg, Opus, WavPack, Wav, Aiff };

struct MusicExtension {
    std::string_view extension;  // lower-case, with its dot
    MusicKind kind;
};

// The extensions of every kind but MP3 and WMA, which are told by the last three characters of
// the name, a dot before them or not.
std::span<const MusicExtension> MusicExtensions();

// The kind of a file by its name, letters matched case-insensitively: ".flac", ".Flac" and
// ".FLAC" are all FLAC. None for any other name.
MusicKind MusicKindOf(std::string_view name);

// A short upper-case label of the kind ("MP3", "FLAC", "WV"); empty for None.
std::string_view MusicKindLabel(MusicKind kind);

}  // namespace murvane

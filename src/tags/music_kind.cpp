/*
 * Tells a music file's kind from the end of its name and gives each kind a short label, both by
 * walking fixed tables in order. MP3 and WMA are tested first, by their last three letters alone;
 * every other kind must match its whole extension, dot included.
 */
#include "tags/music_kind.h"

#include "text/text.h"

namespace murvane {
namespace {

constexpr MusicExtension kExtensions[] = {
    {".flac", MusicKind::Flac},  {".ape", MusicKind::Ape}, {".m4a", MusicKind::M4a},
    {".ogg", MusicKind::Ogg},    {".oga", MusicKind::Ogg}, {".opus", MusicKind::Opus},
    {".wv", MusicKind::WavPack}, {".wav", MusicKind::Wav}, {".aif", MusicKind::Aiff},
    {".aiff", MusicKind::Aiff},
};

struct KindLabel {
    MusicKind kind;
    std::string_view label;
};

constexpr KindLabel kLabels[] = {
    {MusicKind::Mp3, "MP3"},   {MusicKind::Wma, "WMA"},    {MusicKind::Flac, "FLAC"},
    {MusicKind::Ape, "APE"},   {MusicKind::M4a, "M4A"},    {MusicKind::Ogg, "OGG"},
    {MusicKind::Opus, "OPUS"}, {MusicKind::WavPack, "WV"}, {MusicKind::Wav, "WAV"},
    {MusicKind::Aiff, "AIFF"},
};

}  // namespace

std::span<const MusicExtension> MusicExtensions() {
    return kExtensions;
}

MusicKind MusicKindOf(std::string_view name) {
    if (EndsInUpperAscii(name, "MP3")) return MusicKind::Mp3;
    if (EndsInUpperAscii(name, "WMA")) return MusicKind::Wma;
    for (const MusicExtension& known : kExtensions) {
        // Each lower-case table entry is upper-cased before the comparison, so the table holds one
        // spelling per extension.
        if (EndsInUpperAscii(name, UpperAscii(known.extension))) return known.kind;
    }
    return MusicKind::None;
}

std::string_view MusicKindLabel(MusicKind kind) {
    for (const KindLabel& entry : kLabels) {
        if (entry.kind == kind) return entry.label;
    }
    // None has no entry, so it falls through to the empty label.
    return {};
}

}  // namespace murvane

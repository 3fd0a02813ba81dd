// MP4 (M4A): atoms nest as moov > trak > mdia > minf > stbl > stsd (ISO/IEC 14496-12). The
// first track whose sample description is AAC (mp4a) or ALAC gives the figures: its sample entry,
// the esds or alac atom inside that, and the media header's timescale and duration. moov may come
// before or after mdat, whose size gives the bitrate when no atom declares one.
#include <array>
#include <string_view>
#include <vector>

#include "properties/audio_figures.h"
#include "properties/format_readers.h"
#include "properties/source_bytes.h"

namespace murvane {
namespace {

constexpr int kMaxDepth = 8;
constexpr int kMaxAtoms = 4096;  // visited in the whole file: real files have a few dozen
constexpr long long kMaxSampleEntryRead = 4096;
constexpr long long kSampleEntryFields = 28;  // after the atom header, up to the sample rate
constexpr unsigned kMpeg1AudioObject = 0x6B;
constexpr unsigned kMpeg2AudioObject = 0x69;
constexpr std::uint64_t kMaxDurationUnits = std::uint64_t{1} << 62;

struct Atom {
    long long bodyStart = 0;
    long long end = 0;
    std::array<char, 4> typeBytes{};
};

struct Clock {
    std::uint64_t timescale = 0;
    std::uint64_t duration = 0;
};

struct SampleEntry {
    AudioFormat format = AudioFormat::Aac;
    int channels = 0;
    int bits = 0;
    int sampleRate = 0;
    std::uint64_t averageBitrate = 0;  // bits a second, 0 when not declared
};

struct Track {
    Clock media;
    std::uint64_t editedDuration = 0;  // in the movie's timescale; 0 without an edit list
    std::optional<SampleEntry> entry;
};

struct Movie {
    Clock movie;
    std::optional<Track> audio;
    long long mdatBytes = 0;
    int atomsLeft = kMaxAtoms;
};

// The atom at `at` inside [.., end): a 32-bit size, or 1 and a 64-bit size after the type, or 0
// for "up to the end". An atom that claims more than its parent holds is cut at the parent's end.
std::optional<Atom> ReadAtom(ByteSource& source, long long at, long long end) {
    std::array<unsigned char, 16> header{};
    if (end - at < 8 || !ReadAt(source, at, std::span(header).first(8))) return std::nullopt;
    Atom atom;
    std::copy(header.begin() + 4, header.begin() + 8, atom.typeBytes.begin());
    std::uint64_t size = BigEndian(std::span(header).first(4));
    atom.bodyStart = at + 8;
    if (size == 1) {
        if (end - at < 16 || !ReadAt(source, at + 8, std::span(header).subspan(8, 8)))
            return std::nullopt;
        size = BigEndian(std::span(header).subspan(8, 8));
        atom.bodyStart = at + 16;
    } else if (size == 0) {
        size = static_cast<std::uint64_t>(end - at);
    }
    if (size < static_cast<std::uint64_t>(atom.bodyStart - at)) return std::nullopt;
    atom.end =
        size > static_cast<std::uint64_t>(end - at) ? end : at + static_cast<long long>(size);
    return atom;
}

// mvhd and mdhd: version, flags, then creation and modification times of 4 or 8 bytes, the
// timescale and the duration (4 or 8 bytes).
Clock ReadClock(ByteSource& source, const Atom& atom) {
    std::array<unsigned char, 32> body{};
    if (!ReadAt(source, atom.bodyStart, std::span(body).first(20))) return {};
    const bool wide = body[0] == 1;
    if (wide && !ReadAt(source, atom.bodyStart, body)) return {};
    const std::span<const unsigned char> fields = std::span(body).subspan(wide ? 20 : 12);
    const std::uint64_t duration = BigEndian(fields.subspan(4, wide ? 8 : 4));
    // All ones: the duration is not known.
    const std::uint64_t unknown = wide ? ~std::uint64_t{0} : 0xFFFFFFFFu;
    return {BigEndian(fields.first(4)), duration == unknown ? 0 : duration};
}

// elst: version, flags, entry count, then per entry the segment duration (in the movie's
// timescale) and the media time, 4 bytes each or 8 in version 1, and the rate. The presentation
// lasts as long as its segments that show media (an empty edit has media time -1): the AAC
// encoder's priming samples lie outside them.
std::uint64_t ReadEditList(ByteSource& source, const Atom& atom) {
    constexpr std::uint64_t kMaxEntries = 64;
    std::array<unsigned char, 8> head{};
    if (!ReadAt(source, atom.bodyStart, head)) return 0;
    const bool wide = head[0] == 1;
    const std::size_t field = wide ? 8 : 4;
    const std::uint64_t count = std::min(BigEndian(std::span(head).subspan(4, 4)), kMaxEntries);
    std::uint64_t total = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        std::array<unsigned char, 20> entry{};
        const auto at = atom.bodyStart + 8 + static_cast<long long>(i * (2 * field + 4));
        if (at >= atom.end || !ReadAt(source, at, std::span(entry).first(2 * field))) break;
        const std::uint64_t mediaTime = BigEndian(std::span(entry).subspan(field, field));
        const std::uint64_t empty = wide ? ~std::uint64_t{0} : 0xFFFFFFFFu;
        const std::uint64_t segment = BigEndian(std::span(entry).first(field));
        if (mediaTime != empty && segment <= kMaxDurationUnits - total) total += segment;
    }
    return total;
}

// An MPEG-4 descriptor's length: up to four bytes of seven bits each.
std::optional<std::size_t> DescriptorLength(std::span<const unsigned char> bytes, std::size_t& at) {
    std::size_t length = 0;
    for (int i = 0; i < 4; ++i) {
        if (at >= bytes.size()) return std::nullopt;
        const unsigned char byte = bytes[at++];
        length = length << 7 | (byte & 0x7F);
        if (!(byte & 0x80)) return length;
    }
    return length;
}

// esds: an ES_Descriptor (tag 3) holding a DecoderConfigDescriptor (tag 4), whose object type
// tells AAC from MP3 and which declares the maximum and average bitrates.
void ReadEsds(std::span<const unsigned char> body, SampleEntry& entry) {
    std::size_t at = 4;  // version and flags
    if (at >= body.size() || body[at++] != 3 || !DescriptorLength(body, at)) return;
    if (body.size() - std::min(at, body.size()) < 3) return;
    const unsigned flags = body[at + 2];
    at += 3;
    if (flags & 0x80) at += 2;                                    // depends on a stream
    if (flags & 0x40) at += at < body.size() ? 1 + body[at] : 0;  // URL
    if (flags & 0x20) at += 2;                                    // OCR stream
    if (at >= body.size() || body[at++] != 4 || !DescriptorLength(body, at)) return;
    if (at > body.size() || body.size() - at < 13) return;
    const unsigned objectType = body[at];
    if (objectType == kMpeg1AudioObject || objectType == kMpeg2AudioObject)
        entry.format = AudioFormat::Mp3;
    entry.averageBitrate = BigEndian(body.subspan(at + 9, 4));
    at += 13;
    // The DecoderSpecificInfo (tag 5) holds the AudioSpecificConfig: 5 bits of object type, 4 of
    // sampling frequency index (15: 24 bits of rate follow), 4 of channel configuration. The
    // sample entry's channel count is 2 for most files, whatever they hold.
    if (at >= body.size() || body[at++] != 5 || !DescriptorLength(body, at)) return;
    if (at > body.size() || body.size() - at < 5) return;
    const std::uint64_t bits = BigEndian(body.subspan(at, 5));  // 40 bits
    const bool explicitRate = (bits >> 31 & 15) == 15;
    const auto configuration = static_cast<int>(bits >> (explicitRate ? 3 : 27) & 15);
    // Configuration 7 is 7.1; 0 leaves the count to the sample entry.
    if (configuration > 0 && configuration < 8)
        entry.channels = configuration == 7 ? 8 : configuration;
}

// The alac atom inside the sample entry: version and flags, frame length, compatible version,
// bit depth, three tuning bytes, channels, maximum run, maximum frame bytes, average bitrate,
// sample rate.
void ReadAlacConfig(std::span<const unsigned char> body, SampleEntry& entry) {
    if (body.size() < 28) return;
    entry.bits = body[9];
    entry.channels = body[13];
    // The average bitrate at 20 is not read: ffmpeg writes the highest one there.
    entry.sampleRate = FieldOrZero(BigEndian(body.subspan(24, 4)), 10'000'000);
}

// The atoms inside a sample entry, after its fixed fields.
void ReadEntryChildren(std::span<const unsigned char> bytes, std::size_t at, SampleEntry& entry) {
    while (bytes.size() - std::min(at, bytes.size()) >= 8) {
        const std::uint64_t size = BigEndian(bytes.subspan(at, 4));
        if (size < 8 || size > bytes.size() - at) return;
        const auto body = bytes.subspan(at + 8, static_cast<std::size_t>(size) - 8);
        if (HasMagic(bytes, at + 4, "esds")) ReadEsds(body, entry);
        if (HasMagic(bytes, at + 4, "alac")) ReadAlacConfig(body, entry);
        at += static_cast<std::size_t>(size);
    }
}

// stsd: version and flags, the entry count, then the first entry: an audio sample entry with
// 6 reserved bytes, the data reference index, version, revision, vendor, channels, sample size,
// compression id, packet size and the sample rate as 16.16 fixed point.
std::optional<SampleEntry> ReadSampleDescription(ByteSource& source, const Atom& stsd) {
    if (!source.Seek(stsd.bodyStart, ByteSource::Origin::Start)) return std::nullopt;
    const std::vector<unsigned char> bytes =
        source.Read(std::min(stsd.end - stsd.bodyStart, kMaxSampleEntryRead));
    const std::span<const unsigned char> entryBytes =
        std::span(bytes).subspan(std::min<std::size_t>(8, bytes.size()));
    if (entryBytes.size() < 8 + kSampleEntryFields) return std::nullopt;
    const std::size_t entrySize =
        std::min<std::size_t>(BigEndian(entryBytes.first(4)), entryBytes.size());
    SampleEntry entry;
    if (HasMagic(entryBytes, 4, "alac")) {
        entry.format = AudioFormat::Alac;
    } else if (!HasMagic(entryBytes, 4, "mp4a")) {
        return std::nullopt;
    }
    const unsigned version = static_cast<unsigned>(BigEndian(entryBytes.subspan(16, 2)));
    entry.channels = static_cast<int>(BigEndian(entryBytes.subspan(24, 2)));
    entry.bits = static_cast<int>(BigEndian(entryBytes.subspan(26, 2)));
    entry.sampleRate = static_cast<int>(BigEndian(entryBytes.subspan(32, 4)) >> 16);
    // QuickTime's sound description versions 1 and 2 add 16 and 36 bytes of fields.
    const std::size_t children = 36 + (version == 1 ? 16 : version == 2 ? 36 : 0);
    ReadEntryChildren(entryBytes.first(entrySize), children, entry);
    return entry;
}

void Walk(ByteSource& source, long long begin, long long end, int depth, Movie& movie,
          Track* track);

void ReadAtomBody(ByteSource& source, const Atom& atom, int depth, Movie& movie, Track* track) {
    const std::string_view type(atom.typeBytes.data(), atom.typeBytes.size());
    if (type == "moov") {
        Walk(source, atom.bodyStart, atom.end, depth + 1, movie, nullptr);
    } else if (type == "trak") {
        Track trak;
        Walk(source, atom.bodyStart, atom.end, depth + 1, movie, &trak);
        if (trak.entry && !movie.audio) movie.audio = trak;
    } else if (track != nullptr &&
               (type == "mdia" || type == "minf" || type == "stbl" || type == "edts")) {
        Walk(source, atom.bodyStart, atom.end, depth + 1, movie, track);
    } else if (type == "mvhd") {
        movie.movie = ReadClock(source, atom);
    } else if (track != nullptr && type == "elst") {
        track->editedDuration = ReadEditList(source, atom);
    } else if (track != nullptr && type == "mdhd") {
        track->media = ReadClock(source, atom);
    } else if (track != nullptr && type == "stsd" && !track->entry) {
        track->entry = ReadSampleDescription(source, atom);
    } else if (type == "mdat") {
        movie.mdatBytes += atom.end - atom.bodyStart;
    }
}

void Walk(ByteSource& source, long long begin, long long end, int depth, Movie& movie,
          Track* track) {
    if (depth > kMaxDepth) return;
    long long at = begin;
    while (movie.atomsLeft > 0) {
        const auto atom = ReadAtom(source, at, end);
        if (!atom) return;
        --movie.atomsLeft;
        ReadAtomBody(source, *atom, depth, movie, track);
        at = atom->end;
    }
}

AudioProperties PropertiesOf(const Movie& movie) {
    const SampleEntry& entry = *movie.audio->entry;
    const Clock& media = movie.audio->media;
    Clock clock = media.timescale > 0 ? media : movie.movie;
    if (movie.audio->editedDuration > 0 && movie.movie.timescale > 0) {
        clock = {movie.movie.timescale, movie.audio->editedDuration};
    }
    AudioProperties properties;
    properties.format = entry.format;
    properties.lossless = entry.format == AudioFormat::Alac;
    properties.channels = FieldOrZero(static_cast<std::uint64_t>(entry.channels), 255);
    properties.sampleRate =
        entry.sampleRate > 0 ? entry.sampleRate : FieldOrZero(media.timescale, 10'000'000);
    if (properties.lossless) {
        properties.bitsPerSample = FieldOrZero(static_cast<std::uint64_t>(entry.bits), 64);
    }
    properties.durationMs = DurationMs(clock.duration, clock.timescale);
    properties.bitrateKbps = entry.averageBitrate > 0
                                 ? KbpsOfBitsPerSecond(entry.averageBitrate)
                                 : BitrateKbps(movie.mdatBytes, properties.durationMs);
    // Whether AAC is VBR is not told reliably (ffmpeg declares a maximum above the average of
    // the constant bitrate it keeps), so it stays false.
    return properties;
}

}  // namespace

std::optional<AudioProperties> ReadMp4Properties(ByteSource& source) {
    std::array<unsigned char, 8> first{};
    // Every MP4 file starts with an atom: ftyp, or in old files moov, mdat, free or wide.
    if (!ReadAt(source, 0, first)) return std::nullopt;
    Movie movie;
    Walk(source, 0, source.Size(), 0, movie, nullptr);
    if (!movie.audio) return std::nullopt;
    return PropertiesOf(movie);
}

}  // namespace murvane

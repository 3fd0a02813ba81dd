#include "tags/id3v2_reader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/byte_source.h"
#include "platform/memory_source.h"
#include "tags/id3v2_text.h"
#include "tags/unsynchronisation.h"

namespace murvane {
namespace {

using Origin = ByteSource::Origin;

constexpr long long kTagHeaderSize = 10;
constexpr unsigned char kUnsynchronisationFlag = 0x80;
constexpr unsigned char kExtendedHeaderFlag = 0x40;
// The second flag byte of a version 2.4 frame.
constexpr unsigned char kFrameUnsynchronised = 0x02;
constexpr unsigned char kFrameDataLengthIndicator = 0x01;
constexpr std::size_t kDataLengthIndicatorSize = 4;

struct TextFrame {
    std::string_view id;
    Text TrackInfo::*field;
    bool hasLanguageField;
};

// The frames taken into the record; identifiers are compared byte for byte.
constexpr TextFrame kVersion3TextFrames[] = {
    {"TIT2", &TrackInfo::title, false},    {"TPE1", &TrackInfo::artist, false},
    {"TALB", &TrackInfo::album, false},    {"COMM", &TrackInfo::comment, true},
    {"TRCK", &TrackInfo::track, false},    {"TYER", &TrackInfo::year, false},
    {"TCOM", &TrackInfo::composer, false}, {"TENC", &TrackInfo::encodedBy, false},
    {"TCOP", &TrackInfo::rights, false},   {"WXXX", &TrackInfo::url, false},
    {"TCON", &TrackInfo::genre, false},    {"USLT", &TrackInfo::lyrics, true},
};
constexpr TextFrame kVersion2TextFrames[] = {
    {"TT2", &TrackInfo::title, false},    {"TP1", &TrackInfo::artist, false},
    {"TAL", &TrackInfo::album, false},    {"COM", &TrackInfo::comment, true},
    {"TRK", &TrackInfo::track, false},    {"TYE", &TrackInfo::year, false},
    {"TCM", &TrackInfo::composer, false}, {"TEN", &TrackInfo::encodedBy, false},
    {"TCR", &TrackInfo::rights, false},   {"WXX", &TrackInfo::url, false},
    {"TCO", &TrackInfo::genre, false},    {"ULT", &TrackInfo::lyrics, true},
};

enum class SizeForm { Plain24, Plain32, Synchsafe32 };

struct FrameLayout {
    std::size_t idLength;
    SizeForm sizeForm;
    long long flagLength;
    std::string_view pictureId;
    std::span<const TextFrame> textFrames;
    bool frameFormatFlags = false;  // version 2.4 only: its frames say how their data is stored
    bool everyFrameUnsynchronised = false;
};

// Version 2.2 has three-character identifiers and sizes and no frame flags; versions 2.3 and
// 2.4 have four-character ones and two flag bytes.
constexpr FrameLayout kVersion2Layout{3, SizeForm::Plain24, 0, "PIC", kVersion2TextFrames};
constexpr FrameLayout kVersion3Layout{4, SizeForm::Plain32, 2, "APIC", kVersion3TextFrames};
constexpr FrameLayout kVersion4Layout{4,      SizeForm::Synchsafe32, 2,
                                      "APIC", kVersion3TextFrames,   /*frameFormatFlags=*/true};

struct FrameHeader {
    Text id;
    long long size = 0;
    unsigned char formatFlags = 0;  // the second flag byte
};

long long BigEndian(std::span<const unsigned char> bytes) {
    long long value = 0;
    for (const unsigned char byte : bytes) value = value << 8 | byte;
    return value;
}

long long Synchsafe(std::span<const unsigned char> bytes) {
    long long value = 0;
    for (const unsigned char byte : bytes) value = value << 7 | (byte & 0x7F);
    return value;
}

bool IsSynchsafe(std::span<const unsigned char> bytes) {
    for (const unsigned char byte : bytes) {
        if (byte & 0x80) return false;
    }
    return true;
}

long long FrameSize(std::span<const unsigned char> bytes, SizeForm form) {
    // Version 2.4 writes synchsafe sizes; a size with a high bit set cannot be one, so it is
    // taken as the plain number that some writers put there instead.
    if (form == SizeForm::Synchsafe32 && IsSynchsafe(bytes)) return Synchsafe(bytes);
    if (form == SizeForm::Plain24) return BigEndian(bytes);
    // Held as a signed 32-bit number: a size with the top bit set is negative and ignored.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(BigEndian(bytes)));
}

// Missing bytes at the end of the file read as zeros: an empty identifier and size 0.
FrameHeader ReadFrameHeader(ByteSource& source, const FrameLayout& layout) {
    std::array<unsigned char, 8> bytes{};
    const std::size_t sizeLength = layout.sizeForm == SizeForm::Plain24 ? 3 : 4;
    source.ReadInto(std::span(bytes).first(layout.idLength + sizeLength));
    std::array<unsigned char, 2> flags{};
    const long long flagsAt = source.Position();
    source.ReadInto(std::span(flags).first(static_cast<std::size_t>(layout.flagLength)));
    source.Seek(flagsAt + layout.flagLength, Origin::Start);
    const std::string_view id(reinterpret_cast<const char*>(bytes.data()), layout.idLength);
    return {Text(id.substr(0, id.find('\0'))),
            FrameSize(std::span(bytes).subspan(layout.idLength, sizeLength), layout.sizeForm),
            flags[1]};
}

// Picture frames are read with a fixed shape in mind: an encoding byte, an "image/png" or
// "image/jpeg" type (a three-character format in version 2.2), the picture type and an empty
// description. Whatever follows is taken as the image.
void ReadPicture(ByteSource& source, const FrameLayout& layout, long long frameSize,
                 TrackInfo& info) {
    long long imageSize = frameSize - 6;
    if (layout.idLength == 4) {
        source.Seek(7, Origin::Current);  // encoding byte and "image/"
        const bool png = source.Read(3) == std::vector<unsigned char>{'p', 'n', 'g'};
        source.Seek(png ? 3 : 4, Origin::Current);
        imageSize = frameSize - (png ? 13 : 14);
    } else {
        source.Seek(6, Origin::Current);
    }
    info.picture = imageSize > 0 ? source.Read(imageSize) : std::vector<unsigned char>{};
}

void ReadFrameBody(ByteSource& source, const FrameLayout& layout, const FrameHeader& frame,
                   TrackInfo& info, LegacyTextConverter& legacyText) {
    for (const TextFrame& text : layout.textFrames) {
        if (frame.id == text.id) {
            std::array<unsigned char, 512> small;
            std::vector<unsigned char> large;
            const std::span<const unsigned char> data = source.Read(frame.size, small, large);
            info.*text.field = DecodeId3v2Text(data, text.hasLanguageField, legacyText);
            return;
        }
    }
    if (frame.id == layout.pictureId) {
        ReadPicture(source, layout, frame.size, info);
        return;
    }
    source.Seek(frame.size, Origin::Current);
}

// A version 2.4 frame may store its data unsynchronised or after a data-length indicator; such
// data is read whole, made plain and read from memory.
void ReadFrame(ByteSource& source, const FrameLayout& layout, const FrameHeader& frame,
               TrackInfo& info, LegacyTextConverter& legacyText) {
    const bool unsynchronised =
        layout.everyFrameUnsynchronised || (frame.formatFlags & kFrameUnsynchronised);
    const bool lengthIndicator = frame.formatFlags & kFrameDataLengthIndicator;
    if (!layout.frameFormatFlags || (!unsynchronised && !lengthIndicator)) {
        ReadFrameBody(source, layout, frame, info, legacyText);
        return;
    }
    const std::vector<unsigned char> stored = source.Read(frame.size);
    std::span<const unsigned char> data(stored);
    if (lengthIndicator) data = data.subspan(std::min(kDataLengthIndicatorSize, data.size()));
    const std::vector<unsigned char> plain =
        unsynchronised ? RemoveUnsynchronisation(data) : std::vector(data.begin(), data.end());
    MemorySource plainSource(plain);
    const FrameHeader plainFrame{frame.id, static_cast<long long>(plain.size())};
    ReadFrameBody(plainSource, layout, plainFrame, info, legacyText);
}

// An extended header (ID3v2.3 section 3.2, ID3v2.4 section 3.2) sits between the tag header and
// the first frame. Version 2.3 gives its size without the four size bytes, version 2.4 as a
// synchsafe number that includes them. One that does not fit in the tag is not skipped.
void SkipExtendedHeader(ByteSource& source, unsigned char version, long long tagEnd) {
    const long long start = source.Position();
    std::array<unsigned char, 4> bytes{};
    source.ReadInto(bytes);
    const long long end = version == 3 ? start + 4 + BigEndian(bytes) : start + Synchsafe(bytes);
    source.Seek(end >= start + 4 && end <= tagEnd ? end : start, Origin::Start);
}

// Padding reads as frame headers of zeros, which change nothing; a run of them is passed over
// at once, whole headers only, so that whatever follows is read exactly where it would be.
// True when it moved.
bool SkipPadding(ByteSource& source, const FrameLayout& layout, long long tagEnd) {
    const long long headerSize = static_cast<long long>(layout.idLength) +
                                 (layout.sizeForm == SizeForm::Plain24 ? 3 : 4) + layout.flagLength;
    const long long zeros = source.ZeroBytesAhead(tagEnd);
    if (zeros < headerSize) return false;
    source.Seek(zeros / headerSize * headerSize, Origin::Current);
    return true;
}

void ReadFrames(ByteSource& source, const FrameLayout& layout, long long tagEnd, TrackInfo& info,
                LegacyTextConverter& legacyText) {
    // The loop also stops at the end of the file: a tag that claims more than the file holds
    // would otherwise never reach its end.
    do {
        if (SkipPadding(source, layout, tagEnd) && source.Position() >= tagEnd) break;
        const FrameHeader frame = ReadFrameHeader(source, layout);
        if (frame.size > 0) ReadFrame(source, layout, frame, info, legacyText);
    } while (source.Position() < tagEnd && !source.AtEnd());
}

FrameLayout LayoutFor(unsigned char version, unsigned char tagFlags) {
    if (version < 3) return kVersion2Layout;
    if (version == 3) return kVersion3Layout;
    FrameLayout layout = kVersion4Layout;
    layout.everyFrameUnsynchronised = tagFlags & kUnsynchronisationFlag;
    return layout;
}

// The part of the tag after its header, from the position of `source` up to `tagEnd`.
void ReadTagBody(ByteSource& source, unsigned char version, unsigned char flags, long long tagEnd,
                 TrackInfo& info, LegacyTextConverter& legacyText) {
    if (version >= 3 && (flags & kExtendedHeaderFlag)) SkipExtendedHeader(source, version, tagEnd);
    ReadFrames(source, LayoutFor(version, flags), tagEnd, info, legacyText);
}

}  // namespace

bool ReadId3v2Tag(ByteSource& source, TrackInfo& info, LegacyTextConverter& legacyText,
                  long long start) {
    source.Seek(start, Origin::Start);
    std::array<unsigned char, 10> header{};
    source.ReadInto(header);
    if (std::string_view(reinterpret_cast<const char*>(header.data()), 3) != "ID3") return false;
    const unsigned char version = header[3];
    const unsigned char flags = header[5];
    const long long tagEnd = start + Synchsafe(std::span(header).subspan(6)) + kTagHeaderSize;
    // Versions 2.2 and 2.3 unsynchronise the whole tag after its header, frame headers included;
    // version 2.4 does it frame by frame.
    if (version < 4 && (flags & kUnsynchronisationFlag)) {
        const std::vector<unsigned char> plain =
            RemoveUnsynchronisation(source.Read(tagEnd - start - kTagHeaderSize));
        MemorySource plainSource(plain);
        ReadTagBody(plainSource, version, flags, static_cast<long long>(plain.size()), info,
                    legacyText);
    } else {
        ReadTagBody(source, version, flags, tagEnd, info, legacyText);
    }
    return true;
}

}  // namespace murvane

#include "tags/mp4_reader.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "platform/text_conversion.h"
#include "tags/tag_numbers.h"

namespace murvane {
namespace {

using Origin = ByteSource::Origin;

constexpr long long kHeaderSize = 8;
constexpr long long kLargeHeaderSize = 16;
constexpr std::uint64_t kUtf16Type = 2;

struct Atom {
    std::array<char, 4> type{};
    long long end = 0;  // where the next atom starts; never past the parent's end
};

bool IsType(const Atom& atom, std::string_view type) {
    return std::string_view(atom.type.data(), atom.type.size()) == type;
}

// The header of the atom at the position, which must end by `parentEnd`; leaves the position
// at the atom's content. False when no atom fits there or its size is smaller than its header.
bool ReadAtomHeader(ByteSource& source, long long parentEnd, Atom& atom) {
    const long long start = source.Position();
    if (parentEnd - start < kHeaderSize) return false;
    std::uint64_t size = ReadBigEndian(source, 4);
    atom.type = {};
    source.ReadInto(std::span(reinterpret_cast<unsigned char*>(atom.type.data()), 4));
    long long headerSize = kHeaderSize;
    if (size == 1) {
        size = ReadBigEndian(source, 8);
        headerSize = kLargeHeaderSize;
    }
    if (size == 0) {
        atom.end = parentEnd;
        return true;
    }
    if (OffsetOf(size) < headerSize) return false;
    atom.end = std::min(parentEnd, start + OffsetOf(size));
    return source.Position() <= atom.end;
}

// Moves to the content of the first atom of `type` between the position and `end`.
bool FindChild(ByteSource& source, long long end, std::string_view type, Atom& found) {
    // Every atom takes eight bytes at least, so the walk ends where its parent does.
    while (ReadAtomHeader(source, end, found)) {
        if (IsType(found, type)) return true;
        source.Seek(found.end, Origin::Start);
    }
    return false;
}

// The meta atom is a full atom (a version and flags before its children) in MP4 files, a plain
// one in some QuickTime files, where the first four bytes are the first child's size.
void SkipMetaVersion(ByteSource& source) {
    if (ReadBigEndian(source, 4) != 0) source.Seek(-4, Origin::Current);
}

bool FindItemList(ByteSource& source, Atom& list) {
    Atom moov;
    Atom udta;
    Atom meta;
    source.Seek(0, Origin::Start);
    if (!FindChild(source, source.Size(), "moov", moov)) return false;
    if (!FindChild(source, moov.end, "udta", udta)) return true;
    if (!FindChild(source, udta.end, "meta", meta)) return true;
    SkipMetaVersion(source);
    if (!FindChild(source, meta.end, "ilst", list)) list.end = source.Position();
    return true;
}

struct TextItem {
    std::string_view type;
    Text TrackInfo::*field;
};

constexpr TextItem kTextItems[] = {
    {"\xA9nam", &TrackInfo::title},
    {"\xA9"
     "ART",
     &TrackInfo::artist},
    {"\xA9"
     "alb",
     &TrackInfo::album},
    {"\xA9"
     "day",
     &TrackInfo::year},
    {"\xA9gen", &TrackInfo::genre},
    {"\xA9"
     "cmt",
     &TrackInfo::comment},
    {"\xA9wrt", &TrackInfo::composer},
};

Text ItemText(std::span<const unsigned char> value, std::uint64_t type,
              LegacyTextConverter& legacyText) {
    if (type != kUtf16Type) {
        return legacyText.ToUtf8({reinterpret_cast<const char*>(value.data()), value.size()});
    }
    std::vector<unsigned char> littleEndian(value.begin(), value.end());
    for (std::size_t i = 0; i + 1 < littleEndian.size(); i += 2) {
        std::swap(littleEndian[i], littleEndian[i + 1]);
    }
    return WideToText(littleEndian);
}

// trkn: two reserved bytes, the track number and the number of tracks, 16 bits each.
Text TrackText(std::span<const unsigned char> value) {
    std::array<unsigned char, 6> bytes{};
    std::copy_n(value.begin(), std::min(value.size(), bytes.size()), bytes.begin());
    const auto number = static_cast<long long>(BigEndianOf(std::span(bytes).subspan(2, 2)));
    const auto total = static_cast<long long>(BigEndianOf(std::span(bytes).subspan(4, 2)));
    if (number == 0 && total == 0) return {};
    return total == 0 ? NumberText(number) : NumberText(number) + "/" + NumberText(total);
}

// gnre: the ID3v1 genre number plus one, in 16 bits.
Text GenreText(std::span<const unsigned char> value, const std::vector<Text>& genreNames) {
    const auto number = BigEndianOf(value.first(std::min<std::size_t>(value.size(), 2)));
    return number >= 1 && number <= genreNames.size() ? genreNames[number - 1] : Text();
}

// One item of the list: its first data atom (a type indicator, a locale, then the value).
void ReadItem(ByteSource& source, const Atom& item, TrackInfo& info,
              const std::vector<Text>& genreNames, LegacyTextConverter& legacyText) {
    Atom data;
    if (!FindChild(source, item.end, "data", data)) return;
    source.LimitReadsTo(data.end);
    const std::uint64_t type = ReadBigEndian(source, 4) & 0xFFFFFF;
    source.Seek(4, Origin::Current);
    std::array<unsigned char, 512> small;
    std::vector<unsigned char> large;
    const long long length = data.end - source.Position();
    if (IsType(item, "covr")) {
        info.picture = source.Read(length);
    } else if (IsType(item, "trkn")) {
        info.track = TrackText(source.Read(length, small, large));
    } else if (IsType(item, "gnre")) {
        info.genre = GenreText(source.Read(length, small, large), genreNames);
    } else {
        for (const TextItem& text : kTextItems) {
            if (IsType(item, text.type)) {
                info.*text.field = ItemText(source.Read(length, small, large), type, legacyText);
            }
        }
    }
    source.LiftReadLimit();
}

}  // namespace

bool ReadMp4Tags(ByteSource& source, TrackInfo& info, const std::vector<Text>& genreNames,
                 LegacyTextConverter& legacyText) {
    Atom list;
    if (!FindItemList(source, list)) return false;
    Atom item;
    while (ReadAtomHeader(source, list.end, item)) {
        ReadItem(source, item, info, genreNames, legacyText);
        source.Seek(item.end, Origin::Start);
    }
    return true;
}

}  // namespace murvane

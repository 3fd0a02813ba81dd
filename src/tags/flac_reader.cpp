#include "tags/flac_reader.h"

#include <array>
#include <string_view>

#include "tags/tag_numbers.h"
#include "tags/vorbis_comment.h"

namespace murvane {
namespace {

using Origin = ByteSource::Origin;

constexpr unsigned kVorbisCommentBlock = 4;
constexpr unsigned kPictureBlock = 6;
constexpr unsigned kInvalidBlock = 127;
constexpr unsigned char kLastBlockFlag = 0x80;
constexpr std::uint64_t kFrontCover = 3;
constexpr unsigned char kId3FooterFlag = 0x10;

bool StartsWith(const std::array<unsigned char, 10>& bytes, std::string_view magic) {
    return std::string_view(reinterpret_cast<const char*>(bytes.data()), magic.size()) == magic;
}

// Where the FLAC stream starts: after an ID3v2 tag that some taggers put before it.
long long StreamStart(ByteSource& source) {
    source.Seek(0, Origin::Start);
    std::array<unsigned char, 10> header{};
    source.ReadInto(header);
    if (!StartsWith(header, "ID3")) return 0;
    long long size = 0;
    for (std::size_t i = 6; i < 10; ++i) size = size << 7 | (header[i] & 0x7F);
    return 10 + size + ((header[5] & kId3FooterFlag) ? 10 : 0);
}

// A PICTURE block: picture type, MIME type, description, four numbers of the image's shape,
// then the length of the image data and the data.
void ReadPicture(ByteSource& source, bool& haveFront, TrackInfo& info) {
    const std::uint64_t type = ReadBigEndian(source, 4);
    source.Seek(OffsetOf(ReadBigEndian(source, 4)), Origin::Current);  // MIME type
    source.Seek(OffsetOf(ReadBigEndian(source, 4)), Origin::Current);  // description
    source.Seek(16, Origin::Current);
    const long long length = OffsetOf(ReadBigEndian(source, 4));
    const bool front = type == kFrontCover;
    if (haveFront || (!front && !info.picture.empty())) return;
    info.picture = source.Read(length);
    haveFront = front;
}

}  // namespace

bool ReadFlacTags(ByteSource& source, TrackInfo& info, LegacyTextConverter& legacyText) {
    source.Seek(StreamStart(source), Origin::Start);
    std::array<unsigned char, 4> marker{};
    if (source.ReadInto(marker) != marker.size() ||
        std::string_view(reinterpret_cast<const char*>(marker.data()), 4) != "fLaC") {
        return false;
    }
    bool haveFront = false;
    // Every block header moves the position on by four bytes at least, so the walk ends at the
    // end of the file even when no block says it is the last.
    for (bool last = false; !last && !source.AtEnd();) {
        const auto header = static_cast<unsigned>(ReadBigEndian(source, 1));
        const long long length = OffsetOf(ReadBigEndian(source, 3));
        const long long start = source.Position();
        const unsigned type = header & ~unsigned{kLastBlockFlag};
        if (type == kInvalidBlock) break;
        last = header & kLastBlockFlag;
        source.LimitReadsTo(start + length);
        if (type == kVorbisCommentBlock) ReadVorbisComment(source, info, legacyText);
        if (type == kPictureBlock) ReadPicture(source, haveFront, info);
        source.LiftReadLimit();
        source.Seek(start + length, Origin::Start);
    }
    return true;
}

}  // namespace murvane

#include "tags/ogg_reader.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "tags/ogg_packet_source.h"
#include "tags/tag_numbers.h"
#include "tags/vorbis_comment.h"

namespace murvane {
namespace {

using Origin = ByteSource::Origin;

constexpr std::size_t kPageHeaderSize = 27;
constexpr unsigned char kFirstPageFlag = 0x02;
constexpr unsigned kFlacCommentBlock = 4;
// A comment header with a large picture runs over a few hundred pages of 64 KiB. The walk stops
// after this many pages, so that a packet that never ends costs neither time nor memory in
// proportion to a large file.
constexpr int kMostPagesWalked = 8192;

struct Page {
    unsigned char flags = 0;
    std::uint32_t serial = 0;
    std::array<unsigned char, 255> lacing{};
    std::size_t segments = 0;
    long long bodyStart = 0;
};

bool ReadPage(ByteSource& source, Page& page) {
    std::array<unsigned char, kPageHeaderSize> header{};
    if (source.ReadInto(header) != header.size() ||
        std::string_view(reinterpret_cast<const char*>(header.data()), 4) != "OggS") {
        return false;
    }
    page.flags = header[5];
    page.serial = static_cast<std::uint32_t>(LittleEndianOf(std::span(header).subspan(14, 4)));
    page.segments = header[26];
    page.lacing = {};
    source.ReadInto(std::span(page.lacing).first(page.segments));
    page.bodyStart = source.Position();
    return true;
}

// The file's pieces of the first two packets of the first logical stream: the identification
// header and the comment header. A packet ends with a segment shorter than 255 bytes.
struct HeaderPackets {
    std::vector<FileSpan> pieces[2];
};

// Adds the segments of one page to the packets it continues; true once both packets are whole.
bool AddSegments(const Page& page, long long fileSize, std::size_t& packet,
                 HeaderPackets& packets) {
    long long offset = page.bodyStart;
    for (std::size_t i = 0; i < page.segments && packet < 2; ++i) {
        const long long length = std::min<long long>(page.lacing[i], fileSize - offset);
        std::vector<FileSpan>& pieces = packets.pieces[packet];
        // The segments of one page lie one after the other: they make one piece.
        if (!pieces.empty() && pieces.back().offset + pieces.back().length == offset) {
            pieces.back().length += std::max<long long>(length, 0);
        } else if (length > 0) {
            pieces.push_back({offset, length});
        }
        offset += page.lacing[i];
        if (page.lacing[i] < 255) ++packet;
    }
    return packet == 2;
}

bool FindHeaderPackets(ByteSource& source, HeaderPackets& packets) {
    source.Seek(0, Origin::Start);
    Page page;
    if (!ReadPage(source, page) || !(page.flags & kFirstPageFlag)) return false;
    const std::uint32_t serial = page.serial;
    std::size_t packet = 0;
    for (int walked = 1; walked <= kMostPagesWalked; ++walked) {
        long long bodyLength = 0;
        for (std::size_t i = 0; i < page.segments; ++i) bodyLength += page.lacing[i];
        if (page.serial == serial && AddSegments(page, source.Size(), packet, packets)) break;
        source.Seek(page.bodyStart + bodyLength, Origin::Start);
        if (!ReadPage(source, page)) break;
    }
    return true;
}

bool PacketStartsWith(OggPacketSource& packet, std::string_view magic) {
    std::array<unsigned char, 8> bytes{};
    const std::size_t got = packet.ReadInto(std::span(bytes).first(magic.size()));
    return got == magic.size() &&
           std::string_view(reinterpret_cast<const char*>(bytes.data()), got) == magic;
}

// How the comment packet of a codec begins, before its Vorbis comment; empty for a codec
// that is not read.
std::string_view CommentPrefixFor(OggPacketSource& identification, bool& flacBlock) {
    flacBlock = false;
    if (PacketStartsWith(identification, "\x01vorbis")) return "\x03vorbis";
    identification.Seek(0, Origin::Start);
    if (PacketStartsWith(identification, "OpusHead")) return "OpusTags";
    identification.Seek(0, Origin::Start);
    flacBlock = PacketStartsWith(identification,
                                 "\x7F"
                                 "FLAC");
    return {};
}

}  // namespace

bool ReadOggTags(ByteSource& source, TrackInfo& info, LegacyTextConverter& legacyText) {
    HeaderPackets packets;
    if (!FindHeaderPackets(source, packets)) return false;
    OggPacketSource identification(source, packets.pieces[0]);
    bool flacBlock = false;
    const std::string_view prefix = CommentPrefixFor(identification, flacBlock);
    if (prefix.empty() && !flacBlock) return false;
    OggPacketSource comment(source, packets.pieces[1]);
    if (flacBlock) {
        // A FLAC metadata block header: the block type, then a 24-bit length.
        const auto type = static_cast<unsigned>(ReadBigEndian(comment, 1)) & 0x7F;
        comment.Seek(3, Origin::Current);
        if (type == kFlacCommentBlock) ReadVorbisComment(comment, info, legacyText);
    } else if (PacketStartsWith(comment, prefix)) {
        ReadVorbisComment(comment, info, legacyText);
    }
    return true;
}

}  // namespace murvane

// Builders of the container layouts that the format readers take apart, for byte-level tests:
// Vorbis comments, FLAC blocks, Ogg pages, MP4 atoms, APE tags and RIFF/IFF chunks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/bytes.h"

namespace murvane::testing {

// A vendor string and the comments; `count` replaces the number of comments when given.
inline std::string VorbisComment(const std::vector<std::string>& comments,
                                 std::uint64_t count = ~std::uint64_t{0}) {
    ByteBuilder bytes;
    bytes.LittleEndian(6, 4).Raw("vendor");
    // The ~0 default means no count was given, so the real number of comments is written.
    bytes.LittleEndian(count == ~std::uint64_t{0} ? comments.size() : count, 4);
    // Each comment is a 4-byte little-endian length followed by its bytes; the vendor is the
    // 6-byte string "vendor".
    for (const std::string& comment : comments) bytes.LittleEndian(comment.size(), 4).Raw(comment);
    return bytes.Bytes();
}

// One metadata block: a header byte with the type in its low 7 bits and 0x80 marking the last
// block, then a 3-byte big-endian payload length and the payload.
inline std::string FlacBlock(unsigned type, const std::string& payload, bool last = false) {
    return ByteBuilder()
        .BigEndian(type | (last ? 0x80u : 0u), 1)
        .BigEndian(payload.size(), 3)
        .Raw(payload)
        .Bytes();
}

inline std::string FlacPicture(std::uint32_t type, const std::string& image) {
    // Picture type, a 9-byte MIME type, an empty description, then 16 zero bytes for width,
    // height, depth and colour count, then the image length and bytes. For a 3-byte image the
    // length field starts 7 bytes before the end.
    return ByteBuilder()
        .BigEndian(type, 4)
        .BigEndian(9, 4)
        .Raw("image/png")
        .BigEndian(0, 4)
        .Zeros(16)
        .BigEndian(image.size(), 4)
        .Raw(image)
        .Bytes();
}

// One Ogg page; the CRC is left zero, as the readers do not check it.
inline std::string OggPage(unsigned char flags, std::uint32_t serial,
                           const std::vector<unsigned char>& lacing, const std::string& body) {
    ByteBuilder page;
    // In order: capture pattern, version 0, header type flags, an 8-byte granule position, the
    // serial, then 8 zero bytes for sequence number and checksum.
    page.Raw("OggS").Zeros(1).BigEndian(flags, 1).Zeros(8).LittleEndian(serial, 4).Zeros(8);
    // The segment count is one byte, so a page holds at most 255 lacing values.
    page.BigEndian(lacing.size(), 1);
    for (const unsigned char value : lacing) page.BigEndian(value, 1);
    return page.Raw(body).Bytes();
}

// The packets of one stream laid out in pages of at most `segmentsPerPage` segments; the first
// page begins the stream.
inline std::vector<std::string> OggPages(std::uint32_t serial,
                                         const std::vector<std::string>& packets,
                                         std::size_t segmentsPerPage = 255) {
    std::vector<unsigned char> lacing;
    std::string data;
    for (const std::string& packet : packets) {
        std::size_t left = packet.size();
        // A packet becomes 255-byte segments and one shorter value. 600 bytes give 255, 255, 90,
        // and a 255-byte packet gives 255, 0, where the 0 marks its end.
        while (left >= 255) {
            lacing.push_back(255);
            left -= 255;
        }
        lacing.push_back(static_cast<unsigned char>(left));
        data += packet;
    }
    std::vector<std::string> pages;
    std::size_t offset = 0;
    // Each page takes the next segmentsPerPage lacing values and as many bytes of data as they add
    // up to. Only the first page carries 0x02, beginning of stream.
    for (std::size_t first = 0; first < lacing.size(); first += segmentsPerPage) {
        const std::vector<unsigned char> part(
            lacing.begin() + static_cast<long>(first),
            lacing.begin() + static_cast<long>(std::min(lacing.size(), first + segmentsPerPage)));
        std::size_t length = 0;
        for (const unsigned char value : part) length += value;
        pages.push_back(
            OggPage(first == 0 ? 0x02 : 0x00, serial, part, data.substr(offset, length)));
        offset += length;
    }
    return pages;
}

inline std::string Atom(const std::string& type, const std::string& payload) {
    // The 4-byte big-endian size counts the 8-byte header of size and type as well as the payload.
    return ByteBuilder().BigEndian(8 + payload.size(), 4).Raw(type).Raw(payload).Bytes();
}

inline std::string DataAtom(std::uint32_t type, const std::string& value) {
    // The value comes after a 4-byte type indicator and 4 zero bytes.
    return Atom("data", ByteBuilder().BigEndian(type, 4).Zeros(4).Raw(value).Bytes());
}

// moov/udta/meta/ilst around the given items.
inline std::string Moov(const std::string& items) {
    // meta starts with 4 zero version and flag bytes before its hdlr and ilst children, as a full
    // atom does.
    const std::string meta = ByteBuilder()
                                 .Zeros(4)
                                 .Raw(Atom("hdlr", std::string(25, '\0')))
                                 .Raw(Atom("ilst", items))
                                 .Bytes();
    // A zeroed mvhd comes before udta, so the items are not the first child of moov.
    return Atom("moov", Atom("mvhd", std::string(100, '\0')) + Atom("udta", Atom("meta", meta)));
}

inline std::string ApeItem(const std::string& key, const std::string& value,
                           std::uint32_t flags = 0) {
    // Value size and flags, both little-endian, then the key ended by a zero byte, then the value.
    return ByteBuilder()
        .LittleEndian(value.size(), 4)
        .LittleEndian(flags, 4)
        .Raw(key)
        .Zeros(1)
        .Raw(value)
        .Bytes();
}

inline std::string ApeBlock(std::uint32_t version, std::uint64_t size, std::uint64_t count,
                            std::uint32_t flags) {
    // A 32-byte header or footer: preamble, version, tag size, item count, flags and 8 reserved
    // zero bytes.
    return ByteBuilder()
        .Raw("APETAGEX")
        .LittleEndian(version, 4)
        .LittleEndian(size, 4)
        .LittleEndian(count, 4)
        .LittleEndian(flags, 4)
        .Zeros(8)
        .Bytes();
}

// Items and a footer; with a header before them when `header` is set.
inline std::string ApeTag(const std::vector<std::string>& items, bool header = false,
                          std::uint32_t version = 2000) {
    std::string body;
    for (const std::string& item : items) body += item;
    // The size counts the items and the 32-byte footer but not the header; items of 20 bytes in
    // all give 52.
    const std::uint64_t size = body.size() + 32;
    // 0xA0000000 sets the has-header and is-header bits; the footer then carries only the
    // has-header bit.
    const std::string head = header ? ApeBlock(version, size, items.size(), 0xA0000000u) : "";
    return head + body + ApeBlock(version, size, items.size(), header ? 0x80000000u : 0);
}

inline std::string RiffChunk(const std::string& id, const std::string& data) {
    ByteBuilder chunk;
    chunk.Raw(id).LittleEndian(data.size(), 4).Raw(data);
    // Chunk data are padded to an even length, and the size field keeps the unpadded length.
    if (data.size() % 2) chunk.Zeros(1);
    return chunk.Bytes();
}

inline std::string IffChunk(const std::string& id, const std::string& data) {
    ByteBuilder chunk;
    chunk.Raw(id).BigEndian(data.size(), 4).Raw(data);
    if (data.size() % 2) chunk.Zeros(1);
    return chunk.Bytes();
}

inline std::string Wave(const std::string& chunks) {
    // The form size counts the 4-byte WAVE type and the chunks, not the 8 bytes of RIFF and the
    // size itself.
    return ByteBuilder()
        .Raw("RIFF")
        .LittleEndian(4 + chunks.size(), 4)
        .Raw("WAVE")
        .Raw(chunks)
        .Bytes();
}

inline std::string Aiff(const std::string& chunks) {
    return ByteBuilder()
        .Raw("FORM")
        .BigEndian(4 + chunks.size(), 4)
        .Raw("AIFF")
        .Raw(chunks)
        .Bytes();
}

// A minimal ID3v2.3 tag with one text frame in encoding 0.
inline std::string Id3v2Title(const std::string& title) {
    // TIT2, a 4-byte size of the title plus its encoding byte, two zero flag bytes, encoding 0,
    // then the title.
    const std::string frame =
        ByteBuilder().Raw("TIT2").BigEndian(title.size() + 1, 4).Zeros(3).Raw(title).Bytes();
    ByteBuilder tag;
    // Version 3, revision 0, and a zero flags byte at offset 5.
    tag.Raw("ID3").BigEndian(0x030000, 3);
    // The tag size is syncsafe, 7 bits in each of four bytes. The 14-byte frame for the title ID3
    // gives 00 00 00 0E.
    for (int shift = 21; shift >= 0; shift -= 7) tag.BigEndian((frame.size() >> shift) & 0x7F, 1);
    return tag.Raw(frame).Bytes();
}

}  // namespace murvane::testing

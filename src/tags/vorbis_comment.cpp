#include "tags/vorbis_comment.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "tags/tag_numbers.h"

namespace murvane {
namespace {

using Origin = ByteSource::Origin;

struct CommentField {
    std::string_view key;  // upper-case
    Text TrackInfo::*field;
};

constexpr CommentField kFields[] = {
    {"TITLE", &TrackInfo::title},       {"ARTIST", &TrackInfo::artist},
    {"ALBUM", &TrackInfo::album},       {"DATE", &TrackInfo::year},
    {"TRACKNUMBER", &TrackInfo::track}, {"GENRE", &TrackInfo::genre},
    {"COMMENT", &TrackInfo::comment},   {"DESCRIPTION", &TrackInfo::comment},
    {"COMPOSER", &TrackInfo::composer},
};
constexpr std::size_t kLongestKey = 11;

// The fields this comment has filled so far: a later comment for one of them is passed over.
class FilledFields {
  public:
    bool Has(Text TrackInfo::*field) const {
        return std::find(filled_.begin(), filled_.begin() + count_, field) !=
               filled_.begin() + count_;
    }
    void Add(Text TrackInfo::*field) { filled_[count_++] = field; }

  private:
    std::array<Text TrackInfo::*, std::size(kFields)> filled_{};
    std::size_t count_ = 0;
};

// The field the comment's key names, from the first bytes of the comment; none when the key is
// unknown, or when no "=" follows it within the longest known key.
const CommentField* FieldOf(std::span<const unsigned char> head, std::size_t& keyLength) {
    const std::string_view text(reinterpret_cast<const char*>(head.data()), head.size());
    keyLength = text.find('=');
    if (keyLength == std::string_view::npos) return nullptr;
    const Text key = UpperAscii(text.substr(0, keyLength));
    for (const CommentField& known : kFields) {
        if (known.key == key) return &known;
    }
    return nullptr;
}

void ReadComment(ByteSource& source, long long length, FilledFields& filled, TrackInfo& info,
                 LegacyTextConverter& legacyText) {
    const long long start = source.Position();
    std::array<unsigned char, kLongestKey + 1> head{};
    const std::size_t got =
        source.ReadInto(std::span(head).first(std::min<std::size_t>(head.size(), length)));
    std::size_t keyLength = 0;
    const CommentField* known = FieldOf(std::span(head).first(got), keyLength);
    if (known == nullptr || filled.Has(known->field)) return;
    filled.Add(known->field);
    const long long valueStart = start + static_cast<long long>(keyLength) + 1;
    source.Seek(valueStart, Origin::Start);
    std::array<unsigned char, 512> small;
    std::vector<unsigned char> large;
    const auto value = source.Read(start + length - valueStart, small, large);
    info.*known->field =
        legacyText.ToUtf8({reinterpret_cast<const char*>(value.data()), value.size()});
}

}  // namespace

void ReadVorbisComment(ByteSource& source, TrackInfo& info, LegacyTextConverter& legacyText) {
    const long long vendorLength = OffsetOf(ReadLittleEndian(source, 4));
    source.Seek(vendorLength, Origin::Current);
    const std::uint64_t count = ReadLittleEndian(source, 4);
    FilledFields filled;
    // However many comments the count announces, the walk ends where the bytes do.
    for (std::uint64_t i = 0; i < count && !source.AtEnd(); ++i) {
        const long long length = OffsetOf(ReadLittleEndian(source, 4));
        const long long start = source.Position();
        ReadComment(source, length, filled, info, legacyText);
        source.Seek(start + length, Origin::Start);
    }
}

}  // namespace murvane

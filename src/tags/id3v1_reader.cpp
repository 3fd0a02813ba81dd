/*
 * Reads the fixed 128-byte ID3v1 block at the end of a byte source into a TrackInfo. A table of
 * fields gives each text's offset and length in the block and the TrackInfo member it fills
 * through a member pointer; FieldText cuts out, converts and trims each one. The track and genre
 * are single bytes read straight from the block, the genre looked up in a name list that the
 * caller passes in, such as the one MakeId3v1GenreNames returns.
 */
#include "tags/id3v1_reader.h"

#include <array>
#include <span>
#include <string_view>

#include "platform/byte_source.h"

namespace murvane {
namespace {

constexpr long long kBlockSize = 128;

// One text field of the block; offset plus length must stay within kBlockSize, since FieldText
// makes its view without checking, e.g. the comment spans bytes 97 to 124.
struct Field {
    std::size_t offset;
    std::size_t length;
    // The TrackInfo member that ReadId3v1Tag assigns the field's text to.
    Text TrackInfo::*target;
};

// Byte 125 is the zero that marks an ID3v1.1 track number; it is not read, so the comment
// is always taken as 28 bytes.
constexpr Field kTextFields[] = {
    {3, 30, &TrackInfo::title}, {33, 30, &TrackInfo::artist},  {63, 30, &TrackInfo::album},
    {93, 4, &TrackInfo::year},  {97, 28, &TrackInfo::comment},
};
constexpr std::size_t kTrackByte = 126;
constexpr std::size_t kGenreByte = 127;

// The field's bytes up to its first zero byte, without their outer blanks. The conversion comes
// first, so that a full-width space of the code page is trimmed as one. Only a field with no zero
// byte was full, and only a full one can have cut its last character in half.
Text FieldText(std::span<const unsigned char> block, const Field& field,
               LegacyTextConverter& legacyText) {
    const std::string_view whole(reinterpret_cast<const char*>(block.data()) + field.offset,
                                 field.length);
    const std::size_t zero = whole.find('\0');
    // A 30-byte title with no zero byte is taken whole and marked MayBeCut, so the converter may
    // treat its last bytes as a partly stored character; a title ending at byte 10 is marked
    // Complete.
    const auto end = zero == std::string_view::npos ? LegacyTextConverter::End::MayBeCut
                                                    : LegacyTextConverter::End::Complete;
    // When no zero is found, substr with npos keeps the whole field.
    return TrimBlanks(legacyText.ToUtf8(whole.substr(0, zero), end));
}

}  // namespace

// The position in the list is the genre byte's value, so the order must not change and new names
// can only be added at the end.
std::vector<Text> MakeId3v1GenreNames() {
    return {
        "Blues",
        "Classic Rock",
        "Country",
        "Dance",
        "Disco",
        "Funk",
        "Grunge",
        "Hip-Hop",
        "Jazz",
        "Metal",
        "New Age",
        "Oldies",
        "Other",
        "Pop",
        "R&B",
        "Rap",
        "Reggae",
        "Rock",
        "Techno",
        "Industrial",
        "Alternative",
        "Ska",
        "Death Metal",
        "Pranks",
        "Soundtrack",
        "Euro-Techno",
        "Ambient",
        "Trip-Hop",
        "Vocal",
        "Jazz+Funk",
        "Fusion",
        "Trance",
        "Classical",
        "Instrumental",
        "Acid",
        "House",
        "Game",
        "Sound Clip",
        "Gospel",
        "Noise",
        "AlternRock",
        "Bass",
        "Soul",
        "Punk",
        "Space",
        "Meditative",
        "Instrumental Pop",
        "Instrumental Rock",
        "Ethnic",
        "Gothic",
        "Darkwave",
        "Techno-Industrial",
        "Electronic",
        "Pop-Folk",
        "Eurodance",
        "Dream",
        "Southern Rock",
        "Comedy",
        "Cult",
        "Gangsta",
        "Top 40",
        "Christian Rap",
        "Pop/Funk",
        "Jungle",
        "Native American",
        "Cabaret",
        "New Wave",
        "Psychadelic",
        "Rave",
        "Showtunes",
        "Trailer",
        "Lo-Fi",
        "Tribal",
        "Acid Punk",
        "Acid Jazz",
        "Polka",
        "Retro",
        "Musical",
        "Rock & Roll",
        "Hard Rock",
        "Folk",
        "Folk-Rock",
        "National Folk",
        "Swing",
        "Fast Fusion",
        "Bebob",
        "Latin",
        "Revival",
        "Celtic",
        "Bluegrass",
        "Avantgarde",
        "Gothic Rock",
        "Progressive Rock",
        "Psychedelic Rock",
        "Symphonic Rock",
        "Slow Rock",
        "Big Band",
        "Chorus",
        "Easy Listening",
        "Acoustic",
        "Humour",
        "Speech",
        "Chanson",
        "Opera",
        "Chamber Music",
        "Sonata",
        "Symphony",
        "Booty Bass",
        "Primus",
        "Porn Groove",
        "Satire",
        "Slow Jam",
        "Club",
        "Tango",
        "Samba",
        "Folklore",
        "Ballad",
        "Power Ballad",
        "Rhythmic Soul",
        "Freestyle",
        "Duet",
        "Punk Rock",
        "Drum Solo",
        "A capella",
        "Euro-House",
        "Dance Hall",
        "Goa",
        "Drum & Bass",
        "Club-House",
        "Hardcore",
        "Terror",
        "Indie",
        "BritPop",
        "Afro-Punk",
        "Polsk Punk",
        "Beat",
        "Christian Gangsta Rap",
        "Heavy Metal",
        "Black Metal",
        "Crossover",
        "Contemporary Christian",
        "Christian Rock",
        "Merengue",
        "Salsa",
        "Thrash Metal",
        "Anime",
        "JPop",
        "Synthpop",
    };
}

bool ReadId3v1Tag(ByteSource& source, TrackInfo& info, const std::vector<Text>& genreNames,
                  LegacyTextConverter& legacyText) {
    // A file shorter than the block is read from its start; the bytes it lacks stay zero.
    if (!source.Seek(-kBlockSize, ByteSource::Origin::End))
        source.Seek(0, ByteSource::Origin::Start);
    // Zero-filled so that bytes a short file does not supply end every field at once and yield
    // empty texts.
    std::array<unsigned char, kBlockSize> block{};
    source.ReadInto(block);
    // A file shorter than three bytes leaves zeros here and fails this test.
    if (std::string_view(reinterpret_cast<const char*>(block.data()), 3) != "TAG") return false;

    for (const Field& field : kTextFields) {
        // Every field is assigned, so a value set before, e.g. by another tag, is replaced even
        // when this block's field is empty.
        info.*field.target = FieldText(block, field, legacyText);
    }
    info.track = NumberText(block[kTrackByte]);
    const unsigned char genre = block[kGenreByte];
    // A byte at or past the end of the list, such as 255, leaves the genre as it was.
    if (genre < genreNames.size()) info.genre = genreNames[genre];
    return true;
}

}  // namespace murvane

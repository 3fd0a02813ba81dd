/*
 * Picks a property reader by the ending of the file's name and runs it over the byte source from
 * its first byte. A name with no known ending yields no properties, and the path overload returns
 * before opening any file.
 */
#include <string_view>

#include "platform/file_reader.h"
#include "properties/audio_properties.h"
#include "properties/format_readers.h"

namespace murvane {
namespace {

using Reader = std::optional<AudioProperties> (*)(ByteSource&);

struct Extension {
    std::string_view ending;  // upper case, with its dot
    Reader reader;
};

constexpr Extension kExtensions[] = {
    {".MP3", ReadMp3Properties}, {".WMA", ReadWmaProperties},  {".FLAC", ReadFlacProperties},
    {".OGG", ReadOggProperties}, {".OGA", ReadOggProperties},  {".OPUS", ReadOggProperties},
    {".M4A", ReadMp4Properties}, {".APE", ReadApeProperties},  {".WV", ReadWavPackProperties},
    {".WAV", ReadWavProperties}, {".AIF", ReadAiffProperties}, {".AIFF", ReadAiffProperties},
};

// The first table entry whose ending matches wins; a nullptr result is what both overloads treat
// as an unsupported name.
Reader ReaderFor(const Text& name) {
    for (const Extension& extension : kExtensions) {
        if (EndsInUpperAscii(name, extension.ending)) return extension.reader;
    }
    return nullptr;
}

}  // namespace

std::optional<AudioProperties> ReadAudioProperties(const Text& name, ByteSource& source) {
    const Reader reader = ReaderFor(name);
    if (reader == nullptr || !source.IsOpen()) return std::nullopt;
    // Lifting the read limit and seeking to 0 lets the reader start from the file's first byte,
    // whatever earlier use left on the source.
    source.LiftReadLimit();
    source.Seek(0, ByteSource::Origin::Start);
    return reader(source);
}

std::optional<AudioProperties> ReadAudioProperties(const Text& path) {
    if (ReaderFor(path) == nullptr) return std::nullopt;
    FileReader file;
    if (!file.Open(path)) return std::nullopt;
    return ReadAudioProperties(path, file);
}

}  // namespace murvane

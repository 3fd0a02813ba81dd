// Asks the system to bring a directory and the bytes some of its files keep their tags in into
// memory without waiting for the disk: a later listing and later reads then find them there.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>

#include "text/text.h"

namespace murvane {

// Where a file keeps the bytes its tags are read from, as far as the warming can tell before
// reading them: most kinds at the start, some at the end or in an MP4 movie atom.
enum class TagBytes {
    Head,         // at the start alone (MP3's ID3v2, WMA's header, FLAC, Ogg)
    Tail,         // at the end alone (an APEv2 tag, found by its footer)
    HeadAndTail,  // chunks at the start and a tag chunk after the audio (WAV, AIFF)
    HeadAndMovie  // an MP4 movie atom, before or after the media data; found from the atom
                  // headers in the first bytes, once those are in memory
};

// Asks for `length` bytes of the open file `fd` from `offset` on, without waiting for them.
using AskForBytes = std::function<void(int fd, off_t offset, off_t length)>;

// The system's own: a read-ahead request that returns at once.
void AskSystemForBytes(int fd, off_t offset, off_t length);

// Asks for the bytes of the open file `fd` where a file of its kind keeps its tags, every request
// bounded whatever the file's size. True when an MP4 movie atom is yet to be asked for: call
// AskForMovieAtom once the first bytes have had time to arrive.
bool AskForTagBytes(int fd, TagBytes where, const AskForBytes& ask);

// Reads the top-level atom headers among the first bytes asked for and asks for a bounded part
// of the movie atom: where one starts among them, or else the atom that follows them (where an
// MP4 writer puts the movie after the media data). Waits for the disk when the first bytes
// have not arrived yet.
void AskForMovieAtom(int fd, const AskForBytes& ask);

// `dir` ends in the separator; `wanted` picks, by name, the files whose tag bytes to fetch and
// tells where those lie. Opening each file may wait for the disk: `keepGoing`, asked before
// each, ends the warming early. Each file opened is offered to `keep` (opened as a regular file
// would be, not yet known to be one); a file it does not take is closed. `ask` makes the
// requests; tests watch them.
void WarmDirectory(const Text& dir,
                   const std::function<std::optional<TagBytes>(const Text& name)>& wanted,
                   const std::function<bool()>& keepGoing,
                   const std::function<bool(const Text& name, int fd)>& keep,
                   const AskForBytes& ask = AskSystemForBytes);

}  // namespace murvane

#include "platform/cache_warming.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace murvane {
namespace {

// What the tag readers read first: a small file whole in its first 8 KiB, a larger one's first
// 4 KiB. One request for 8 KiB serves both; warming only the first page left the second to a
// read of its own in every small file longer than a page.
constexpr off_t kFirstRead = 8192;
// A tag after the audio: an APEv2 tag with its footer (and an ID3v1 block after it), the last
// chunks of a WAV or AIFF file. Text tags fit a few times over; a large picture is fetched only
// in part, as is everything else past these bounds: a file's audio is never asked for. Every
// KiB more is fetched for each such file: cold, a tree of 20 000 files of every kind (6 000 of
// them with the tag at the end, read in 2 to 8 KiB) took 0.86 s to scan with 64 KiB, 0.74 s
// with 16 KiB.
constexpr off_t kLastRead = 16 * 1024;
// An MP4 movie atom holds the sample tables before the tags, some tens of KiB for a song.
constexpr off_t kMostMovieRead = 1024 * 1024;
// MP4 files whose movie atom waits for their first bytes to arrive, kept open meanwhile.
constexpr std::size_t kMostFollowUps = 64;

std::optional<off_t> RegularFileSize(int fd) {
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    return status.st_size;
}

std::uint64_t BigEndian(const unsigned char* bytes, int count) {
    std::uint64_t value = 0;
    for (int i = 0; i < count; ++i) value = (value << 8) | bytes[i];
    return value;
}

struct AtomHeader {
    off_t size = 0;  // header included
    std::string_view type;
};

// The header of the atom at `at`, when the bytes read hold it and its size is one an atom may
// have within a file of `fileSize` bytes.
std::optional<AtomHeader> AtomAt(std::span<const unsigned char> bytes, off_t at, off_t fileSize) {
    const auto start = static_cast<std::size_t>(at);
    if (bytes.size() < 8 || start > bytes.size() - 8) return std::nullopt;
    const unsigned char* header = bytes.data() + start;
    std::uint64_t size = BigEndian(header, 4);
    std::uint64_t headerSize = 8;
    if (size == 1) {
        if (start > bytes.size() - 16) return std::nullopt;
        size = BigEndian(header + 8, 8);
        headerSize = 16;
    } else if (size == 0) {
        size = static_cast<std::uint64_t>(fileSize - at);  // to the end of the file
    }
    if (size < headerSize || size > static_cast<std::uint64_t>(fileSize - at)) return std::nullopt;
    return AtomHeader{static_cast<off_t>(size),
                      std::string_view(reinterpret_cast<const char*>(header + 4), 4)};
}

void Offer(const Text& name, int fd, const std::function<bool(const Text& name, int fd)>& keep) {
    if (!keep || !keep(name, fd)) close(fd);
}

}  // namespace

void AskSystemForBytes(int fd, off_t offset, off_t length) {
    posix_fadvise(fd, offset, length, POSIX_FADV_WILLNEED);
}

bool AskForTagBytes(int fd, TagBytes where, const AskForBytes& ask) {
    // The first bytes as they always were asked for: no size needed, no call more.
    if (where == TagBytes::Head) {
        ask(fd, 0, kFirstRead);
        return false;
    }
    const std::optional<off_t> size = RegularFileSize(fd);
    if (!size || *size == 0) return false;
    off_t tail = std::max<off_t>(0, *size - kLastRead);
    if (where != TagBytes::Tail) {
        ask(fd, 0, std::min(*size, kFirstRead));
        if (where == TagBytes::HeadAndMovie) return *size > 8;
        tail = std::max(kFirstRead, tail);
    }
    if (tail < *size) ask(fd, tail, *size - tail);
    return false;
}

// The atoms are walked only as far as the first bytes go: reading further would wait for the
// disk once more per file, on the one thread that warms the whole directory.
void AskForMovieAtom(int fd, const AskForBytes& ask) {
    const std::optional<off_t> size = RegularFileSize(fd);
    if (!size) return;
    std::array<unsigned char, kFirstRead> first{};
    const ssize_t got = pread(fd, first.data(), first.size(), 0);
    if (got <= 0) return;
    const std::span<const unsigned char> bytes(first.data(), static_cast<std::size_t>(got));
    off_t at = 0;
    while (at < *size) {
        if (at + 8 > got) {  // the atom after those among the first bytes
            ask(fd, at, std::min(*size - at, kMostMovieRead));
            return;
        }
        const std::optional<AtomHeader> atom = AtomAt(bytes, at, *size);
        if (!atom) return;
        if (atom->type == "moov") {
            ask(fd, at, std::min(atom->size, kMostMovieRead));
            return;
        }
        at += atom->size;
    }
}

void WarmDirectory(const Text& dir,
                   const std::function<std::optional<TagBytes>(const Text& name)>& wanted,
                   const std::function<bool()>& keepGoing,
                   const std::function<bool(const Text& name, int fd)>& keep,
                   const AskForBytes& ask) {
    DIR* listing = opendir(dir.c_str());
    if (listing == nullptr) return;
    const int dirFd = dirfd(listing);
    // Their first bytes were asked for with the others', so that by the time they are read
    // the disk has had them among many requests at once.
    std::vector<std::pair<Text, int>> followUps;
    const auto followUp = [&] {
        for (auto& [name, fd] : followUps) {
            if (keepGoing()) AskForMovieAtom(fd, ask);
            Offer(name, fd, keep);
        }
        followUps.clear();
    };
    while (const dirent* entry = readdir(listing)) {
        if (!keepGoing()) break;
        if (entry->d_type != DT_REG && entry->d_type != DT_UNKNOWN) continue;
        Text name = entry->d_name;
        const std::optional<TagBytes> where = wanted(name);
        if (!where) continue;
        // O_NONBLOCK: a fifo under a music name must not hold the reader in open().
        const int fd = openat(dirFd, name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        if (!AskForTagBytes(fd, *where, ask)) {
            Offer(name, fd, keep);
            continue;
        }
        followUps.emplace_back(std::move(name), fd);
        if (followUps.size() >= kMostFollowUps) followUp();
    }
    followUp();
    closedir(listing);
}

}  // namespace murvane

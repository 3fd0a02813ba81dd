#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "platform/byte_source.h"
#include "platform/cache_warming.h"
#include "scan/tag_bytes_of_kind.h"
#include "support/temp_dir.h"
#include "tags/owned_tag_tables.h"
#include "tags/read_track_info.h"

namespace murvane {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

constexpr long long kPage = 4096;

struct Range {
    long long offset = 0;
    long long length = 0;
    long long End() const { return offset + length; }
};

// What the warming asked of each file of a directory, by name.
std::map<Text, std::vector<Range>> WarmAndRecord(const Text& dir) {
    std::map<int, std::vector<Range>> byDescriptor;
    std::map<Text, std::vector<Range>> byName;
    WarmDirectory(
        dir, [](const Text& name) { return std::optional(TagBytesOf(MusicKindOf(name))); },
        [] { return true; },
        [&](const Text& name, int fd) {
            byName[name] = std::move(byDescriptor[fd]);
            byDescriptor.erase(fd);
            return false;  // closed: the number may serve the next file
        },
        [&](int fd, off_t offset, off_t length) {
            byDescriptor[fd].push_back({offset, length});
        });
    return byName;
}

// The bytes of a file, noting every read the tag readers make of them.
class RecordingSource final : public ByteSource {
  public:
    explicit RecordingSource(std::vector<unsigned char> bytes) : bytes_(std::move(bytes)) {
        Attach(static_cast<long long>(bytes_.size()));
    }
    const std::vector<Range>& Reads() const { return reads_; }

  private:
    std::size_t Fetch(long long offset, std::span<unsigned char> out) override {
        const auto from = std::min(static_cast<std::size_t>(offset), bytes_.size());
        const std::size_t count = std::min(out.size(), bytes_.size() - from);
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(from), count, out.begin());
        if (count > 0) reads_.push_back({offset, static_cast<long long>(count)});
        return count;
    }
    long long CountZeros(long long from, long long stop) override {
        std::vector<unsigned char> bytes(static_cast<std::size_t>(stop - from));
        const std::size_t got = Fetch(from, bytes);
        return SkipZeros(bytes.data(), bytes.data() + got) - bytes.data();
    }

    std::vector<unsigned char> bytes_;
    std::vector<Range> reads_;
};

std::vector<unsigned char> BytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The system fetches whole pages: a page counts as asked for when any byte of it was.
bool PageAskedFor(long long page, const std::vector<Range>& asked) {
    return std::any_of(asked.begin(), asked.end(), [&](const Range& range) {
        return range.offset < page + kPage && page < range.End();
    });
}

// Each file keeps its tag past the first 8 KiB the warming always asks for: at the end (APEv2
// with an ID3v1 block after it, WavPack's APEv2, WAV's and AIFF's id3 chunk) or in a movie atom
// after the media data or, with a cover, reaching past the first bytes.
TEST(TagBytesWarming, AsksForEveryPageTheTagReaderReads) {
    const TempDir dir;
    const fs::path data = MURVANE_TEST_DATA "/warming";
    for (const auto& entry : fs::directory_iterator(data)) {
        fs::copy_file(entry.path(), dir.Path(entry.path().filename()));
    }
    const std::map<Text, std::vector<Range>> asked = WarmAndRecord(dir.Dir());
    ASSERT_EQ(asked.size(), 6u);

    OwnedTagTables tables;
    for (const auto& [name, ranges] : asked) {
        SCOPED_TRACE(name);
        RecordingSource file(BytesOf(data / name));
        const TrackInfo info = ReadTrackInfo(name, file, tables.View());
        EXPECT_EQ(info.title, "Tail title");
        long long furthest = 0;
        for (const Range& read : file.Reads()) {
            furthest = std::max(furthest, read.End());
            for (long long page = read.offset / kPage * kPage; page < read.End(); page += kPage) {
                EXPECT_TRUE(PageAskedFor(page, ranges)) << "page at " << page << " not asked for";
            }
        }
        EXPECT_GT(furthest, 3 * kPage) << "the tag lies past the first bytes";
        for (const Range& range : ranges) {
            EXPECT_LE(range.End(), file.Size()) << "asks only for bytes the file holds";
        }
    }
}

Text WriteSparse(const TempDir& dir, const std::string& name, long long size,
                 const std::string& head = {}, long long at = 0, const std::string& more = {}) {
    const Text path = dir.Write(name, head);
    fs::resize_file(path, static_cast<std::uintmax_t>(size));
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(at);
    file << more;
    return path;
}

std::string Atom(const char* type, std::uint32_t size) {
    std::string header(4, '\0');
    for (int i = 0; i < 4; ++i)
        header[static_cast<std::size_t>(i)] = static_cast<char>(size >> (24 - 8 * i));
    return header + type;
}

// A large file gets no more than its first bytes and a bounded part where its tag lies: never
// its audio. MP3 files are asked for their first 8 KiB alone, as always.
TEST(TagBytesWarming, AsksForBoundedRangesOfLargeFiles) {
    const TempDir dir;
    constexpr long long kSize = 40LL << 20;
    constexpr std::uint32_t kMovieAt = 40u << 20;
    WriteSparse(dir, "a.mp3", kSize);
    WriteSparse(dir, "a.flac", kSize);
    WriteSparse(dir, "a.wv", kSize);
    WriteSparse(dir, "a.wav", kSize);
    // ftyp, then media data up to a movie atom of 2 MiB at the end.
    WriteSparse(dir, "a.m4a", kMovieAt + (2 << 20),
                Atom("ftyp", 16) + std::string(8, 'x') + Atom("mdat", kMovieAt - 16), kMovieAt,
                Atom("moov", 2 << 20));

    const auto asked = WarmAndRecord(dir.Dir());
    const auto expect = [&](const Text& name, std::vector<std::pair<long long, long long>> want) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(asked.contains(name));
        std::vector<std::pair<long long, long long>> got;
        for (const Range& range : asked.at(name)) got.emplace_back(range.offset, range.length);
        EXPECT_EQ(got, want);
    };
    expect("a.mp3", {{0, 8192}});
    expect("a.flac", {{0, 8192}});
    expect("a.wv", {{kSize - 16384, 16384}});
    expect("a.wav", {{0, 8192}, {kSize - 16384, 16384}});
    expect("a.m4a", {{0, 8192}, {kMovieAt, 1 << 20}});
}

// A name of a kind warmed at both ends that leads to no regular file gets no request: there is
// no end to ask for.
TEST(TagBytesWarming, AsksNothingOfAnEmptyFileWithATailTag) {
    const TempDir dir;
    dir.Write("empty.ape");
    dir.Write("empty.m4a");
    for (const auto& [name, ranges] : WarmAndRecord(dir.Dir())) {
        EXPECT_TRUE(ranges.empty()) << name;
    }
}

}  // namespace
}  // namespace murvane

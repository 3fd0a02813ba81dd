// What every byte source promises the readers, held against a file and against memory alike.
#include "platform/byte_source.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "platform/file_reader.h"
#include "platform/memory_source.h"
#include "support/bytes.h"
#include "support/temp_dir.h"

namespace murvane {
namespace {

using Origin = ByteSource::Origin;
using testing::AsBytes;
using testing::TempDir;

// Copies the bytes into a std::string so reads can be compared with literals and with substrings
// of the content.
std::string AsString(const std::vector<unsigned char>& bytes) {
    return {bytes.begin(), bytes.end()};
}

// Each test in the suite runs once per kind, so a file reader and a memory source are held to the
// same expectations.
enum class Kind { File, Memory };

class ByteSourceTest : public ::testing::TestWithParam<Kind> {
  protected:
    // Each call replaces the previous source, so a reference returned earlier must not be used
    // after the next call; a failed open is only reported, and the reader is still returned.
    ByteSource& Over(const std::string& bytes) {
        // The memory source is built over the member, not the argument, so its bytes live as long
        // as the fixture.
        bytes_ = bytes;
        if (GetParam() == Kind::Memory) {
            source_ = std::make_unique<MemorySource>(AsBytes(bytes_));
        } else {
            auto file = std::make_unique<FileReader>();
            // EXPECT rather than ASSERT, because gtest's fatal assertions only compile in
            // functions returning void.
            EXPECT_TRUE(file->Open(dir_.Write("f.bin", bytes)));
            source_ = std::move(file);
        }
        return *source_;
    }

  private:
    // Members are destroyed in reverse order, so source_ goes first and the file is closed before
    // the temporary directory is destroyed.
    TempDir dir_;
    std::string bytes_;
    std::unique_ptr<ByteSource> source_;
};

// Trace: Read(4) leaves position 4, Seek(-2, Current) goes to 2, Read(100) is cut to the 8 bytes
// left, Seek(-3, End) lands on 7, and Seek(1, Start) then Read(2) ends at 3; reads of zero or
// negative counts give nothing and leave it there.
TEST_P(ByteSourceTest, ReadsMovesAndStopsAtTheEnd) {
    ByteSource& source = Over("0123456789");
    EXPECT_EQ(source.Size(), 10);
    EXPECT_EQ(AsString(source.Read(4)), "0123");
    EXPECT_TRUE(source.Seek(-2, Origin::Current));
    EXPECT_EQ(AsString(source.Read(100)), "23456789");
    EXPECT_TRUE(source.AtEnd());
    EXPECT_TRUE(source.Read(5).empty());
    EXPECT_TRUE(source.Seek(-3, Origin::End));
    EXPECT_EQ(AsString(source.Read(1)), "7");
    EXPECT_TRUE(source.Seek(1, Origin::Start));
    EXPECT_EQ(AsString(source.Read(2)), "12");
    EXPECT_TRUE(source.Read(0).empty());
    EXPECT_TRUE(source.Read(-4).empty());
    EXPECT_EQ(source.Position(), 3);
}

// From position 2 every target here is negative, down to about -2^62; each must be refused with
// the position left at 2, so a failed seek moves nothing.
TEST_P(ByteSourceTest, RefusesToMoveBeforeTheStart) {
    ByteSource& source = Over("0123456789");
    ASSERT_TRUE(source.Seek(2, Origin::Start));
    EXPECT_FALSE(source.Seek(-1, Origin::Start));
    EXPECT_FALSE(source.Seek(-3, Origin::Current));
    EXPECT_FALSE(source.Seek(-11, Origin::End));
    EXPECT_FALSE(source.Seek(-(1LL << 62), Origin::Current));
    EXPECT_EQ(source.Position(), 2);
    EXPECT_EQ(AsString(source.Read(1)), "2");
}

TEST_P(ByteSourceTest, MayMovePastTheEndWhereReadsGiveNothing) {
    ByteSource& source = Over("0123456789");
    // A target of 2^40 in a 10-byte source is accepted; every reading call past the end then
    // reports zero rather than failing.
    EXPECT_TRUE(source.Seek(1LL << 40, Origin::Start));
    EXPECT_EQ(source.Remaining(), 0);
    EXPECT_TRUE(source.Read(4).empty());
    std::array<unsigned char, 4> buffer{};
    EXPECT_EQ(source.ReadInto(buffer), 0u);
    EXPECT_EQ(source.ZeroBytesAhead(1LL << 41), 0);
    // A move whose target cannot be represented is refused too.
    ASSERT_TRUE(source.Seek(1LL << 62, Origin::Start));
    // 2^62 + 2^62 is 2^63, one past the largest long long, so the sum overflows and the move must
    // be refused with the position unchanged.
    EXPECT_FALSE(source.Seek(1LL << 62, Origin::Current));
    EXPECT_EQ(source.Position(), 1LL << 62);
}

TEST_P(ByteSourceTest, ReservesNoMoreThanTheBytesLeft) {
    ByteSource& source = Over("0123456789");
    ASSERT_TRUE(source.Seek(6, Origin::Start));
    // Asks for nearly 2^31 bytes from position 6; the capacity check expects the vector to be
    // sized from the 4 bytes left, not from the count asked for.
    const std::vector<unsigned char> bytes = source.Read(0x7FFFFFFF);
    EXPECT_EQ(AsString(bytes), "6789");
    EXPECT_LE(bytes.capacity(), 4u);
}

// The result is a view: into room when the clamped count fits it, into overflow otherwise, which
// the data() pointer checks tell apart.
TEST_P(ByteSourceTest, AReadWithRoomUsesTheRoomWhenTheBytesFitAndOverflowsOtherwise) {
    ByteSource& source = Over("0123456789");
    std::array<unsigned char, 4> room{};
    std::vector<unsigned char> overflow;
    const auto fits = source.Read(4, room, overflow);
    EXPECT_EQ(AsString({fits.begin(), fits.end()}), "0123");
    EXPECT_EQ(fits.data(), room.data());
    EXPECT_TRUE(overflow.empty());
    const auto overflows = source.Read(100, room, overflow);  // clamped to the six bytes left
    EXPECT_EQ(AsString({overflows.begin(), overflows.end()}), "456789");
    EXPECT_EQ(overflows.data(), overflow.data());
    EXPECT_LE(overflow.capacity(), 6u);
    // At the end the read gives an empty view, whichever buffer it would have used.
    EXPECT_TRUE(source.Read(1, room, overflow).empty());
}

TEST_P(ByteSourceTest, ReadLimitEndsReadsButNotMoves) {
    ByteSource& source = Over("0123456789");
    source.LimitReadsTo(6);
    // With the limit at 6, position 4 has 6 - 4 = 2 bytes readable, so an 8-byte buffer gets only
    // "45".
    ASSERT_TRUE(source.Seek(4, Origin::Start));
    EXPECT_EQ(source.Remaining(), 2);
    std::array<unsigned char, 8> buffer{};
    EXPECT_EQ(source.ReadInto(buffer), 2u);
    EXPECT_EQ(AsString({buffer.begin(), buffer.begin() + 2}), "45");
    EXPECT_TRUE(source.AtEnd());
    // A short read stops at the limit too, though the bytes past it are held in memory.
    ASSERT_TRUE(source.Seek(5, Origin::Start));
    std::array<unsigned char, 3> few{};
    EXPECT_EQ(source.ReadInto(few), 1u);
    EXPECT_EQ(few[0], '5');
    // Moving to 8, past the limit, still succeeds; only the read there is empty.
    EXPECT_TRUE(source.Seek(8, Origin::Start));
    EXPECT_TRUE(source.Read(1).empty());
    source.LiftReadLimit();
    EXPECT_EQ(AsString(source.Read(1)), "8");
    // A limit beyond the end does not reach past it.
    source.LimitReadsTo(1000);
    // The limit of 1000 is cut to the 10 real bytes, so from position 9 one byte comes back.
    EXPECT_EQ(AsString(source.Read(100)), "9");
}

TEST_P(ByteSourceTest, CountsZerosAheadWithoutMoving) {
    // Long runs cross the file's buffer and the word-at-a-time scan alike.
    const std::string bytes = "ab" + std::string(9000, '\0') + "c" + std::string(5, '\0');
    // Layout: "ab" at 0-1, zeros at 2-9001, 'c' at 9002, zeros at 9003-9007, 9008 bytes in all.
    // The count stops at a nonzero byte, at end minus position (100 - 2 = 98, 9002 - 3 = 8999) or
    // at the end of the bytes (9008 - 9003 = 5); an end at or before the position gives 0.
    const struct {
        long long from, end, expected;
    } cases[] = {
        {2, 1LL << 40, 9000},  // up to the first byte that is not zero
        {0, 1LL << 40, 0},    {2, 100, 98},
        {3, 9002, 8999},      {9003, 1LL << 40, 5},  // up to the end of the bytes
        {9003, 9003, 0},      {9003, 5, 0},
    };
    ByteSource& source = Over(bytes);
    for (const auto& c : cases) {
        ASSERT_TRUE(source.Seek(c.from, Origin::Start));
        EXPECT_EQ(source.ZeroBytesAhead(c.end), c.expected) << c.from << " to " << c.end;
        // ZeroBytesAhead only looks: after each case the position must still be where the seek put
        // it.
        EXPECT_EQ(source.Position(), c.from);
    }
    // A read limit caps the count too: from 9003 with the limit at 9004 only one zero is counted,
    // though five follow.
    source.LimitReadsTo(9004);
    ASSERT_TRUE(source.Seek(9003, Origin::Start));
    EXPECT_EQ(source.ZeroBytesAhead(1LL << 40), 1);
}

// Whichever byte of a four-word block is the first that is not zero.
TEST_P(ByteSourceTest, FindsTheFirstByteThatIsNotZeroAnywhereInABlock) {
    // A single 0x80 byte is placed at each offset from 0 to 69 among 80 zero bytes, and the count
    // must equal the offset; Over is called afresh each time, replacing the previous source.
    for (long long at = 0; at < 70; ++at) {
        std::string bytes(80, '\0');
        bytes[static_cast<std::size_t>(at)] = '\x80';
        ByteSource& source = Over(bytes);
        EXPECT_EQ(source.ZeroBytesAhead(1LL << 40), at);
    }
}

TEST_P(ByteSourceTest, GivesTheSameBytesWhateverTheSizeOfTheReads) {
    std::string content;
    // The byte value changes with the position, so a read from a wrong offset would not match the
    // content.
    for (int i = 0; i < 70000; ++i) content.push_back(static_cast<char>(i * 7 + i / 256));
    ByteSource& source = Over(content);
    // Small reads go through a file's buffer, large ones around it; mix them with moves back.
    const long long steps[] = {1, 7, 16383, 2, 20000, 3, 16384, 40000};
    std::string seen;
    for (const long long step : steps) {
        seen += AsString(source.Read(step));
        // Each step checks the whole prefix read so far, so a wrong byte is caught at the step
        // that brought it.
        ASSERT_EQ(seen, content.substr(0, seen.size()));
    }
    // The read from 16380 to 16390 spans offset 16384; the move back 5 then reads from 16385.
    ASSERT_TRUE(source.Seek(16380, Origin::Start));
    EXPECT_EQ(AsString(source.Read(10)), content.substr(16380, 10));
    ASSERT_TRUE(source.Seek(-5, Origin::Current));
    EXPECT_EQ(AsString(source.Read(3)), content.substr(16385, 3));
}

TEST_P(ByteSourceTest, NoBytesReadNothing) {
    ByteSource& source = Over("");
    EXPECT_EQ(source.Size(), 0);
    EXPECT_TRUE(source.AtEnd());
    EXPECT_TRUE(source.Read(128).empty());
    EXPECT_EQ(source.ZeroBytesAhead(10), 0);
    // With no bytes, End minus 128 is negative and so refused.
    EXPECT_FALSE(source.Seek(-128, Origin::End));
}

// The name generator gives the two instantiations the readable suffixes File and Memory in test
// names.
INSTANTIATE_TEST_SUITE_P(Sources, ByteSourceTest, ::testing::Values(Kind::File, Kind::Memory),
                         [](const auto& param) {
                             return param.param == Kind::File ? "File" : "Memory";
                         });

}  // namespace
}  // namespace murvane

/*
 * Tests ShownText, which turns a path's bytes into UTF-8 one name at a time. A name between
 * separators that is valid UTF-8 is kept, and the others are read in the given code page, GB18030
 * or BIG5 here.
 */
#include "platform/shown_text.h"

#include <gtest/gtest.h>

#include "support/bytes.h"

namespace murvane {
namespace {

using testing::Hex;

// 后来 is E5908E E69DA5 in UTF-8 and BAF3 C0B4 in GBK.
TEST(ShownText, ReadsEachNameOfAPathInItsOwnEncoding) {
    const struct {
        const char* what;
        const char* bytes;
        Text shown;
    } cases[] = {
        {"UTF-8 throughout", "'/m/' E5908E E69DA5 '/' E5908E E69DA5 '.mp3'", "/m/后来/后来.mp3"},
        {"UTF-8 folder, GBK file", "'/m/' E5908E E69DA5 '/' BAF3 C0B4 '.mp3'", "/m/后来/后来.mp3"},
        {"GBK folder, UTF-8 file", "'/m/' BAF3 C0B4 '/' E5908E E69DA5 '.mp3'", "/m/后来/后来.mp3"},
        {"GBK folder and file", "'/m/' BAF3 C0B4 '/' BAF3 C0B4 '.mp3'", "/m/后来/后来.mp3"},
        {"GBK folder ending in a separator", "BAF3 C0B4 '/'", "后来/"},
        {"invalid in UTF-8 and GB18030", "'/m/' E5908E E69DA5 '/x' FF '.mp3'", "/m/后来/xÿ.mp3"},
        {"a message line above a path", "E5A4B1 E8B4A5 0A '/m/' BAF3 C0B4", "失败\n/m/后来"},
        {"empty pieces", "'//' BAF3 C0B4 '//'", "//后来//"},
    };
    LegacyTextConverter gb18030("GB18030");
    for (const auto& c : cases) {
        // The case's description is streamed on failure, so a broken row names itself.
        EXPECT_EQ(ShownText(Hex(c.bytes), gb18030), c.shown) << c.what;
    }
}

// The whole path read in the code page would turn the UTF-8 folder into other characters.
TEST(ShownText, NeverReadsAUtf8NameInTheCodePage) {
    LegacyTextConverter gb18030("GB18030");
    const Text path = Hex("E5908E E69DA5 '/' BAF3 C0B4");
    // Given the whole path, the converter alone misreads the leading UTF-8 bytes; ShownText on the
    // same bytes does not.
    EXPECT_EQ(gb18030.ToUtf8(path).substr(0, 3), "鍚") << "the fault this guards against";
    EXPECT_EQ(ShownText(path, gb18030), "后来/后来");
}

TEST(ShownText, AnotherCodePageReadsTheSameBytesOtherwise) {
    LegacyTextConverter big5("BIG5");
    // The UTF-8 file name stays as it is, while the folder is read in BIG5 instead of GB18030.
    EXPECT_EQ(ShownText(Hex("'/m/' A4EB AB47 '/' E5908E E69DA5"), big5), "/m/月亮/后来");
}

}  // namespace
}  // namespace murvane

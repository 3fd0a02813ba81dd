/*
 * Checks that TextArena hands back every added text byte for byte, across its blocks and after
 * Clear, and that TextPool gives each distinct text one id, with the empty text present from the
 * start under TextPool::kEmpty.
 */
#include "text/text_pool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/text.h"
#include "text/text_arena.h"

namespace murvane {
namespace {

// Lengths around the steps of the length prefix, and texts longer than a block of the arena,
// among enough short ones to fill several blocks.
TEST(TextArena, GivesBackEveryTextAddedAcrossBlocks) {
    std::vector<Text> texts = {"",
                               "a",
                               Text(127, 'x'),
                               Text(128, 'y'),
                               Text(16383, 'z'),
                               Text(16384, 'w'),
                               Text(3 << 20, 'L'),
                               "\xE5\x90\x8E\xE6\x9D\xA5"};
    for (int i = 0; i < 60000; ++i) texts.push_back("/music/folder " + NumberText(i) + ".mp3");
    texts.push_back(Text(1 << 20, 'B'));  // exactly a block's size: more than its room
    texts.push_back("after the big ones");

    TextArena arena;
    std::vector<TextArena::Ref> refs;
    // All texts are added before any is read back, so a later Add that opens a new block must
    // leave the refs of earlier ones valid.
    for (const Text& text : texts) refs.push_back(arena.Add(text));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        ASSERT_EQ(arena.At(refs[i]), texts[i]) << "text " << i << " of " << texts[i].size();
    }
    // After Clear the arena must still accept and return new texts.
    arena.Clear();
    EXPECT_EQ(arena.At(arena.Add("again")), "again");
}

TEST(TextPool, NumbersEachDistinctTextOnceWithTheEmptyTextFirst) {
    TextPool pool;
    // Find on a new pool already succeeds for the empty text, before any Add.
    EXPECT_EQ(pool.Find(""), TextPool::kEmpty);
    const TextPool::Added first = pool.Add("後來");
    EXPECT_TRUE(first.isNew);
    EXPECT_NE(first.id, TextPool::kEmpty);
    for (int i = 0; i < 5000; ++i) pool.Add("title " + NumberText(i));
    const TextPool::Added again = pool.Add("後來");
    EXPECT_FALSE(again.isNew);
    // The 5000 titles added in between force the table to grow, yet the id of an earlier text must
    // not change.
    EXPECT_EQ(again.id, first.id) << "after the table grew many times";
    EXPECT_EQ(pool.At(first.id), "後來");
    EXPECT_EQ(pool.Find("title 4999"), pool.Add("title 4999").id);
    EXPECT_EQ(pool.Find("後"), std::nullopt) << "a prefix is another text";
    // 5002 is the empty text, "後來" and the 5000 titles; adding "後來" and "title 4999" again made no
    // new entries.
    EXPECT_EQ(pool.Size(), 5002u);

    pool.Clear();
    // Clear keeps only the empty text, which still reads back under kEmpty.
    EXPECT_EQ(pool.Size(), 1u);
    EXPECT_EQ(pool.Find("後來"), std::nullopt);
    EXPECT_EQ(pool.At(TextPool::kEmpty), "");
}

}  // namespace
}  // namespace murvane

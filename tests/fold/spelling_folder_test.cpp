/*
 * Folds pairs of texts with one shared SpellingFolder and checks, for each FoldKind, whether two
 * spellings land on the same folded text. Expectations cover traditional and simplified
 * characters, which are skipped when OpenCC's t2s configuration is missing; width, case and
 * blanks; decorations at a title's end; and marks of another recording that must keep songs apart.
 * File names fold only their stem and keep the extension byte for byte, and text that is not UTF-8
 * comes back unchanged. FoldCache is checked to give the fold of each kind it is asked for.
 */
#include "fold/spelling_folder.h"

#include <gtest/gtest.h>

#include "fold/fold_cache.h"

namespace murvane {
namespace {

// Names for Pair::meet, so each table row reads as a claim.
constexpr bool kMeet = true;
constexpr bool kApart = false;

struct Pair {
    FoldKind kind;
    Text one;
    Text other;
    bool meet;
};

// One folder for all: opening OpenCC reads its dictionaries.
const SpellingFolder& Folder() {
    // A function-local static is built once, on first use, and its initialization is thread-safe.
    // Every test after the first reuses the loaded dictionaries.
    static const SpellingFolder folder;
    return folder;
}

void ExpectPairs(const std::vector<Pair>& pairs) {
    for (const Pair& pair : pairs) {
        // The checks compare the folds of the two texts with each other rather than with a fixed
        // string, so a test asserts meeting or staying apart and does not depend on exact folded
        // output.
        const Text one = Folder().Fold(pair.one, pair.kind);
        const Text other = Folder().Fold(pair.other, pair.kind);
        EXPECT_EQ(one == other, pair.meet) << "'" << pair.one << "' -> '" << one << "', '"
                                           << pair.other << "' -> '" << other << "'";
    }
}

TEST(SpellingFolder, TraditionalAndSimplifiedMeet) {
    if (!Folder().ConvertsTraditional()) GTEST_SKIP() << "OpenCC's t2s configuration is missing";
    // A mark of another recording outlives the t2s conversion: "後來 (現場)" meets only a text
    // carrying the same mark, not the bare "后来".
    ExpectPairs({
        {FoldKind::Artist, "周杰倫", "周杰伦", kMeet},
        {FoldKind::Artist, "張學友", "张学友", kMeet},
        {FoldKind::Artist, "鄧紫棋", "邓紫棋", kMeet},
        {FoldKind::Artist, "五月天", "五月天", kMeet},
        {FoldKind::Title, "後來", "后来", kMeet},
        {FoldKind::Title, "聽媽媽的話", "听妈妈的话", kMeet},
        {FoldKind::Title, "東風破", "东风破", kMeet},
        {FoldKind::Title, "愛你", "爱你", kMeet},
        {FoldKind::Title, "後來", "以后", kApart},
        // t2s changes some characters only inside a phrase: 沈 stays a surname on its own.
        {FoldKind::Title, "沈默", "沉默", kMeet},
        {FoldKind::Title, "回覆", "回复", kMeet},
        {FoldKind::Artist, "沈", "沉", kApart},
        {FoldKind::FileName, "周杰倫 - 晴天.mp3", "周杰伦 - 晴天.mp3", kMeet},
        {FoldKind::Title, "晴天 【高音質】", "晴天", kMeet},
        {FoldKind::Title, "Yesterday（重製版）", "Yesterday", kMeet},
        {FoldKind::Title, "後來 (現場)", "后来", kApart},
        {FoldKind::Title, "後來 (現場)", "后来 (现场)", kMeet},
    });
}

TEST(SpellingFolder, WidthCaseAndBlanksMeet) {
    // Full-width letters and digits narrow, case folds (ß meets SS), and runs of spaces, tabs or
    // ideographic spaces become one space, with ends trimmed. No space is ever inserted and no
    // word is dropped, so "LetItBe" and "Beatles" stay apart.
    ExpectPairs({
        {FoldKind::Title, "Ｙｅｓｔｅｒｄａｙ", "Yesterday", kMeet},
        {FoldKind::Title, "YESTERDAY", "yesterday", kMeet},
        {FoldKind::Title, "Let  It\tBe", "Let It Be", kMeet},
        {FoldKind::Title, "  Let It Be　", "Let It Be", kMeet},
        {FoldKind::Title, "Let　It　Be", "let it be", kMeet},
        {FoldKind::Title, "Straße", "STRASSE", kMeet},
        {FoldKind::Title, "晴天２００３", "晴天2003", kMeet},
        {FoldKind::Title, "LetItBe", "Let It Be", kApart},
        {FoldKind::Artist, "Ｔｈｅ Ｂｅａｔｌｅｓ", "the beatles", kMeet},
        {FoldKind::Artist, "The Beatles", "Beatles", kApart},
        {FoldKind::Artist, "BEYOND", "Beyond", kMeet},
    });
}

TEST(SpellingFolder, DecorationsAtATitlesEndGo) {
    // Decorations come off the end repeatedly. "(Remastered 2009) [320K]" loses both. In "(Live)
    // [320K]", [320K] goes, then stripping stops at (Live), which stays as "(live)".
    ExpectPairs({
        {FoldKind::Title, "晴天 [320K]", "晴天", kMeet},
        {FoldKind::Title, "晴天(320kbps)", "晴天", kMeet},
        {FoldKind::Title, "晴天 [128 kb/s]", "晴天", kMeet},
        {FoldKind::Title, "晴天【高音质】", "晴天", kMeet},
        {FoldKind::Title, "晴天 [无损]", "晴天", kMeet},
        {FoldKind::Title, "晴天 (HQ)", "晴天", kMeet},
        {FoldKind::Title, "晴天「FLAC」", "晴天", kMeet},
        {FoldKind::Title, "Yesterday (Remastered 2009)", "Yesterday", kMeet},
        {FoldKind::Title, "Yesterday (2009 Remaster)", "Yesterday", kMeet},
        {FoldKind::Title, "Yesterday - Remastered 2011", "Yesterday", kMeet},
        {FoldKind::Title, "Yesterday (Remaster)", "Yesterday", kMeet},
        {FoldKind::Title, "Yesterday (Album Version)", "Yesterday", kMeet},
        {FoldKind::Title, "Yesterday (Explicit)", "Yesterday", kMeet},
        {FoldKind::Title, "晴天（重制版）", "晴天", kMeet},
        {FoldKind::Title, "晴天 (专辑版)", "晴天", kMeet},
        {FoldKind::Title, "Yesterday (Remastered 2009) [320K]", "yesterday", kMeet},
        {FoldKind::Title, "晴天 (Live) [320K]", "晴天 (live)", kMeet},
    });
}

TEST(SpellingFolder, MarksOfAnotherRecordingKeepSongsApart) {
    // None of these marks is a decoration, so stripping from the end stops at them.
    ExpectPairs({
        {FoldKind::Title, "晴天 (Live)", "晴天", kApart},
        {FoldKind::Title, "晴天 - Live", "晴天", kApart},
        {FoldKind::Title, "晴天 (现场)", "晴天", kApart},
        {FoldKind::Title, "晴天 伴奏", "晴天", kApart},
        {FoldKind::Title, "晴天 (伴奏)", "晴天", kApart},
        {FoldKind::Title, "Let It Be (Remix)", "Let It Be", kApart},
        {FoldKind::Title, "Let It Be (Acoustic)", "Let It Be", kApart},
        {FoldKind::Title, "Let It Be (Instrumental)", "Let It Be", kApart},
        {FoldKind::Title, "Let It Be [Karaoke]", "Let It Be", kApart},
        {FoldKind::Title, "Let It Be (Demo)", "Let It Be", kApart},
        {FoldKind::Title, "Let It Be (Radio Edit)", "Let It Be", kApart},
        {FoldKind::Title, "晴天 (周杰伦 Version)", "晴天", kApart},
        {FoldKind::Title, "晴天 (Remastered Live)", "晴天", kApart},
        // Only the end is looked at: a decoration in the middle stays.
        {FoldKind::Title, "晴天 [320K] 现场", "晴天 现场", kApart},
        {FoldKind::Title, "[320K] 晴天", "晴天", kApart},
        // Artists and file names have no decorations.
        {FoldKind::Artist, "周杰伦 (HQ)", "周杰伦", kApart},
        {FoldKind::FileName, "晴天 [320K].mp3", "晴天.mp3", kApart},
    });
}

TEST(SpellingFolder, FileNamesFoldTheirStemAndKeepTheirExtension) {
    // Only the stem folds. The extension must match exactly, so case differences and different
    // extensions keep files apart.
    ExpectPairs({
        {FoldKind::FileName, "Ｙｅｓｔｅｒｄａｙ.mp3", "yesterday.mp3", kMeet},
        {FoldKind::FileName, "Let  It Be.mp3", "let it be.mp3", kMeet},
        {FoldKind::FileName, "yesterday.mp3", "yesterday.wma", kApart},
        {FoldKind::FileName, "yesterday.MP3", "yesterday.mp3", kApart},
        {FoldKind::FileName, "Ａ.Ｂ.mp3", "a.b.mp3", kMeet},
    });
    // The stem narrows and lowercases while ".MP3" keeps its capitals.
    EXPECT_EQ(Folder().Fold("Ｙｅｓｔｅｒｄａｙ.MP3", FoldKind::FileName), "yesterday.MP3");
}

TEST(SpellingFolder, NeverFoldsATitleToNothing) {
    const struct {
        Text title;
        Text folded;
    } cases[] = {
        {"[320K]", "[320k]"},
        {"(Remastered 2009)", "(remastered 2009)"},
        {"【高音质】 [320K]", "【高音质】"},
        {"  ", ""},
        {"", ""},
    };
    // Stripping that would empty a title is not done. "[320K]" folds only to "[320k]", and "【高音质】
    // [320K]" loses [320K] but keeps 【高音质】 as the last part. Blanks alone may still fold to "",
    // because that is blank folding, not stripping.
    for (const auto& c : cases) EXPECT_EQ(Folder().Fold(c.title, FoldKind::Title), c.folded);
}

TEST(SpellingFolder, TextsThatAreNotUtf8ComeBackAsTheyAre) {
    // GBK "晴天", a cut UTF-8 sequence, and a Latin-1 byte among capitals and blanks.
    for (const Text& raw :
         {Text("\xC7\xE7\xCC\xEC"), Text("ABC \xE6\x99"), Text(" CAF\xC9  [320K]")}) {
        for (FoldKind kind : {FoldKind::Title, FoldKind::Artist, FoldKind::FileName}) {
            // Any kind returns the raw bytes unchanged, even the capitals, surrounding blanks and
            // "[320K]" of the third text: no lowercasing, no trimming and no decoration removal.
            EXPECT_EQ(Folder().Fold(raw, kind), raw);
        }
    }
}

TEST(FoldCache, GivesTheFoldOfEachKind) {
    FoldCache cache(Folder());
    // The same text gives different folds by kind: Title strips "[320K]", Artist keeps it
    // lowercased. The repeated Title call below must return the same answer as the first.
    EXPECT_EQ(cache.Fold("Yesterday [320K]", FoldKind::Title), "yesterday");
    EXPECT_EQ(cache.Fold("Yesterday [320K]", FoldKind::Artist), "yesterday [320k]");
    EXPECT_EQ(cache.Fold("Yesterday [320K]", FoldKind::Title), "yesterday");
    // Text that is not UTF-8 passes through the cache unchanged, as it does through the folder.
    EXPECT_EQ(cache.Fold("\xC7\xE7", FoldKind::Title), "\xC7\xE7");
}

}  // namespace
}  // namespace murvane

// Tidying of a cue list: cleaning the texts, splitting long cues into pieces that share the
// display time, the one line break, and the renumbering.
#include "uLeesSRTVTTs.h"

#include "testHulp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using lumaro::TCue;
using lumaro::TleesSRTs;
using testHulp::maakCue;
using testHulp::vul;

namespace {

// Reads up to aantalCues and not to Cues.size(), because a list can hold elements beyond its cue
// count, and those are no part of the result.
std::vector<std::u16string> teksten(const TleesSRTs &lijst)
{
    std::vector<std::u16string> uit;
    for (int32_t i = 0; i < lijst.aantalCues; ++i)
        uit.push_back(lijst.Cues[size_t(i)].T);
    return uit;
}

// A count of zero gives an empty text. The tests build texts of an exact length with it, so that
// the middle falls on a known character.
std::u16string herhaal(std::u16string_view deel, size_t keer)
{
    std::u16string uit;
    for (size_t i = 0; i < keer; ++i)
        uit += deel;
    return uit;
}

// Words of four letters separated by single spaces, cut to the given length; the last
// character is never a space, so the cleaning leaves the text as it is.
std::u16string woordTekst(size_t lengte)
{
    std::u16string uit;
    // Every fifth character is a space, so the spaces stand at indexes 4, 9, 14 and so on. The
    // word letter is (i / 5) % 26: "aaaa bbbb cccc", starting again at "a" after 130 characters.
    for (size_t i = 0; i < lengte; ++i)
        uit.push_back(i % 5 == 4 ? u' ' : static_cast<char16_t>(u'a' + (i / 5) % 26));
    // Lengths that are a multiple of five would end in a space, which the cleaning trims, making
    // the text one shorter than asked. With 45 the space at index 44 becomes "z", so the length
    // under test stays 45.
    if (!uit.empty() && uit.back() == u' ')
        uit.back() = u'z';
    return uit;
}

// n different CJK ideographs, no spaces.
std::u16string cjk(size_t n, char16_t eerste = 0x4E00)
{
    std::u16string uit;
    // Consecutive code points make each character recognisable by its place, so a lost or swapped
    // character shows up in a comparison.
    for (size_t i = 0; i < n; ++i)
        uit.push_back(static_cast<char16_t>(eerste + i));
    return uit;
}

// n different emoji, each a surrogate pair.
std::u16string emoji(size_t n)
{
    std::u16string uit;
    for (size_t i = 0; i < n; ++i) {
        // The code points run from U+1F600 to U+1F63F and start again after 64, so the emoji
        // differ from one another only up to that number.
        const char32_t c = U'\U0001F600' + static_cast<char32_t>(i % 64);
        // Standard UTF-16 encoding, written out: U+1F600 minus 0x10000 is 0xF600, whose upper ten
        // bits give 0xD83D and whose lower ten bits give 0xDE00. One emoji therefore counts as two
        // in size().
        uit.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
        uit.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    }
    return uit;
}

// Looks at both sides of a possible cut: a high half needs a low half right after it, a low half
// needs a high half right before it. A pair split over two pieces fails in each of them.
bool heeftLosseSurrogaat(std::u16string_view s)
{
    for (size_t i = 0; i < s.size(); ++i) {
        const bool hoog = s[i] >= 0xD800 && s[i] <= 0xDBFF;
        const bool laag = s[i] >= 0xDC00 && s[i] <= 0xDFFF;
        if (hoog && !(i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF))
            return true;
        if (laag && !(i > 0 && s[i - 1] >= 0xD800 && s[i - 1] <= 0xDBFF))
            return true;
    }
    return false;
}

// Integer division, so 96 to 189 give 2 and 190 gives 3. Exactly 95 has to be kept apart, since 95
// / 95 + 1 would already be 2.
int32_t verwachtAantal(size_t lengte)
{
    return lengte > 95 ? static_cast<int32_t>(lengte / 95 + 1) : 1;
}

// Takes its text by value, so the caller's string keeps the characters that are removed here.
std::u16string zonder(std::u16string s, char16_t weg)
{
    std::erase(s, weg);
    return s;
}

// ---------------------------------------------------------------------------------------
// Phase 1: cleaning one text.

struct Schoonmaak {
    // Also becomes part of the test name, so it may hold only letters, digits and underscores, and
    // must be unique within the table.
    const char *naam;
    std::u16string tekst;
    std::u16string verwacht;
};

// GoogleTest finds this through the namespace of the type and uses it to show the parameter.
// Without it a failure would print the raw bytes of the struct.
void PrintTo(const Schoonmaak &r, std::ostream *os)
{
    *os << r.naam;
}

class MaakMooiCleaning : public testing::TestWithParam<Schoonmaak> { };

TEST_P(MaakMooiCleaning, CleansText)
{
    TleesSRTs lijst;
    vul(lijst, { maakCue(100, 900, GetParam().tekst) });
    lijst.maakMooi();
    // A text that is cleaned down to nothing keeps its cue: "[MUSIC]" gives one cue with an empty
    // text and the same times.
    ASSERT_EQ(lijst.aantalCues, 1);
    EXPECT_EQ(lijst.Cues[0].T, GetParam().verwacht);
    EXPECT_EQ(lijst.Cues[0].st, 100);
    EXPECT_EQ(lijst.Cues[0].et, 900);
}

// Rows where the order of steps decides: in "[a [b] c]" the first "[" pairs with the first "]",
// which leaves "c]". In " :x" the colon is not the first character when it is looked for, so it
// stays, whereas "[x] :y" is trimmed at the removal, which brings its colon to the front.
const Schoonmaak schoonmaakRijen[] = {
    { "AnnotationOnly", u"[MUSIC]", u"" },
    { "EmptyCueMarker", u"[empty cue]", u"" },
    { "BracketThenColon", u"[JOHN]: Hello there", u"Hello there" },
    { "TwoAnnotations", u"a [b] c [d] e", u"a c e" },
    { "NestedPairsFirstWithFirst", u"[a [b] c]", u"c]" },
    { "CloseBeforeOpenStops", u"] a [b]", u"] a [b]" },
    { "CloseBeforeOpenAfterRemoval", u"[a]] b [c]", u"] b [c]" },
    { "OpenWithoutClose", u"a [b c", u"a [b c" },
    { "TouchingAnnotations", u"[a]b[c]d", u"b d" },
    { "AnnotationAtEnd", u"Hi [laughs]", u"Hi" },
    { "TabsAroundAnnotationTrimmed", u"\t[x]\tHi", u"Hi" },
    { "OnlyOneLeadingColon", u"::x", u":x" },
    { "ColonThenSpace", u": x", u"x" },
    { "ColonNotFirstStays", u" :x", u":x" },
    { "ColonAfterRemovedAnnotation", u"[x] :y", u"y" },
    { "InnerColonStays", u"a:b", u"a:b" },
    { "LineFeedsBecomeSpaces", u"a\nb\n\nc", u"a b c" },
    { "RunsOfSpacesCollapse", u"a     b   c", u"a b c" },
    { "NoBreakSpaceIsNoSpace", u"a\u00A0 \u00A0b", u"a\u00A0 \u00A0b" },
    { "BarIsOrdinary", u"a | b", u"a | b" },
};

INSTANTIATE_TEST_SUITE_P(Table, MaakMooiCleaning, testing::ValuesIn(schoonmaakRijen),
    [](const auto &rij) { return std::string(rij.param.naam); });

// The cleaning done literally, one step after another, as the reference for the single pass
// that tidying uses.
std::u16string trimLetterlijk(std::u16string s)
{
    // Trims everything up to U+0020, so tabs, line feeds and other control characters go as well.
    // A no-break space, U+00A0, is higher and stays.
    while (!s.empty() && s.back() <= u' ')
        s.pop_back();
    size_t b = 0;
    while (b < s.size() && s[b] <= u' ')
        ++b;
    return s.substr(b);
}

std::u16string schoonLetterlijk(std::u16string s)
{
    // Each round takes out at least one "[" and one "]", so the loop ends. It starts searching
    // from the front again, because a removal changes which brackets come first.
    for (;;) {
        const size_t open = s.find(u'[');
        const size_t dicht = s.find(u']');
        // A "]" before the first "[" stops the removal for good, also for later complete pairs: "]
        // a [b]" keeps its "[b]".
        if (open == std::u16string::npos || dicht == std::u16string::npos || dicht < open)
            break;
        // The space put in place of the annotation keeps the words around it apart: "[a]b[c]d"
        // becomes "b d" and not "bd". The trim in each round is what lets a colon after an
        // annotation become the first character.
        s = trimLetterlijk(s.substr(0, open) + u" " + s.substr(dicht + 1));
    }
    // Has to come before the collapsing of spaces, so that "b\n\nc" ends with one space between
    // the letters.
    for (char16_t &c : s)
        if (c == u'\n')
            c = u' ';
    // One colon is dropped, not a run of them: "::x" becomes ":x". The trim happens only when
    // there was a colon.
    if (!s.empty() && s.front() == u':')
        s = trimLetterlijk(s.substr(1));
    // Erases one of two neighbouring spaces per turn, so a run of five takes four turns and leaves
    // one.
    for (size_t p; (p = s.find(u"  ")) != std::u16string::npos;)
        s.erase(p, 1);
    return trimLetterlijk(s);
}

TEST(MaakMooi, CleaningMatchesStepByStepRules)
{
    // So small an alphabet makes brackets, colons and blanks meet often, in orders that a
    // hand-written table would hardly cover.
    const std::u16string letters = u"[] :\n\tab";
    // The fixed seed repeats the same generator output on each run. The distributions may map it
    // differently in another standard library, which is why a failure prints its input.
    std::mt19937 gen(20240611);
    // At most 40 characters stays under the 45 where a break goes in and the 95 where a text is
    // split, so the result shows the cleaning alone and Cues[0] holds the whole text.
    std::uniform_int_distribution<size_t> lengte(0, 40);
    std::uniform_int_distribution<size_t> letter(0, letters.size() - 1);
    for (int i = 0; i < 20000; ++i) {
        std::u16string s;
        for (size_t n = lengte(gen); n > 0; --n)
            s.push_back(letters[letter(gen)]);
        TleesSRTs lijst;
        vul(lijst, { maakCue(0, 1000, s) });
        lijst.maakMooi();
        ASSERT_EQ(lijst.Cues[0].T, schoonLetterlijk(s)) << "input: " << testing::PrintToString(s);
    }
}

// ---------------------------------------------------------------------------------------
// Phase 2: limits of splitting and breaking.

struct Grens {
    size_t lengte;
    int32_t stukken;
};

class MaakMooiSplitLimit : public testing::TestWithParam<Grens> { };

// Tries both sides of each step: 189 / 95 + 1 is 2 and 190 / 95 + 1 is 3, likewise 284 gives 3 and
// 285 gives 4. The first step lies between 95 and 96, as a text of exactly 95 is not split.
TEST_P(MaakMooiSplitLimit, PiecesAreFloorOfLengthOver95PlusOne)
{
    TleesSRTs lijst;
    vul(lijst, { maakCue(0, 10000, woordTekst(GetParam().lengte)) });
    lijst.maakMooi();
    EXPECT_EQ(lijst.aantalCues, GetParam().stukken);
    // The vector must have grown along with the count, with no spare elements behind the last
    // piece.
    EXPECT_EQ(lijst.Cues.size(), size_t(GetParam().stukken));
}

INSTANTIATE_TEST_SUITE_P(Table, MaakMooiSplitLimit,
    testing::Values(Grens { 95, 1 }, Grens { 96, 2 }, Grens { 189, 2 }, Grens { 190, 3 },
        Grens { 284, 3 }, Grens { 285, 4 }),
    [](const auto &rij) { return "Length" + std::to_string(rij.param.lengte); });

TEST(MaakMooi, BreaksOnlyTextsLongerThan45)
{
    TleesSRTs lijst;
    vul(lijst,
        { maakCue(0, 1, woordTekst(45)), maakCue(1, 2, woordTekst(46)), maakCue(2, 3, u"") });
    lijst.maakMooi();
    EXPECT_EQ(lijst.Cues[0].T, woordTekst(45));
    std::u16string gebroken = woordTekst(46);
    // Positions in these tests count from 1, indexes from 0, so position 25 is index 24. The space
    // before it, at 20, is three away from 23 and this one two.
    gebroken[24] = u'|'; // middle 23; the nearest space is at 25
    EXPECT_EQ(lijst.Cues[1].T, gebroken);
    EXPECT_EQ(lijst.Cues[2].T, u"");
}

TEST(MaakMooi, BreakPrefersTheSpaceAfterTheMiddleAtEqualDistance)
{
    // 46 characters, middle 23, spaces at 22 and 24.
    const std::u16string tekst = herhaal(u"a", 21) + u" b " + herhaal(u"c", 22);
    TleesSRTs lijst;
    vul(lijst, { maakCue(0, 1, tekst) });
    lijst.maakMooi();
    // Both spaces are one away from 23. The later one turns into "|", the earlier one stays a
    // space.
    EXPECT_EQ(lijst.Cues[0].T, herhaal(u"a", 21) + u" b|" + herhaal(u"c", 22));
}

TEST(MaakMooi, ExistingBarIsAnOrdinaryCharacter)
{
    // The "|" counts in the length and is not taken for a space: the text gets its own break.
    const std::u16string tekst = herhaal(u"a", 20) + u"|bb " + herhaal(u"c", 22);
    TleesSRTs lijst;
    vul(lijst, { maakCue(0, 1, tekst) });
    lijst.maakMooi();
    // The old bar stands at 21 and the space at 24, in a text of 46 characters. Had the old bar
    // been taken for a break, or left out of the length, no second one would appear.
    EXPECT_EQ(lijst.Cues[0].T, herhaal(u"a", 20) + u"|bb|" + herhaal(u"c", 22));
}

// ---------------------------------------------------------------------------------------
// Phase 2: splitting, with its worked examples.

const std::u16string twintigWoorden = u"aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj "
                                      u"kkkk llll mmmm nnnn oooo pppp qqqq rrrr ssss tttt";

// Half of 99 is 49.5, rounded to 50, and exactly there is the space after the tenth word. The cut
// drops that space, leaving two pieces of 49. The middle of each is 24, the nearest space is at
// 25, after the fifth word.
TEST(MaakMooi, SplitsTwentyWordsIntoTwoBrokenHalves)
{
    ASSERT_EQ(twintigWoorden.size(), 99u);
    TleesSRTs lijst;
    vul(lijst, { maakCue(0, 1000, twintigWoorden) });
    lijst.maakMooi();
    ASSERT_EQ(lijst.aantalCues, 2);
    EXPECT_EQ(lijst.Cues[0].T, u"aaaa bbbb cccc dddd eeee|ffff gggg hhhh iiii jjjj");
    EXPECT_EQ(lijst.Cues[1].T, u"kkkk llll mmmm nnnn oooo|pppp qqqq rrrr ssss tttt");
    EXPECT_EQ(lijst.Cues[0].st, 0);
    EXPECT_EQ(lijst.Cues[0].et, 500);
    EXPECT_EQ(lijst.Cues[1].st, 500);
    EXPECT_EQ(lijst.Cues[1].et, 1000);
    EXPECT_EQ(lijst.Cues[0].id, 1);
    EXPECT_EQ(lijst.Cues[1].id, 2);
}

struct Tijden {
    const char *naam;
    int64_t st0, et0;
    size_t lengte;
    // Start and end of each piece in list order. The number of pairs also fixes the number of
    // pieces.
    std::vector<std::pair<int64_t, int64_t>> verwacht;
};

void PrintTo(const Tijden &r, std::ostream *os)
{
    *os << r.naam;
}

class MaakMooiPieceTimes : public testing::TestWithParam<Tijden> { };

// Worked through: 1003 over 2 is 501.5, which becomes 502, so the first piece is 0 to 502 and the
// last starts at 1003 - 502 = 501. And 1001 over 3 becomes 334: 0 to 334, 334 to 668, and the last
// from 667. A negative duration goes the same way, with e = -500.
TEST_P(MaakMooiPieceTimes, PiecesShareTheDisplayTime)
{
    const Tijden &r = GetParam();
    TleesSRTs lijst;
    vul(lijst, { maakCue(r.st0, r.et0, woordTekst(r.lengte)) });
    lijst.maakMooi();
    std::vector<std::pair<int64_t, int64_t>> tijden;
    for (int32_t i = 0; i < lijst.aantalCues; ++i)
        tijden.emplace_back(lijst.Cues[size_t(i)].st, lijst.Cues[size_t(i)].et);
    EXPECT_EQ(tijden, r.verwacht);
}

// e is the duration over the number of pieces, halves to even; the last piece runs from
// the end minus e, so it can overlap the piece before it or leave a gap.
const Tijden tijdRijen[] = {
    { "Even", 0, 1000, 99, { { 0, 500 }, { 500, 1000 } } },
    { "HalfRoundsUpToEven", 0, 1003, 99, { { 0, 502 }, { 501, 1003 } } },
    { "HalfRoundsDownToEven", 0, 1001, 99, { { 0, 500 }, { 501, 1001 } } },
    { "ThreePiecesGap", 0, 1000, 190, { { 0, 333 }, { 333, 666 }, { 667, 1000 } } },
    { "ThreePiecesOverlap", 0, 1001, 190, { { 0, 334 }, { 334, 668 }, { 667, 1001 } } },
    { "OffsetStart", 5000, 7000, 285,
        { { 5000, 5500 }, { 5500, 6000 }, { 6000, 6500 }, { 6500, 7000 } } },
    { "EndBeforeStart", 1000, 0, 99, { { 1000, 500 }, { 500, 0 } } },
    { "ZeroDuration", 3000, 3000, 99, { { 3000, 3000 }, { 3000, 3000 } } },
};

INSTANTIATE_TEST_SUITE_P(Table, MaakMooiPieceTimes, testing::ValuesIn(tijdRijen),
    [](const auto &rij) { return std::string(rij.param.naam); });

TEST(MaakMooi, PiecesKeepTheSpeaker)
{
    TleesSRTs lijst;
    vul(lijst, { maakCue(0, 3000, woordTekst(200), u"Anna") });
    lijst.maakMooi();
    // Stops the test here when the count is wrong, since the loop below indexes three cues.
    ASSERT_EQ(lijst.aantalCues, 3);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(lijst.Cues[size_t(i)].sp, u"Anna") << "piece " << i;
}

TEST(MaakMooi, PieceStaysLongWhenTheNearestSpaceIsFarFromTheCut)
{
    // The cuts look for the space nearest to 67, which is the one at 2; the rest has none.
    const std::u16string tekst = u"a " + herhaal(u"x", 200);
    TleesSRTs lijst;
    vul(lijst, { maakCue(0, 3000, tekst) });
    lijst.maakMooi();
    // 202 / 95 + 1 gives three pieces, and a short first piece does not change that number. The
    // 200 left over are halved between the last two: a cut before the 100th leaves 99 and 101
    // characters.
    ASSERT_EQ(lijst.aantalCues, 3);
    EXPECT_EQ(lijst.Cues[0].T, u"a");
    EXPECT_EQ(lijst.Cues[1].T, herhaal(u"x", 49) + u"|" + herhaal(u"x", 50));
    EXPECT_EQ(lijst.Cues[2].T, herhaal(u"x", 49) + u"|" + herhaal(u"x", 52));
}

// ---------------------------------------------------------------------------------------
// Texts without spaces lose no character, and no surrogate pair is cut.

TEST(MaakMooi, HundredCharactersWithoutSpaceKeepEveryCharacter)
{
    const std::u16string tekst = cjk(100);
    TleesSRTs lijst;
    vul(lijst, { maakCue(0, 1000, tekst) });
    lijst.maakMooi();
    ASSERT_EQ(lijst.aantalCues, 2);
    // Characters 1-49 and 50-100, each with "|" before its rounded middle character
    // (24 of 49 and 26 of 51).
    EXPECT_EQ(lijst.Cues[0].T, tekst.substr(0, 23) + u"|" + tekst.substr(23, 26));
    // The second piece begins at index 49, right after the first: without a space to drop, the cut
    // takes no character away.
    EXPECT_EQ(lijst.Cues[1].T, tekst.substr(49, 25) + u"|" + tekst.substr(74));
    EXPECT_EQ(lijst.Cues[0].et, 500);
    EXPECT_EQ(lijst.Cues[1].st, 500);
}

TEST(MaakMooi, BreakWithoutSpaceInsertsBar)
{
    const std::u16string tekst = cjk(46);
    TleesSRTs lijst;
    vul(lijst, { maakCue(0, 1, tekst), maakCue(1, 2, cjk(45)) });
    lijst.maakMooi();
    // The middle of 46 is 23 and the bar goes in before that character, with 22 in front of it. It
    // is inserted, so the text grows to 47, while a bar at a space leaves the length alone.
    EXPECT_EQ(lijst.Cues[0].T, tekst.substr(0, 22) + u"|" + tekst.substr(22));
    EXPECT_EQ(lijst.Cues[1].T, cjk(45));
}

TEST(MaakMooi, EmojiPairsAreNeverCut)
{
    // 50 emoji are 100 code units. The cut at 50 and both breaks fall on the second half of
    // a pair, so each moves back to the start of that emoji.
    const std::u16string tekst = emoji(50);
    TleesSRTs lijst;
    vul(lijst, { maakCue(0, 1000, tekst) });
    lijst.maakMooi();
    ASSERT_EQ(lijst.aantalCues, 2);
    // In code units: the cut at 50 moves back to 49, leaving 48 and 52. The middles are 24 and 26,
    // both second halves, so the bars go in after 22 and after 24 units.
    EXPECT_EQ(lijst.Cues[0].T, tekst.substr(0, 22) + u"|" + tekst.substr(22, 26));
    EXPECT_EQ(lijst.Cues[1].T, tekst.substr(48, 24) + u"|" + tekst.substr(72));
}

TEST(MaakMooi, BreakOfEmojiTextKeepsPairsWhole)
{
    // 24 emoji, 48 code units: the middle, 24, is the second half of the 12th emoji.
    const std::u16string tekst = emoji(24);
    TleesSRTs lijst;
    vul(lijst, { maakCue(0, 1, tekst), maakCue(1, 2, u"a" + emoji(23)) });
    lijst.maakMooi();
    EXPECT_EQ(lijst.Cues[0].T, tekst.substr(0, 22) + u"|" + tekst.substr(22));
    // Shifted by one code unit the middle is a first half: the break goes in before it.
    EXPECT_EQ(lijst.Cues[1].T, u"a" + emoji(23).substr(0, 22) + u"|" + emoji(23).substr(22));
}

TEST(MaakMooi, CutBeforeTheSecondCharacterGivesAnEmptyPiece)
{
    // Only a tiny limit brings the cut that close to the start: a piece then takes nothing
    // and the rest keeps every character, an emoji included.
    TleesSRTs lijst;
    // With a limit of 1, a text of three code units becomes 3 / 1 + 1 = 4 pieces. The cut is the
    // rest over the pieces still to fill: 3/4 and 3/3 give 1, so two pieces take nothing, and 3/2
    // gives 2.
    lijst.maxSTlengte = 1.0f;
    const std::u16string smiley = emoji(1);
    vul(lijst, { maakCue(0, 400, u"a" + smiley), maakCue(400, 800, smiley + u"a") });
    lijst.maakMooi();
    // For "a" and the emoji, the cut at 2 leaves "a" and then the pair. With the emoji first,
    // position 2 is its second half, so the cut moves back to the start, the third piece is empty
    // too and the last takes the whole text.
    EXPECT_EQ(teksten(lijst),
        (std::vector<std::u16string> { u"", u"", u"a", smiley, u"", u"", u"", smiley + u"a" }));
}

TEST(MaakMooi, TextsWithoutSpacesLoseNothingWhateverTheirLength)
{
    std::mt19937 gen(7);
    std::uniform_int_distribution<int> soort(0, 2);
    std::uniform_int_distribution<size_t> lengte(1, 400);
    for (int i = 0; i < 2000; ++i) {
        std::u16string tekst;
        // An emoji adds two units, so the text can end one longer than n. That is why the checks
        // below use tekst.size(). The ideographs depend on their place in the text, which makes a
        // change of order visible.
        for (size_t n = lengte(gen); tekst.size() < n;)
            tekst += soort(gen) == 0 ? emoji(1)
                                     : cjk(1, static_cast<char16_t>(0x4E00 + tekst.size()));
        TleesSRTs lijst;
        vul(lijst, { maakCue(0, 100000, tekst) });
        lijst.maakMooi();
        std::u16string samen;
        for (const auto &stuk : teksten(lijst)) {
            ASSERT_FALSE(heeftLosseSurrogaat(stuk)) << testing::PrintToString(stuk);
            const size_t strepen = static_cast<size_t>(std::count(stuk.begin(), stuk.end(), u'|'));
            // The bar is an extra character here, so it is subtracted before comparing with 45.
            EXPECT_EQ(strepen, stuk.size() - strepen > 45 ? 1u : 0u)
                << testing::PrintToString(stuk);
            samen += stuk;
        }
        // The input holds no "|", so taking the bars out of the joined pieces must give back
        // exactly what went in.
        ASSERT_EQ(zonder(samen, u'|'), tekst);
        ASSERT_EQ(lijst.aantalCues, verwachtAantal(tekst.size()));
    }
}

TEST(MaakMooi, TextsOfShortWordsAreCutOnlyAtSpaces)
{
    std::mt19937 gen(11);
    std::uniform_int_distribution<size_t> woordLengte(1, 8);
    std::uniform_int_distribution<size_t> lengte(1, 400);
    std::uniform_int_distribution<int> letter(0, 25);
    for (int i = 0; i < 2000; ++i) {
        std::u16string tekst;
        for (size_t n = lengte(gen); tekst.size() < n;) {
            if (!tekst.empty())
                tekst.push_back(u' ');
            for (size_t w = woordLengte(gen); w > 0; --w)
                tekst.push_back(static_cast<char16_t>(u'a' + letter(gen)));
        }
        TleesSRTs lijst;
        vul(lijst, { maakCue(0, 100000, tekst) });
        lijst.maakMooi();
        std::u16string samen;
        for (const auto &stuk : teksten(lijst)) {
            const size_t strepen = static_cast<size_t>(std::count(stuk.begin(), stuk.end(), u'|'));
            // Here the bar has replaced a space, so the length of the piece is what it was before
            // the break and nothing is subtracted.
            EXPECT_EQ(strepen, stuk.size() > 45 ? 1u : 0u) << testing::PrintToString(stuk);
            // Each cut dropped one space, which is put back between the pieces. A cut inside a
            // word would then show as a space too many.
            samen += (samen.empty() ? u"" : u" ") + stuk;
        }
        std::replace(samen.begin(), samen.end(), u'|', u' ');
        ASSERT_EQ(samen, tekst);
        ASSERT_EQ(lijst.aantalCues, verwachtAantal(tekst.size()));
    }
}

// ---------------------------------------------------------------------------------------
// The list as a whole.

TEST(MaakMooi, PiecesTakeTheirPlaceAndAllCuesAreRenumbered)
{
    TleesSRTs lijst;
    vul(lijst,
        { maakCue(0, 900, u"[intro]", {}, 7), maakCue(1000, 4000, woordTekst(200), {}, 7),
            maakCue(5000, 6000, u"kort", {}, -3), maakCue(7000, 8000, twintigWoorden, {}, 99) });
    lijst.maakMooi();
    // One cue, three pieces, one cue and two pieces. The emptied "[intro]" keeps its place and its
    // number.
    ASSERT_EQ(lijst.aantalCues, 7);
    ASSERT_EQ(lijst.Cues.size(), 7u);
    const std::vector<std::pair<int64_t, int64_t>> verwacht = { { 0, 900 }, { 1000, 2000 },
        { 2000, 3000 }, { 3000, 4000 }, { 5000, 6000 }, { 7000, 7500 }, { 7500, 8000 } };
    for (int32_t i = 0; i < 7; ++i) {
        const TCue &c = lijst.Cues[size_t(i)];
        // The ids that went in, 7 twice, -3 and 99, have no influence: numbering follows the
        // position in the list, from 1.
        EXPECT_EQ(c.id, i + 1);
        EXPECT_EQ(std::make_pair(c.st, c.et), verwacht[size_t(i)]) << "cue " << i;
    }
    EXPECT_EQ(lijst.Cues[0].T, u"");
    EXPECT_EQ(lijst.Cues[4].T, u"kort");
    EXPECT_EQ(lijst.Cues[6].T, u"kkkk llll mmmm nnnn oooo|pppp qqqq rrrr ssss tttt");
}

TEST(MaakMooi, ElementsBeyondTheCueCountMoveUpUntouched)
{
    TleesSRTs lijst;
    vul(lijst,
        { maakCue(0, 1000, twintigWoorden, {}, 1), maakCue(2000, 3000, u"[b]", {}, 2),
            maakCue(4000, 5000, u"[oud]  " + twintigWoorden, u"x", 42) });
    // Lowered after the filling, so the third element is still in the vector but no longer counts
    // as a cue.
    lijst.aantalCues = 2;
    lijst.maakMooi();
    ASSERT_EQ(lijst.aantalCues, 3);
    ASSERT_EQ(lijst.Cues.size(), 4u);
    EXPECT_EQ(lijst.Cues[2].T, u"");
    // It moved from index 2 to 3 to make room for the extra piece. Its annotation, double space
    // and length would each have been changed had it been tidied as a cue.
    const TCue &oud = lijst.Cues[3];
    EXPECT_EQ(oud.id, 42);
    EXPECT_EQ(oud.st, 4000);
    EXPECT_EQ(oud.et, 5000);
    EXPECT_EQ(oud.T, u"[oud]  " + twintigWoorden);
    EXPECT_EQ(oud.sp, u"x");
}

TEST(MaakMooi, EmptyListChangesNothing)
{
    TleesSRTs lijst;
    lijst.maakMooi();
    EXPECT_EQ(lijst.aantalCues, 0);
    EXPECT_TRUE(lijst.Cues.empty());

    // An element is present but the count is 0. The count decides, so its text, long enough to be
    // split, and its id 9 stay as they are.
    vul(lijst, { maakCue(1, 2, u"[stale]  " + twintigWoorden, {}, 9) });
    lijst.aantalCues = 0;
    lijst.maakMooi();
    EXPECT_EQ(lijst.aantalCues, 0);
    ASSERT_EQ(lijst.Cues.size(), 1u);
    EXPECT_EQ(lijst.Cues[0].id, 9);
    EXPECT_EQ(lijst.Cues[0].T, u"[stale]  " + twintigWoorden);
}

} // namespace

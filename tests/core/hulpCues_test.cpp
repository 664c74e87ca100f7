// The auxiliary cue operations: voice tags for speakers, widening of display times, the text
// of one cue, and the reserve list with its cleaning.
#include "uLeesSRTVTTs.h"

#include "testHulp.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using lumaro::reserveCues;
using lumaro::TCue;
using lumaro::TleesSRTs;
using testHulp::maakCue;
using testHulp::Tijden;
using testHulp::tijdenVan;
using testHulp::vul;

namespace {

// One row for the three suites that turn a text into another text. `naam` becomes part of the
// test's name, so within one table it must be unique and hold only letters, digits and
// underscores, as GoogleTest requires.
struct TekstRij {
    const char *naam;
    std::u16string in;
    std::u16string uit;
};

// GoogleTest finds this overload through the namespace of the type. Without it a failing row would
// be printed as raw bytes instead of by its name.
void PrintTo(const TekstRij &r, std::ostream *os)
{
    *os << r.naam;
}

// Generic, so that it serves both row types here: it needs only a `naam` in the parameter.
auto naamVan = [](const auto &rij) { return std::string(rij.param.naam); };

// ---------------------------------------------------------------------------------------
// herschrijfSprekers

class SpeakerField : public testing::TestWithParam<TekstRij> { };

// The cue's text holds no tag, so the second expectation shows that rewriting the speaker leaves
// such a text alone.
TEST_P(SpeakerField, BecomesVoiceTag)
{
    TleesSRTs lijst;
    vul(lijst, { maakCue(0, 1, u"text", GetParam().in) });
    lijst.herschrijfSprekers();
    EXPECT_EQ(lijst.Cues[0].sp, GetParam().uit);
    EXPECT_EQ(lijst.Cues[0].T, u"text");
}

// The field is split at the first dash with a space on both sides, and what follows is trimmed: "A
// - B - C" gives "B - C". Without such a dash the whole field is wrapped untrimmed. An existing
// voice tag is not recognised, so a second call wraps it once more.
INSTANTIATE_TEST_SUITE_P(Table, SpeakerField,
    testing::Values(TekstRij { "NameAfterDash", u"SP1 - Anna", u"<v Anna>" },
        TekstRij { "NameAfterDashTrimmed", u"SP1 -  Anna ", u"<v Anna>" },
        TekstRij { "FirstDashOnly", u"A - B - C", u"<v B - C>" },
        TekstRij { "NoDashNotTrimmed", u"Anna ", u"<v Anna >" },
        TekstRij { "DashWithoutSpaces", u"SP1-Anna", u"<v SP1-Anna>" },
        TekstRij { "Empty", u"", u"<v >" },
        TekstRij { "WrapsAgain", u"<v Anna>", u"<v <v Anna>>" }),
    naamVan);

class SpeakerText : public testing::TestWithParam<TekstRij> { };

// These cues are made without a speaker, and an empty speaker still becomes an empty voice tag.
TEST_P(SpeakerText, TagsBecomeVoiceTags)
{
    TleesSRTs lijst;
    vul(lijst, { maakCue(0, 1, GetParam().in) });
    lijst.herschrijfSprekers();
    EXPECT_EQ(lijst.Cues[0].T, GetParam().uit);
    EXPECT_EQ(lijst.Cues[0].sp, u"<v >");
}

// A tag opens with "[SP" in capitals and is replaced by the voice tag with a space on each side;
// the whole text is trimmed afterwards. Hence "Hi [SPEAKER] there" gets two spaces on either side
// of the tag, while a tag at the start or end has none on its outer side. A "]" before the first
// tag, or a tag that is never closed, leaves the text unchanged.
INSTANTIATE_TEST_SUITE_P(Table, SpeakerText,
    testing::Values(TekstRij { "TagAtStart", u"[SP1 - Anna] Hello", u"<v Anna>  Hello" },
        TekstRij { "TagInside", u"Hi [SPEAKER] there", u"Hi  <v SPEAKER>  there" },
        TekstRij { "TagAtEnd", u"Hello [SP2]", u"Hello  <v SP2>" },
        TekstRij { "TwoTags", u"[SP1 - Bob][SP2 - Eve] Hi", u"<v Bob>  <v Eve>  Hi" },
        TekstRij { "CloseBeforeTagStops", u"[music] [SP Anna]", u"[music] [SP Anna]" },
        TekstRij { "Unclosed", u"[SP1 - Anna Hello", u"[SP1 - Anna Hello" },
        TekstRij { "LowerCaseIsNoTag", u"[sp1] Hi", u"[sp1] Hi" },
        TekstRij { "TextTrimmedWithoutTags", u" Hi ", u"Hi" },
        TekstRij { "OnlyTag", u"[SP1 - Anna]", u"<v Anna>" }),
    naamVan);

TEST(HerschrijfSprekers, TouchesOnlyTheCuesOfTheList)
{
    TleesSRTs lijst;
    vul(lijst,
        { maakCue(0, 1, u"[SP1 - A] a", u"SP1 - A"), maakCue(1, 2, u"[SP2 - B] b", u"SP2 - B") });
    // The count, not the size of `Cues`, bounds the work: the second element still exists but no
    // longer belongs to the list.
    lijst.aantalCues = 1;
    lijst.herschrijfSprekers();
    EXPECT_EQ(lijst.Cues[0].sp, u"<v A>");
    EXPECT_EQ(lijst.Cues[0].T, u"<v A>  a");
    EXPECT_EQ(lijst.Cues[1].sp, u"SP2 - B");
    EXPECT_EQ(lijst.Cues[1].T, u"[SP2 - B] b");
}

// ---------------------------------------------------------------------------------------
// veruimToontijd

struct Verruiming {
    const char *naam;
    // `tV` is taken off each start and `tN` added to each end where there is room; negative
    // amounts narrow the cue.
    int64_t tV, tN;
    Tijden voor;
    Tijden na;
};

void PrintTo(const Verruiming &r, std::ostream *os)
{
    *os << r.naam;
}

class VeruimToontijd : public testing::TestWithParam<Verruiming> { };

TEST_P(VeruimToontijd, Widens)
{
    const Verruiming &r = GetParam();
    TleesSRTs lijst;
    std::vector<TCue> cues;
    for (const auto &[st, et] : r.voor)
        cues.push_back(maakCue(st, et, u"x"));
    vul(lijst, cues);
    lijst.veruimToontijd(r.tV, r.tN);
    EXPECT_EQ(tijdenVan(lijst), r.na);
}

// Between neighbours the gap is compared with tV + tN. A larger gap gives both their full amount;
// otherwise the gap is divided in the proportion tN to tV. An overlap counts as a negative gap: in
// OverlapShared it is -30, so the end moves by -30 × 200 / 300 to 980 and the next start by +10 to
// 980 as well. The first start has no neighbour and stops at 0; the last end always gets the full
// tN.
const Verruiming verruimingRijen[] = {
    // 22 × (15 / 22) lies just under 15 in double precision.
    { "GapEqualToSumShared", 7, 15, { { 0, 1000 }, { 1022, 2000 } },
        { { 0, 1014 }, { 1015, 2015 } } },
    { "RoomEnough", 100, 200, { { 500, 1000 }, { 1500, 2000 } },
        { { 400, 1200 }, { 1400, 2200 } } },
    { "OverlapShared", 100, 200, { { 50, 1000 }, { 970, 2000 } }, { { 0, 980 }, { 980, 2200 } } },
    { "GapJustAboveSum", 100, 200, { { 500, 1000 }, { 1301, 2000 } },
        { { 400, 1200 }, { 1201, 2200 } } },
    { "FirstStartEqualToTV", 100, 0, { { 100, 500 } }, { { 0, 500 } } },
    { "FirstStartAboveTV", 100, 0, { { 101, 500 } }, { { 1, 500 } } },
    { "OneCue", 30, 40, { { 1000, 2000 } }, { { 970, 2040 } } },
    { "ThreeCuesEachPairOnItsOwn", 10, 10, { { 0, 1000 }, { 1010, 2000 }, { 2010, 3000 } },
        { { 0, 1005 }, { 1005, 2005 }, { 2005, 3010 } } },
    { "NegativeAmounts", -100, -200, { { 500, 1000 }, { 1500, 2000 } },
        { { 600, 800 }, { 1600, 1800 } } },
    // With nothing to share between them the two neighbours stay as they are; the first
    // start and the last end still move.
    { "ZeroSumOverlapUnchanged", 0, 0, { { 0, 1000 }, { 900, 2000 } },
        { { 0, 1000 }, { 900, 2000 } } },
    { "ZeroSumTouchingUnchanged", 50, -50, { { 100, 1000 }, { 1000, 2000 } },
        { { 50, 1000 }, { 1000, 1950 } } },
    { "ZeroSumWithGapMoves", 50, -50, { { 0, 1000 }, { 1010, 2000 } },
        { { 0, 950 }, { 960, 1950 } } },
};

INSTANTIATE_TEST_SUITE_P(Table, VeruimToontijd, testing::ValuesIn(verruimingRijen), naamVan);

TEST(VeruimToontijdList, EmptyListAndElementsBeyondTheCountStay)
{
    TleesSRTs lijst;
    lijst.veruimToontijd(100, 200);
    EXPECT_TRUE(lijst.Cues.empty());

    vul(lijst, { maakCue(1000, 2000, u"a"), maakCue(2100, 3000, u"b") });
    // With a count of 1 the first cue is also the last, so its end takes the full 200 and reaches
    // 2200, past the start of the element at 2100, which is not looked at.
    lijst.aantalCues = 1;
    lijst.veruimToontijd(100, 200);
    EXPECT_EQ(lijst.Cues[0].st, 900);
    EXPECT_EQ(lijst.Cues[0].et, 2200);
    EXPECT_EQ(lijst.Cues[1].st, 2100);
    EXPECT_EQ(lijst.Cues[1].et, 3000);

    // A count of 0 must leave even the first element alone, although `Cues` is not empty.
    lijst.aantalCues = 0;
    lijst.veruimToontijd(100, 200);
    EXPECT_EQ(lijst.Cues[0].st, 900);
    EXPECT_EQ(lijst.Cues[0].et, 2200);
}

// ---------------------------------------------------------------------------------------
// geefRegel

TEST(GeefRegel, TrimmedTextByNumberAndEmptyOutsideTheList)
{
    TleesSRTs lijst;
    vul(lijst, { maakCue(0, 1, u"  a|b \t"), maakCue(1, 2, u"x"), maakCue(2, 3, u"stale") });
    // Number 3 now has an element but lies outside the list, so its text must not come back.
    lijst.aantalCues = 2;
    EXPECT_EQ(lijst.geefRegel(1), u"a|b");
    EXPECT_EQ(lijst.geefRegel(2), u"x");
    // The extreme values guard the range check: computing sr - 1 before checking would overflow at
    // the minimum.
    for (const int32_t sr :
        { 0, -1, 3, 4, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min() })
        EXPECT_EQ(lijst.geefRegel(sr), u"") << "sr " << sr;
    // Only the returned text is trimmed; the stored cue keeps its blanks.
    EXPECT_EQ(lijst.Cues[0].T, u"  a|b \t");

    TleesSRTs leeg;
    EXPECT_EQ(leeg.geefRegel(1), u"");
}

// ---------------------------------------------------------------------------------------
// cleanText

class CleanText : public testing::TestWithParam<TekstRij> { };

TEST_P(CleanText, WordsInLowerCase)
{
    TleesSRTs lijst;
    EXPECT_EQ(lijst.cleanText(GetParam().in), GetParam().uit);
}

// Each listed sign becomes a space, runs of spaces shrink to one and the ends are trimmed, so
// "it’s" gives "it s". The en dash is not among the signs. Only A to Z are lowered, and a tab or
// no-break space inside the text stays, though tabs and line ends at the edges are trimmed.
INSTANTIATE_TEST_SUITE_P(Table, CleanText,
    testing::Values(TekstRij { "Sentence", u"Well... I said: No! \u2013 it\u2019s OK?",
                        u"well i said no \u2013 it s ok" },
        TekstRij { "HyphenAndDoubleSpace", u"A-B  C", u"a b c" },
        TekstRij { "EverySign", u"a.b,c!d-e?f:g;h\u2018i\u2019j\"k\u2026l'm",
            u"a b c d e f g h i j k l m" },
        TekstRij { "LongRunsOfSpaces", u"a     b", u"a b" },
        TekstRij { "OnlyAsciiLetters", u"\u00C4BC \u00C9Z \u0391", u"\u00C4bc \u00C9z \u0391" },
        TekstRij { "OtherBlanksStay", u"a\tb\u00A0c", u"a\tb\u00A0c" },
        TekstRij { "OnlySigns", u"...?!", u"" }, TekstRij { "Empty", u"", u"" },
        TekstRij { "TrimmedResult", u"\t Hello \n", u"hello" }),
    naamVan);

// ---------------------------------------------------------------------------------------
// reserveCues, tempCues and cleanReserve

class Reserve : public testing::Test {
protected:
    // The reserve outlives each test and is shared by all lists, so it is emptied both before and
    // after; otherwise elements of one test would show up in the next.
    void SetUp() override { lijst.tempCues(0); }
    void TearDown() override { lijst.tempCues(0); }

    // Gathers the texts in order, so that one comparison checks both the length of the reserve and
    // its contents.
    static std::vector<std::u16string> reserveTeksten()
    {
        std::vector<std::u16string> uit;
        const lumaro::TCues &reserve = reserveCues();
        for (size_t i = 0; i < reserve.size(); ++i)
            uit.push_back(reserve[i].T);
        return uit;
    }

    TleesSRTs lijst;
};

TEST_F(Reserve, TempCuesResizesKeepingWhatStays)
{
    lijst.tempCues(2);
    ASSERT_EQ(reserveCues().size(), 2u);
    reserveCues().schrijf(0) = maakCue(5, 6, u"een", u"sp");
    reserveCues().schrijf(1).T = u"twee";

    lijst.tempCues(4);
    ASSERT_EQ(reserveCues().size(), 4u);
    EXPECT_EQ(reserveTeksten(), (std::vector<std::u16string> { u"een", u"twee", u"", u"" }));
    EXPECT_EQ(reserveCues()[0].st, 5);
    EXPECT_EQ(reserveCues()[0].sp, u"sp");
    // This reference points into the reserve and is used only before the shrinking call below,
    // which removes the element.
    const TCue &nieuw = reserveCues()[3];
    EXPECT_EQ(nieuw.id, 0);
    EXPECT_EQ(nieuw.st, 0);
    EXPECT_EQ(nieuw.et, 0);
    EXPECT_EQ(nieuw.sp, u"");

    lijst.tempCues(1);
    EXPECT_EQ(reserveTeksten(), (std::vector<std::u16string> { u"een" }));

    lijst.tempCues(0);
    EXPECT_TRUE(reserveCues().empty());
}

// The size must be refused before anything is resized: both elements and the text written are
// still there after two failed calls.
TEST_F(Reserve, NegativeSizeThrowsAndChangesNothing)
{
    lijst.tempCues(2);
    reserveCues().schrijf(1).T = u"blijft";
    EXPECT_THROW(lijst.tempCues(-1), std::invalid_argument);
    EXPECT_THROW(lijst.tempCues(std::numeric_limits<int32_t>::min()), std::invalid_argument);
    EXPECT_EQ(reserveTeksten(), (std::vector<std::u16string> { u"", u"blijft" }));
}

// The size set through one list is seen by `reserveCues()`, while the cues of both lists stay
// empty.
TEST_F(Reserve, ReserveIsOneListForAllCueLists)
{
    TleesSRTs ander;
    ander.tempCues(3);
    EXPECT_EQ(reserveCues().size(), 3u);
    EXPECT_EQ(ander.Cues.size(), 0u);
    EXPECT_EQ(lijst.Cues.size(), 0u);
}

TEST_F(Reserve, CleanReserveTable)
{
    // Each part from a "[" to the first "]" after it becomes a space, then the text is cleaned as
    // by `cleanText`, which keeps brackets. In "[a [b] c]" the part "[a [b]" goes and "c]"
    // remains. A "]" before the first "[" ends the removal, so "x] [y]" stays whole.
    const std::vector<std::pair<std::u16string, std::u16string>> rijen = {
        { u"[Door slams] Who's there?", u"who s there" },
        { u"a [b] c [d", u"a c [d" },
        { u"x] [y]", u"x] [y]" },
        { u"[a [b] c]", u"c]" },
        { u"Hi[x]there", u"hi there" },
        { u"[only]", u"" },
    };
    lijst.tempCues(static_cast<int32_t>(rijen.size()));
    for (size_t i = 0; i < rijen.size(); ++i)
        reserveCues().schrijf(i).T = rijen[i].first;
    // `cleanReserve` takes its number of elements from the list's count, so with the count left at
    // 0 no row would be cleaned.
    lijst.aantalCues = static_cast<int32_t>(rijen.size());
    lijst.Cues.resize(rijen.size());
    lijst.cleanReserve();
    for (size_t i = 0; i < rijen.size(); ++i)
        EXPECT_EQ(reserveCues()[i].T, rijen[i].second) << "row " << i;
}

TEST_F(Reserve, CleanReserveCleansTheFirstAantalCuesElementsOnly)
{
    lijst.tempCues(3);
    for (size_t i = 0; i < 3; ++i)
        reserveCues().schrijf(i).T = u"A. B";
    // Sets the count to 2 while the reserve holds 3, so the last element must keep its capitals
    // and full stop.
    lijst.maakRecords(2);
    lijst.cleanReserve();
    EXPECT_EQ(reserveTeksten(), (std::vector<std::u16string> { u"a b", u"a b", u"A. B" }));
}

TEST_F(Reserve, CleanReserveWithFewerElementsCleansThoseItHolds)
{
    lijst.tempCues(2);
    for (size_t i = 0; i < 2; ++i)
        reserveCues().schrijf(i).T = u"[x] Y!";
    // The opposite case: the count of 5 exceeds the 2 elements held, and cleaning has to stop at
    // the end of the reserve.
    lijst.maakRecords(5);
    lijst.cleanReserve();
    EXPECT_EQ(reserveTeksten(), (std::vector<std::u16string> { u"y", u"y" }));
}

} // namespace

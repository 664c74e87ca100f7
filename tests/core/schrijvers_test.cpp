// The SubRip and WebVTT writers: overlap repair, the lines of each format, speakers.
#include "uLeesSRTVTTs.h"

#include "testHulp.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using lumaro::TCue;
using lumaro::TleesSRTs;
using Regels = lumaro::TRegels;
using testHulp::maakCue;
using testHulp::Tijden;
using testHulp::tijdenVan;
using testHulp::vul;

namespace {

// Selects the writer under test, so that one table of overlap cases can run through both formats.
enum class Formaat { srt, vtt };

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of the enum.
// Without it a failing case would show a bare number instead of the format's name.
void PrintTo(Formaat f, std::ostream *os)
{
    *os << (f == Formaat::srt ? "SubRip" : "WebVTT");
}

// Both writers work on the list itself: they fill `deRegels` and also change the times and order
// in `Cues`, which is what the overlap tests look at afterwards.
void schrijf(TleesSRTs &lijst, Formaat f)
{
    if (f == Formaat::srt)
        lijst.schrijfSRTResultaat();
    else
        lijst.schrijfVTTResultaat();
}

// ---------------------------------------------------------------------------------------
// Overlap repair and the order of the cues by their starts, seen through both writers.

struct Overlap {
    const char *naam;
    // Start and end pairs in milliseconds, in the order in which the cues are read.
    Tijden voor;
    // The pairs expected after writing, in written order, so a row can show a repair, a reordering
    // or both.
    Tijden na;
};

// Without this overload GoogleTest would print the struct as raw bytes, pointer included, which
// says nothing about the failing row.
void PrintTo(const Overlap &r, std::ostream *os)
{
    *os << r.naam;
}

// The parameter pairs a row with a format. The expected times are the same for both, since repair
// and ordering must not depend on what is written.
class WriterOverlap : public testing::TestWithParam<std::tuple<Overlap, Formaat>> { };

TEST_P(WriterOverlap, NeighboursMeetHalfwayAndStartsComeInOrder)
{
    const auto &[r, formaat] = GetParam();
    TleesSRTs lijst;
    std::vector<TCue> cues;
    for (const auto &[st, et] : r.voor)
        cues.push_back(maakCue(st, et, u"x"));
    // Sets `aantalCues` along with the vector; the writers go by that count, not by the size of
    // the vector.
    vul(lijst, cues);
    schrijf(lijst, formaat);
    // Compares the cues after the writer has run, not its lines. The cues all carry the text "x",
    // so in StableForEqualStarts only the end times, 4000 before 2000, show that cues starting at
    // 1000 kept their order.
    EXPECT_EQ(tijdenVan(lijst), r.na);
}

// A staggered pair meets at the mean of the first end and the second start, with halves going to
// the even millisecond: 2001 and 2000 give 2000.5 and so 2000, while 2003 and 2000 give 2001.5 and
// so 2002. Below zero the same holds: -1000 and -2001 give -1500.5 and so -1500. OneCue shows that
// an end before its own start is left alone.
const Overlap overlapRijen[] = {
    { "OneCue", { { 2000, 1000 } }, { { 2000, 1000 } } },
    { "Touching", { { 1000, 2000 }, { 2000, 3000 } }, { { 1000, 2000 }, { 2000, 3000 } } },
    { "Gap", { { 1000, 2000 }, { 2500, 3000 } }, { { 1000, 2000 }, { 2500, 3000 } } },
    { "Even", { { 1000, 2500 }, { 2000, 4000 } }, { { 1000, 2250 }, { 2250, 4000 } } },
    { "HalfDownToEven", { { 1000, 2001 }, { 2000, 3000 } }, { { 1000, 2000 }, { 2000, 3000 } } },
    { "HalfUpToEven", { { 1000, 2003 }, { 2000, 3000 } }, { { 1000, 2002 }, { 2002, 3000 } } },
    { "NegativeTimes", { { -3000, -1000 }, { -2001, 0 } }, { { -3000, -1500 }, { -1500, 0 } } },
    { "EachPairOnItsOwn", { { 0, 1100 }, { 1000, 2100 }, { 2000, 3000 } },
        { { 0, 1050 }, { 1050, 2050 }, { 2050, 3000 } } },
    // Only a staggered pair is moved: cues that share their times, start together, or lie
    // one inside the other are shown stacked, and stay as they were read.
    { "SharedTimes", { { 1000, 4000 }, { 1000, 4000 }, { 1000, 4000 } },
        { { 1000, 4000 }, { 1000, 4000 }, { 1000, 4000 } } },
    { "StartTogether", { { 1000, 3000 }, { 1000, 4000 } }, { { 1000, 3000 }, { 1000, 4000 } } },
    { "EndTogether", { { 1000, 4000 }, { 2000, 4000 } }, { { 1000, 4000 }, { 2000, 4000 } } },
    { "InsidePredecessor", { { 0, 5000 }, { 1000, 2000 } }, { { 0, 5000 }, { 1000, 2000 } } },
    { "OnlyNeighbours", { { 0, 9000 }, { 1000, 2000 }, { 3000, 4000 } },
        { { 0, 9000 }, { 1000, 2000 }, { 3000, 4000 } } },
    // Cues are written in the order of their starts; those that start together keep theirs.
    { "ReadInReverse", { { 3000, 4000 }, { 1000, 2000 } }, { { 1000, 2000 }, { 3000, 4000 } } },
    { "StableForEqualStarts", { { 2000, 3000 }, { 1000, 4000 }, { 1000, 2000 } },
        { { 1000, 4000 }, { 1000, 2000 }, { 2000, 3000 } } },
    // The repair moves the second start past a cue that lies inside the second one.
    { "RepairPassesANestedCue", { { 0, 1000 }, { 100, 5000 }, { 200, 300 } },
        { { 0, 550 }, { 200, 300 }, { 550, 5000 } } },
    // Each pair is judged on the times as read: the first repair moves the second cue's start
    // past the third's, and the second pair is repaired all the same.
    { "JudgedOnTheTimesAsRead", { { 0, 3000 }, { 1000, 4000 }, { 1500, 5000 } },
        { { 0, 2000 }, { 2000, 2750 }, { 2750, 5000 } } },
    // The second pair's mean rounds to where the first pair moved its first cue's start; it
    // stays as it is rather than make that cue end where it starts.
    { "RoundingGuard", { { 1000, 1002 }, { 1001, 1003 }, { 1002, 1004 } },
        { { 1000, 1002 }, { 1002, 1003 }, { 1002, 1004 } } },
};

// Test names must be unique within the suite, and each row runs twice, so the format is added to
// the row's name, as in EvenSrt and EvenVtt.
INSTANTIATE_TEST_SUITE_P(Table, WriterOverlap,
    testing::Combine(testing::ValuesIn(overlapRijen), testing::Values(Formaat::srt, Formaat::vtt)),
    [](const auto &rij) {
        return std::string(std::get<0>(rij.param).naam)
            + (std::get<1>(rij.param) == Formaat::srt ? "Srt" : "Vtt");
    });

// The repair must settle in one pass. Here 2003 and 2000 meet at 2002, and 3001 and 3000 meet at
// 3000; after that the cues only touch, so a further run, in either format, finds nothing to move.
TEST(Writer, RepairStaysAndSecondRunGivesTheSameLines)
{
    TleesSRTs lijst;
    vul(lijst, { maakCue(1000, 2003, u"a"), maakCue(2000, 3001, u"b"), maakCue(3000, 4000, u"c") });
    lijst.schrijfSRTResultaat();
    // A copy is needed, because the next run fills `deRegels` anew.
    const Regels eerste = lijst.deRegels;
    const Tijden tijden = tijdenVan(lijst);
    lijst.schrijfSRTResultaat();
    EXPECT_EQ(lijst.deRegels, eerste);
    EXPECT_EQ(tijdenVan(lijst), tijden);

    lijst.schrijfVTTResultaat();
    const Regels vtt = lijst.deRegels;
    lijst.schrijfVTTResultaat();
    EXPECT_EQ(lijst.deRegels, vtt);
    EXPECT_EQ(tijdenVan(lijst), tijden);
}

TEST(Writer, ElementsBeyondTheCueCountAreNeitherReadNorRepaired)
{
    TleesSRTs lijst;
    vul(lijst,
        { maakCue(0, 1000, u"a"), maakCue(1000, 3000, u"b"), maakCue(2000, 2500, u"stale") });
    // Must come after `vul`, which sets the count to 3. The third element stays in the vector but
    // no longer belongs to the list.
    lijst.aantalCues = 2;
    lijst.schrijfVTTResultaat();
    EXPECT_EQ(lijst.deRegels,
        (Regels { u"WEBVTT", u"", u"00:00:00.000 --> 00:00:01.000", u"a", u"",
            u"00:00:01.000 --> 00:00:03.000", u"b", u"" }));
    EXPECT_EQ(lijst.Cues[1].et, 3000);
    EXPECT_EQ(lijst.Cues[2].st, 2000);
}

// ---------------------------------------------------------------------------------------
// Whole line lists.

TEST(Writer, WorkedExampleSubRip)
{
    // The first cue's end, 2500, and the second's start, 2000, meet at 2250, and the bar in the
    // text becomes a line break. The WebVTT example below uses the same cues, so the two expected
    // lists differ only in what the formats differ in.
    TleesSRTs lijst;
    vul(lijst, { maakCue(1000, 2500, u"Hello|world", {}, 1), maakCue(2000, 4000, u"Bye", {}, 2) });
    lijst.schrijfSRTResultaat();
    EXPECT_EQ(lijst.deRegels,
        (Regels { u"1", u"00:00:01,000 --> 00:00:02,250", u"Hello", u"world", u"", u"2",
            u"00:00:02,250 --> 00:00:04,000", u"Bye", u"" }));
}

TEST(Writer, WorkedExampleWebVtt)
{
    TleesSRTs lijst;
    vul(lijst, { maakCue(1000, 2500, u"Hello|world", {}, 1), maakCue(2000, 4000, u"Bye", {}, 2) });
    lijst.schrijfVTTResultaat();
    EXPECT_EQ(lijst.deRegels,
        (Regels { u"WEBVTT", u"", u"00:00:01.000 --> 00:00:02.250", u"Hello", u"world", u"",
            u"00:00:02.250 --> 00:00:04.000", u"Bye", u"" }));
}

TEST(Writer, NoCues)
{
    TleesSRTs lijst;
    // Lines from earlier use must be gone after writing. Without cues SubRip leaves no lines at
    // all, while WebVTT still has its header and the empty line after it.
    lijst.deRegels = { u"left", u"over" };
    lijst.schrijfSRTResultaat();
    EXPECT_EQ(lijst.deRegels, Regels {});
    lijst.schrijfVTTResultaat();
    EXPECT_EQ(lijst.deRegels, (Regels { u"WEBVTT", u"" }));
}

// The ids are a duplicate and a negative number, so copying them would show at once. Each cue
// takes four lines (number, times, text, empty line), which puts the numbers at 0, 4 and 8.
TEST(Writer, SubRipNumbersArePositionsNotIds)
{
    TleesSRTs lijst;
    vul(lijst,
        { maakCue(0, 1, u"a", {}, 7), maakCue(1, 2, u"b", {}, 7), maakCue(2, 3, u"c", {}, -1) });
    lijst.schrijfSRTResultaat();
    ASSERT_EQ(lijst.deRegels.size(), 12u);
    EXPECT_EQ(lijst.deRegels[0], u"1");
    EXPECT_EQ(lijst.deRegels[4], u"2");
    EXPECT_EQ(lijst.deRegels[8], u"3");
}

// Hours run on past 24 and may take three digits: 90000000 ms is 25 hours, and 360000001 ms is 100
// hours and 1 ms. A negative time is written as zero. The second timing line is at index 5 in both
// formats, as the two header lines of WebVTT make up for the two number lines of SubRip.
TEST(Writer, TimesOfADayOrMoreAndNegativeTimes)
{
    TleesSRTs lijst;
    vul(lijst, { maakCue(-1500, 90000000, u"x"), maakCue(90000000, 360000001, u"y") });
    lijst.schrijfSRTResultaat();
    EXPECT_EQ(lijst.deRegels[1], u"00:00:00,000 --> 25:00:00,000");
    EXPECT_EQ(lijst.deRegels[5], u"25:00:00,000 --> 100:00:00,001");
    lijst.schrijfVTTResultaat();
    EXPECT_EQ(lijst.deRegels[2], u"00:00:00.000 --> 25:00:00.000");
    EXPECT_EQ(lijst.deRegels[5], u"25:00:00.000 --> 100:00:00.001");
}

// The cues overlap, so the writers do have times to change, while names, counts, ids, texts and
// speakers must come through both runs. WebVTT trims the text it writes, but the blanks in `T`
// itself have to remain.
TEST(Writer, ChangesOnlyTimesAndLines)
{
    TleesSRTs lijst;
    lijst.fileNaam = u"in.srt";
    lijst.deNaam = u"in";
    lijst.aantalRegels = 17;
    vul(lijst, { maakCue(0, 2000, u" a|b ", u"Anna", 5), maakCue(1000, 3000, u"c", {}, -1) });
    lijst.schrijfVTTResultaat();
    lijst.schrijfSRTResultaat();
    EXPECT_EQ(lijst.fileNaam, u"in.srt");
    EXPECT_EQ(lijst.deNaam, u"in");
    EXPECT_EQ(lijst.aantalRegels, 17);
    EXPECT_EQ(lijst.aantalCues, 2);
    EXPECT_EQ(lijst.Cues[0].id, 5);
    EXPECT_EQ(lijst.Cues[0].T, u" a|b ");
    EXPECT_EQ(lijst.Cues[0].sp, u"Anna");
    EXPECT_EQ(lijst.Cues[1].id, -1);
}

// ---------------------------------------------------------------------------------------
// The text lines of one cue.

struct TekstRegels {
    const char *naam;
    std::u16string T;
    std::u16string sp;
    // Only the text lines, speaker included; the tests add the number or header, the timing line
    // and the closing empty line themselves.
    Regels srt;
    Regels vtt;
};

void PrintTo(const TekstRegels &r, std::ostream *os)
{
    *os << r.naam;
}

class WriterText : public testing::TestWithParam<TekstRegels> { };

TEST_P(WriterText, SubRip)
{
    TleesSRTs lijst;
    vul(lijst, { maakCue(1000, 2000, GetParam().T, GetParam().sp) });
    lijst.schrijfSRTResultaat();
    Regels verwacht { u"1", u"00:00:01,000 --> 00:00:02,000" };
    for (const auto &regel : GetParam().srt)
        verwacht.push_back(regel);
    // The empty line that closes the cue. For an empty text it follows the one empty text line, so
    // the list then ends in two empty lines.
    verwacht.emplace_back();
    EXPECT_EQ(lijst.deRegels, verwacht);
}

TEST_P(WriterText, WebVtt)
{
    TleesSRTs lijst;
    vul(lijst, { maakCue(1000, 2000, GetParam().T, GetParam().sp) });
    lijst.schrijfVTTResultaat();
    Regels verwacht { u"WEBVTT", u"", u"00:00:01.000 --> 00:00:02.000" };
    for (const auto &regel : GetParam().vtt)
        verwacht.push_back(regel);
    verwacht.emplace_back();
    EXPECT_EQ(lijst.deRegels, verwacht);
}

// With a speaker, SubRip gives the name a line of its own and WebVTT puts it in angle brackets
// before the first line, without looking at what the name holds: "<v Anna>" gets a second pair. In
// SpeakerWithBlanks the outer blanks go in both formats, but those beside the break or inside the
// brackets stay. When no piece is left, as with "||", one empty text line is still written.
const TekstRegels tekstRijen[] = {
    { "OneLine", u"Hello", u"", { u"Hello" }, { u"Hello" } },
    { "Break", u"Hello|world", u"", { u"Hello", u"world" }, { u"Hello", u"world" } },
    { "EmptyText", u"", u"", { u"" }, { u"" } },
    // An empty line would end the cue, so empty pieces give no line.
    { "BarAtEnd", u"Hello|", u"", { u"Hello" }, { u"Hello" } },
    { "BarAtStart", u"|Hello", u"", { u"Hello" }, { u"Hello" } },
    { "BarsTogether", u"One||Two", u"", { u"One", u"Two" }, { u"One", u"Two" } },
    { "OnlyBars", u"||", u"", { u"" }, { u"" } },
    { "LinesNotTrimmed", u"a | b", u"", { u"a ", u" b" }, { u"a ", u" b" } },
    { "EveryBarCuts", u"a||b|c", u"", { u"a", u"b", u"c" }, { u"a", u"b", u"c" } },
    { "BlanksKeptOnlyBySubRip", u" Hi ", u"", { u" Hi " }, { u"Hi" } },
    // A piece of spaces is no empty piece; WebVTT trims the text first.
    { "BlanksAroundBars", u" | ", u"", { u" ", u" " }, { u"" } },
    { "Speaker", u"Hi|there", u"Narrator", { u"Narrator", u"Hi", u"there" },
        { u"<Narrator> Hi", u"there" } },
    { "SpeakerEmptyText", u"", u"S", { u"S" }, { u"<S>" } },
    { "SpeakerWithBlanks", u" x ", u" Nar ", { u"Nar ", u" x" }, { u"< Nar >  x" } },
    { "VoiceTagSpeaker", u"Hi", u"<v Anna>", { u"<v Anna>", u"Hi" }, { u"<<v Anna>> Hi" } },
    { "NonAscii", u"Caf\u00E9 \u4E2D\u6587|\U0001F600", u"",
        { u"Caf\u00E9 \u4E2D\u6587", u"\U0001F600" },
        { u"Caf\u00E9 \u4E2D\u6587", u"\U0001F600" } },
};

INSTANTIATE_TEST_SUITE_P(Table, WriterText, testing::ValuesIn(tekstRijen),
    [](const auto &rij) { return std::string(rij.param.naam); });

} // namespace

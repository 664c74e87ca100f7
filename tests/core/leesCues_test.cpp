#include "uLeesSRTVTTs.h"

#include "mapHulp.h"
#include "testHulp.h"
#include "uConversie.h"
#include "uFouten.h"
#include "uTekst.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

using namespace lumaro;
using testHulp::alsNaam;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

namespace {

struct Verwacht {
    int64_t st;
    int64_t et;
    std::u16string T;
};

// Compares the valid cues only, with their numbers from 1.
::testing::AssertionResult heeftCues(const TleesSRTs &s, const std::vector<Verwacht> &cues)
{
    if (s.aantalCues != static_cast<int32_t>(cues.size()))
        return ::testing::AssertionFailure()
            << "aantalCues " << s.aantalCues << ", expected " << cues.size();
    if (s.Cues.size() < cues.size())
        return ::testing::AssertionFailure() << "Cues holds only " << s.Cues.size();
    for (size_t i = 0; i < cues.size(); ++i) {
        const TCue &c = s.Cues[i];
        if (c.id != static_cast<int32_t>(i + 1) || c.st != cues[i].st || c.et != cues[i].et
            || c.T != cues[i].T)
            return ::testing::AssertionFailure()
                << "cue " << i << ": {" << c.id << ", " << c.st << ", " << c.et << ", \""
                << naarUtf8(c.T) << "\"}, expected {" << i + 1 << ", " << cues[i].st << ", "
                << cues[i].et << ", \"" << naarUtf8(cues[i].T) << "\"}";
    }
    return ::testing::AssertionSuccess();
}

class CueReading : public mapHulp::TijdelijkeMap {
protected:
    CueReading()
        : TijdelijkeMap("lumaro-cues-")
    { }

    // Writes the file and reads it into s.
    void lees(TleesSRTs &s, const std::string &bytes, const std::string &naam = "in.srt")
    {
        s.fileNaam = alsNaam(schrijf(naam, bytes));
        s.leesBestand();
    }
};

TEST(TleesSRTs, InitialState)
{
    TleesSRTs s;
    EXPECT_EQ(s.aantalCues, 0);
    EXPECT_EQ(s.maxSTlengte, 95.0f);
    EXPECT_EQ(s.maxRGlengte, 45.0f);
    EXPECT_TRUE(s.Cues.empty());
    EXPECT_TRUE(s.deRegels.empty());
    EXPECT_EQ(s.aantalRegels, 0);
    EXPECT_EQ(s.fileNaam, u"");
    EXPECT_EQ(s.deNaam, u"");
}

TEST_F(CueReading, NumbersInFileOrder)
{
    TleesSRTs s;
    lees(s,
        "7\r\n00:00:01,000 --> 00:00:02,500\r\nEen\r\n\r\n"
        "3\r\n00:01:00,000 --> 00:01:02,000\r\nTwee\r\nregels\r\n\r\n"
        "12\r\n01:00:00,004 --> 01:00:01,040\r\nDrie , vier\r\n");
    EXPECT_TRUE(heeftCues(s,
        { { 1000, 2500, u"Een" }, { 60000, 62000, u"Twee regels" },
            { 3600004, 3601040, u"Drie, vier" } }));
    EXPECT_EQ(s.Cues.size(), static_cast<size_t>(s.aantalRegels));
}

TEST_F(CueReading, EmptyCues)
{
    TleesSRTs s;
    lees(s,
        "1\n00:00:01,000 --> 00:00:02,000\n\n"
        "2\n00:00:03,000 --> 00:00:04,000\n<br>\n\n"
        "3\n00:00:05,000 --> 00:00:06,000\n<br>\nNa br\n\n"
        "4\n00:00:07,000 --> 00:00:08,000");
    EXPECT_TRUE(heeftCues(s,
        { { 1000, 2000, u"[empty cue]" }, { 3000, 4000, u"" },
            // The emptied "<br>" line is passed over as an empty line is.
            { 5000, 6000, u"Na br" }, { 7000, 8000, u"[empty cue]" } }));
}

// Header, identifiers, notes, styles and cue settings leave no trace.
TEST_F(CueReading, WebVttGivesTheSameCuesAsSubRip)
{
    const std::vector<Verwacht> cues = { { 1000, 4000, u"Never drink liquid nitrogen." },
        { 5000, 9000, u"It will perforate your stomach." },
        { 3723004, 3724000, u"You could die." } };
    TleesSRTs srt;
    lees(srt,
        "1\n00:00:01,000 --> 00:00:04,000\nNever drink liquid nitrogen.\n\n"
        "2\n00:00:05,000 --> 00:00:09,000\nIt will perforate\nyour stomach.\n\n"
        "3\n01:02:03,004 --> 01:02:04,000\nYou could die.\n");
    EXPECT_TRUE(heeftCues(srt, cues));

    const std::string metUren = "\xEF\xBB\xBFWEBVTT - a title\n\n"
                                "STYLE\n::cue { color: yellow }\n\n"
                                "NOTE a comment\nover two lines\n\n"
                                "intro\n00:00:01.000 --> 00:00:04.000 align:start line:0\n"
                                "Never drink liquid nitrogen.\n\n"
                                "00:00:05.000 --> 00:00:09.000 position:10%,line-left size:35%\n"
                                "It will perforate\nyour stomach.\n\n"
                                "3\n01:02:03.004 --> 01:02:04.000\nYou could die.\n";
    TleesSRTs vtt;
    lees(vtt, metUren, "in.vtt");
    EXPECT_TRUE(heeftCues(vtt, cues));

    // Without hours: the short WebVTT form reads to the same times.
    const std::string zonderUren = "WEBVTT\n\n00:01.000 --> 00:04.000 align:start\n"
                                   "Never drink liquid nitrogen.\n\n"
                                   "00:05.000 --> 00:09.000\nIt will perforate\nyour stomach.\n\n"
                                   "01:02:03.004 --> 01:02:04.000\nYou could die.\n";
    TleesSRTs kort;
    lees(kort, zonderUren, "kort.vtt");
    EXPECT_TRUE(heeftCues(kort, cues));
}

struct Verzameling {
    const char *naam;
    std::string bytes;
    std::vector<Verwacht> cues;
};

void PrintTo(const Verzameling &rij, std::ostream *os)
{
    *os << rij.naam;
}

class CueReadingGathering : public CueReading,
                            public ::testing::WithParamInterface<Verzameling> { };

// A SubRip cue's text runs to the next cue, a WebVTT cue's to an empty line or a line
// holding "-->".
TEST_P(CueReadingGathering, RunsAsPlayersReadIt)
{
    TleesSRTs s;
    lees(s, GetParam().bytes);
    EXPECT_TRUE(heeftCues(s, GetParam().cues));
}

// clang-format off
const Verzameling verzamelRijen[] = {
    Verzameling{"ZonderLegeRegels",
        "1\n00:00:01,000 --> 00:00:02,000\nHello\n2\n00:00:03,000 --> 00:00:04,000\nWorld\n",
        {{1000, 2000, u"Hello"}, {3000, 4000, u"World"}}},
    // A timing line straight after another gives the first cue no text.
    Verzameling{"TijdRegelNaTijdRegel",
        "00:00:01,000 --> 00:00:02,000\n00:00:03,000 --> 00:00:04,000\ntekst\n",
        {{1000, 2000, u""}, {3000, 4000, u"tekst"}}},
    // Only digits, and only the last line before the timing line, is the next cue's number.
    Verzameling{"AlleenHetLaatsteGetal",
        "00:00:01,000 --> 00:00:02,000\n7\n12 apen\n42\n00:00:03,000 --> 00:00:04,000\n99\n",
        {{1000, 2000, u"7 12 apen"}, {3000, 4000, u"99"}}},
    Verzameling{"AlleenEenGetal",
        "00:00:01,000 --> 00:00:02,000\n2\n00:00:03,000 --> 00:00:04,000\nb\n",
        {{1000, 2000, u""}, {3000, 4000, u"b"}}},
    Verzameling{"GetalVoorLegeRegelBlijft",
        "00:00:01,000 --> 00:00:02,000\n1984\n\n00:00:03,000 --> 00:00:04,000\nb\n",
        {{1000, 2000, u"1984"}, {3000, 4000, u"b"}}},
    // SubRip: empty lines inside a cue are passed over, and the text on both sides kept.
    Verzameling{"SubRipLegeRegelsBinnenEenCue",
        "1\n00:00:01,000 --> 00:00:02,000\nEen\n\nTwee\n\n\nDrie\n\n"
        "2\n00:00:03,000 --> 00:00:04,000\nVier\n\n",
        {{1000, 2000, u"Een Twee Drie"}, {3000, 4000, u"Vier"}}},
    Verzameling{"SubRipLegeEersteRegel",
        "1\n00:00:01,000 --> 00:00:02,000\n\nEen\nTwee\n\n"
        "2\n00:00:03,000 --> 00:00:04,000\n\n3\n00:00:05,000 --> 00:00:06,000\nDrie\n",
        {{1000, 2000, u"Een Twee"}, {3000, 4000, u"[empty cue]"}, {5000, 6000, u"Drie"}}},
    // A line of digits is a number only right above a timing line.
    Verzameling{"SubRipGetalZonderTijdRegelIsTekst",
        "1\n00:00:01,000 --> 00:00:02,000\nCaption #1\n\n2\nCaption #2\n\n"
        "3\n00:00:03,000 --> 00:00:04,000\nCaption #3\n",
        {{1000, 2000, u"Caption #1 2 Caption #2"}, {3000, 4000, u"Caption #3"}}},
    // WebVTT: an empty line ends the text, what follows it up to the next timing line is no
    // cue's; a last line of digits is text.
    Verzameling{"WebVttLegeRegelBeeindigtTekst",
        "WEBVTT\n\n00:01.000 --> 00:02.000\nEen\n\nNOTE niets\nhier\n\n"
        "7\n00:03.000 --> 00:04.000\nTwee\n",
        {{1000, 2000, u"Een"}, {3000, 4000, u"Twee"}}},
    // A line of blanks is no empty line: it is left out, and the text goes on.
    Verzameling{"WebVttRegelVanBlanks",
        "WEBVTT\n\n00:01.000 --> 00:02.000\nEen\n  \t\nTwee\n\nweg\n"
        "00:03.000 --> 00:04.000\n \nDrie\n\n00:05.000 --> 00:06.000\nVier\n \n\nweg\n",
        {{1000, 2000, u"Een Twee"}, {3000, 4000, u"Drie"}, {5000, 6000, u"Vier"}}},
    // In SubRip it is passed over as an empty line is.
    Verzameling{"SubRipRegelVanBlanks",
        "1\n00:00:01,000 --> 00:00:02,000\nEen\n  \nTwee\n",
        {{1000, 2000, u"Een Twee"}}},
    Verzameling{"WebVttGetalIsTekst",
        "WEBVTT\n\n00:01.000 --> 00:02.000\nThe year was\n1984\n"
        "00:03.000 --> 00:04.000\nb\n",
        {{1000, 2000, u"The year was 1984"}, {3000, 4000, u"b"}}},
    Verzameling{"GetalMetTekenIsTekst",
        "00:00:01,000 --> 00:00:02,000\n-2\n00:00:03,000 --> 00:00:04,000\nb\n",
        {{1000, 2000, u"-2"}, {3000, 4000, u"b"}}},
    // WebVTT as one downloader writes it: the cues follow each other without empty lines.
    Verzameling{"WebVttZonderLegeRegels",
        "WEBVTT\nKind: captions\nLanguage: en\n\n"
        "00:00:00.000 --> 00:00:02.000 align:start position:0%\nEen\n"
        "00:00:02.000 --> 00:00:04.000 align:start position:0%\nTwee\ndrie\n"
        "00:00:04.000 --> 00:00:05.000 align:start position:0%\n\n",
        {{0, 2000, u"Een"}, {2000, 4000, u"Twee drie"}, {4000, 5000, u"[empty cue]"}}},
    // A tab counts as a space around the arrow and before the end time's settings.
    Verzameling{"TabsRondDePijl",
        "WEBVTT\n\n00:00:01.000\t-->\t00:00:02.000\nEen\n\n"
        "00:00:03.000 -->\t00:00:04.000\tline:0\nTwee\n\n"
        "00:00:05.000\t\t--> 00:00:06.000\n\n"
        "00:00:07.000\t-->\t00:00:08.000\n",
        {{1000, 2000, u"Een"}, {3000, 4000, u"Twee"}, {5000, 6000, u"[empty cue]"},
         {7000, 8000, u"[empty cue]"}}},
    Verzameling{"TabTijdRegelBeeindigtTekst",
        "00:00:01,000 --> 00:00:02,000\nEen\n2\n00:00:03,000\t-->\t00:00:04,000\nTwee\n",
        {{1000, 2000, u"Een"}, {3000, 4000, u"Twee"}}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(TleesSRTs, CueReadingGathering, ::testing::ValuesIn(verzamelRijen),
    [](const ::testing::TestParamInfo<Verzameling> &rij) { return std::string(rij.param.naam); });

class CueReadingTimingLine : public CueReading,
                             public ::testing::WithParamInterface<Verzameling> { };

// A line is a timing line by what stands before its arrow; blanks around the arrow are not
// needed.
TEST_P(CueReadingTimingLine, ByTheShapeBeforeTheArrow)
{
    TleesSRTs s;
    lees(s, GetParam().bytes);
    EXPECT_TRUE(heeftCues(s, GetParam().cues));
}

// clang-format off
const Verzameling tijdRegelRijen[] = {
    Verzameling{"ZonderBlanks",
        "1\n00:00:01,000-->00:00:02,000\nEen\n\n2\n00:00:03,000--> 00:00:04,000\nTwee\n",
        {{1000, 2000, u"Een"}, {3000, 4000, u"Twee"}}},
    Verzameling{"WebVttZonderBlanks",
        "WEBVTT\n\n00:00.000-->00:01.000\nEen\n",
        {{0, 1000, u"Een"}}},
    Verzameling{"TabsEnEenUur",
        "1\n\t0:00:01,000\t-->  0:00:02,000\nEen\n",
        {{1000, 2000, u"Een"}}},
    // In SubRip any other line holding the arrow is text.
    Verzameling{"PijlInSubRipTekst",
        "1\n00:00:01,000 --> 00:00:02,000\nHe said --> go\nArrow --> in the text\n\n"
        "2\n00:00:03,000 --> 00:00:04,000\n--> 00:00:05,000\n1,5 --> 2\n12:00,000,0 --> 1\n",
        {{1000, 2000, u"He said --> go Arrow --> in the text"},
         {3000, 4000, u"--> 00:00:05,000 1,5 --> 2 12:00,000,0 --> 1"}}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(TleesSRTs, CueReadingTimingLine, ::testing::ValuesIn(tijdRegelRijen),
    [](const ::testing::TestParamInfo<Verzameling> &rij) { return std::string(rij.param.naam); });

// In WebVTT a line holding "-->" that is no timing line ends the cue's text, and it and the
// lines after it up to an empty line are left out, as WebVTT players drop them; the file
// still reads, and says what it left out.
TEST_F(CueReading, WebVttLeavesOutLinesWithAnArrowThatTimeNothing)
{
    TleesSRTs s;
    lees(s,
        "WEBVTT\n\n00:01.000 --> 00:02.000\nEen\nfoo-->\nweg\n\nook\n\n"
        "00:03.000 --> 00:04.000\nTwee\n-->\nweg\n00:05.000 --> 00:06.000\nDrie\n",
        "in.vtt");
    EXPECT_TRUE(
        heeftCues(s, { { 1000, 2000, u"Een" }, { 3000, 4000, u"Twee" }, { 5000, 6000, u"Drie" } }));
    const std::string melding = "text left out: a line holding \"-->\" that is no timing line";
    ASSERT_EQ(s.opmerkingen.size(), 2u);
    EXPECT_EQ(s.opmerkingen[0].regel, 5);
    EXPECT_EQ(s.opmerkingen[0].tekst, melding);
    EXPECT_EQ(s.opmerkingen[1].regel, 12);
    EXPECT_EQ(s.opmerkingen[1].tekst, melding);
}

// With slaFouteCuesOver a cue whose time does not read is left out with its text, the rest
// of the file is read, and each one left out is named by its line; without it the file fails
// at that line.
TEST_F(CueReading, BadCuesLeftOutOnlyWhenAsked)
{
    const std::string bytes = "1\n00:00:01,000 --> 00:00:02,000\nEen\n\n"
                              "2\n00:00:03,000 --> 00:0:04,000\nweg\n\nook weg\n\n"
                              "3\n00:00:05,000 --> 00:00:06,000\nDrie\n\n"
                              "4\n0:0:7,560 --> 0:0:9,700\nweg\n";
    TleesSRTs s;
    s.slaFouteCuesOver = true;
    lees(s, bytes);
    EXPECT_TRUE(heeftCues(s, { { 1000, 2000, u"Een" }, { 5000, 6000, u"Drie" } }));
    ASSERT_EQ(s.opmerkingen.size(), 2u);
    EXPECT_EQ(s.opmerkingen[0].regel, 6);
    EXPECT_EQ(s.opmerkingen[0].tekst, "cue left out: '0:' is not a valid integer value");
    EXPECT_EQ(s.opmerkingen[1].regel, 16);
    EXPECT_EQ(s.opmerkingen[1].tekst, "cue left out: '0:' is not a valid integer value");

    TleesSRTs streng;
    try {
        lees(streng, bytes);
        FAIL() << "no exception";
    } catch (const EConvertError &fout) {
        EXPECT_STREQ(fout.what(), "'0:' is not a valid integer value");
        EXPECT_EQ(fout.regel, 6);
    }
}

// A SubRip time stamp ends at the first blank, so that what some writers put after the end
// time is passed over; a short millisecond field is padded on the right.
TEST_F(CueReading, SubRipTimeEndsAtTheFirstBlank)
{
    TleesSRTs s;
    lees(s, "1\n00:02:06,50 --> 00:02:07,12 X1:40 X2:600 Y1:20 Y2:50\nEen\n");
    EXPECT_TRUE(heeftCues(s, { { 126500, 127120, u"Een" } }));
}

// A run of timing lines without empty lines between them gathers nothing beyond its own
// text, however long it is: the text of all cues together stays within the input.
TEST_F(CueReading, LongRunWithoutEmptyLinesStaysLinear)
{
    std::string bytes;
    for (int i = 0; i < 20000; ++i)
        bytes += "00:00:01,000 --> 00:00:02,000\nregel " + std::to_string(i) + "\n";
    TleesSRTs s;
    lees(s, bytes);
    ASSERT_EQ(s.aantalCues, 20000);
    size_t tekens = 0;
    for (int32_t i = 0; i < s.aantalCues; ++i)
        tekens += s.Cues[size_t(i)].T.size();
    EXPECT_LT(tekens, bytes.size());
    EXPECT_EQ(s.Cues[19999].T, u"regel 19999");
}

// Extra spaces around the arrow are collapsed before the cues are read.
TEST_F(CueReading, SpaciousTimingLine)
{
    TleesSRTs s;
    lees(s, "\t00:00:01,000   -->   00:00:02,000  \n  tekst  \n");
    EXPECT_TRUE(heeftCues(s, { { 1000, 2000, u"tekst" } }));
}

TEST_F(CueReading, WithoutTimingLines)
{
    TleesSRTs s;
    lees(s, "WEBVTT\n\nNOTE niets\n");
    EXPECT_EQ(s.aantalCues, 0);
    EXPECT_EQ(s.Cues.size(), static_cast<size_t>(s.aantalRegels));
}

TEST_F(CueReading, EmptyFileAfterCuesGivesAnEmptyList)
{
    TleesSRTs s;
    lees(s, "1\n00:00:01,000 --> 00:00:02,000\nEen\n");
    ASSERT_EQ(s.aantalCues, 1);
    lees(s, "\xEF\xBB\xBF", "leeg.srt");
    EXPECT_EQ(s.aantalCues, 0);
    EXPECT_TRUE(s.Cues.empty());
    EXPECT_EQ(s.aantalRegels, 0);
}

// Elements that the next read reuses keep what it does not fill: the speaker always,
// and the whole cue beyond the new cues.
TEST_F(CueReading, FewerCuesThanBefore)
{
    TleesSRTs s;
    lees(s,
        "00:00:01,000 --> 00:00:02,000\nEen\n\n00:00:03,000 --> 00:00:04,000\nTwee\n\n"
        "00:00:05,000 --> 00:00:06,000\nDrie\n");
    ASSERT_EQ(s.aantalCues, 3);
    ASSERT_EQ(s.aantalRegels, 9);
    s.Cues.schrijf(0).sp = u"Anna";
    s.Cues.schrijf(1).sp = u"Bert";

    lees(s, "00:00:10,000 --> 00:00:11,000\nNieuw\n\n\n\n");
    EXPECT_TRUE(heeftCues(s, { { 10000, 11000, u"Nieuw" } }));
    EXPECT_EQ(s.aantalRegels, 3);
    ASSERT_EQ(s.Cues.size(), 3u);
    EXPECT_EQ(s.Cues[0].sp, u"Anna");
    EXPECT_EQ(s.Cues[1].T, u"Twee");
    EXPECT_EQ(s.Cues[1].sp, u"Bert");
    EXPECT_EQ(s.Cues[2].T, u"Drie");

    // Growing again brings zeroed elements, not the ones released.
    std::string vulling;
    for (int i = 0; i < 12; ++i)
        vulling += "x\n";
    lees(s, vulling + "00:00:20,000 --> 00:00:21,000\nLaatste\n");
    EXPECT_TRUE(heeftCues(s, { { 20000, 21000, u"Laatste" } }));
    ASSERT_EQ(s.Cues.size(), static_cast<size_t>(s.aantalRegels));
    EXPECT_EQ(s.Cues[1].T, u"Twee");
    for (size_t i = 3; i < s.Cues.size(); ++i) {
        EXPECT_EQ(s.Cues[i].id, 0);
        EXPECT_EQ(s.Cues[i].st, 0);
        EXPECT_EQ(s.Cues[i].et, 0);
        EXPECT_EQ(s.Cues[i].T, u"");
        EXPECT_EQ(s.Cues[i].sp, u"");
    }
}

struct OngeldigeTijd {
    const char *naam;
    std::string timing;
    const char *melding;
    bool startGelezen;
};

void PrintTo(const OngeldigeTijd &rij, std::ostream *os)
{
    *os << rij.timing;
}

class CueReadingInvalidTime : public CueReading,
                              public ::testing::WithParamInterface<OngeldigeTijd> { };

// The read stops at the failing cue and leaves the state it reached: earlier cues rebuilt,
// the failing element half filled, the rest untouched.
TEST_P(CueReadingInvalidTime, StopsAtTheCue)
{
    TleesSRTs s;
    lees(s,
        "00:00:01,000 --> 00:00:02,000\nOud een\n\n00:00:03,000 --> 00:00:04,000\nOud twee\n\n"
        "00:00:05,000 --> 00:00:06,000\nOud drie\n");
    ASSERT_EQ(s.aantalCues, 3);

    EXPECT_THAT(
        [&] {
            lees(s,
                "1\n00:01:00,000 --> 00:01:01,000\nNieuw\n\n2\n" + GetParam().timing
                    + "\nFout\n\n3\n00:03:00,000 --> 00:03:01,000\nNooit\n\n\n\n\n\n",
                "fout.srt");
        },
        ThrowsMessage<EConvertError>(StrEq(GetParam().melding)));
    EXPECT_EQ(s.aantalRegels, 12);
    EXPECT_EQ(s.deRegels[0], u"1");
    EXPECT_EQ(s.aantalCues, 12);
    ASSERT_EQ(s.Cues.size(), 12u);
    EXPECT_EQ(s.Cues[0].id, 1);
    EXPECT_EQ(s.Cues[0].st, 60000);
    EXPECT_EQ(s.Cues[0].T, u"Nieuw");
    EXPECT_EQ(s.Cues[1].id, 2);
    EXPECT_EQ(s.Cues[1].st, GetParam().startGelezen ? 120000 : 3000);
    EXPECT_EQ(s.Cues[1].et, 4000);
    EXPECT_EQ(s.Cues[1].T, u"Oud twee");
    EXPECT_EQ(s.Cues[2].T, u"Oud drie");
    EXPECT_EQ(s.Cues[3].T, u"");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(TleesSRTs, CueReadingInvalidTime, ::testing::Values(
    OngeldigeTijd{"Start", "0:2:00,000 --> 00:02:01,000", "'0:' is not a valid integer value", false},
    OngeldigeTijd{"End", "00:02:00,000 --> 00:02:0x,000", "'0x' is not a valid integer value", true},
    // The end time follows the first arrow, up to its first blank.
    OngeldigeTijd{"SecondArrowHead", "00:02:00,000 --> > 00:02:01,000", "'>' is not a valid integer value", true},
    // A line of the shape of a timing line whose time does not read.
    OngeldigeTijd{"ShapeWithoutTime", "1:2:3 --> 00:02:01,000", "'1:' is not a valid integer value", false}),
    [](const ::testing::TestParamInfo<OngeldigeTijd> &rij) { return std::string(rij.param.naam); });
// clang-format on

struct RegelNummer {
    const char *naam;
    std::string bytes;
    long regel;
};

void PrintTo(const RegelNummer &rij, std::ostream *os)
{
    *os << rij.naam;
}

class CueReadingLineNumber : public CueReading,
                             public ::testing::WithParamInterface<RegelNummer> { };

// A failing time names its line as the file has it, whatever lines the normalisation added
// or took away before it.
TEST_P(CueReadingLineNumber, NamesTheLineOfTheFile)
{
    TleesSRTs s;
    try {
        lees(s, GetParam().bytes);
        FAIL() << "no error";
    } catch (const EConvertError &fout) {
        EXPECT_EQ(fout.regel, GetParam().regel) << fout.what();
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(TleesSRTs, CueReadingLineNumber, ::testing::Values(
    RegelNummer{"Simple",
        "1\n00:00:01,000 --> 00:00:02,000\nA\n\n2\n0:0:03,000 --> 00:00:04,000\nB\n", 6},
    RegelNummer{"FirstLine", "0:0:01,000 --> 00:00:02,000\n", 1},
    RegelNummer{"AfterRunsOfEmptyLines",
        "\n\n\n1\r\n00:00:01,000 --> 00:00:02,000\r\nA\r\n\r\n\r\n\r\n2\r\n"
        "00:00:03,000 --> 0:0:04,000\r\nB\r\n", 11},
    RegelNummer{"AfterEmptyCues",
        "00:00:01,000 --> 00:00:02,000\n\n00:00:03,000 --> 00:00:04,000\n\n\n"
        "00:00:05,000 --> 00:00:06,000\n\n00:00:07,000 --> 00:00:0x,000\n", 8},
    RegelNummer{"EmptyCueAtTheEnd",
        "00:00:01,000 --> 00:00:02,000\n00:00:03,000 --> 00:00:04,000\n\n\n\n"
        "00:00:05,000 --> 00:00:06,000\n\n\n\n\n00:00:07,000 --> 00:00:08,000\n\n"
        "00:00:09,000 --> x\n", 13},
    // CR, LF and CR LF each end one line; LF CR ends two.
    RegelNummer{"MixedLineEnds", "a\rb\r\n\n\r00:00:01,000 --> x\n", 5},
    RegelNummer{"BomDoesNotCount", "\xEF\xBB\xBF" "1\n0:0:01,000 --> 00:00:02,000\n", 2},
    // A line that only the spacing step empties stays a line.
    RegelNummer{"BrLine",
        "00:00:01,000 --> 00:00:02,000\n<br>\n\n\n00:00:03,000 --> 00:00:0x,000\n", 5}),
    [](const ::testing::TestParamInfo<RegelNummer> &rij) { return std::string(rij.param.naam); });
// clang-format on

TEST_F(CueReading, ConversionGivesTheCueCountAndTheLineOfTheError)
{
    TleesSRTs s;
    const auto uit = alsNaam(map / "uit.vtt");
    EXPECT_EQ(converteerBestand(s,
                  alsNaam(schrijf("twee.srt",
                      "1\n00:00:01,000 --> 00:00:02,000\nEen\n2\n00:00:03,000 --> 00:00:04,000\n"
                          + std::string(120, 'x') + "\n")),
                  uit, TDoel::vtt),
        3);
    EXPECT_EQ(converteerBestand(
                  s, alsNaam(schrijf("geen.srt", "WEBVTT\n\nNOTE niets\n")), uit, TDoel::vtt),
        0);
    EXPECT_EQ(inhoud(map / "uit.vtt"), "\xEF\xBB\xBFWEBVTT\r\n\r\n");
    try {
        converteerBestand(s, alsNaam(schrijf("fout.srt", "\n\n1\n00:00:01,000 --> 1:0:02,000\n")),
            uit, TDoel::srt);
        FAIL() << "no error";
    } catch (const EConvertError &fout) {
        EXPECT_STREQ(fout.what(), "'1:' is not a valid integer value");
        EXPECT_EQ(fout.regel, 4);
    }
}

TEST_F(CueReading, InvalidUtf8LeavesTheCues)
{
    TleesSRTs s;
    lees(s, "00:00:01,000 --> 00:00:02,000\nEen\n\n00:00:03,000 --> 00:00:04,000\nTwee\n");
    ASSERT_EQ(s.aantalCues, 2);
    const TCues voor = s.Cues;
    s.codering = "utf-8";
    EXPECT_THROW(lees(s, "00:00:01,000 --> 00:00:02,000\ncaf\xE9\n", "fout.srt"), EEncodingError);
    EXPECT_EQ(s.aantalCues, 2);
    ASSERT_EQ(s.Cues.size(), voor.size());
    for (size_t i = 0; i < voor.size(); ++i) {
        EXPECT_EQ(s.Cues[i].T, voor[i].T);
        EXPECT_EQ(s.Cues[i].st, voor[i].st);
    }
    EXPECT_TRUE(s.deRegels.empty());
}

TEST_F(CueReading, LongTextLine)
{
    std::string tekst(10 * 1024 * 1024, 'w');
    TleesSRTs s;
    lees(s, "00:00:01,000 --> 00:00:02,000\n" + tekst);
    ASSERT_EQ(s.aantalCues, 1);
    EXPECT_EQ(s.Cues[0].T.size(), tekst.size());
}

TEST(TleesSRTs, MaakRecords)
{
    TleesSRTs s;
    s.maakRecords(3);
    EXPECT_EQ(s.aantalCues, 3);
    ASSERT_EQ(s.Cues.size(), 3u);
    s.Cues.schrijf(0) = testHulp::maakCue(10, 20, u"een", u"A", 1);
    s.Cues.schrijf(2) = testHulp::maakCue(30, 40, u"drie", u"C", 3);
    s.maakRecords(2);
    EXPECT_EQ(s.aantalCues, 2);
    ASSERT_EQ(s.Cues.size(), 2u);
    EXPECT_EQ(s.Cues[0].T, u"een");
    EXPECT_EQ(s.Cues[0].sp, u"A");
    s.maakRecords(4);
    ASSERT_EQ(s.Cues.size(), 4u);
    EXPECT_EQ(s.Cues[0].et, 20);
    EXPECT_EQ(s.Cues[2].id, 0);
    EXPECT_EQ(s.Cues[2].T, u"");
    EXPECT_EQ(s.Cues[2].sp, u"");
    s.maakRecords(0);
    EXPECT_EQ(s.aantalCues, 0);
    EXPECT_TRUE(s.Cues.empty());
}

} // namespace

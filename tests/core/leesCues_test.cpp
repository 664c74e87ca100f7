#include "uLeesSRTVTTs.h"

#include "testHulp.h"
#include "uFouten.h"
#include "uTekst.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

using namespace lumaro;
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

class LeesCuesMap : public testHulp::TijdelijkeMap {
protected:
    LeesCuesMap()
        : TijdelijkeMap("lumaro-cues-")
    { }

    // Writes the file and reads it into s.
    void lees(TleesSRTs &s, const std::string &bytes, const std::string &naam = "in.srt")
    {
        s.fileNaam = alsNaam(schrijf(naam, bytes));
        s.leesBestand();
    }
};

TEST(TleesSRTs, BeginToestand)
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

TEST_F(LeesCuesMap, NummertInBestandsvolgorde)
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

TEST_F(LeesCuesMap, LegeCues)
{
    TleesSRTs s;
    lees(s,
        "1\n00:00:01,000 --> 00:00:02,000\n\n"
        "2\n00:00:03,000 --> 00:00:04,000\n<br>\n\n"
        "3\n00:00:05,000 --> 00:00:06,000\n<br>\nNa br\n\n"
        "4\n00:00:07,000 --> 00:00:08,000");
    EXPECT_TRUE(heeftCues(s,
        { { 1000, 2000, u"[empty cue]" }, { 3000, 4000, u"" },
            // The emptied "<br>" line ends the gathering.
            { 5000, 6000, u"" }, { 7000, 8000, u"[empty cue]" } }));
}

// Header, identifiers, notes, styles and cue settings leave no trace.
TEST_F(LeesCuesMap, WebVttGeeftDezelfdeCuesAlsSubRip)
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

TEST_F(LeesCuesMap, ZonderLegeRegelsTussenCues)
{
    TleesSRTs s;
    lees(s, "1\n00:00:01,000 --> 00:00:02,000\nHello\n2\n00:00:03,000 --> 00:00:04,000\nWorld\n");
    EXPECT_TRUE(heeftCues(s,
        { { 1000, 2000, u"Hello 2 00:00:03,000 --> 00:00:04,000 World" },
            { 3000, 4000, u"World" } }));
}

TEST_F(LeesCuesMap, TimingDirectNaTiming)
{
    TleesSRTs s;
    lees(s, "00:00:01,000 --> 00:00:02,000\n00:00:03,000 --> 00:00:04,000\ntekst\n");
    EXPECT_TRUE(heeftCues(
        s, { { 1000, 2000, u"00:00:03,000 --> 00:00:04,000 tekst" }, { 3000, 4000, u"tekst" } }));
}

TEST_F(LeesCuesMap, AlleenEchteTimingRegels)
{
    TleesSRTs s;
    lees(s,
        "1\n00:00:01,000-->00:00:02,000\nweg\n\n"
        "2\n00:00:03,000--> 00:00:04,000\n\n"
        "3\n00:00:05,000 -->00:00:06,000\nook weg\n\n"
        "4\n00:00:07,000 --> 00:00:08,000\nblijft\n");
    EXPECT_TRUE(heeftCues(s, { { 7000, 8000, u"blijft" } }));
    // The second timing line is marked although it makes no cue.
    EXPECT_EQ(s.deRegels[6], u"[empty cue]");
}

// Extra spaces around the arrow are collapsed before the cues are read.
TEST_F(LeesCuesMap, RuimeTimingRegel)
{
    TleesSRTs s;
    lees(s, "\t00:00:01,000   -->   00:00:02,000  \n  tekst  \n");
    EXPECT_TRUE(heeftCues(s, { { 1000, 2000, u"tekst" } }));
}

TEST_F(LeesCuesMap, ZonderTimingRegels)
{
    TleesSRTs s;
    lees(s, "WEBVTT\n\nNOTE niets\n");
    EXPECT_EQ(s.aantalCues, 0);
    EXPECT_EQ(s.Cues.size(), static_cast<size_t>(s.aantalRegels));
}

TEST_F(LeesCuesMap, LeegBestandNaCuesGeeftLegeLijst)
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
TEST_F(LeesCuesMap, MinderCuesDanErvoor)
{
    TleesSRTs s;
    lees(s,
        "00:00:01,000 --> 00:00:02,000\nEen\n\n00:00:03,000 --> 00:00:04,000\nTwee\n\n"
        "00:00:05,000 --> 00:00:06,000\nDrie\n");
    ASSERT_EQ(s.aantalCues, 3);
    ASSERT_EQ(s.aantalRegels, 9);
    s.Cues[0].sp = u"Anna";
    s.Cues[1].sp = u"Bert";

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

class LeesCuesOngeldigeTijd : public LeesCuesMap,
                              public ::testing::WithParamInterface<OngeldigeTijd> { };

// The read stops at the failing cue and leaves the state it reached: earlier cues rebuilt,
// the failing element half filled, the rest untouched.
TEST_P(LeesCuesOngeldigeTijd, StoptBijDeCue)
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
INSTANTIATE_TEST_SUITE_P(TleesSRTs, LeesCuesOngeldigeTijd, ::testing::Values(
    OngeldigeTijd{"Start", "0:02:00,000 --> 00:02:01,000", "'0:' is not a valid integer value", false},
    OngeldigeTijd{"Eind", "00:02:00,000 --> 00:02:0x,000", "'0x' is not a valid integer value", true},
    // The end text begins after the first "> ", which is the arrow's own.
    OngeldigeTijd{"TweedePijlpunt", "00:02:00,000 --> > 00:02:01,000", "'> ' is not a valid integer value", true},
    OngeldigeTijd{"Letters", "x --> 00:02:01,000", "'x' is not a valid integer value", false}),
    [](const ::testing::TestParamInfo<OngeldigeTijd> &rij) { return std::string(rij.param.naam); });
// clang-format on

TEST_F(LeesCuesMap, OngeldigeUtf8LaatDeCuesStaan)
{
    TleesSRTs s;
    lees(s, "00:00:01,000 --> 00:00:02,000\nEen\n\n00:00:03,000 --> 00:00:04,000\nTwee\n");
    ASSERT_EQ(s.aantalCues, 2);
    const TCues voor = s.Cues;
    EXPECT_THROW(lees(s, "00:00:01,000 --> 00:00:02,000\ncaf\xE9\n", "fout.srt"), EEncodingError);
    EXPECT_EQ(s.aantalCues, 2);
    ASSERT_EQ(s.Cues.size(), voor.size());
    for (size_t i = 0; i < voor.size(); ++i) {
        EXPECT_EQ(s.Cues[i].T, voor[i].T);
        EXPECT_EQ(s.Cues[i].st, voor[i].st);
    }
    EXPECT_TRUE(s.deRegels.empty());
}

TEST_F(LeesCuesMap, LangeTekstRegel)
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
    s.Cues[0] = testHulp::maakCue(10, 20, u"een", u"A", 1);
    s.Cues[2] = testHulp::maakCue(30, 40, u"drie", u"C", 3);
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

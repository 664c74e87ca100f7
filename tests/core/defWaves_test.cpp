#include "defWaves.h"

#include "testHulp.h"
#include "uFouten.h"
#include "uTekst.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

using namespace lumaro;
using testHulp::replaceAll;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

namespace {

struct TijdRij {
    const char *naam;
    std::u16string tekst;
    int64_t ms;
};

void PrintTo(const TijdRij &rij, std::ostream *os)
{
    *os << "u\"" << naarUtf8(rij.tekst) << "\" -> " << rij.ms;
}

std::string rijNaam(const ::testing::TestParamInfo<TijdRij> &info)
{
    return info.param.naam;
}

// clang-format off
const TijdRij leesRijen[] = {
    // Either separator before the milliseconds.
    {"Comma", u"00:00:01,500", 1500},
    {"Dot", u"00:00:01.500", 1500},
    {"AllFields", u"01:02:03,004", 3723004},
    {"LastOfTheDay", u"23:59:59,999", 86399999},
    {"HoursBeyondTheDay", u"99:59:59,999", 359999999},
    {"SeparatorsAreNotRead", u"01x02y03z004", 3723004},
    // Milliseconds are padded on the right, not the left.
    {"OneMsDigit", u"01:02:03,4", 3723400},
    {"TwoMsDigits", u"01:02:03,04", 3723040},
    {"ThreeMsDigits", u"01:02:03,040", 3723040},
    {"NoMs", u"01:02:03", 3723000},
    {"OnlySeparatorBeforeMs", u"01:02:03,", 3723000},
    // Nothing from the thirteenth character on is looked at.
    {"FourthMsDigit", u"00:00:01,5009", 1500},
    {"CueSettings", u"00:00:02.000 align:start", 2000},
    // WebVTT without hours: the millisecond separator in the sixth place.
    {"VttWithoutHours", u"01:02.500", 62500},
    {"VttShortMs", u"00:01.5", 1500},
    {"VttComma", u"00:01,5", 1500},
    {"VttNoMsDigits", u"01:02.", 62000},
    {"VttWithSettings", u"01:02.500 line:0", 62500},
    {"VttFourthMsDigit", u"00:01.5009", 1500},
    {"VttMinutesBeyondAnHour", u"99:00.000", 5940000},
    {"VttLastOfTheHour", u"59:59.999", 3599999},
    // The runtime's integer rule: leading spaces, a sign and hex prefixes pass.
    {"NegativeHours", u"-1:00:00,000", -3600000},
    {"PlusSign", u"+1:00:00,000", 3600000},
    {"SpaceBeforeMinutes", u"01: 2:03,000", 3723000},
    {"DollarHex", u"$A:00:00,000", 36000000},
    {"XHex", u"xF:00:00,000", 54000000},
    {"HexMs", u"00:00:00,x1", 16},
    {"HexMsDollar", u"00:00:00,$F", 240},
    {"NegativeSeconds", u"00:00:-1,000", -1000},
    {"NegativeMs", u"00:00:00,-5", -50},
    {"VttHexMinutes", u"$A:00.000", 600000},
    // Hours of three or more characters: everything before the first ":", the later fields
    // moved right by the extra characters.
    // Hours of one digit, as players read them.
    {"OneDigitHours", u"0:00:03,120", 3120},
    {"OneDigitHoursDot", u"9:00:03.120", 32403120},
    {"OneDigitHoursShortMs", u"1:02:03,4", 3723400},
    {"OneDigitHoursWithSettings", u"0:00:03.120 align:start", 3120},
    {"ThreeDigitHours", u"100:00:00,000", 360000000},
    {"ThreeDigitHoursDot", u"100:00:00.000", 360000000},
    {"FourDigitHours", u"1000:01:02,345", 3600062345},
    {"LongHoursShortMs", u"123:00:00,5", 442800500},
    {"LongHoursNoMs", u"123:45:06", 445506000},
    {"LongHoursWithSettings", u"100:00:01.500 align:start", 360001500},
    {"HexHours", u"$64:00:00,000", 360000000},
    {"NegativeLongHours", u"-100:00:00,000", -360000000},
    {"LargestHours", u"2147483647:00:00,000", 7730941129200000},
};
// clang-format on

class LeesTijdValid : public ::testing::TestWithParam<TijdRij> { };

TEST_P(LeesTijdValid, GivesMilliseconds)
{
    EXPECT_EQ(leesTijd(GetParam().tekst), GetParam().ms);
    EXPECT_EQ(leesTijdVeldVoorVeld(GetParam().tekst), GetParam().ms);
    // The shortcut for plain digits either stays out or agrees.
    int64_t ms = -1;
    if (leesGewoneTijd(naarUtf8(GetParam().tekst), ms)) {
        EXPECT_EQ(ms, GetParam().ms);
    }
}

TEST(LeesGewoneTijd, AnswersTheUsualFormsOnly)
{
    int64_t ms = 0;
    EXPECT_TRUE(leesGewoneTijd("01:02:03,456", ms));
    EXPECT_EQ(ms, 3723456);
    EXPECT_TRUE(leesGewoneTijd("01:02:03.456 align:start", ms));
    EXPECT_EQ(ms, 3723456);
    EXPECT_TRUE(leesGewoneTijd("02:03.456", ms));
    EXPECT_EQ(ms, 123456);
    EXPECT_TRUE(leesGewoneTijd("100:00:00,000", ms));
    EXPECT_EQ(ms, 360000000);
    EXPECT_TRUE(leesGewoneTijd("999999999:59:59.999 line:0", ms));
    EXPECT_EQ(ms, 3599999999999999);
    // Hours of ten digits or more may break the integer rule, and digits without the ":" after
    // them are no hours: those take the full reading.
    for (const char *anders : { "1:02:03,456", "01:02:03,45", "$A:00:00,000", "01:02.5", "",
             "\xC3\xA9:02:03,456", "1000000000:00:00,000", "12345:78901234", "1234567890123",
             "100:00:00,45", "100:0a:00,000" }) {
        ms = -7;
        EXPECT_FALSE(leesGewoneTijd(anders, ms)) << anders;
        EXPECT_EQ(ms, -7);
    }
}

// Random texts near the time forms, non-ASCII letters included, each read both ways.
TEST(LeesGewoneTijd, AgreesWithLeesTijdWheneverItAnswers)
{
    const std::u16string tekens = u"0123456789:,. -x$\u00E9\U0001F600";
    std::mt19937 gen(5);
    std::uniform_int_distribution<size_t> lengte(0, 14);
    std::uniform_int_distribution<size_t> teken(0, tekens.size() - 1);
    std::uniform_int_distribution<int> cijfer(0, 9);
    int beantwoord = 0;
    for (int ronde = 0; ronde < 20000; ++ronde) {
        // Half of the texts start from a valid time with a few characters changed.
        std::u16string t = ronde % 2 ? u"00:00:00,000" : u"";
        for (char16_t &c : t)
            if (c == u'0')
                c = static_cast<char16_t>(u'0' + cijfer(gen));
        for (size_t n = lengte(gen) / 4; n > 0 && !t.empty(); --n)
            t[teken(gen) % t.size()] = tekens[teken(gen)];
        for (size_t n = ronde % 2 ? 0 : lengte(gen); n > 0; --n)
            t.push_back(tekens[teken(gen)]);
        const std::string bytes = naarUtf8(t);
        if (vanUtf8(bytes) != t)
            continue; // a lone half of the emoji
        int64_t ms = 0;
        if (!leesGewoneTijd(bytes, ms))
            continue;
        ++beantwoord;
        ASSERT_NO_THROW(EXPECT_EQ(leesTijdVeldVoorVeld(t), ms) << naarUtf8(t)) << naarUtf8(t);
    }
    EXPECT_GT(beantwoord, 1000);
}

// Hours of every length from one to eleven digits, now and then with a character changed.
TEST(LeesGewoneTijd, AgreesWithLeesTijdForLongHours)
{
    std::mt19937 gen(100);
    std::uniform_int_distribution<int> cijfer(0, 9);
    std::uniform_int_distribution<size_t> uren(1, 11);
    const std::u16string storing = u"0:.,x ";
    int beantwoord = 0;
    for (int ronde = 0; ronde < 20000; ++ronde) {
        std::u16string t;
        for (size_t n = uren(gen); n > 0; --n)
            t.push_back(static_cast<char16_t>(u'0' + cijfer(gen)));
        t += u":00:00,000";
        for (char16_t &c : t)
            if (c == u'0')
                c = static_cast<char16_t>(u'0' + cijfer(gen));
        if (ronde % 3 == 0)
            t[size_t(cijfer(gen)) % t.size()] = storing[size_t(cijfer(gen)) % storing.size()];
        int64_t ms = 0;
        if (!leesGewoneTijd(naarUtf8(t), ms))
            continue;
        ++beantwoord;
        ASSERT_NO_THROW(EXPECT_EQ(leesTijdVeldVoorVeld(t), ms) << naarUtf8(t)) << naarUtf8(t);
    }
    EXPECT_GT(beantwoord, 5000);
}

INSTANTIATE_TEST_SUITE_P(LeesTijd, LeesTijdValid, ::testing::ValuesIn(leesRijen), rijNaam);

struct FoutRij {
    const char *naam;
    std::u16string tekst;
    const char *melding;
};

void PrintTo(const FoutRij &rij, std::ostream *os)
{
    *os << "u\"" << naarUtf8(rij.tekst) << "\" -> " << rij.melding;
}

std::string foutNaam(const ::testing::TestParamInfo<FoutRij> &info)
{
    return info.param.naam;
}

// clang-format off
const FoutRij foutRijen[] = {
    {"EmptyField", u"", "'' is not a valid integer value"},
    // Hours of one digit are read only with minutes of two.
    {"OneDigitHoursAndMinutes", u"0:0:07,560", "'0:' is not a valid integer value"},
    {"HoursOutOfRange", u"2147483648:00:00,000", "'2147483648' is not a valid integer value"},
    {"LetterHours", u"abc:00:00,000", "'abc' is not a valid integer value"},
    {"ShiftedMinutes", u"100:0x:00,000", "'0x' is not a valid integer value"},
    {"ShiftedMs", u"100:00:00,5x", "'5x0' is not a valid integer value"},
    // The short WebVTT form is tried first: a separator in the sixth place makes it one.
    {"ShortFormFirst", u"100:0.500", "':0' is not a valid integer value"},
    // The zeros are appended before the conversion.
    {"MsWithLetter", u"00:00:01,5x", "'5x0' is not a valid integer value"},
    {"SpaceAfterDigit", u"01:2 :03,000", "'2 ' is not a valid integer value"},
    {"TabIsNoSpace", u"\t1:00:00,000", "'\t1' is not a valid integer value"},
    {"NoBreakSpaceIsNoSpace", u"\u00A01:00:00,000", "'\u00A01' is not a valid integer value"},
    {"OnlyHexPrefix", u"0x:00:00,000", "'0x' is not a valid integer value"},
    {"OnlyDollar", u"$:00:00,000", "'$:' is not a valid integer value"},
    {"OnlySign", u"-:00:00,000", "'-:' is not a valid integer value"},
    {"HexDigitWithoutPrefix", u"0A:00:00,000", "'0A' is not a valid integer value"},
    {"SignThenSpace", u"- 1:00:00,000", "'- 1' is not a valid integer value"},
    // Only the first field that fails is reported, in the order hours to milliseconds.
    {"HoursBeforeMinutes", u"aa:bb:cc,ddd", "'aa' is not a valid integer value"},
    {"MinutesBeforeSeconds", u"00:bb:cc,ddd", "'bb' is not a valid integer value"},
    {"SecondsBeforeMs", u"00:00:cc,ddd", "'cc' is not a valid integer value"},
    {"TooShortForSeconds", u"00:00", "'' is not a valid integer value"},
    {"TooShortForMinutes", u"00:", "'' is not a valid integer value"},
    {"VttMinutes", u"0a:02.500", "'0a' is not a valid integer value"},
    {"VttSeconds", u"01:0b.500", "'0b' is not a valid integer value"},
    {"VttMs", u"01:02,5x", "'5x0' is not a valid integer value"},
    // A "." in the fifth place is no WebVTT time: hours are read and fail.
    {"VttOneDigitMinutes", u"1:02.500", "'1:' is not a valid integer value"},
};
// clang-format on

class LeesTijdErrors : public ::testing::TestWithParam<FoutRij> { };

TEST_P(LeesTijdErrors, NamesTheField)
{
    EXPECT_THAT([] { leesTijd(GetParam().tekst); },
        ThrowsMessage<EConvertError>(StrEq(GetParam().melding)));
}

INSTANTIATE_TEST_SUITE_P(LeesTijd, LeesTijdErrors, ::testing::ValuesIn(foutRijen), foutNaam);

struct MaakRij {
    const char *naam;
    int64_t ms;
    std::u16string tekst;
};

void PrintTo(const MaakRij &rij, std::ostream *os)
{
    *os << rij.ms << " -> u\"" << naarUtf8(rij.tekst) << "\"";
}

std::string maakNaam(const ::testing::TestParamInfo<MaakRij> &info)
{
    return info.param.naam;
}

// clang-format off
const MaakRij maakRijen[] = {
    {"Zero", 0, u"00:00:00,000"},
    {"OneMs", 1, u"00:00:00,001"},
    {"AllFields", 3723004, u"01:02:03,004"},
    {"LastOfTheDay", 86399999, u"23:59:59,999"},
    // A day or more is written as it is, in as many hour digits as it takes.
    {"OneDay", 86400000, u"24:00:00,000"},
    {"TwentyFiveHours", 90000000, u"25:00:00,000"},
    {"LastWithTwoDigits", 359999999, u"99:59:59,999"},
    {"HundredHours", 360000000, u"100:00:00,000"},
    {"Largest", std::numeric_limits<int64_t>::max(), u"2562047788015:12:55,807"},
    // A negative time has no text of its own: it is written as the start of the file.
    {"Negative", -1500, u"00:00:00,000"},
    {"NegativeDay", -86400000, u"00:00:00,000"},
    {"Smallest", std::numeric_limits<int64_t>::min(), u"00:00:00,000"},
};
// clang-format on

class MaakTijdValues : public ::testing::TestWithParam<MaakRij> { };

TEST_P(MaakTijdValues, GivesTheText)
{
    EXPECT_EQ(maakTijd(GetParam().ms), GetParam().tekst);
}

INSTANTIATE_TEST_SUITE_P(MaakTijd, MaakTijdValues, ::testing::ValuesIn(maakRijen), maakNaam);

// A prime stride meets every digit of every field in many combinations, so an off-by-one
// position in either direction shows up as a mismatch.
TEST(MaakTijd, LeesTijdReadsItBackOverADay)
{
    for (int64_t t = 0; t < 86400000; t += 997) {
        const std::u16string tekst = maakTijd(t);
        ASSERT_EQ(leesTijd(tekst), t) << naarUtf8(tekst);
        std::u16string vtt = replaceAll(tekst, u",", u".");
        ASSERT_EQ(leesTijd(vtt), t) << naarUtf8(vtt);
        if (t < 3600000) {
            // WebVTT's short form of the same time.
            vtt.erase(0, 3);
            ASSERT_EQ(leesTijd(vtt), t) << naarUtf8(vtt);
        }
    }
}

// Times of a day and far beyond come back as they were written, in both separators, up to
// the most hours that the integer rule reads.
TEST(MaakTijd, LeesTijdReadsLongTimesBack)
{
    std::mt19937_64 gen(86400000);
    const int64_t grootste = int64_t(INT32_MAX) * 3600000 + 3599999;
    std::uniform_int_distribution<int64_t> tijd(0, grootste);
    std::vector<int64_t> tijden = { 86400000, 359999999, 360000000, 3600000000, grootste };
    for (int i = 0; i < 20000; ++i)
        tijden.push_back(i % 2 ? tijd(gen) : tijd(gen) % 1000000000);
    for (const int64_t t : tijden) {
        const std::u16string tekst = maakTijd(t);
        ASSERT_EQ(leesTijd(tekst), t) << naarUtf8(tekst);
        ASSERT_EQ(leesTijd(replaceAll(tekst, u",", u".")), t) << naarUtf8(tekst);
    }
    EXPECT_THAT([&] { leesTijd(maakTijd(grootste + 1)); },
        ThrowsMessage<EConvertError>(StrEq("'2147483648' is not a valid integer value")));
}

TEST(MaakTijd, NegativeTimeIsWrittenAsZero)
{
    EXPECT_EQ(maakTijd(leesTijd(u"-1:00:00,000")), u"00:00:00,000");
}

struct GetalRij {
    std::u16string tekst;
    int32_t waarde;
};

void PrintTo(const GetalRij &rij, std::ostream *os)
{
    *os << "u\"" << naarUtf8(rij.tekst) << "\" -> " << rij.waarde;
}

class StrToIntValid : public ::testing::TestWithParam<GetalRij> { };

TEST_P(StrToIntValid, FollowsTheRule)
{
    EXPECT_EQ(strToInt(GetParam().tekst), GetParam().waarde);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(StrToInt, StrToIntValid, ::testing::Values(
    GetalRij{u"0", 0},
    GetalRij{u"007", 7},
    GetalRij{u"   12", 12},
    GetalRij{u"-12", -12},
    GetalRij{u"+12", 12},
    GetalRij{u"$ff", 255},
    GetalRij{u"$FF", 255},
    GetalRij{u"x1f", 31},
    GetalRij{u"X1F", 31},
    GetalRij{u"0x10", 16},
    GetalRij{u"0X10", 16},
    GetalRij{u"-$A", -10},
    GetalRij{u" -0x1", -1},
    GetalRij{u"2147483647", 2147483647},
    GetalRij{u"-2147483648", std::numeric_limits<int32_t>::min()}));
// clang-format on

TEST(StrToInt, RefusesWhatBreaksTheRule)
{
    for (const std::u16string tekst :
        { u"", u" ", u"+", u"-", u"$", u"x", u"0x", u"12 ", u"1 2", u"--1", u"+-1", u"1e3", u"$g",
            u"0x-1", u"2147483648", u"-2147483649", u"99999999999999999999" }) {
        std::string melding = "'";
        melding += naarUtf8(tekst);
        melding += "' is not a valid integer value";
        EXPECT_THAT([&] { strToInt(tekst); }, ThrowsMessage<EConvertError>(StrEq(melding)))
            << "u\"" << naarUtf8(tekst) << "\"";
    }
}

} // namespace

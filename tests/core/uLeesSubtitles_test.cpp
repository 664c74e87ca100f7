#include "uLeesSubtitles.h"

#include "mapHulp.h"
#include "testHulp.h"
#include "uTekst.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <random>
#include <regex>
#include <string>

using namespace lumaro;
using testHulp::alsNaam;
using testHulp::alsRegels;
using testHulp::replaceAll;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

const std::u16string tijd = u"00:00:01,000 --> 00:00:02,000";
const std::u16string leeg = u"[empty cue]";

// " X" becomes "X " where X is followed by neither a mark nor a digit, judged on a copy of
// the line as it stood before.
std::u16string zetVoorSpatie(const std::u16string &regel, char16_t teken)
{
    const std::u16string voor = regel;
    std::u16string uit = regel;
    for (size_t p = 0; p + 1 < voor.size(); ++p) {
        if (voor[p] != u' ' || voor[p + 1] != teken)
            continue;
        const char16_t na = p + 2 < voor.size() ? voor[p + 2] : u'\0';
        if (std::u16string_view(u".,?!0123456789").find(na) != std::u16string_view::npos
            && na != u'\0')
            continue;
        uit[p] = teken;
        uit[p + 1] = u' ';
        ++p;
    }
    return uit;
}

// The line as the marking sees it: a timing line, by the shape of what stands before its
// first arrow.
bool heeftPijlLetterlijk(const std::u16string &regel)
{
    const std::string s = naarUtf8(regel);
    const size_t pijl = s.find("-->");
    if (pijl == std::string::npos)
        return false;
    const std::string voor = s.substr(0, pijl);
    static const std::regex vorm("[ \t]*-?[0-9: \t]*([,.][0-9: \t]*)?");
    return std::regex_match(voor, vorm) && voor.find_first_of("0123456789") != std::string::npos
        && voor.find(':') != std::string::npos;
}

// The normalisation exactly as the steps read: inserts and deletes in the list, each step
// over the whole list before the next. Slow, but plainly right, so the one-pass version can
// be checked against it. Each line carries its index in the list as read along.
std::vector<std::pair<std::u16string, size_t>> letterlijkMetHerkomst(
    const std::vector<std::u16string> &in)
{
    std::vector<std::pair<std::u16string, size_t>> r;
    for (size_t i = 0; i < in.size(); ++i)
        r.emplace_back(in[i], i);
    if (r.empty())
        return r;
    r.emplace_back(std::u16string(), in.size());
    for (size_t i = 0; i + 1 < r.size(); ++i) {
        if (heeftPijlLetterlijk(r[i].first) && r[i + 1].first.empty()) {
            r[i + 1].first = leeg;
            r.insert(r.begin() + static_cast<std::ptrdiff_t>(i) + 2,
                { std::u16string(), r[i + 1].second });
        }
    }
    for (size_t i = r.size() - 1; i >= 1; --i)
        if (r[i].first.empty() && r[i - 1].first.empty())
            r.erase(r.begin() + static_cast<std::ptrdiff_t>(i));
    for (auto &[regel, herkomst] : r) {
        regel = replaceAll(regel, u"<br>", u" ");
        for (const char16_t teken : { u',', u'.', u'?', u'!' })
            regel = zetVoorSpatie(regel, teken);
        regel = replaceAll(regel, u"  ", u" ");
        regel = replaceAll(regel, u"  ", u" ");
        regel = trim(regel);
    }
    return r;
}

std::vector<std::u16string> letterlijkGenormaliseerd(const std::vector<std::u16string> &in)
{
    std::vector<std::u16string> uit;
    for (auto &[regel, herkomst] : letterlijkMetHerkomst(in))
        uit.push_back(regel);
    return uit;
}

struct NormaalRij {
    const char *naam;
    std::vector<std::u16string> in;
    std::vector<std::u16string> uit;
};

void PrintTo(const NormaalRij &rij, std::ostream *os)
{
    *os << rij.naam;
}

std::string normaalNaam(const ::testing::TestParamInfo<NormaalRij> &info)
{
    return info.param.naam;
}

// clang-format off
const NormaalRij normaalRijen[] = {
    {"NoLines", {}, {}},
    {"OnlyEmptyLines", {u"", u"", u""}, {u""}},
    {"EndsWithAnEmptyLine", {u"a"}, {u"a", u""}},
    {"TimingBeforeAnEmptyLine", {u"1", tijd, u"", u"2"}, {u"1", tijd, leeg, u"", u"2", u""}},
    {"TimingAtTheEnd", {u"1", tijd}, {u"1", tijd, leeg, u""}},
    {"EveryTimingMarked", {tijd, u"", tijd, u"", tijd},
        {tijd, leeg, u"", tijd, leeg, u"", tijd, leeg, u""}},
    {"EmptyLinesAfterTheMarker", {tijd, u"", u"", u"", u"x"}, {tijd, leeg, u"", u"x", u""}},
    {"TimingAfterTiming", {tijd, tijd, u""}, {tijd, tijd, leeg, u""}},
    {"ArrowWithoutSpaceBefore", {u"00:00:01,000--> 00:00:02,000", u""},
        {u"00:00:01,000--> 00:00:02,000", leeg, u""}},
    {"ArrowWithoutSpaceAfter", {u"00:00:01,000 -->", u""}, {u"00:00:01,000 -->", leeg, u""}},
    // Only a timing line is marked: a line of text holding the arrow is not.
    {"ArrowInText", {u"He said --> go", u""}, {u"He said --> go", u""}},
    {"ThreeEmptyLines", {u"a", u"", u"", u"", u"b"}, {u"a", u"", u"b", u""}},
    {"SingleEmptyFirstLine", {u"", u"a"}, {u"", u"a", u""}},
    {"TwoEmptyFirstLines", {u"", u"", u"a"}, {u"", u"a", u""}},
    // A line that only the spacing step empties is neither marked nor merged.
    {"BrAfterTiming", {tijd, u"<br>", u"", u"x"}, {tijd, u"", u"", u"x", u""}},
    {"BrBetweenEmptyLines", {u"a", u"", u"<br>", u""}, {u"a", u"", u"", u""}},
    {"SpacesAfterTiming", {tijd, u" ", u"x"}, {tijd, u"", u"x", u""}},
    {"TabAfterArrow", {u"00:00:01,000\t-->\t00:00:02,000", u""},
        {u"00:00:01,000\t-->\t00:00:02,000", leeg, u""}},
    {"TabBeforeArrowOnly", {u"00:00:01,000\t-->", u""}, {u"00:00:01,000\t-->", leeg, u""}},
};
// clang-format on

class LeesSubtitlesNormalising : public ::testing::TestWithParam<NormaalRij> { };

TEST_P(LeesSubtitlesNormalising, GivesTheLines)
{
    TRegels regels = alsRegels(GetParam().in);
    normaliseerRegels(regels);
    EXPECT_EQ(regels, GetParam().uit);
    EXPECT_EQ(letterlijkGenormaliseerd(GetParam().in), GetParam().uit);
}

INSTANTIATE_TEST_SUITE_P(
    NormaliseerRegels, LeesSubtitlesNormalising, ::testing::ValuesIn(normaalRijen), normaalNaam);

// Random lists built from the pieces that matter to the steps, against the literal walk.
TEST(NormaliseerRegels, EqualsTheLiteralSteps)
{
    const std::u16string stukken[] = { u"", u"", u"", u"", tijd, u"a-->", u"--> ", u"x --> y",
        u"1:2-->", u"-->", u"<br>", u" ", u"Hello , world", u"a  b", u"[empty cue]", u"Why ?",
        u"<br><br>", u"1", u"Well ...", u"x\t-->\ty", u"a-->\t", u"3 .50", u"a ? ,b", u"Wat ?!" };
    std::mt19937 gen(20240611);
    std::uniform_int_distribution<size_t> kies(0, std::size(stukken) - 1);
    std::uniform_int_distribution<size_t> lengte(0, 24);
    for (int ronde = 0; ronde < 3000; ++ronde) {
        std::vector<std::u16string> in(lengte(gen));
        for (auto &regel : in)
            regel = stukken[kies(gen)];
        TRegels uit = alsRegels(in);
        TRegelHerkomst herkomst;
        normaliseerRegels(uit, &herkomst);
        const auto verwacht = letterlijkMetHerkomst(in);
        ASSERT_EQ(uit.size(), verwacht.size()) << "round " << ronde;
        for (size_t i = 0; i < verwacht.size(); ++i) {
            ASSERT_EQ(uit[i], verwacht[i].first) << "round " << ronde << ", line " << i;
            ASSERT_EQ(herkomst.origineel(i), verwacht[i].second)
                << "round " << ronde << ", line " << i;
        }
    }
}

// Long lines of the characters that the spacing fixes look for, so that every position in
// an eight-byte group meets them, with non-ASCII letters between.
TEST(NormaliseerRegels, LongLinesEqualTheLiteralSteps)
{
    const std::u16string tekens = u" ,.?!<br>a-7\t\u00E9\U0001F600";
    std::mt19937 gen(99);
    std::uniform_int_distribution<size_t> kies(0, tekens.size() - 1);
    std::uniform_int_distribution<size_t> lengte(0, 60);
    std::uniform_int_distribution<size_t> aantal(0, 8);
    for (int ronde = 0; ronde < 3000; ++ronde) {
        std::vector<std::u16string> in(aantal(gen));
        for (auto &regel : in) {
            for (size_t n = lengte(gen); n > 0; --n)
                regel.push_back(tekens[kies(gen)]);
            if (vanUtf8(naarUtf8(regel)) != regel)
                regel = tijd; // a lone half of the emoji
        }
        TRegels uit = alsRegels(in);
        normaliseerRegels(uit);
        ASSERT_EQ(uit, letterlijkGenormaliseerd(in)) << "round " << ronde;
    }
}

struct SpatieRij {
    const char *naam;
    std::u16string in;
    std::u16string uit;
};

void PrintTo(const SpatieRij &rij, std::ostream *os)
{
    *os << "u\"" << naarUtf8(rij.in) << "\" -> u\"" << naarUtf8(rij.uit) << "\"";
}

std::string spatieNaam(const ::testing::TestParamInfo<SpatieRij> &info)
{
    return info.param.naam;
}

// clang-format off
const SpatieRij spatieRijen[] = {
    {"CommaAfterSpace", u"Hello , world", u"Hello, world"},
    {"QuestionMark", u"Why ?", u"Why?"},
    {"ExclamationMark", u"No !", u"No!"},
    // Not before another mark or a digit: ellipses and numbers stay whole.
    {"Ellipsis", u"Well ... I guess", u"Well ... I guess"},
    {"Number", u"3 .50", u"3 .50"},
    {"CommaNumber", u"1 ,5 liter", u"1 ,5 liter"},
    {"TwoMarks", u"Wat ?!", u"Wat ?!"},
    // Each replacement judges the line as the one before left it.
    {"OneAfterAnother", u"a ? ,b", u"a ?, b"},
    {"OneAfterAnotherReversed", u"a , ?b", u"a, ? b"},
    {"DotAtTheEnd", u"Well .", u"Well."},
    {"Br", u"a<br>b", u"a b"},
    {"BrIsCaseSensitive", u"a<BR>b", u"a<BR>b"},
    {"OnlyBr", u"<br>", u""},
    {"BrWithSpaces", u"a <br> b", u"a b"},
    // The "<br>" goes first, so its space takes part in the later fixes.
    {"BrBeforeDot", u"a<br>.", u"a."},
    {"BrBeforeComma", u"<br>, ja", u", ja"},
    {"CommaBeforeSpaces", u"a ,  b", u"a, b"},
    // Two halving passes: n spaces become ceil(ceil(n/2)/2).
    {"TwoSpaces", u"a  b", u"a b"},
    {"ThreeSpaces", u"a   b", u"a b"},
    {"FourSpaces", u"a    b", u"a b"},
    {"FiveSpaces", u"a     b", u"a  b"},
    {"EightSpaces", u"a        b", u"a  b"},
    {"NineSpaces", u"a         b", u"a   b"},
    {"TabStays", u"a \tb", u"a \tb"},
    {"NoBreakSpaceDoesNotCount", u"a \u00A0,", u"a \u00A0,"},
    {"TrimmedAfterwards", u"einde .", u"einde."},
    {"NothingToDo", u"Niets, te doen.", u"Niets, te doen."},
};
// clang-format on

class LeesSubtitlesSpacing : public ::testing::TestWithParam<SpatieRij> { };

TEST_P(LeesSubtitlesSpacing, RewritesTheLine)
{
    TRegels regels { GetParam().in };
    normaliseerRegels(regels);
    EXPECT_THAT(regels, ElementsAre(GetParam().uit, u""));
}

INSTANTIATE_TEST_SUITE_P(
    VerbeterSpatiering, LeesSubtitlesSpacing, ::testing::ValuesIn(spatieRijen), spatieNaam);

class LeesSubtitles : public mapHulp::TijdelijkeMap {
protected:
    LeesSubtitles()
        : TijdelijkeMap("lumaro-subtitles-")
    { }
};

TEST_F(LeesSubtitles, EmptyFileGetsNoEmptyLine)
{
    for (const char *bytes : { "", "\xEF\xBB\xBF" }) {
        TLeesSubtitles s;
        s.fileNaam = alsNaam(schrijf("leeg.srt", bytes));
        s.leesBestand();
        EXPECT_THAT(s.deRegels, IsEmpty());
        EXPECT_EQ(s.aantalRegels, 0);
    }
}

TEST_F(LeesSubtitles, ReadsAndNormalises)
{
    const std::string tekst = "1\r\n00:00:01,000 --> 00:00:02,000\r\n\r\n\r\n\r\n2\r\n"
                              "00:00:03,000 --> 00:00:04,000\r\n  Hello , world  \r\n";
    for (const std::string &bytes : { tekst, tekst.substr(0, tekst.size() - 2) }) {
        TLeesSubtitles s;
        s.fileNaam = alsNaam(schrijf("in.srt", bytes));
        s.leesBestand();
        EXPECT_THAT(s.deRegels,
            ElementsAre(u"1", tijd, leeg, u"", u"2", u"00:00:03,000 --> 00:00:04,000",
                u"Hello, world", u""));
        EXPECT_EQ(s.aantalRegels, 8);
        EXPECT_EQ(s.deNaam, u"in");
    }
}

TEST_F(LeesSubtitles, OnlyLineEndsBecomeOneEmptyLine)
{
    TLeesSubtitles s;
    s.fileNaam
        = alsNaam(schrijf("enters.srt", std::string(100000, '\n') + std::string(100000, '\r')));
    s.leesBestand();
    EXPECT_THAT(s.deRegels, ElementsAre(u""));
    EXPECT_EQ(s.aantalRegels, 1);
}

TEST_F(LeesSubtitles, LongLineWithoutEnd)
{
    std::string bytes;
    std::u16string verwacht;
    for (int i = 0; i < 3500000; ++i) {
        bytes += "x ,";
        verwacht += u"x, ";
    }
    verwacht.pop_back();
    TLeesSubtitles s;
    s.fileNaam = alsNaam(schrijf("lang.srt", bytes));
    s.leesBestand();
    ASSERT_EQ(s.aantalRegels, 2);
    EXPECT_TRUE(s.deRegels[0] == verwacht);
    EXPECT_EQ(s.deRegels[1], u"");
}

// Without a file to read, the lines held are normalised once more.
TEST_F(LeesSubtitles, MissingFileNormalisesWhatIsThere)
{
    TLeesSubtitles s;
    s.fileNaam = vanUtf8((map / "weg.srt").string());
    s.deRegels = { u"a , b" };
    s.leesBestand();
    EXPECT_THAT(s.deRegels, ElementsAre(u"a, b", u""));
    EXPECT_EQ(s.aantalRegels, 2);
}

} // namespace

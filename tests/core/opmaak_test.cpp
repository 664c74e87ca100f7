// Markup between the formats: the reduction of tags, codes and character references, the
// position of a cue from its settings and codes, tidying that measures and cuts what the
// viewer sees, and how both writers put markup and positions into their files.
#include "uOpmaak.h"

#include "mapHulp.h"
#include "testHulp.h"
#include "uConversie.h"
#include "uLeesSRTVTTs.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

using lumaro::TDoel;
using lumaro::TleesSRTs;
using testHulp::maakCue;
using testHulp::vul;

namespace {

std::u16string herhaal(std::u16string_view deel, size_t keer)
{
    std::u16string uit;
    for (size_t i = 0; i < keer; ++i)
        uit += deel;
    return uit;
}

std::vector<std::u16string> teksten(const TleesSRTs &lijst)
{
    std::vector<std::u16string> uit;
    for (int32_t i = 0; i < lijst.aantalCues; ++i)
        uit.push_back(lijst.Cues[size_t(i)].T);
    return uit;
}

std::u16string zonderTags(std::u16string s)
{
    for (const std::u16string_view tag : { u"<i>", u"<b>", u"<u>", u"</i>", u"</b>", u"</u>" })
        for (size_t p; (p = s.find(tag)) != std::u16string::npos;)
            s.erase(p, tag.size());
    return s;
}

// Whether every end tag closes the innermost open one and nothing stays open.
bool isGebalanceerd(std::u16string_view s)
{
    std::u16string open;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != u'<')
            continue;
        if (i + 3 < s.size() && s[i + 1] == u'/' && s[i + 3] == u'>') {
            if (open.empty() || open.back() != s[i + 2])
                return false;
            open.pop_back();
        } else if (i + 2 < s.size() && s[i + 2] == u'>') {
            open.push_back(s[i + 1]);
        }
    }
    return open.empty();
}

// ---------------------------------------------------------------------------------------
// The reduction of one text.

struct Reductie {
    const char *naam;
    TDoel doel;
    std::u16string tekst;
    std::u16string verwacht;
    int positie = 0;
};

void PrintTo(const Reductie &r, std::ostream *os)
{
    *os << r.naam;
}

class OpmaakReductie : public testing::TestWithParam<Reductie> { };

TEST_P(OpmaakReductie, KeepsWhatTheTargetKnows)
{
    std::u16string tekst = GetParam().tekst;
    const int positie = lumaro::reduceerTekst(tekst, GetParam().doel);
    EXPECT_EQ(tekst, GetParam().verwacht);
    EXPECT_EQ(positie, GetParam().positie);

    // The form that also tells whether later steps may skip their scans reduces alike, and
    // tells so only of a text that holds no markup character and stays as it was.
    std::u16string ook = GetParam().tekst;
    bool zonderTekens = true;
    EXPECT_EQ(lumaro::reduceerTekst(ook, GetParam().doel, zonderTekens), positie);
    EXPECT_EQ(ook, tekst);
    if (zonderTekens) {
        EXPECT_EQ(ook, GetParam().tekst);
        EXPECT_EQ(ook.find_first_of(u"&<>{\\"), std::u16string::npos);
    }
}

constexpr TDoel vtt = TDoel::vtt;
constexpr TDoel srt = TDoel::srt;

const Reductie reductieRijen[] = {
    // Kept tags, in lower case, without classes or annotations.
    { "KeptTagsInLowerCase", srt, u"<I>a</I> <B>b</b> <u>c</U>", u"<i>a</i> <b>b</b> <u>c</u>" },
    { "ClassesAndAnnotationDropped", srt, u"<i.loud>a</i> <B.x.y>b</b> <u\tz>c</u>",
        u"<i>a</i> <b>b</b> <u>c</u>" },
    { "EndTagWithClassIsOtherTag", srt, u"<i>a</i.x> b", u"<i>a b</i>" },
    { "NameOnlyStartsLikeKeptTag", srt, u"<in>a</in>", u"a" },
    // Everything else goes, a SubRip font as a WebVTT class or voice.
    { "FontGone", vtt, u"<font color=\"#ff0000\">Red</font> alert", u"Red alert" },
    { "ClassGone", srt, u"<c.colorCCCCCC>grey</c> <c.yellow>x</c>", u"grey x" },
    { "VoiceGone", srt, u"<v Neil deGrasse Tyson>Hello</v>", u"Hello" },
    { "LangAndUnknownGone", srt, u"<lang en>a</lang> <ruby>b</ruby> <x/>", u"a b" },
    { "TagRunsToNextGreaterThan", srt, u"a<b<c>d", u"ad" },
    { "LessThanWithoutGreaterThan", vtt, u"a <b c", u"a <b c" },
    // In WebVTT a tag runs to the end of the text when no ">" follows, blanks and all.
    { "TagWithoutEndRunsToTheEnd", srt, u"a <c d", u"a" },
    { "EndTagWithoutGreaterThan", srt, u"<c>Text</c awesome!", u"Text" },
    { "SlashBeginsATag", srt, u"a </> b </ c", u"a b" },
    { "LessThanBeforeNoLetter", vtt, u"a < b <> c </> d <!-- e", u"a < b <> c </> d <!-- e" },
    // <br> in its forms is a space; anything else makes it another tag.
    { "LineBreakTags", srt, u"a<BR>b<br/>c<Br />d<br >e<br\t/>f", u"a b c d e f" },
    { "LineBreakLookAlikes", srt, u"a<br/ >b<br.x>c</br>d<brx>e", u"abcde" },
    // Timestamp tags by their shape; any other "<" before a digit is text.
    { "TimestampTags", srt, u"When the moon <00:17.500>hits <00:00:21.000>your <123:99:99.999>eye",
        u"When the moon hits your eye" },
    { "TimestampTagWithHours", srt, u"a<00:05:04.199>b", u"ab" },
    { "LessThanBeforeBlankIsText", srt, u"a < b", u"a < b" },
    { "HeartIsText", vtt, u"I <3 you", u"I <3 you" },
    { "ComparisonIsText", srt, u"2<3,5>1", u"2<3,5>1" },
    { "DigitsAndColonBeginATimestampTag", srt, u"<1:00.000>a <12:34.56>b <00:00:02.500 >c",
        u"a b c" },
    { "OneDigitMinutesIsTextInSubRip", vtt, u"<1:00.000>a <12:34.56>b",
        u"<1:00.000>a <12:34.56>b" },
    // Codes, and the position of the first that holds \an and a digit.
    { "PositionCode", vtt, u"{\\an8}Top", u"Top", 8 },
    { "PositionAmongOtherCodes", vtt, u"{\\i1\\an7\\b1}a", u"a", 7 },
    { "OnlyFirstDigitCounts", vtt, u"{\\an85}a", u"a", 8 },
    { "FirstPositionCodeCounts", vtt, u"{\\an9}a{\\an1}b", u"ab", 9 },
    { "BottomCentreIsNoPosition", vtt, u"{\\an2}a", u"a", 0 },
    { "CodeWithoutPosition", vtt, u"{\\pos(10,20)}a {\\AN8}b {\\an0}c", u"a b c", 0 },
    { "CodeWithoutEndIsText", vtt, u"a {\\an8 b", u"a {\\an8 b", 0 },
    { "BraceWithoutBackslashIsText", vtt, u"{an8}", u"{an8}", 0 },
    // Ruby text in parentheses, reduced like the rest; without an end it is a tag.
    { "Ruby", srt, u"漢字<rt>かんじ</rt>", u"漢字(かんじ)" },
    { "RubyInRubyElement", srt, u"<ruby>漢<RT><i>kan</i>&amp;</Rt></ruby>", u"漢(<i>kan</i>&)" },
    { "RubyPairsWithNextEnd", srt, u"a<rt>b<rt>c</rt>d</rt>", u"a(bc)d" },
    { "RubyWithoutEnd", srt, u"a<rt>b", u"ab" },
    { "RubyFallbackReplaced", srt, u"<ruby>東京<rp>(</rp><rt>とうきょう</rt><rp>)</rp></ruby>",
        u"東京(とうきょう)" },
    { "RubyClosedByRubyEnd", srt, u"<ruby>明日<rt>あした</ruby>", u"明日(あした)" },
    { "RubyTextInRubyTextJoinsIt", srt, u"<ruby>a<rt>x<rt>y</ruby>", u"a(xy)" },
    // Character references: decoded for SubRip, left for the WebVTT writer to escape.
    { "AmpersandDecoded", srt, u"Tom &amp; Jerry", u"Tom & Jerry" },
    { "AmpersandKeptForWebVtt", vtt, u"Tom &amp; Jerry", u"Tom &amp; Jerry" },
    { "NamedReferences", srt, u"&lt;&gt;&quot;&apos;x&nbsp;&lrm;&rlm;",
        u"<>\"'x\u00A0\u200E\u200F" },
    { "NumericReferences", srt, u"&#65;&#x42;&#X43;&#0068;&#128512;", u"ABCD\U0001F600" },
    { "ReferencesThatStay", srt,
        u"&#0; &#9; &#x7F; &#159; &#xD800; &#x110000; &#99999999999; &#; &#x; &#65 &amp "
        u"&foo; &copy 2020 &Tab; &NewLine; &;",
        u"&#0; &#9; &#x7F; &#159; &#xD800; &#x110000; &#99999999999; &#; &#x; &#65 &amp "
        u"&foo; &copy 2020 &Tab; &NewLine; &;" },
    // Every named reference of HTML that ends in ";", as WebVTT readers decode them.
    { "AllNamedReferences", srt, u"&eacute;&hellip;&mdash;&copy;&AMP;&NotEqualTilde;&fjlig;",
        u"é…—©&\u2242\u0338fj" },
    { "DecodedNotScannedAgain", srt, u"&amp;lt; &lt;font&gt;", u"&lt; <font>" },
    // A decoded "<" is text: a mark keeps it from reading as a kept tag, where it would.
    { "DecodedTagIsText", srt, u"&lt;i&gt;not italic&lt;/i&gt;", u"<\u200Bi>not italic<\u200B/i>" },
    { "DecodedUpperCaseTagIsText", srt, u"&lt;I&gt;x", u"<I>x" },
    // Balancing.
    { "CrossedTagsUncrossed", srt, u"<b><i>x</b></i>", u"<b><i>x</i></b>" },
    { "UnterminatedClosed", vtt, u"<i>Unterminated", u"<i>Unterminated</i>" },
    { "StrayEndDropped", srt, u"a</i> <b>b</b></u>", u"a <b>b</b>" },
    { "NestedClosedInnermostFirst", srt, u"<u><b><i>x", u"<u><b><i>x</i></b></u>" },
    // Each kind is open once: a start tag of a kind already open shows nothing new.
    { "NestedSameKindOnce", srt, u"<i><i><i>a</i>b</i>c</i>d", u"<i>abc</i>d" },
    { "NestedSameKindWebVttElements", srt, u"<i><b><i>x</b>y</i>z", u"<i><b>xyz</b></i>" },
    // From SubRip an end tag ends its kind, as SubRip players end the style.
    { "SubRipEndTagEndsItsKind", vtt, u"<b><i>x</b></i> y", u"<b><i>x</i></b> y" },
    { "SubRipEndTagReopensInner", vtt, u"<b><i>x</b>y</i>", u"<b><i>x</i></b><i>y</i>" },
    { "SubRipNestedSameKind", vtt, u"<i><i>a</i>b</i>", u"<i>a</i>b" },
    { "WebVttNestedSameKind", srt, u"<i><i>a</i>b</i>", u"<i>ab</i>" },
    { "WebVttEndTagThatCrossesDropped", srt, u"<b><i>x</b></i> y", u"<b><i>x</i> y</b>" },
    // SubRip players' escapes, and what a SubRip writer kept text with a U+200B.
    { "SubRipEscapes", vtt, u"Line one\\NLine two\\nthree\\h4\\H5 {Y:i} \\x",
        u"Line one|Line two|three\u00A04\u00A05 {Y:i} \\x" },
    { "ZeroWidthSpaceKeepsText", vtt,
        u"<\u200Bi>a<\u200B/i> I <\u200B3 {\u200B\\an8} \\\u200BN \\\u200Bh a --\u200B> b",
        u"<\u200Bi>a<\u200B/i> I <3 {\\an8} \\N \\h a --> b" },
    { "ZeroWidthSpaceElsewhereStays", vtt, u"a\u200B<i>b</i> -\u200B-> {\u200Bx}",
        u"a\u200B<i>b</i> -\u200B-> {\u200Bx}" },
    // Then trimmed, runs of spaces collapsed.
    { "TrimmedAndCollapsed", srt, u"<font> a </font>  <i> b</i> ", u"a <i> b</i>" },
    { "NothingLeft", srt, u"<font></font>{\\an8}", u"", 8 },
    { "PlainTextUnchanged", srt, u"Where are you going, my friend?",
        u"Where are you going, my friend?" },
};

INSTANTIATE_TEST_SUITE_P(Table, OpmaakReductie, testing::ValuesIn(reductieRijen),
    [](const auto &rij) { return std::string(rij.param.naam); });

// A text full of openers without their closers is reduced in one pass, not one per opener.
TEST(Opmaak, OpenersWithoutClosersStayLinear)
{
    for (const std::u16string_view opener : { u"<a", u"{\\", u"<rt>x", u"&#1" }) {
        std::u16string tekst = herhaal(opener, 200000);
        const std::u16string origineel = tekst;
        lumaro::reduceerTekst(tekst, TDoel::srt);
        EXPECT_LE(tekst.size(), origineel.size());
    }
}

// The scans that pass over texts without markup look at many code units at a time: markup
// at any place of texts of any length is found, and letters that share a byte with a
// markup character are not taken for one.
TEST(Opmaak, MarkupIsFoundAtEveryPlace)
{
    const std::u16string vulling = u"ab\u00E9\u013C\u3C3C\uFF1C\uFF06\u7B7B";
    for (size_t lengte = 0; lengte <= 40; ++lengte) {
        std::u16string tekst;
        for (size_t i = 0; i < lengte; ++i)
            tekst.push_back(vulling[i % vulling.size()]);
        EXPECT_FALSE(lumaro::heeftVttTekens(tekst)) << lengte;
        EXPECT_FALSE(lumaro::heeftTags(tekst)) << lengte;
        std::u16string kopie = tekst;
        bool zonderTekens = false;
        lumaro::reduceerTekst(kopie, TDoel::srt, zonderTekens);
        EXPECT_EQ(kopie, tekst) << lengte;
        EXPECT_EQ(zonderTekens, lengte > 0) << lengte;
        for (size_t plaats = 1; plaats < lengte; ++plaats) {
            const std::u16string voor = tekst.substr(0, plaats);
            const std::u16string na = tekst.substr(plaats);
            for (const char16_t teken : { u'&', u'<', u'>' })
                EXPECT_TRUE(lumaro::heeftVttTekens(voor + teken + na)) << lengte << " " << plaats;
            for (const char16_t teken : { u'&', u'<', u'>', u'{', u'\\' })
                for (const TDoel doel : { TDoel::vtt, TDoel::srt }) {
                    std::u16string metTeken = voor + teken + na;
                    bool zonder = true;
                    lumaro::reduceerTekst(metTeken, doel, zonder);
                    EXPECT_FALSE(zonder) << lengte << " " << plaats;
                }
            EXPECT_TRUE(lumaro::heeftTags(voor + u"</b>" + na)) << lengte << " " << plaats;
            EXPECT_EQ(lumaro::zichtbareLengte(voor + u"<u>" + na), lengte);

            std::u16string code = voor + u"{\\an7}" + na;
            EXPECT_EQ(lumaro::reduceerTekst(code, TDoel::vtt), 7) << lengte << " " << plaats;
            EXPECT_EQ(code, tekst);
            std::u16string verwijzing = voor + u"&lt;" + na;
            lumaro::reduceerTekst(verwijzing, TDoel::srt);
            EXPECT_EQ(verwijzing, voor + u"<" + na);
            std::u16string spaties = voor + u"  " + na;
            lumaro::reduceerTekst(spaties, TDoel::vtt);
            EXPECT_EQ(spaties, voor + u" " + na) << lengte << " " << plaats;
        }
    }
}

// ---------------------------------------------------------------------------------------
// Positions from the cue settings of a timing line.

struct Instelling {
    const char *eindTekst;
    int positie;
};

void PrintTo(const Instelling &r, std::ostream *os)
{
    *os << r.eindTekst;
}

class OpmaakInstellingen : public testing::TestWithParam<Instelling> { };

TEST_P(OpmaakInstellingen, GiveTheKeypadPosition)
{
    const int8_t pos = lumaro::positieUitInstellingen(GetParam().eindTekst);
    EXPECT_EQ(pos, lumaro::leesInstellingen(GetParam().eindTekst));
    EXPECT_EQ(lumaro::positieInRichting(pos, u"<i>Hello</i>"), GetParam().positie);
}

INSTANTIATE_TEST_SUITE_P(Table, OpmaakInstellingen,
    testing::Values(Instelling { "00:00:02.000", 0 }, Instelling { "00:00:02.000 line:0", 8 },
        Instelling { "00:02.000 line:0 align:left", 7 }, Instelling { "00:02.000 align:start", 1 },
        Instelling { "00:02.000 align:end", 3 }, Instelling { "00:02.000 align:right line:-1", 3 },
        Instelling { "00:02.000 align:center", 0 }, Instelling { "00:02.000 align:middle", 0 },
        Instelling { "00:02.000 line:5", 8 }, Instelling { "00:02.000 line:10%,end", 8 },
        Instelling { "00:02.000 line:39.99%", 8 },
        Instelling { "00:02.000 line:39.99999999999999999999%", 8 },
        Instelling { "00:02.000 line:40%", 5 }, Instelling { "00:02.000 line:42.12%", 5 },
        Instelling { "00:02.000 line:060.000%", 5 },
        Instelling { "00:02.000 line:60.00000000000000000001%", 0 },
        Instelling { "00:02.000 line:50%,center align:end", 6 },
        Instelling { "00:02.000 line:007%", 8 }, Instelling { "00:02.000 line:100%", 0 },
        Instelling { "00:02.000 line:.5%", 0 }, Instelling { "00:02.000 line:5.%", 0 },
        Instelling { "00:02.000 line:%", 0 }, Instelling { "00:02.000 line:", 0 },
        Instelling { "00:02.000 line:auto", 0 }, Instelling { "00:02.000 line:0 line:90%", 0 },
        Instelling { "00:02.000 align:left align:right", 3 },
        Instelling { "00:02.000 LINE:0 Align:left line:0x", 0 },
        Instelling { "00:02.000\tline:0\t \talign:left", 7 },
        Instelling { "00:02.000 region:x vertical:rl size:50% position:10%", 0 },
        // From right after the end time; an invalid value is passed over whole; the last
        // valid setting of a name counts; negative line numbers count from the bottom.
        Instelling { "00:01.000line:40%", 5 }, Instelling { "00:01.000align:left", 1 },
        Instelling { "00:02.000 line:42%,left", 0 }, Instelling { "00:02.000 line:0,middle", 0 },
        Instelling { "00:02.000 align:end align:CENTER", 3 },
        Instelling { "00:02.000 line:0 line:101%", 8 }, Instelling { "00:02.000 line:-1", 0 },
        Instelling { "00:02.000 line:-3 align:left", 1 }, Instelling { "00:02.000 line:2.5", 8 },
        Instelling { "00:02.000 line:1-2", 0 }, Instelling { "00:02.000 line:-5%", 0 }),
    [](const auto &rij) { return "Row" + std::to_string(rij.index); });

// "start" and "end" follow the direction of the cue text, by its first strong character.
TEST(Opmaak, StartAndEndFollowTheTextDirection)
{
    struct Rij {
        const char *eindTekst;
        std::u16string tekst;
        int positie;
    };
    const Rij rijen[] = { { "00:02.000 align:start", u"مرحبا بالعالم", 3 },
        { "00:02.000 align:end", u"<i>\"שלום\"</i>", 1 },
        { "00:02.000 line:0 align:start", u"123 עברית", 9 },
        { "00:02.000 line:50% align:end", u"- abc עברית", 6 }, { "00:02.000 align:start", u"", 1 },
        { "00:02.000 align:left", u"שלום", 1 } };
    for (const Rij &rij : rijen)
        EXPECT_EQ(lumaro::positieInRichting(lumaro::leesInstellingen(rij.eindTekst), rij.tekst),
            rij.positie)
            << rij.eindTekst;
}

// ---------------------------------------------------------------------------------------
// Tidying sees the visible text.

struct Tidying {
    const char *naam;
    std::u16string tekst;
    std::vector<std::u16string> verwacht;
};

void PrintTo(const Tidying &r, std::ostream *os)
{
    *os << r.naam;
}

class OpmaakMaakMooi : public testing::TestWithParam<Tidying> { };

TEST_P(OpmaakMaakMooi, MeasuresAndCutsTheVisibleText)
{
    TleesSRTs lijst;
    vul(lijst, { maakCue(0, 1000, GetParam().tekst) });
    lijst.maakMooi();
    EXPECT_EQ(teksten(lijst), GetParam().verwacht);
}

// 39 visible characters in words of four.
const std::u16string veertig = u"aaaa bbbb cccc dddd eeee ffff gggg hhhh";
// 114 visible characters in words of five and six letters.
const std::u16string honderdVeertien = herhaal(u"abcde ", 18) + u"abcdef";

const Tidying tidyingRijen[] = {
    { "TagsAroundNothingLeaveNothing", u"<i>[MUSIC]</i>", { u"" } },
    { "TagsAroundSpacesLeaveNothing", u"<i> </i><b></b>", { u"" } },
    { "TabIsVisible", u"<i>\t</i>", { u"<i>\t</i>" } },
    // Annotations go with the tags that open or close inside them, where nothing needs them.
    { "AnnotationAcrossTags", u"<i>[a</i> b] c", { u"c" } },
    { "AnnotationInsideTags", u"<b>[MUSIC]</b> Hello", { u"Hello" } },
    { "AnnotationKeepsNeededTag", u"<i>a [b</i> c] d", { u"<i>a </i> d" } },
    { "AnnotationKeepsOpeningTag", u"a [b <i>c] d</i>", { u"a <i> d</i>" } },
    { "TagsDoNotCountForTheBreak", u"<i>" + veertig + u"</i> <b>abc</b>",
        { u"<i>" + veertig + u"</i> <b>abc</b>" } },
    // 47 visible characters: the break goes in the space after "eeee" (the middle is 24).
    { "BreakBetweenTagsGoesByKind",
        u"<i>aaaa bbbb cccc dddd eeee</i> <b>ffff gggg hhhh iiii jj</b>",
        { u"<i>aaaa bbbb cccc dddd eeee</i>|<b>ffff gggg hhhh iiii jj</b>" } },
    { "BreakInsideTagsNeedsNoClosing", u"<i>aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii j</i>",
        { u"<i>aaaa bbbb cccc dddd eeee|ffff gggg hhhh iiii j</i>" } },
    // 46 visible characters without a space: "|" goes in before the 23rd.
    { "BreakWithoutSpaceBetweenTags",
        u"<b>" + herhaal(u"漢", 22) + u"</b><i>" + herhaal(u"字", 24) + u"</i>",
        { u"<b>" + herhaal(u"漢", 22) + u"</b>|<i>" + herhaal(u"字", 24) + u"</i>" } },
    // The 114-character cue of italics splits at the space after its tenth word (the middle
    // is 57); each piece has its own <i>...</i> and its own break.
    { "SplitItalicsEachPieceItsOwn", u"<i>" + honderdVeertien + u"</i>",
        { u"<i>abcde abcde abcde abcde abcde|abcde abcde abcde abcde abcde</i>",
            u"<i>abcde abcde abcde abcde abcde|abcde abcde abcde abcdef</i>" } },
    // 107 visible characters, cut at the space after the ninth word, inside both elements.
    { "SplitClosesAndReopensNested",
        u"<b>" + herhaal(u"abcde ", 8) + u"<i>abcde " + herhaal(u"fghij ", 8) + u"fghij</i></b>",
        { u"<b>abcde abcde abcde abcde|abcde abcde abcde abcde <i>abcde</i></b>",
            u"<b><i>fghij fghij fghij fghij|fghij fghij fghij fghij fghij</i></b>" } },
    // The same cut with a start tag after the space: it goes into the later piece.
    { "SplitStartTagAfterTheCutGoesLater",
        u"<b>" + herhaal(u"abcde ", 9) + u"<i>" + herhaal(u"fghij ", 8) + u"fghij</i></b>",
        { u"<b>abcde abcde abcde abcde|abcde abcde abcde abcde abcde</b>",
            u"<b><i>fghij fghij fghij fghij|fghij fghij fghij fghij fghij</i></b>" } },
    // An end tag before the cut space stays in the earlier piece.
    { "SplitTagsBesideTheCutGoByKind",
        u"<u>" + herhaal(u"abcde ", 8) + u"abcd</u> <i>" + herhaal(u"fghij ", 8) + u"fghi</i>",
        { u"<u>abcde abcde abcde abcde|abcde abcde abcde abcde abcd</u>",
            u"<i>fghij fghij fghij fghij|fghij fghij fghij fghij fghi</i>" } },
    // 100 characters without a space: pieces of 49 and 51, each broken before its middle.
    { "SplitWithoutSpace", u"<i>" + herhaal(u"漢", 60) + u"</i>" + herhaal(u"字", 40),
        { u"<i>" + herhaal(u"漢", 23) + u"|" + herhaal(u"漢", 26) + u"</i>",
            u"<i>" + herhaal(u"漢", 11) + u"</i>" + herhaal(u"字", 14) + u"|"
                + herhaal(u"字", 26) } },
    { "PlainTextAsBefore", herhaal(u"abcde ", 16) + u"abcd",
        { u"abcde abcde abcde abcde|abcde abcde abcde abcde",
            u"abcde abcde abcde abcde|abcde abcde abcde abcde abcd" } },
};

INSTANTIATE_TEST_SUITE_P(Table, OpmaakMaakMooi, testing::ValuesIn(tidyingRijen),
    [](const auto &rij) { return std::string(rij.param.naam); });

TEST(Opmaak, EveryPieceKeepsThePosition)
{
    TleesSRTs lijst;
    vul(lijst, { maakCue(0, 900, herhaal(u"abcde ", 40)), maakCue(900, 1000, u"x") });
    lijst.Cues.schrijf(0).pos = 8;
    lijst.maakMooi();
    ASSERT_EQ(lijst.aantalCues, 4);
    EXPECT_EQ(lijst.Cues[0].pos, 8);
    EXPECT_EQ(lijst.Cues[1].pos, 8);
    EXPECT_EQ(lijst.Cues[2].pos, 8);
    EXPECT_EQ(lijst.Cues[3].pos, 0);
}

// Random words with kept tags around random stretches: taking the tags out of the tidied
// pieces gives what tidying the visible text alone gives. Where no element is empty and no
// tag stands beside a space, every piece is balanced too; elsewhere the tags beside
// a cut or break are sorted by kind, which can leave an element that held only the cut
// space open on one side.
TEST(Opmaak, TagsNeverMoveTheCutsOrBreaks)
{
    std::mt19937 gen(1313);
    const std::u16string letters = u"abcdefgh漢字";
    const char16_t soorten[] = { u'i', u'b', u'u' };
    auto kans = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(gen) == 0; };
    for (int ronde = 0; ronde < 4000; ++ronde) {
        std::u16string zichtbaar;
        const size_t lengte = std::uniform_int_distribution<size_t>(1, 320)(gen);
        const int spaties = std::uniform_int_distribution<int>(0, 6)(gen); // 0: none at all
        while (zichtbaar.size() < lengte) {
            const bool spatie = spaties > 0 && !zichtbaar.empty() && zichtbaar.back() != u' '
                && kans(spaties + 1);
            zichtbaar.push_back(spatie ? u' ' : letters[gen() % letters.size()]);
        }
        while (!zichtbaar.empty() && zichtbaar.back() == u' ')
            zichtbaar.pop_back();

        const bool netjes = kans(2);
        std::u16string tekst;
        std::u16string open;
        auto sluit = [&] {
            tekst += std::u16string(u"</") + open.back() + u">";
            open.pop_back();
        };
        for (size_t i = 0; i <= zichtbaar.size(); ++i) {
            const bool naastSpatie = (i > 0 && zichtbaar[i - 1] == u' ')
                || (i < zichtbaar.size() && zichtbaar[i] == u' ');
            if (!netjes) {
                for (int k = std::uniform_int_distribution<int>(0, 8)(gen); k > 4; --k) {
                    if (!open.empty() && kans(2)) {
                        sluit();
                    } else {
                        open.push_back(soorten[gen() % 3]);
                        tekst += std::u16string(u"<") + open.back() + u">";
                    }
                }
            } else if (!naastSpatie && i > 0 && i < zichtbaar.size()) {
                // End tags first, then start tags: no element is empty.
                while (!open.empty() && kans(4))
                    sluit();
                while (kans(5)) {
                    open.push_back(soorten[gen() % 3]);
                    tekst += std::u16string(u"<") + open.back() + u">";
                }
            }
            if (i < zichtbaar.size())
                tekst.push_back(zichtbaar[i]);
        }
        while (!open.empty())
            sluit();

        TleesSRTs met, zonder;
        vul(met, { maakCue(0, 7000, tekst) });
        vul(zonder, { maakCue(0, 7000, zichtbaar) });
        met.maakMooi();
        zonder.maakMooi();
        ASSERT_EQ(met.aantalCues, zonder.aantalCues) << testing::PrintToString(tekst);
        for (int32_t i = 0; i < met.aantalCues; ++i) {
            const std::u16string &stuk = met.Cues[size_t(i)].T;
            ASSERT_EQ(zonderTags(stuk), zonder.Cues[size_t(i)].T) << testing::PrintToString(tekst);
            if (netjes) {
                ASSERT_TRUE(isGebalanceerd(stuk)) << testing::PrintToString(stuk);
            }
            EXPECT_EQ(met.Cues[size_t(i)].st, zonder.Cues[size_t(i)].st);
            EXPECT_EQ(met.Cues[size_t(i)].et, zonder.Cues[size_t(i)].et);
        }
    }
}

// ---------------------------------------------------------------------------------------
// The writers.

TEST(Opmaak, WebVttSettingsForEveryPosition)
{
    const char *verwacht[]
        = { "", " align:left", "", " align:right", " line:50% align:left", " line:50%",
              " line:50% align:right", " line:0 align:left", " line:0", " line:0 align:right" };
    TleesSRTs lijst;
    std::vector<lumaro::TCue> cues;
    for (int pos = 0; pos <= 9; ++pos)
        cues.push_back(maakCue(pos * 1000, pos * 1000 + 500, u"x"));
    vul(lijst, cues);
    for (int pos = 0; pos <= 9; ++pos)
        lijst.Cues.schrijf(size_t(pos)).pos = static_cast<int8_t>(pos);
    lijst.schrijfVTTResultaat();
    for (int pos = 0; pos <= 9; ++pos) {
        const std::string tijden = "00:00:0" + std::to_string(pos) + ".000 --> 00:00:0"
            + std::to_string(pos) + ".500" + verwacht[pos];
        EXPECT_EQ(lijst.deRegels[size_t(2 + 3 * pos)], lumaro::vanUtf8(tijden)) << pos;
    }
}

TEST(Opmaak, SubRipCodeStartsTheFirstTextLine)
{
    TleesSRTs lijst;
    vul(lijst,
        { maakCue(0, 1, u"Top|line"), maakCue(1, 2, u"Bottom"), maakCue(2, 3, u""),
            maakCue(3, 4, u"Hi", u"Narrator"), maakCue(4, 5, u"Left") });
    lijst.Cues.schrijf(0).pos = 8;
    lijst.Cues.schrijf(1).pos = 2;
    lijst.Cues.schrijf(2).pos = 9;
    lijst.Cues.schrijf(3).pos = 5;
    lijst.Cues.schrijf(4).pos = 1;
    lijst.schrijfSRTResultaat();
    const std::vector<std::u16string> verwacht = { u"1", u"00:00:00,000 --> 00:00:00,001",
        u"{\\an8}Top", u"line", u"", u"2", u"00:00:00,001 --> 00:00:00,002", u"Bottom", u"", u"3",
        u"00:00:00,002 --> 00:00:00,003", u"{\\an9}", u"", u"4", u"00:00:00,003 --> 00:00:00,004",
        u"{\\an5}Narrator", u"Hi", u"", u"5", u"00:00:00,004 --> 00:00:00,005", u"{\\an1}Left",
        u"" };
    EXPECT_EQ(lijst.deRegels, verwacht);
}

struct Ontsnapping {
    const char *naam;
    std::u16string tekst;
    std::u16string sp;
    std::vector<std::u16string> regels;
};

void PrintTo(const Ontsnapping &r, std::ostream *os)
{
    *os << r.naam;
}

class OpmaakOntsnapping : public testing::TestWithParam<Ontsnapping> { };

TEST_P(OpmaakOntsnapping, WebVttTextReachesTheViewerAsWritten)
{
    TleesSRTs lijst;
    vul(lijst, { maakCue(0, 1000, GetParam().tekst, GetParam().sp) });
    lijst.schrijfVTTResultaat();
    std::vector<std::u16string> regels;
    for (size_t i = 3; i + 1 < lijst.deRegels.size(); ++i)
        regels.push_back(lijst.deRegels[i]);
    EXPECT_EQ(regels, GetParam().regels);
}

INSTANTIATE_TEST_SUITE_P(Table, OpmaakOntsnapping,
    testing::Values(Ontsnapping { "Ampersand", u"Tom & Jerry", u"", { u"Tom &amp; Jerry" } },
        Ontsnapping { "Heart", u"I <3 you", u"", { u"I &lt;3 you" } },
        Ontsnapping { "Comparison", u"2<3,5>1", u"", { u"2&lt;3,5&gt;1" } },
        Ontsnapping { "Arrow", u"a --> b", u"", { u"a --&gt; b" } },
        Ontsnapping { "References", u"&amp; &lt;", u"", { u"&amp;amp; &amp;lt;" } },
        Ontsnapping { "KeptTagsStay", u"<i>a</i>|<b>b</b> <u>c</u>", u"",
            { u"<i>a</i>", u"<b>b</b> <u>c</u>" } },
        Ontsnapping {
            "OtherTagsEscaped", u"<I>a</I> <font>", u"", { u"&lt;I&gt;a&lt;/I&gt; &lt;font&gt;" } },
        Ontsnapping { "SpeakerFormUnchanged", u"<i>Hi</i> & bye", u"Narrator",
            { u"<Narrator> <i>Hi</i> &amp; bye" } },
        Ontsnapping { "PlainText", u" Hello|world ", u"", { u"Hello", u"world" } }),
    [](const auto &rij) { return std::string(rij.param.naam); });

// The mark that spares the writers their scans holds for the text that the reduction saw:
// a text given to the cue after it, whole or changed in place, is escaped again.
TEST(Opmaak, TextChangedAfterTheReductionIsEscapedAgain)
{
    for (const bool opZijnPlek : { false, true }) {
        TleesSRTs lijst;
        vul(lijst, { maakCue(0, 1000, u"Tom and Jerry") });
        lijst.reduceerOpmaak(lumaro::TDoel::vtt);
        ASSERT_TRUE(lijst.Cues[0].T.zonderTekens());
        if (opZijnPlek)
            lijst.Cues.schrijf(0).T.wijzig().replace(4, 3, u"&");
        else
            lijst.Cues.schrijf(0).T = u"Tom & Jerry";
        lijst.schrijfVTTResultaat();
        EXPECT_EQ(lijst.deRegels[3], u"Tom &amp; Jerry") << opZijnPlek;
    }
}

// What SubRip players would take for markup gets a U+200B; kept tags and the writer's own
// position code stay as they are.
TEST(Opmaak, SubRipTextReachesTheViewerAsWritten)
{
    struct Rij {
        std::u16string tekst;
        std::vector<std::u16string> regels;
    };
    const Rij rijen[] = {
        { u"<\u200Bi>not italic<\u200B/i>", { u"<\u200Bi>not italic<\u200B/i>" } },
        { u"I <3 you >:) <font> a < b", { u"I <\u200B3 you >:) <\u200Bfont> a <\u200B b" } },
        { u"<i>a</i> {\\an8} {\\i1} {x}", { u"<i>a</i> {\u200B\\an8} {\u200B\\i1} {x}" } },
        { u"a\\Nb \\n \\h \\H \\x \\", { u"a\\\u200BNb \\\u200Bn \\\u200Bh \\\u200BH \\x \\" } },
        { u"Arrow --> in|the -> text -->", { u"Arrow --\u200B> in", u"the -> text --\u200B>" } },
        { u"<\u200B3", { u"<\u200B\u200B3" } },
    };
    for (const Rij &rij : rijen) {
        TleesSRTs lijst;
        vul(lijst, { maakCue(0, 1000, rij.tekst) });
        lijst.Cues.schrijf(0).pos = 8;
        lijst.schrijfSRTResultaat();
        std::vector<std::u16string> regels;
        for (size_t i = 2; i + 1 < lijst.deRegels.size(); ++i)
            regels.push_back(lijst.deRegels[i]);
        regels.front().erase(0, 6); // the position code, {\an8}
        EXPECT_EQ(regels, rij.regels) << testing::PrintToString(rij.tekst);
        EXPECT_EQ(lijst.deRegels[2].substr(0, 6), u"{\\an8}");
    }
}

// The marks that keep a "<" text are left out of WebVTT.
TEST(Opmaak, WebVttLeavesOutTheMark)
{
    TleesSRTs lijst;
    vul(lijst, { maakCue(0, 1000, u"<\u200Bi>a<\u200B/i> <i>b</i> <\u200B\u200Bc") });
    lijst.schrijfVTTResultaat();
    EXPECT_EQ(lijst.deRegels[3], u"&lt;i&gt;a&lt;/i&gt; <i>b</i> &lt;\u200B\u200Bc");
}

// ---------------------------------------------------------------------------------------
// Whole files, both ways.

class OpmaakConversie : public mapHulp::TijdelijkeMap {
protected:
    OpmaakConversie()
        : TijdelijkeMap("lumaro-opmaak-")
    { }

    // The output lines of a conversion of `inhoud`, without the byte-order mark.
    std::string converteer(const std::string &naam, const std::string &inhoud, TDoel doel)
    {
        const auto invoer = schrijf(naam, inhoud);
        const auto uitvoer = map / (doel == TDoel::vtt ? "uit.vtt" : "uit.srt");
        TleesSRTs lijst;
        lumaro::converteerBestand(
            lijst, lumaro::vanUtf8(invoer.string()), lumaro::vanUtf8(uitvoer.string()), doel);
        std::ifstream in(uitvoer, std::ios::binary);
        const std::string bytes { std::istreambuf_iterator<char>(in),
            std::istreambuf_iterator<char>() };
        return bytes.substr(3);
    }
};

TEST_F(OpmaakConversie, SubRipToWebVtt)
{
    const std::string uit = converteer("in.srt",
        "1\n00:00:01,000 --> 00:00:02,000\n{\\an8}<font color=\"#ff0000\">Tom &amp; "
        "Jerry</font>\n\n"
        "2\n00:00:03,000 --> 00:00:04,000\n<I>I <3 you\n\n"
        "3\n00:00:05,000 --> 00:00:06,000\n{\\an4}2<3,5>1 <b>ok</B>\n",
        TDoel::vtt);
    EXPECT_EQ(uit,
        "WEBVTT\r\n\r\n"
        "00:00:01.000 --> 00:00:02.000 line:0\r\nTom &amp;amp; Jerry\r\n\r\n"
        "00:00:03.000 --> 00:00:04.000\r\n<i>I &lt;3 you</i>\r\n\r\n"
        "00:00:05.000 --> 00:00:06.000 line:50% align:left\r\n2&lt;3,5&gt;1 <b>ok</b>\r\n\r\n");
}

// The first cue is 48 characters with its voice tag, which used to get a line break; what
// the viewer sees is 14.
TEST_F(OpmaakConversie, WebVttToSubRip)
{
    const std::string uit = converteer("in.vtt",
        "WEBVTT\n\n00:01.000 --> 00:02.000 line:0 align:start\n<v Neil deGrasse Tyson>Tom &amp; "
        "Jerry &lt;3</v>\n\n"
        "00:03.000 --> 00:04.000 line:90% align:end\n<c.yellow>漢字<rt>かんじ</rt></c>\n\n"
        "00:05.000 --> 00:06.000\n{\\an8}<b><i>x</b></i> <00:05.500>y\n",
        TDoel::srt);
    EXPECT_EQ(uit,
        "1\r\n00:00:01,000 --> 00:00:02,000\r\n{\\an7}Tom & Jerry <\u200B3\r\n\r\n"
        "2\r\n00:00:03,000 --> 00:00:04,000\r\n{\\an3}漢字(かんじ)\r\n\r\n"
        "3\r\n00:00:05,000 --> 00:00:06,000\r\n{\\an8}<b><i>x</i> y</b>\r\n\r\n");
}

// Text that either format's players would take for markup comes back as it went out.
TEST_F(OpmaakConversie, MarkupLookAlikesSurviveTheRoundTrip)
{
    const std::string heen = "WEBVTT\r\n\r\n00:00:01.000 --> 00:00:02.000\r\n"
                             "&lt;i&gt;not italic&lt;/i&gt; I &lt;3 you &gt;:) {\\x \\N --&gt;"
                             "\r\n\r\n";
    const std::string terug = converteer("heen.vtt", heen, TDoel::srt);
    EXPECT_EQ(terug,
        "1\r\n00:00:01,000 --> 00:00:02,000\r\n<\u200Bi>not italic<\u200B/i> I <\u200B3 you "
        ">:) {\u200B\\x \\\u200BN --\u200B>\r\n\r\n");
    EXPECT_EQ(converteer("terug.srt", terug, TDoel::vtt), heen);
}

// Nested tags cost no more than their own size: each kind is reopened once per piece.
TEST_F(OpmaakConversie, NestedTagsStayWithinABound)
{
    constexpr size_t grootte = 256 * 1024;
    std::string tekst;
    while (tekst.size() < grootte / 2)
        tekst += "<i>";
    while (tekst.size() < grootte)
        tekst += "word ";
    for (const TDoel doel : { TDoel::vtt, TDoel::srt }) {
        const std::string invoer = doel == TDoel::vtt
            ? "1\n00:00:01,000 --> 00:00:09,000\n" + tekst + "\n"
            : "WEBVTT\n\n00:00:01.000 --> 00:00:09.000\n" + tekst + "\n";
        const std::string uit = converteer(doel == TDoel::vtt ? "in.srt" : "in.vtt", invoer, doel);
        EXPECT_LE(uit.size(), 8 * invoer.size());
        EXPECT_NE(uit.find("<i>word word"), std::string::npos);
        EXPECT_EQ(uit.find("<i><i>"), std::string::npos);
    }
}

// A position travels both ways: {\an9} becomes "line:0 align:right" and back again.
TEST_F(OpmaakConversie, PositionSurvivesTheRoundTrip)
{
    const std::string heen = converteer(
        "heen.srt", "1\n00:00:01,000 --> 00:00:02,000\n{\\an9}Top right\n", TDoel::vtt);
    EXPECT_EQ(heen,
        "WEBVTT\r\n\r\n00:00:01.000 --> 00:00:02.000 line:0 align:right\r\nTop right\r\n\r\n");
    const std::string terug = converteer("terug.vtt", heen, TDoel::srt);
    EXPECT_EQ(terug, "1\r\n00:00:01,000 --> 00:00:02,000\r\n{\\an9}Top right\r\n\r\n");
}

// The cue settings win over a code in the text.
TEST_F(OpmaakConversie, SettingsGoBeforeACode)
{
    const std::string uit = converteer("in.vtt",
        "WEBVTT\n\n00:01.000 --> 00:02.000 align:left\n{\\an8}x\n\n00:03.000 --> 00:04.000 "
        "line:-1\n{\\an8}y\n",
        TDoel::srt);
    EXPECT_EQ(uit,
        "1\r\n00:00:01,000 --> 00:00:02,000\r\n{\\an1}x\r\n\r\n"
        "2\r\n00:00:03,000 --> 00:00:04,000\r\n{\\an8}y\r\n\r\n");
}

} // namespace

#include "testHulp.h"
#include "uLeesFile.h"
#include "uLeesSRTVTTs.h"
#include "uTekst.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <utf8.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

using namespace lumaro;
using testHulp::alsRegels;
using ::testing::ElementsAre;

TEST(Regels, HoldTheirLinesAsUtf8)
{
    TRegels regels { u"caf\u00E9", u"", u"\U0001F600 x" };
    regels.push_back(u"a\xD83D"); // a lone surrogate cannot be held as UTF-8
    regels.voegUtf8Toe("b");
    regels.emplace_back();
    EXPECT_THAT(regels, ElementsAre(u"caf\u00E9", u"", u"\U0001F600 x", u"a\uFFFD", u"b", u""));
    EXPECT_EQ(regels.utf8(0), "caf\xC3\xA9");
    EXPECT_EQ(regels.aantalBytes(), 5u + 6u + 4u + 1u);

    TRegels kopie = regels;
    EXPECT_EQ(kopie, regels);
    kopie.resize(2);
    EXPECT_THAT(kopie, ElementsAre(u"caf\u00E9", u""));
    kopie.resize(4);
    EXPECT_THAT(kopie, ElementsAre(u"caf\u00E9", u"", u"", u""));
    EXPECT_FALSE(kopie == regels);
    kopie.clear();
    EXPECT_TRUE(kopie.empty());
    EXPECT_EQ(kopie.aantalBytes(), 0u);
}

// Raw bytes cut in place behind existing lines: a cutter that drops a separator byte, one
// that keeps whole pieces, and one that throws part-way.
TEST(Regels, RawBytesAreCutIntoLinesInPlace)
{
    auto tot = [](char scheiding) {
        return [scheiding](const char *&p, const char *eind) {
            const char *begin = p;
            while (p < eind && *p != scheiding)
                ++p;
            const std::string_view regel(begin, static_cast<size_t>(p - begin));
            if (p < eind)
                ++p;
            return regel;
        };
    };
    struct Geval {
        std::string ruw;
        size_t overslaan;
        std::vector<std::u16string> verwacht;
    };
    const Geval gevallen[] = {
        { "", 0, { u"oud" } },
        { "a;bc;;d", 0, { u"oud", u"a", u"bc", u"", u"d" } },
        { "XYZab;c;", 3, { u"oud", u"ab", u"c" } },
        { "caf\xC3\xA9;\xF0\x9F\x98\x80", 0, { u"oud", u"caf\u00E9", u"\U0001F600" } },
    };
    for (const auto &geval : gevallen) {
        SCOPED_TRACE(geval.ruw);
        TRegels regels { u"oud" };
        // A larger room asked for after a smaller keeps what the smaller got.
        char *ruimte = regels.openRuw(geval.ruw.size() / 2);
        std::memcpy(ruimte, geval.ruw.data(), geval.ruw.size() / 2);
        ruimte = regels.openRuw(geval.ruw.size() + 100);
        std::memcpy(ruimte + geval.ruw.size() / 2, geval.ruw.data() + geval.ruw.size() / 2,
            geval.ruw.size() - geval.ruw.size() / 2);
        regels.snijRuw(geval.ruw.size(), geval.overslaan, tot(';'));
        EXPECT_EQ(regels, alsRegels(geval.verwacht));
        regels.push_back(u"na");
        EXPECT_EQ(regels[regels.size() - 1], u"na");
    }

    TRegels regels { u"a", u"b" };
    const TRegels ervoor = regels;
    std::memcpy(regels.openRuw(6), "xx;yy;", 6);
    EXPECT_THROW(regels.snijRuw(6, 0,
                     [n = 0](const char *&p, const char *) mutable -> std::string_view {
                         if (n++ == 1)
                             throw std::runtime_error("bad line");
                         p += 3;
                         return { p - 3, 2 };
                     }),
        std::runtime_error);
    EXPECT_EQ(regels, ervoor);
    std::memcpy(regels.openRuw(3), "zz;", 3);
    regels.verwerpRuw();
    EXPECT_EQ(regels, ervoor);
}

// A rewrite that deletes, keeps, shortens and inserts lines, so that the writing comes
// right up to the reading: every line must come out as if it had been built anew.
TEST(Regels, RewriteInPlaceGivesWhatAFreshListWould)
{
    const std::vector<std::vector<std::u16string>> gevallen = {
        {},
        { u"keep" },
        { u"dup", u"", u"keep", u"drop" },
        { u"dup", u"dup", u"dup", u"" },
        { u"drop", u"drop", u"dup", u"short", u"\u00E9\u00E9 long line" },
        { u"dup", u"" },
        { u"a", u"dup", u"", u"b" },
        { u"short", u"dup", u"", u"b" },
        { u"dup", u"", u"dup", u"", u"x" },
    };
    // "dup" is written twice with "+" appended to the second, "drop" not at all, "short"
    // as its first two letters; an empty line after "dup" is written anew, which may
    // overwrite its entry before it is passed over.
    for (const auto &invoer : gevallen) {
        TRegels verwacht;
        size_t extraRegels = 0, extraBytes = 0;
        for (size_t i = 0; i < invoer.size(); ++i) {
            const auto &regel = invoer[i];
            if (regel == u"dup") {
                verwacht.push_back(regel);
                verwacht.push_back(u"dup+");
                ++extraRegels;
                extraBytes += 4;
                if (i + 1 < invoer.size() && invoer[i + 1].empty()) {
                    verwacht.emplace_back();
                    ++i;
                }
            } else if (regel == u"short") {
                verwacht.push_back(u"sh");
            } else if (regel != u"drop") {
                verwacht.push_back(regel);
            }
        }
        TRegels regels = alsRegels(invoer);
        TRegels::THerschrijving herschrijving(regels, extraRegels, extraBytes);
        for (size_t i = 0; i < invoer.size(); ++i) {
            const std::string_view regel = herschrijving.lees();
            if (regel == "dup") {
                herschrijving.schrijf(regel);
                herschrijving.schrijf("dup+");
                if (i + 1 < invoer.size() && invoer[i + 1].empty()) {
                    herschrijving.schrijf({});
                    herschrijving.slaLegeOver();
                    ++i;
                }
            } else if (regel == "short") {
                herschrijving.schrijf(regel.substr(0, 2));
            } else if (regel != "drop") {
                herschrijving.schrijf(regel);
            }
        }
        EXPECT_EQ(herschrijving.aantalGeschreven(), verwacht.size());
        herschrijving.sluit();
        EXPECT_EQ(regels, verwacht);
    }
}

// Where a line begins is kept in 32 bits: the list refuses to hold more text than that
// reaches, before it takes any room, and stays as it was.
TEST(Regels, TextPastTheLimitIsRefused)
{
    TRegels regels { u"een", u"twee" };
    const TRegels voor = regels;
    const size_t vrij = static_cast<size_t>(maxTekstBytes) - voor.aantalBytes();
    EXPECT_THROW(regels.openRuw(vrij + 1), ETeGroot);
    EXPECT_EQ(regels, voor);
    EXPECT_THROW(regels.openRegel(vrij + 1), ETeGroot);
    EXPECT_EQ(regels, voor);
    EXPECT_THROW(TRegels::THerschrijving(regels, 1, vrij + 1), ETeGroot);
    EXPECT_EQ(regels, voor);
    regels.voegUtf8Toe("drie");
    EXPECT_EQ(regels, (std::vector<std::u16string> { u"een", u"twee", u"drie" }));
}

TEST(Cues, RoomReadsAsEmptyCuesUntilWritten)
{
    TCues cues(std::vector<TCue> {
        testHulp::maakCue(10, 20, u"a", u"", 1), testHulp::maakCue(30, 40, u"b", u"", 2) });
    cues.resize(1000000);
    ASSERT_EQ(cues.size(), 1000000u);
    const TCues &lezen = cues;
    EXPECT_EQ(lezen[1].T, u"b");
    EXPECT_EQ(lezen[999999].id, 0);
    EXPECT_TRUE(lezen[500].T.empty());
    // Nor does reading through the array itself make room, far out or near.
    EXPECT_EQ(cues[999999].et, 0);
    EXPECT_EQ(cues[2].id, 0);
    EXPECT_EQ(cues.aantalGeschreven(), 2u);

    cues.schrijf(5).T = u"f";
    EXPECT_EQ(cues.aantalGeschreven(), 6u);
    cues.voegIn(1, 2); // two empty cues before "b"; everything written moves up with it
    EXPECT_EQ(cues.size(), 1000002u);
    EXPECT_EQ(cues.aantalGeschreven(), 8u);
    EXPECT_EQ(lezen[0].T, u"a");
    EXPECT_TRUE(lezen[1].T.empty());
    EXPECT_TRUE(lezen[2].T.empty());
    EXPECT_EQ(lezen[3].T, u"b");
    EXPECT_EQ(lezen[7].T, u"f");

    cues.resize(2);
    EXPECT_EQ(cues.aantalGeschreven(), 2u);
    cues.resize(8);
    EXPECT_EQ(lezen[0].T, u"a");
    EXPECT_TRUE(lezen[7].T.empty()); // released by the shrink, empty again
}

// Texts of every length up to a few words, ASCII with now and then a line break, a letter of
// two or three bytes, a pair, or a lone surrogate, so that they fall on and across the
// boundaries of the eight-unit steps.
TEST(Swar, ConversionsAgreeWithTheUnitByUnitForm)
{
    const char16_t stukjes[]
        = { u'a', u'Z', u' ', u'|', u'\0', u'\u00E9', u'\u20AC', 0xD83D, 0xDE00, 0xDC00 };
    uint32_t toestand = 12345;
    auto willekeurig = [&](uint32_t n) {
        toestand = toestand * 1103515245u + 12345u;
        return (toestand >> 16) % n;
    };
    for (int ronde = 0; ronde < 3000; ++ronde) {
        std::u16string tekst;
        const uint32_t lengte = willekeurig(40);
        for (uint32_t i = 0; i < lengte; ++i)
            tekst.push_back(willekeurig(4) != 0 ? static_cast<char16_t>(u'a' + willekeurig(26))
                                                : stukjes[willekeurig(std::size(stukjes))]);

        // Reference: split at "|", lone surrogates as U+FFFD, encoded one code point at a time.
        std::vector<std::string> verwacht(1);
        for (size_t i = 0; i < tekst.size(); ++i) {
            char16_t c = tekst[i];
            if (c == u'|') {
                verwacht.emplace_back();
                continue;
            }
            uint32_t cp = c;
            if (c >= 0xD800 && c <= 0xDBFF && i + 1 < tekst.size() && tekst[i + 1] >= 0xDC00
                && tekst[i + 1] <= 0xDFFF)
                cp = 0x10000 + ((uint32_t(c) - 0xD800) << 10) + (uint32_t(tekst[++i]) - 0xDC00);
            else if (c >= 0xD800 && c <= 0xDFFF)
                cp = 0xFFFD;
            utf8::append(cp, std::back_inserter(verwacht.back()));
        }

        std::string alles;
        for (size_t i = 0; i < verwacht.size(); ++i)
            alles += (i > 0 ? "|" : "") + verwacht[i];
        EXPECT_EQ(naarUtf8(tekst), alles) << ronde;
        // Empty pieces give no line, unless there is no other piece.
        std::erase(verwacht, std::string());
        if (verwacht.empty())
            verwacht.emplace_back();

        TRegels regels;
        regels.voegGesplitstToe(tekst, u'|');
        ASSERT_EQ(regels.size(), verwacht.size()) << ronde;
        for (size_t i = 0; i < verwacht.size(); ++i)
            ASSERT_EQ(regels.utf8(i), verwacht[i]) << ronde << " line " << i;

        std::u16string terug;
        naarUtf16(alles, terug);
        std::u16string verwachtTerug;
        utf8::utf8to16(alles.begin(), alles.end(), std::back_inserter(verwachtTerug));
        EXPECT_EQ(terug, verwachtTerug) << ronde;
    }
}

// Arrays past the size that gets a mapping of its own keep their contents through growing,
// shrinking, copying and moving, like small ones.
TEST(GroeiLijst, LargeArraysKeepTheirContents)
{
    const size_t groot = grootBlok + 12345;
    TGroeiLijst<char> lijst;
    lijst.resize(groot);
    lijst.grotePaginas(true);
    for (size_t i = 0; i < groot; ++i)
        lijst[i] = static_cast<char>(i * 7);
    lijst.grotePaginas(false);
    lijst.resize(3 * groot); // grown in place or moved, with what it held
    lijst.resize(groot / 2);
    lijst.krimp();
    TGroeiLijst<char> kopie = lijst;
    TGroeiLijst<char> verplaatst = std::move(kopie);
    ASSERT_EQ(verplaatst.size(), groot / 2);
    for (size_t i = 0; i < groot / 2; i += 4099)
        ASSERT_EQ(verplaatst[i], static_cast<char>(i * 7)) << i;
    EXPECT_EQ(verplaatst[groot / 2 - 1], static_cast<char>((groot / 2 - 1) * 7));
    verplaatst.push_back('x');
    EXPECT_EQ(verplaatst[groot / 2], 'x');

    // A list that reaches the size element by element.
    TGroeiLijst<uint32_t> getallen;
    for (uint32_t i = 0; i < grootBlok / 4 + 100; ++i)
        getallen.push_back(i);
    EXPECT_EQ(getallen[grootBlok / 4 + 99], grootBlok / 4 + 99);

    TCues cues;
    cues.reserve(grootBlok / sizeof(TCue) + 10);
    cues.resize(grootBlok / sizeof(TCue) + 10);
    cues.schrijf(grootBlok / sizeof(TCue) + 5).T = u"end";
    cues.voegIn(0, 1);
    EXPECT_EQ(static_cast<const TCues &>(cues)[grootBlok / sizeof(TCue) + 6].T, u"end");
}

TEST(Cues, SpeakerHoldsItsTextOnlyWhenThereIsOne)
{
    TCue cue;
    EXPECT_TRUE(cue.sp.empty());
    EXPECT_EQ(cue.sp, u"");
    cue.sp = u"Anna";
    TCue kopie = cue;
    cue.sp = std::u16string(u"Bert");
    EXPECT_EQ(kopie.sp, u"Anna"); // a copy of its own
    EXPECT_EQ(cue.sp.tekst() + u"|", u"Bert|");
    cue.sp = u"";
    EXPECT_TRUE(cue.sp.empty());
    kopie = cue;
    EXPECT_TRUE(kopie.sp.empty());
}

#include "uScan.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using namespace lumaro;

namespace {

// A random text of up to 40 units from a small alphabet that holds what the scans look for,
// so that hits, misses, pairs and hits in the last units all come up often.
template <class C>
std::basic_string<C> willekeurig(uint64_t &toestand, std::basic_string_view<C> abc)
{
    toestand = toestand * 6364136223846793005ull + 1442695040888963407ull;
    std::basic_string<C> s(size_t(toestand >> 58) % 41, C());
    for (C &c : s) {
        toestand = toestand * 6364136223846793005ull + 1442695040888963407ull;
        c = abc[size_t(toestand >> 33) % abc.size()];
    }
    return s;
}

} // namespace

TEST(Scan, MarksExactlyTheEqualLanes)
{
    for (int b = 0; b < 256; ++b) {
        uint64_t w = 0;
        for (int k = 0; k < 8; ++k)
            w |= uint64_t((b + k * 37) & 0xFF) << (8 * k);
        for (int zoek : { 0x00, 0x0A, 0x20, 0x3C, 0x7F, 0x80, 0xFF, b }) {
            uint64_t verwacht = 0;
            for (int k = 0; k < 8; ++k)
                if (((w >> (8 * k)) & 0xFF) == uint64_t(zoek))
                    verwacht |= uint64_t(0x80) << (8 * k);
            ASSERT_EQ(gelijkeBytes(w, static_cast<unsigned char>(zoek)), verwacht)
                << b << " " << zoek;
        }
        // Units that differ from the one sought in one bit only, high or low, must not count.
        const char16_t zoek = static_cast<char16_t>(b * 0x0101);
        const char16_t lanen[4] = { zoek, static_cast<char16_t>(zoek ^ 0x8000),
            static_cast<char16_t>(zoek ^ 1), static_cast<char16_t>(zoek ^ 0x0100) };
        uint64_t eenheden = 0;
        for (int k = 0; k < 4; ++k)
            eenheden |= uint64_t(lanen[(k + b) % 4]) << (16 * k);
        uint64_t verwacht = 0;
        for (int k = 0; k < 4; ++k)
            if (lanen[(k + b) % 4] == zoek)
                verwacht |= uint64_t(0x8000) << (16 * k);
        ASSERT_EQ(gelijkeEenheden(eenheden, zoek), verwacht) << b;
    }
}

// The scans built on gelijkeBytes, against the byte-by-byte form, on random words.
TEST(Scan, WordScansAgreeWithTheByteByByteForm)
{
    uint64_t toestand = 12345;
    for (int ronde = 0; ronde < 20000; ++ronde) {
        toestand = toestand * 6364136223846793005ull + 1442695040888963407ull;
        uint64_t w = toestand;
        // Mostly ASCII, as in subtitle text, with the sought bytes now and then.
        if (ronde % 3 != 0)
            w &= 0x7F7F7F7F7F7F7F7F;
        if (ronde % 5 == 0)
            w = (w & ~(uint64_t(0xFF) << (8 * (ronde % 8))))
                | (uint64_t('\n') << (8 * (ronde % 8)));
        uint64_t hoog = 0;
        int eersteEinde = -1;
        for (int k = 0; k < 8; ++k) {
            const auto byte = static_cast<unsigned char>(w >> (8 * k));
            if (byte >= 0x80)
                hoog |= uint64_t(0x80) << (8 * k);
            if (eersteEinde < 0 && (byte == '\n' || byte == '\r'))
                eersteEinde = k;
        }
        ASSERT_EQ(hogeBytes(w), hoog) << std::hex << w;
        const uint64_t einde = gelijkeBytes(w, '\n') | gelijkeBytes(w, '\r');
        ASSERT_EQ(einde != 0, eersteEinde >= 0) << std::hex << w;
        if (einde != 0) {
            ASSERT_EQ(bytesVoor(einde), eersteEinde) << std::hex << w;
        }
    }
}

TEST(Scan, ByteBelowALimitIsSeenInEveryLane)
{
    for (unsigned grens : { 0x01u, 0x21u, 0x80u })
        for (int k = 0; k < 8; ++k)
            for (unsigned b : { 0x00u, grens - 1, grens, 0x7Fu, 0xFFu }) {
                const uint64_t w = (0xC1C1C1C1C1C1C1C1ull & ~(uint64_t(0xFF) << (8 * k)))
                    | (uint64_t(b) << (8 * k));
                ASSERT_EQ(heeftByteOnder(w, static_cast<unsigned char>(grens)), b < grens)
                    << grens << " " << k << " " << b;
            }
}

// Each text at every alignment in memory (the word and pack loads are unaligned).
template <class C, class F> void opElkePlek(std::basic_string_view<C> s, F f)
{
    std::basic_string<C> buffer(s.size() + 16, C('#'));
    for (size_t plek = 0; plek < 16; ++plek) {
        s.copy(buffer.data() + plek, s.size());
        f(std::basic_string_view<C>(buffer.data() + plek, s.size()));
    }
}

// The texts to scan: random ones of up to 40 units, and every start of a few of them, so that
// each length around 8 and 16 (where words and packs take over, with their tails) comes up
// with hits in every place.
template <class C> std::vector<std::basic_string<C>> teksten(std::basic_string_view<C> abc)
{
    uint64_t toestand = 4242;
    std::vector<std::basic_string<C>> uit;
    for (int ronde = 0; ronde < 3000; ++ronde)
        uit.push_back(willekeurig(toestand, abc));
    for (int ronde = 0; ronde < 40; ++ronde) {
        std::basic_string<C> lang = willekeurig(toestand, abc);
        while (lang.size() < 40)
            lang += abc[lang.size() % abc.size()];
        for (size_t n = 0; n <= lang.size(); ++n)
            uit.push_back(lang.substr(0, n));
    }
    return uit;
}

// The scans of whole texts, every path of each, against a plain loop of the test's own.
TEST(Scan, EveryPathOfTheUnitScansAgreesWithAPlainLoop)
{
    // U+013C and U+7B00 share a byte with "<" and "{": a pack or word must not take them;
    // U+0080 is the first unit above ASCII.
    const std::u16string_view abc = u"ab  <{&\u013C\u7B00\u0100\u0080\u007Fx";
    for (const std::u16string &tekst : teksten(abc)) {
        opElkePlek<char16_t>(tekst, [&](std::u16string_view s) {
            bool markup = false;
            bool markupOfPaar = false;
            for (size_t i = 0; i < s.size(); ++i) {
                markup |= s[i] == u'<' || s[i] == u'{';
                markupOfPaar |= s[i] == u'<' || s[i] == u'{'
                    || (s[i] == u' ' && i + 1 < s.size() && s[i + 1] == u' ');
            }
            const std::string naam(s.size(), '.');
            ASSERT_EQ((bevatEenEenheid<u'<', u'{'>(s)), markup) << naam;
            ASSERT_EQ((bevatEenWoord<u'<', u'{'>(s)), markup) << naam;
            ASSERT_EQ((bevatEenOfTweeSpatiesEenheid<u'<', u'{'>(s)), markupOfPaar) << naam;
            ASSERT_EQ((bevatEenOfTweeSpatiesWoord<u'<', u'{'>(s)), markupOfPaar) << naam;
#if defined(__SSE2__)
            ASSERT_EQ((bevatEenSse2<u'<', u'{'>(s)), markup) << naam;
            ASSERT_EQ((bevatEenOfTweeSpatiesSse2<u'<', u'{'>(s)), markupOfPaar) << naam;
#endif
            if (s.size() >= 8) {
                bool asciiZonder = true;
                for (size_t k = 0; k < 8; ++k)
                    asciiZonder &= s[k] < 0x80 && s[k] != u'&';
                ASSERT_EQ(achtAsciiZonderEenheid(s.data(), u'&'), asciiZonder) << naam;
                ASSERT_EQ(achtAsciiZonderWoord(s.data(), u'&'), asciiZonder) << naam;
            }
        });
    }
}

TEST(Scan, EveryPathOfTheByteScansAgreesWithAPlainLoop)
{
    const std::string_view abc = "00:01.5\t \x01<,.?!\r\n;a\xC3\xA9";
    for (const std::string &tekst : teksten(abc)) {
        opElkePlek<char>(tekst, [&](std::string_view s) {
            auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
            bool nietTijd = false;
            bool spatiering = false;
            size_t einde = s.size();
            bool hoogVoorEinde = false;
            for (size_t i = 0; i < s.size(); ++i) {
                nietTijd |= byte(i) < 0x2C || byte(i) >= 0x3B;
                if (s[i] == '<'
                    || (s[i] == ' ' && i + 1 < s.size()
                        && std::string_view(", .?!").find(s[i + 1]) != std::string_view::npos))
                    spatiering = true;
                if (einde == s.size() && (s[i] == '\r' || s[i] == '\n'))
                    einde = i;
                if (einde == s.size() && byte(i) >= 0x80)
                    hoogVoorEinde = true;
            }
            const std::string naam = testing::PrintToString(std::string(s));
            ASSERT_EQ(heeftNietTijdByteEenheid(s), nietTijd) << naam;
            ASSERT_EQ(heeftNietTijdByteWoord(s), nietTijd) << naam;
            ASSERT_EQ(heeftSpatieringWerkEenheid(s), spatiering) << naam;
            ASSERT_EQ(heeftSpatieringWerkWoord(s), spatiering) << naam;
            const char *const eind = s.data() + s.size();
            for (auto *pad : { &regelEindeEenheid, &regelEindeWoord }) {
                uint64_t hoog = 0;
                ASSERT_EQ(pad(s.data(), eind, hoog) - s.data(), std::ptrdiff_t(einde)) << naam;
                ASSERT_EQ(hogeBytes(hoog) != 0, hoogVoorEinde) << naam;
            }
            if (s.size() >= 8) {
                bool ascii = true;
                for (size_t k = 0; k < 8; ++k)
                    ascii &= byte(k) < 0x80;
                ASSERT_EQ(achtAsciiEenheid(s.data()), ascii) << naam;
                ASSERT_EQ(achtAsciiWoord(s.data()), ascii) << naam;
            }
        });
    }
}

#include "uScan.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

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

// The scans of whole texts against the unit-by-unit form: the SSE2 packs, the words of four
// units and the tails must all see what a plain loop sees.
TEST(Scan, TextScansAgreeWithTheUnitByUnitForm)
{
    uint64_t toestand = 4242;
    // U+013C and U+7B00 share a byte with "<" and "{": a pack or word must not take them.
    const std::u16string_view abc = u"ab  <{&\u013C\u7B00\u0100x";
    for (int ronde = 0; ronde < 20000; ++ronde) {
        const std::u16string s = willekeurig(toestand, abc);
        bool markup = false;
        bool markupOfPaar = false;
        for (size_t i = 0; i < s.size(); ++i) {
            markup |= s[i] == u'<' || s[i] == u'{';
            markupOfPaar |= s[i] == u'<' || s[i] == u'{'
                || (s[i] == u' ' && i + 1 < s.size() && s[i + 1] == u' ');
        }
        ASSERT_EQ((bevatEen<u'<', u'{'>(s)), markup) << ronde;
        ASSERT_EQ((bevatEenOfTweeSpaties<u'<', u'{'>(s)), markupOfPaar) << ronde;
    }
    const std::string_view bytes = "00:01.5\t \x01line:0%\xC3\xA9!";
    for (int ronde = 0; ronde < 20000; ++ronde) {
        const std::string s = willekeurig(toestand, bytes);
        bool nietTijd = false;
        for (const char c : s)
            nietTijd
                |= static_cast<unsigned char>(c) < 0x2C || static_cast<unsigned char>(c) >= 0x3B;
        ASSERT_EQ(heeftNietTijdByte(s), nietTijd) << ronde;
    }
}

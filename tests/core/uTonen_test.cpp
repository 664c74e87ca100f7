// Paths whose names are no UTF-8 survive the core's UTF-16 form, and every name is shown
// without a control character reaching the screen, in columns that a terminal gives it.
#include "uPaden.h"
#include "uTonen.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace lumaro;

namespace {

// Every byte string comes back from the UTF-16 form as it was: valid UTF-8, stray bytes,
// cut sequences, encoded surrogates and overlong forms alike.
TEST(PadBytes, EveryByteSequenceComesBackUnchanged)
{
    const std::string gevallen[] = {
        "",
        "/films/caf\xC3\xA9.srt",
        "caf\xE9.srt",
        "\xED\xB2\x80", // the UTF-8 form of a surrogate
        "\xC0\xAF", // an overlong "/"
        "\xF0\x9F\x98", // a cut four-byte sequence
        "\xF0\x9F\x98\x80\x80", // an emoji and a stray continuation byte
        "\xF4\x90\x80\x80", // above U+10FFFF
        "\xFF\xFE",
    };
    for (const std::string &bytes : gevallen)
        EXPECT_EQ(padBytes(vanPad(bytes)), bytes) << ::testing::PrintToString(bytes);

    std::mt19937 kans(14);
    for (int i = 0; i < 2000; ++i) {
        std::string bytes(kans() % 12, '\0');
        for (char &b : bytes)
            b = static_cast<char>(kans() % 4 == 0 ? 0x80 + kans() % 0x80 : kans() % 256);
        ASSERT_EQ(padBytes(vanPad(bytes)), bytes) << ::testing::PrintToString(bytes);
    }
}

TEST(PadBytes, GeldigeUtf8IsGewoneTekst)
{
    EXPECT_EQ(vanPad("caf\xC3\xA9 \xF0\x9F\x98\x80"), u"caf\u00E9 \U0001F600");
    // A stray byte is a lone surrogate that names the byte.
    EXPECT_EQ(vanPad("a\xE9z"), std::u16string(u"a") + char16_t(0xDCE9) + u"z");
#ifndef _WIN32
    // Names are bytes here; Windows names are UTF-16 and hold no stray byte.
    EXPECT_EQ(naarPad(vanPad("caf\xE9.srt")).string(), "caf\xE9.srt");
#endif
}

struct ToonGeval {
    const char *naam;
    std::string bytes;
    std::string getoond;
};

void PrintTo(const ToonGeval &g, std::ostream *os)
{
    *os << g.naam;
}

class Toonbaar : public ::testing::TestWithParam<ToonGeval> { };

TEST_P(Toonbaar, NoControlCharacterReachesTheScreen)
{
    const ToonGeval &g = GetParam();
    EXPECT_EQ(toonbaar(g.bytes), g.getoond);
    // The UTF-16 form of the same name, with its stray bytes as vanPad holds them.
    EXPECT_EQ(padBytes(toonbaar(vanPad(g.bytes))), g.getoond);
}

INSTANTIATE_TEST_SUITE_P(Names, Toonbaar,
    ::testing::Values(ToonGeval { "Gewoon", "/films/caf\xC3\xA9 \xE6\x98\xA0\xE7\x94\xBB.srt",
                          "/films/caf\xC3\xA9 \xE6\x98\xA0\xE7\x94\xBB.srt" },
        // A name that retitles the terminal, and one that forges a message line.
        ToonGeval { "Escapereeks", "a\x1B]0;owned\x07.srt", "a\\e]0;owned\\x07.srt" },
        ToonGeval { "NieuweRegel", "x.srt\n/etc/passwd: converted\r\t",
            "x.srt\\n/etc/passwd: converted\\r\\t" },
        ToonGeval { "DelEnC1",
            "a\x7F"
            "b\xC2\x9B"
            "c",
            "a\\x7Fb\\xC2\\x9Bc" },
        // A name that shows itself reversed: "evil\u202Etrs.exe" looks like "evilexe.srt".
        ToonGeval { "Richting",
            "evil\xE2\x80\xAEtrs.exe "
            "\xD8\x9C\xE2\x80\x8E\xE2\x80\x8F\xE2\x80\xAA\xE2\x81\xA6\xE2\x81\xA9"
            "\xE2\x80\x8D",
            "evil\\xE2\\x80\\xAEtrs.exe \\xD8\\x9C\\xE2\\x80\\x8E\\xE2\\x80\\x8F\\xE2\\x80\\xAA"
            "\\xE2\\x81\\xA6\\xE2\\x81\\xA9\xE2\x80\x8D" },
        ToonGeval { "GeenUtf8", "caf\xE9\xFF.srt", "caf\\xE9\\xFF.srt" },
        ToonGeval { "Nul", std::string("a\0b", 3), "a\\x00b" }),
    [](const auto &geval) { return std::string(geval.param.naam); });

TEST(Kolommen, BreedEnSmalEnNul)
{
    EXPECT_EQ(kolommen(std::string_view("abc")), 3u);
    EXPECT_EQ(kolommen(std::string_view("\xE6\x98\xA0\xE7\x94\xBB")), 4u); // 映画
    EXPECT_EQ(kolommen(std::string_view("\xED\x95\x9C")), 2u); // 한
    EXPECT_EQ(kolommen(std::string_view("e\xCC\x81")), 1u); // e + combining acute
    EXPECT_EQ(kolommen(std::string_view("\xF0\x9F\x98\x80")), 2u); // 😀
    EXPECT_EQ(kolommen(std::string_view("\xC3\xA9")), 1u); // é
}

TEST(Kolommen, TailWithinNeverCutsACharacterInHalf)
{
    const std::string naam = "/m/\xE6\x98\xA0\xE7\x94\xBB\xE6\x98\xA0.srt"; // /m/映画映.srt
    EXPECT_EQ(staartBinnen(naam, 100), naam);
    EXPECT_EQ(staartBinnen(naam, 4), ".srt");
    EXPECT_EQ(staartBinnen(naam, 5), ".srt");
    EXPECT_EQ(staartBinnen(naam, 6), "\xE6\x98\xA0.srt");
    EXPECT_EQ(staartBinnen(naam, 9), "\xE7\x94\xBB\xE6\x98\xA0.srt");
    EXPECT_EQ(staartBinnen(naam, 0), "");
}

} // namespace

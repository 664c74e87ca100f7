// Inputs that are not UTF-8: the fixtures of tests/data/coderingen, real sentences of each
// family of encodings, each beside its UTF-8 twin, and the rules of which encoding is used.
#include "testHulp.h"
#include "uCodering.h"
#include "uConversie.h"
#include "uFouten.h"
#include "uLeesSRTVTTs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;
using namespace lumaro;
using testHulp::alsNaam;

namespace {

const fs::path fixtures = fs::path(LUMARO_TESTDATA) / "coderingen";

std::string leesBytes(const fs::path &pad)
{
    std::ifstream in(pad, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

struct TFixture {
    const char *bestand;
    const char *twin;
    const char *gelezenAls;
};

void PrintTo(const TFixture &f, std::ostream *os)
{
    *os << f.bestand;
}

class Fixture : public ::testing::TestWithParam<TFixture> {
protected:
    void SetUp() override
    {
        map = fs::temp_directory_path() / ("lumaro-codering-" + std::to_string(::getpid()));
        fs::create_directories(map);
    }
    void TearDown() override { fs::remove_all(map); }

    // The output of converting `invoer` to WebVTT with the choice of encoding, and the
    // encoding it was read in.
    std::string converteer(const char *invoer, const std::string &codering, std::string &als)
    {
        TleesSRTs srts;
        srts.codering = codering;
        const fs::path uit = map / (std::string(invoer) + ".vtt");
        converteerBestand(srts, alsNaam(fixtures / invoer), alsNaam(uit), TDoel::vtt);
        als = srts.gelezenAls;
        return leesBytes(uit);
    }

    fs::path map;
};

// Detected (or told by its mark), every fixture converts to what its UTF-8 twin does; named,
// it does too, and a mark decides over any name.
TEST_P(Fixture, ConvertsAsItsUtf8Twin)
{
    const TFixture &f = GetParam();
    std::string als;
    const std::string verwacht = converteer(f.twin, "", als);
    EXPECT_EQ(als, "");

#ifdef _WIN32
    // Detection is left out of the Windows build: only a mark tells the encoding there.
    if (std::string(f.gelezenAls).starts_with("utf-")) {
        EXPECT_EQ(converteer(f.bestand, "", als), verwacht);
        EXPECT_EQ(als, f.gelezenAls);
    }
    if (!bekendeCodering(f.gelezenAls))
        GTEST_SKIP() << "this system has no code page for " << f.gelezenAls;
#else
    EXPECT_EQ(converteer(f.bestand, "", als), verwacht);
    EXPECT_EQ(als, f.gelezenAls);
#endif

    EXPECT_EQ(converteer(f.bestand, f.gelezenAls, als), verwacht);
    EXPECT_EQ(als, f.gelezenAls);

    if (std::string(f.gelezenAls).starts_with("utf-")) {
        for (const char *keuze : { "utf-8", "windows-1250" }) {
            EXPECT_EQ(converteer(f.bestand, keuze, als), verwacht) << keuze;
            EXPECT_EQ(als, f.gelezenAls) << keuze;
        }
    } else {
        // Read as UTF-8 only, it fails as every such file did.
        EXPECT_THAT([&] { converteer(f.bestand, "utf-8", als); },
            ::testing::ThrowsMessage<EEncodingError>(::testing::StrEq(geenMappingMelding)));
    }
}

INSTANTIATE_TEST_SUITE_P(Families, Fixture,
    ::testing::Values(TFixture { "westers.cp1252.srt", "westers.utf-8.srt", "windows-1252" },
        TFixture { "middeneuropees.cp1250.srt", "middeneuropees.utf-8.srt", "windows-1250" },
        TFixture { "cyrillisch.cp1251.srt", "cyrillisch.utf-8.srt", "windows-1251" },
        TFixture { "chinees.gb18030.srt", "chinees.utf-8.srt", "gb18030" },
        TFixture { "japans.shift_jis.srt", "japans.utf-8.srt", "shift_jis" },
        TFixture { "koreaans.cp949.srt", "koreaans.utf-8.srt", "euc-kr" },
        TFixture { "merk.utf-16le.srt", "merk.utf-8.srt", "utf-16le" },
        TFixture { "merk.utf-16be.srt", "merk.utf-8.srt", "utf-16be" },
        TFixture { "merk.utf-32le.srt", "merk.utf-8.srt", "utf-32le" },
        TFixture { "merk.utf-32be.srt", "merk.utf-8.srt", "utf-32be" }),
    [](const auto &geval) {
        std::string naam = geval.param.bestand;
        naam = naam.substr(0, naam.find('.')) + "_" + geval.param.gelezenAls;
        for (char &c : naam)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return naam;
    });

struct TSuperset {
    const char *keuze;
    std::string bytes;
    const char *gebruikt;
    const char *tekst;
};

// A name is read as its WHATWG superset: the bytes that only the superset has decode.
TEST(Codering, ANameIsReadAsItsSuperset)
{
    const TSuperset gevallen[] = {
        { "ISO-8859-1", "\x80 \x93x\x94", "windows-1252",
            "\xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D" },
        { "US-ASCII", "\x85", "windows-1252", "\xE2\x80\xA6" },
        { "iso-8859-9", "\x80\xFD", "windows-1254", "\xE2\x82\xAC\xC4\xB1" },
        { "TIS-620", "\x80\xA1", "windows-874", "\xE2\x82\xAC\xE0\xB8\x81" },
        { "GB2312", "\x81\x30\x81\x30", "gb18030", "\xC2\x80" },
        { "EUC-KR", "\x81\x41", "euc-kr", "\xEA\xB0\x82" },
        { "UHC", "\x81\x41", "euc-kr", "\xEA\xB0\x82" },
        { "Shift_JIS", "\x87\x40", "shift_jis", "\xE2\x91\xA0" },
        { "windows-1250", "\x8A", "windows-1250", "\xC5\xA0" },
        { "KOI8-R", "\xC1", "koi8-r", "\xD0\xB0" },
    };
    for (const TSuperset &g : gevallen) {
#ifdef _WIN32
        if (!bekendeCodering(g.keuze))
            continue; // a code page that this system (Wine, say) lacks
#endif
        std::string gebruikt;
        EXPECT_EQ(decodeerInvoer(g.bytes, g.keuze, gebruikt), g.tekst) << g.keuze;
        EXPECT_EQ(gebruikt, g.gebruikt) << g.keuze;
    }
}

TEST(Codering, ChoicesAsTheUserNamesThem)
{
    EXPECT_EQ(coderingKeuze("auto"), "");
    EXPECT_EQ(coderingKeuze("AUTO"), "");
    EXPECT_EQ(coderingKeuze("UTF-8"), "utf-8");
    EXPECT_EQ(coderingKeuze("utf8"), "utf-8");
    EXPECT_EQ(coderingKeuze("CP1251"), "CP1251");
    for (const char *bekend : { "", "utf-8", "windows-1250", "CP1251", "latin1", "shift_jis" })
        EXPECT_TRUE(bekendeCodering(bekend)) << bekend;
    for (const char *onbekend : { "bogus", "windows-99999", "auto" })
        EXPECT_FALSE(bekendeCodering(onbekend)) << onbekend;
}

// What does not decode fails: with the hint when detection found nothing that reads the
// file, naming the encoding when it was chosen or told by a mark.
TEST(Codering, FailuresSayWhatWasTried)
{
    std::string gebruikt;
    try {
        decodeerInvoer("a \xFF\xFE\xFD\xFC\x80\x81 \xFF", "", gebruikt);
        ADD_FAILURE() << "decoded";
    } catch (const EEncodingError &e) {
        // On Windows too, where no detector tells anything: the programs' hint follows it.
        EXPECT_STREQ(e.what(), geenMappingMelding);
        EXPECT_TRUE(e.nietHerkend);
    }
    const struct {
        std::string bytes;
        const char *keuze;
        const char *melding;
    } genoemd[] = {
        { "abc \x81", "shift_jis", "the file could not be read as shift_jis" },
#ifndef _WIN32
        // Windows's code page 1252 gives the five bytes that the standard leaves out C1
        // controls.
        { "abc \x81", "windows-1252", "the file could not be read as windows-1252" },
#endif
        { std::string("\xFF\xFE"
                      "a\0\0\xD8",
              6),
            "", "the file could not be read as utf-16le" },
        { std::string("\xFE\xFF\0a\0", 5), "utf-8", "the file could not be read as utf-16be" },
    };
    for (const auto &g : genoemd) {
        try {
            decodeerInvoer(g.bytes, g.keuze, gebruikt);
            ADD_FAILURE() << g.melding;
        } catch (const EEncodingError &e) {
            EXPECT_STREQ(e.what(), g.melding);
            EXPECT_FALSE(e.nietHerkend);
        }
    }
}

// Which bytes the program's own UTF-8 reading takes: a UTF-16 or UTF-32 mark never, a
// UTF-8 mark always, anything else under the choices that read UTF-8.
TEST(Codering, WhatIsReadAsUtf8)
{
    using namespace std::string_literals;
    EXPECT_TRUE(leesAlsUtf8("abc", ""));
    EXPECT_TRUE(leesAlsUtf8("abc", "utf-8"));
    EXPECT_FALSE(leesAlsUtf8("abc", "windows-1250"));
    EXPECT_TRUE(leesAlsUtf8("\xEF\xBB\xBF"
                            "abc",
        "windows-1250"));
    for (const std::string &merk : { "\xFF\xFE"s, "\xFE\xFF"s, "\xFF\xFE\0\0"s, "\0\0\xFE\xFF"s })
        for (const char *keuze : { "", "utf-8", "windows-1250" })
            EXPECT_FALSE(leesAlsUtf8(merk + "a", keuze)) << keuze;
}

} // namespace

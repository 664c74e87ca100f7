// Whole files through the road of a conversion: read, tidy, write in the other format, save.
// Each output is compared byte for byte with a file of the expected bytes.
#include "uConversie.h"
#include "uLeesSRTVTTs.h"
#include "uPaden.h"
#include "uTekst.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace fs = std::filesystem;
using lumaro::TleesSRTs;

namespace {

const fs::path testData = LUMARO_TESTDATA;

std::string leesBytes(const fs::path &pad)
{
    std::ifstream in(pad, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + pad.string());
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

std::u16string padTekst(const fs::path &pad)
{
    return lumaro::vanUtf8(pad.string());
}

// Converts one file as both programs do: the direction follows the input's extension, the
// output gets the other one.
void converteer(TleesSRTs &lijst, const fs::path &invoer, const fs::path &uitMap)
{
    const bool vanSrt = invoer.extension() == ".srt";
    lumaro::converteerBestand(lijst, padTekst(invoer),
        padTekst(uitMap / invoer.filename().replace_extension(vanSrt ? ".vtt" : ".srt")),
        vanSrt ? lumaro::TDoel::vtt : lumaro::TDoel::srt);
}

// The expected output of an input x.srt is x.verwacht.vtt, of x.vtt it is x.verwacht.srt.
fs::path verwachtVoor(const fs::path &invoer)
{
    return testData
        / (invoer.stem().string()
            + (invoer.extension() == ".srt" ? ".verwacht.vtt" : ".verwacht.srt"));
}

fs::path uitvoerVoor(const fs::path &invoer, const fs::path &uitMap)
{
    return uitMap
        / invoer.filename().replace_extension(invoer.extension() == ".srt" ? ".vtt" : ".srt");
}

class Conversie : public testing::TestWithParam<const char *> {
protected:
    void SetUp() override
    {
        static std::atomic<unsigned> teller { 0 };
        std::random_device toeval;
        const auto nu = std::chrono::steady_clock::now().time_since_epoch().count();
        uitMap = fs::temp_directory_path()
            / ("lumaro-conversie-" + std::to_string(toeval()) + "-" + std::to_string(nu) + "-"
                + std::to_string(teller++));
        ASSERT_TRUE(fs::create_directory(uitMap));
    }

    void TearDown() override
    {
        std::error_code fout;
        fs::remove_all(uitMap, fout);
    }

    fs::path uitMap;
};

TEST_P(Conversie, OutputMatchesExpectedBytesAndInputStays)
{
    const fs::path invoer = testData / GetParam();
    const std::string invoerVoor = leesBytes(invoer);
    const fs::path uitvoer = uitvoerVoor(invoer, uitMap);
    // An existing output file is replaced, also when it was longer.
    std::ofstream(uitvoer, std::ios::binary) << std::string(4096, 'x');

    TleesSRTs lijst;
    converteer(lijst, invoer, uitMap);

    EXPECT_EQ(leesBytes(uitvoer), leesBytes(verwachtVoor(invoer)));
    EXPECT_EQ(leesBytes(invoer), invoerVoor);
}

INSTANTIATE_TEST_SUITE_P(Bestanden, Conversie,
    testing::Values("werkvoorbeeld.srt", "werkvoorbeeld.vtt", "gemengd.srt", "schrift.vtt",
        "leeg.srt", "alleenkop.vtt", "opmaak.srt", "opmaak.vtt"),
    [](const auto &rij) {
        std::string naam = rij.param;
        for (char &c : naam)
            if (c == '.')
                c = '_';
        return naam;
    });

// The program converts a whole batch with one cue list; nothing of one file may leak into
// the next, also when the next has fewer cues or none.
TEST_F(Conversie, OneCueListServesABatch)
{
    const char *batch[] = { "gemengd.srt", "opmaak.vtt", "werkvoorbeeld.vtt", "schrift.vtt",
        "leeg.srt", "werkvoorbeeld.srt", "opmaak.srt", "alleenkop.vtt", "gemengd.srt" };
    TleesSRTs lijst;
    for (const char *naam : batch) {
        const fs::path invoer = testData / naam;
        converteer(lijst, invoer, uitMap);
        EXPECT_EQ(leesBytes(uitvoerVoor(invoer, uitMap)), leesBytes(verwachtVoor(invoer))) << naam;
    }
}

} // namespace

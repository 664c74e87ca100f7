// Whole files through the road of a conversion: read, tidy, write in the other format, save.
// Each output is compared byte for byte with a file of the expected bytes.
#include "mapHulp.h"
#include "uConversie.h"
#include "uLeesSRTVTTs.h"
#include "uPaden.h"
#include "uTekst.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;
using lumaro::TleesSRTs;

namespace {

// Inputs and expected outputs lie in folders of their own, and no two inputs share a name
// but for the extension, so that converting a fixture folder cannot replace a fixture.
const fs::path invoerData = fs::path(LUMARO_TESTDATA) / "invoer";
const fs::path verwachtData = fs::path(LUMARO_TESTDATA) / "verwacht";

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

// The expected output of an input bears the name of the output: x.srt has x.vtt.
fs::path verwachtVoor(const fs::path &invoer)
{
    return verwachtData
        / invoer.filename().replace_extension(invoer.extension() == ".srt" ? ".vtt" : ".srt");
}

fs::path uitvoerVoor(const fs::path &invoer, const fs::path &uitMap)
{
    return uitMap
        / invoer.filename().replace_extension(invoer.extension() == ".srt" ? ".vtt" : ".srt");
}

class Conversion : public mapHulp::TijdelijkeMap, public testing::WithParamInterface<const char *> {
protected:
    Conversion()
        : TijdelijkeMap("lumaro-conversie-")
    { }
};

TEST_P(Conversion, OutputMatchesExpectedBytesAndInputStays)
{
    const fs::path invoer = invoerData / GetParam();
    const std::string invoerVoor = leesBytes(invoer);
    const fs::path uitvoer = uitvoerVoor(invoer, map);
    // An existing output file is replaced, also when it was longer.
    std::ofstream(uitvoer, std::ios::binary) << std::string(4096, 'x');

    TleesSRTs lijst;
    converteer(lijst, invoer, map);

    EXPECT_EQ(leesBytes(uitvoer), leesBytes(verwachtVoor(invoer)));
    EXPECT_EQ(leesBytes(invoer), invoerVoor);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, Conversion,
    // randgevallen: cues without empty lines between them, with and without numbers, tabs
    // around the arrow, cues that share their times or lie inside another, a staggered
    // overlap, a line break that would leave an empty line, times past a day, an ellipsis
    // and a number after a space. opmaak: markup of both formats.
    testing::Values("werkvoorbeeld-srt.srt", "werkvoorbeeld-vtt.vtt", "gemengd.srt", "schrift.vtt",
        "leeg.srt", "alleenkop.vtt", "randgevallen-srt.srt", "randgevallen-vtt.vtt",
        "opmaak-srt.srt", "opmaak-vtt.vtt"),
    [](const auto &rij) {
        std::string naam = rij.param;
        for (char &c : naam)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return naam;
    });

// The program converts a whole batch with one cue list; nothing of one file may leak into
// the next, also when the next has fewer cues or none.
TEST_F(Conversion, OneCueListServesABatch)
{
    const char *batch[] = { "gemengd.srt", "randgevallen-vtt.vtt", "opmaak-vtt.vtt",
        "werkvoorbeeld-vtt.vtt", "schrift.vtt", "leeg.srt", "werkvoorbeeld-srt.srt",
        "opmaak-srt.srt", "alleenkop.vtt", "randgevallen-srt.srt", "gemengd.srt" };
    TleesSRTs lijst;
    for (const char *naam : batch) {
        const fs::path invoer = invoerData / naam;
        converteer(lijst, invoer, map);
        EXPECT_EQ(leesBytes(uitvoerVoor(invoer, map)), leesBytes(verwachtVoor(invoer))) << naam;
    }
}

} // namespace

// Inputs that once broke the core, kept so that they stay fixed.
#include "defWaves.h"
#include "uFouten.h"
#include "uLeesSRTVTTs.h"
#include "uTekst.h"

#include "mapHulp.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace lumaro;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

namespace {

class Regression : public mapHulp::TijdelijkeMap {
protected:
    Regression()
        : TijdelijkeMap("lumaro-regression-")
    { }
};

} // namespace

// A NUL inside a time field used to cut the error message short at that character.
TEST_F(Regression, NulInTimeFieldKeepsWholeMessage)
{
    const std::u16string tekst { u'0', u'\0', u':', u'0', u'0', u':', u'0', u'1' };
    EXPECT_THAT([&] { leesTijd(tekst); },
        ThrowsMessage<EConvertError>(StrEq("'0\u2400' is not a valid integer value")));
}

// Timing lines that follow each other without empty lines once made every cue gather the rest
// of the run, timing lines included, so the output grew with the square of the input: 20 KB
// of them took over a second and gave 40 times their size. Each cue now ends at the next
// timing line, and the output stays about the size of the input.
TEST_F(Regression, TimingLinesWithoutEmptyLinesStayLinear)
{
    std::string bytes = "WEBVTT\n\n";
    int regels = 0;
    for (; bytes.size() < 20000; ++regels)
        bytes += "00:00:" + std::to_string(10 + regels % 50) + ".000 --> 00:01:00.000 line:0\nvalid"
            + std::to_string(regels) + "\n";
    const std::filesystem::path pad = schrijf("zonder-witregels.vtt", bytes);

    for (const bool naarVtt : { false, true }) {
        TleesSRTs lijst;
        lijst.fileNaam = vanUtf8(pad.string());
        lijst.leesBestand();
        ASSERT_EQ(lijst.aantalCues, regels);
        EXPECT_EQ(lijst.Cues[0].T, u"valid0");
        lijst.maakMooi();
        EXPECT_EQ(lijst.aantalCues, regels);
        naarVtt ? lijst.schrijfVTTResultaat() : lijst.schrijfSRTResultaat();
        const std::string uit = codeerRegels(lijst.deRegels);
        EXPECT_LT(uit.size(), 2 * bytes.size());
        EXPECT_EQ(uit.substr(uit.size() - 4), "\r\n\r\n");
    }
}

// The fuzzer's input that first showed the growth. Its end time "00!00:01.000" was read by
// the fixed positions; hours are now everything before the first ":", so the read stops there
// and names the line.
TEST_F(Regression, TimingLinesWithoutEmptyLinesFuzzInputStopsAtItsBadTime)
{
    TleesSRTs lijst;
    lijst.fileNaam = vanUtf8(LUMARO_TESTDATA "/invoer/regressie-tijdregels-zonder-witregel.vtt");
    try {
        lijst.leesBestand();
        FAIL() << "no error";
    } catch (const EConvertError &fout) {
        EXPECT_STREQ(fout.what(), "'00!00' is not a valid integer value");
        EXPECT_EQ(fout.regel, 14);
    }
}

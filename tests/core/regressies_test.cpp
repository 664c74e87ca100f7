// Inputs that once broke the core, kept so that they stay fixed.
#include "defWaves.h"
#include "uFouten.h"
#include "uLeesSRTVTTs.h"
#include "uTekst.h"

#include <fstream>
#include <iterator>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace lumaro;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

// A NUL inside a time field used to cut the error message short at that character.
TEST(Regression, NulInTimeFieldKeepsWholeMessage)
{
    const std::u16string tekst{u'0', u'\0', u':', u'0', u'0', u':', u'0', u'1'};
    EXPECT_THAT([&] { leesTijd(tekst); },
                ThrowsMessage<EConvertError>(StrEq("'0\u2400' is not a valid integer value")));
}

// Timing lines that follow each other without empty lines make every cue gather the rest of
// the run, timing lines included, so the output grows with the square of the input. This
// 20 KB input took over a second; it must convert in both directions like any other file.
TEST(Regression, TimingLinesWithoutEmptyLinesConvertBothWays)
{
    const std::string pad = LUMARO_TESTDATA "/invoer/regressie-tijdregels-zonder-witregel.vtt";
    std::ifstream in(pad, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 10000u);

    for (const bool naarVtt : { false, true }) {
        TleesSRTs lijst;
        lijst.fileNaam = vanUtf8(pad);
        lijst.leesBestand();
        EXPECT_EQ(lijst.aantalCues, 73);
        const int32_t gelezen = lijst.aantalCues;
        lijst.maakMooi();
        EXPECT_GT(lijst.aantalCues, gelezen);
        naarVtt ? lijst.schrijfVTTResultaat() : lijst.schrijfSRTResultaat();
        const std::string uit = codeerRegels(lijst.deRegels);
        EXPECT_GT(uit.size(), 40 * bytes.size());
        EXPECT_EQ(uit.substr(uit.size() - 4), "\r\n\r\n");
    }
}

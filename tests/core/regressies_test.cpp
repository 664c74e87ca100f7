// Inputs that once broke the core, kept so that they stay fixed.
#include "defWaves.h"
#include "uFouten.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace lumaro;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

// A NUL inside a time field used to cut the error message short at that character.
TEST(Regressie, NulInTimeFieldKeepsWholeMessage)
{
    const std::u16string tekst{u'0', u'\0', u':', u'0', u'0', u':', u'0', u'1'};
    EXPECT_THAT([&] { leesTijd(tekst); },
                ThrowsMessage<EConvertError>(StrEq("'0\u2400' is not a valid integer value")));
}

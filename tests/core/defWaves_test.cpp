#include "defWaves.h"

#include <gtest/gtest.h>

TEST(MaakTijd, Smoke)
{
    EXPECT_EQ(lumaro::maakTijd(3723004), u"01:02:03,004");
}

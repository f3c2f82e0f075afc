/*
 * Checks the conversion between stored OLE colours, with red in the low byte, and drawn colours,
 * with red in the high byte. A table of cases covers plain values and system colours, and a single
 * test covers the way back.
 */
#include "OleColor.h"

#include <gtest/gtest.h>

struct OleColorCase {
    OleColor stored;
    QRgb drawn;
};

class OleColorMap : public ::testing::TestWithParam<OleColorCase> {};

TEST_P(OleColorMap, StoredColourMapsToDrawnColour)
{
    // rgb() carries an opaque alpha that the expected values lack, so it is masked off.
    EXPECT_EQ(to_qcolor(GetParam().stored).rgb() & 0xFFFFFF, GetParam().drawn);
}

INSTANTIATE_TEST_SUITE_P(Colours, OleColorMap,
                         ::testing::Values(OleColorCase{0x0000FF, 0xFF0000},    // red in the low byte
                                           OleColorCase{0xFF0000, 0x0000FF},    // blue in the high byte
                                           OleColorCase{0xC0C0FF, 0xFFC0C0},
                                           OleColorCase{0x8000000F, 0xF0F0F0},  // button face
                                           OleColorCase{0x80000012, 0x000000},  // button text
                                           OleColorCase{0x80000018, 0xFFFFE1},  // tooltip background
                                           OleColorCase{0x80000010, 0xA0A0A0},  // button shadow
                                           OleColorCase{0x800000FF, 0x000000})); // unknown system colour

TEST(OleColor, PlainColourRoundTrips)
{
    // Red 0x12 goes to the low byte and blue 0x56 to the high one, which gives 0x563412.
    EXPECT_EQ(to_ole_color(QColor(0x12, 0x34, 0x56)), 0x563412u);
}

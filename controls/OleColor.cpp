/*
 * Converts between stored colour numbers and QColor, looking system colours up in a fixed table
 * instead of asking the desktop.
 */
#include "OleColor.h"

#include <array>

namespace {

// System colours 0 to 30 as 0xRRGGBB, in the classic light theme.
constexpr std::array<QRgb, 31> kSystemColors = {
    0xC8C8C8, 0x000000, 0x99B4D1, 0xBFCDDB, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
    0x000000, 0x000000, 0xB4B4B4, 0xF4F7FC, 0xABABAB, 0x3399FF, 0xFFFFFF, 0xF0F0F0,
    0xA0A0A0, 0x6D6D6D, 0x000000, 0x434E54, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
    0xFFFFE1, 0x000000, 0x0066CC, 0xB9D1EA, 0xD7E4F2, 0x3399FF, 0xF0F0F0,
};

} // namespace

QColor to_qcolor(OleColor c)
{
    // 0x80000018 gives n = 24 and so 0xFFFFE1.
    if (c & 0x80000000u) {
        const OleColor n = c & 0x7FFFFFFFu;
        if (n < kSystemColors.size()) return QColor(kSystemColors[n]);
        return QColor(Qt::black);
    }
    // The low byte is red: 0x0000FF is pure red.
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

OleColor to_ole_color(const QColor& c)
{
    // Alpha is dropped, and a system colour does not get its number back.
    return OleColor(c.red()) | (OleColor(c.green()) << 8) | (OleColor(c.blue()) << 16);
}

#pragma once
#include <QColor>
#include <cstdint>

// A colour as the windows store it: 0xBBGGRR, or 0x80000000 + n for system colour n.
using OleColor = std::uint32_t;

// TransparentColor value that keys on a picture's own pixel instead of a fixed colour.
inline constexpr OleColor kOleColorFromPicture = 0xFFFFFFFFu;

// The system colours used by the controls.
namespace syscolor {
inline constexpr OleColor ButtonFace = 0x8000000Fu;      // 15
inline constexpr OleColor ButtonShadow = 0x80000010u;    // 16
inline constexpr OleColor GrayText = 0x80000011u;        // 17
inline constexpr OleColor ButtonText = 0x80000012u;      // 18
inline constexpr OleColor ButtonHighlight = 0x80000014u; // 20
inline constexpr OleColor DarkShadow3D = 0x80000015u;    // 21
inline constexpr OleColor Light3D = 0x80000016u;         // 22
inline constexpr OleColor InfoBackground = 0x80000018u;  // 24
inline constexpr OleColor WindowFrame = 0x80000006u;     // 6
}

// Maps a stored colour to the colour drawn; an unknown system colour is black.
QColor to_qcolor(OleColor c);

// The stored form of a plain colour.
OleColor to_ole_color(const QColor& c);

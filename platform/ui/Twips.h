#pragma once

#include <QRect>

// Window designs measured in twips: 15 twips a pixel.
namespace ui {

constexpr int kTwipsPerPixel = 15;

constexpr int twips(int t) { return (t + kTwipsPerPixel / 2) / kTwipsPerPixel; }

// A rectangle given as left, top, width, height in twips.
inline QRect twips_rect(int left, int top, int width, int height)
{
    return QRect(twips(left), twips(top), twips(width), twips(height));
}

}  // namespace ui

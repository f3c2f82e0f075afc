#include "Blit.h"
#include "ControlTestSupport.h"

#include <gtest/gtest.h>

namespace {

constexpr QRgb kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kRed = 0xFFFF0000, kWhite = 0xFFFFFFFF;

PictureHolder holder(const QImage& img)
{
    PictureHolder h;
    h.image = img;
    h.back = QColor(0xF0, 0xF0, 0xF0);
    h.text = Qt::black;
    return h;
}

// A 6 x 6 icon: blue border ring, green inside.
QImage ringed_icon() { return ctl::picture(6, 6, kBlue, QRect(1, 1, 4, 4), kGreen); }

} // namespace

TEST(Blit, TransparentBlitLeavesOutTheKeyColour)
{
    QImage dst = ctl::picture(10, 10, kWhite);
    blit::TransparentBlit(dst, holder(ringed_icon()), {2, 2}, {0, 0}, 6, 6, 0xFF0000 /* blue */);
    EXPECT_EQ(dst.pixel(2, 2), kWhite);  // key pixel: destination shows through
    EXPECT_EQ(dst.pixel(3, 3), kGreen);  // icon pixel copied
    EXPECT_EQ(dst.pixel(9, 9), kWhite);  // outside the copied area
}

TEST(Blit, KeyFromPictureUsesPixelOneOneForTheIconCopy)
{
    QImage dst = ctl::picture(10, 10, kWhite);
    blit::TransparentBlit(dst, holder(ringed_icon()), {0, 0}, {0, 0}, 6, 6, kOleColorFromPicture);
    EXPECT_EQ(dst.pixel(0, 0), kBlue);   // (1, 1) is green, so the blue ring is copied
    EXPECT_EQ(dst.pixel(2, 2), kWhite);  // green is left out
}

TEST(Blit, BlitMaskPaintsBackgroundForKeyAndTextColourElsewhere)
{
    PictureHolder dst = holder(ctl::picture(6, 6, kRed));
    ASSERT_TRUE(blit::BlitMask(holder(ringed_icon()), dst, kOleColorFromPicture, {0, 0}, {0, 0}, 6, 6));
    EXPECT_EQ(dst.image.pixel(0, 0) & 0xFFFFFF, 0xF0F0F0u);
    EXPECT_EQ(dst.image.pixel(2, 2) & 0xFFFFFF, 0x000000u);
}

TEST(Blit, CopiesOfAnEmptyPictureFail)
{
    PictureHolder dst = holder(ctl::picture(6, 6, kRed));
    EXPECT_FALSE(blit::BlitPicture(holder(QImage()), dst, blit::SRCCOPY, {0, 0}, {0, 0}, 6, 6));
    QImage plain = ctl::picture(6, 6, kRed);
    EXPECT_FALSE(blit::TransparentBlitObjects(holder(QImage()), plain, 0, {0, 0}, {0, 0}, 6, 6));
}

TEST(Blit, TintedPictureIsASilhouetteKeyedOnTheTopLeftPixel)
{
    QImage dst = ctl::picture(8, 8, kWhite);
    PictureHolder scratchDst = holder(QImage(81, 33, QImage::Format_RGB32));
    PictureHolder scratchHi = holder(QImage(81, 33, QImage::Format_RGB32));
    blit::DrawTintedPicture(holder(ringed_icon()), dst, scratchDst, scratchHi, 0xC0C0FF, {1, 1},
                            {0, 0}, 6, 6);
    EXPECT_EQ(dst.pixel(1, 1), kWhite);                  // the ring (top-left colour) stays out
    EXPECT_EQ(dst.pixel(3, 3) & 0xFFFFFF, 0xFFC0C0u);    // the rest in the highlight colour
}

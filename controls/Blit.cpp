/*
 * Copies pixels between images through one clipped loop, for_area, which hands each source and
 * destination pixel to a small function that picks the result. The public functions differ in that
 * function and in where key_rgb takes the key colour from. DrawTintedPicture chains three of them
 * through two scratch pictures.
 */
#include "Blit.h"

#include <functional>

namespace blit {
namespace {

// Drops the alpha byte, so comparisons with a key ignore transparency.
QRgb rgb_of(QRgb p) { return p & 0xFFFFFFu; }

QRgb key_rgb(const QImage& src, OleColor key, QPoint keyPixel)
{
    if (key == kOleColorFromPicture) {
        // Values from rgb_of have a zero top byte, so this one can never equal them and nothing is
        // left out.
        if (!src.valid(keyPixel)) return 0xFFFFFFFFu; // matches no pixel
        return rgb_of(src.pixel(keyPixel));
    }
    return rgb_of(to_qcolor(key).rgb());
}

// Runs f(srcPixel, dstPixel) over the clipped w x h area; false when the area is empty.
bool for_area(const QImage& src, QImage& dst, QPoint dp, QPoint sp, int w, int h,
              const std::function<QRgb(QRgb, QRgb)>& f)
{
    if (src.isNull() || dst.isNull()) return false;
    bool any = false;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const QPoint s(sp.x() + x, sp.y() + y), d(dp.x() + x, dp.y() + y);
            // Clipping is done per pixel, so negative offsets and oversized areas are allowed.
            if (!src.valid(s) || !dst.valid(d)) continue;
            dst.setPixel(d, 0xFF000000u | f(rgb_of(src.pixel(s)), rgb_of(dst.pixel(d))));
            any = true;
        }
    }
    return any;
}

// True means that the areas overlapped, even if all the pixels had the key colour and dst is
// unchanged.
bool keyed_copy(const QImage& src, QImage& dst, QRgb key, QPoint dp, QPoint sp, int w, int h)
{
    return for_area(src, dst, dp, sp, w, h, [key](QRgb s, QRgb d) { return s == key ? d : s; });
}

} // namespace

void TransparentBlit(QImage& dc, const PictureHolder& src, QPoint dp, QPoint sp, int w, int h,
                     OleColor key)
{
    keyed_copy(src.image, dc, key_rgb(src.image, key, QPoint(1, 1)), dp, sp, w, h);
}

bool BlitPicture(const PictureHolder& src, PictureHolder& dst, RasterOp op, QPoint dp, QPoint sp,
                 int w, int h)
{
    return for_area(src.image, dst.image, dp, sp, w, h, [op](QRgb s, QRgb d) -> QRgb {
        switch (op) {
        // The mask clears the alpha bits that ~ sets: 0x00FF10 becomes 0xFF00EF.
        case NOTSRCCOPY: return ~s & 0xFFFFFFu;
        case SRCAND: return s & d;
        case SRCINVERT: return s ^ d;
        case SRCCOPY: break;
        }
        return s;
    });
}

bool BlitMask(const PictureHolder& src, PictureHolder& dst, OleColor key, QPoint dp, QPoint sp,
              int w, int h)
{
    const QRgb k = key_rgb(src.image, key, QPoint(0, 0));
    const QRgb back = rgb_of(dst.back.rgb()), text = rgb_of(dst.text.rgb());
    return for_area(src.image, dst.image, dp, sp, w, h,
                    [=](QRgb s, QRgb) { return s == k ? back : text; });
}

bool TransparentBlitObjects(const PictureHolder& src, QImage& dst, OleColor key, QPoint dp,
                            QPoint sp, int w, int h)
{
    return keyed_copy(src.image, dst, key_rgb(src.image, key, QPoint(0, 0)), dp, sp, w, h);
}

void DrawTintedPicture(const PictureHolder& src, QImage& dst, PictureHolder& scratchDst,
                       PictureHolder& scratchHi, OleColor colour, QPoint dp, QPoint sp, int w,
                       int h)
{
    scratchHi.back = to_qcolor(colour);
    // Refilled on each call because the XOR below combines with what is already there.
    scratchHi.image.fill(scratchHi.back);
    BlitMask(src, scratchDst, kOleColorFromPicture, QPoint(0, 0), sp, w, h);
    BlitPicture(scratchDst, scratchHi, SRCINVERT, QPoint(0, 0), QPoint(0, 0), w, h);
    // The pixel at sp must have the key colour, since its result at (0, 0) becomes the key here.
    // With colour 0x0000FF, black text and back 0xC0C0C0, key pixels become 0xC0C03F and are
    // skipped, while the rest are painted 0x0000FF.
    TransparentBlitObjects(scratchHi, dst, kOleColorFromPicture, dp, QPoint(0, 0), w, h);
}

} // namespace blit

#pragma once
#include "OleColor.h"
#include "PictureHolder.h"

#include <QImage>
#include <QPoint>
#include <cstdint>

// Copies between pictures with one colour left out, or as a one-colour silhouette.
// Colours compare by their red, green and blue values.
namespace blit {

enum RasterOp : std::uint32_t {
    SRCCOPY = 0x00CC0020,
    NOTSRCCOPY = 0x00330008,
    SRCAND = 0x008800C6,
    SRCINVERT = 0x00660046,
};

// Copies src's w x h area at sp onto dc at dp, leaving out the pixels of the key colour.
// Key kOleColorFromPicture keys on src's pixel (1, 1).
void TransparentBlit(QImage& dc, const PictureHolder& src, QPoint dp, QPoint sp, int w, int h,
                     OleColor key);

// Combines src's area at sp into dst at dp with the raster operation; false when nothing was copied.
bool BlitPicture(const PictureHolder& src, PictureHolder& dst, RasterOp op, QPoint dp, QPoint sp,
                 int w, int h);

// Paints the one-colour picture of src onto dst: dst's background colour where src has the key
// colour, dst's text colour elsewhere. Key kOleColorFromPicture keys on src's pixel (0, 0).
bool BlitMask(const PictureHolder& src, PictureHolder& dst, OleColor key, QPoint dp, QPoint sp,
              int w, int h);

// As TransparentBlit, onto a plain image; key kOleColorFromPicture keys on src's pixel (0, 0).
bool TransparentBlitObjects(const PictureHolder& src, QImage& dst, OleColor key, QPoint dp,
                            QPoint sp, int w, int h);

// Paints every pixel of src that differs from src's top-left pixel onto dst in colour (XOR the
// scratch picture's text colour); the others leave dst as it was.
void DrawTintedPicture(const PictureHolder& src, QImage& dst, PictureHolder& scratchDst,
                       PictureHolder& scratchHi, OleColor colour, QPoint dp, QPoint sp, int w,
                       int h);

} // namespace blit

/*
 * Paints classic 3-D borders and the dotted focus outline straight into a QImage. DrawEdge() draws
 * up to two nested one-pixel rings, choosing a colour pair for each from the edge bits, and steps
 * inward after each ring.
 */
#include "Edges.h"
#include "OleColor.h"

namespace edges {
namespace {

struct LinePair {
    QColor topLeft, bottomRight;
};

void put(QImage& img, int x, int y, const QColor& c)
{
    // Clips, so a rectangle may reach outside the image.
    if (img.valid(x, y)) img.setPixelColor(x, y, c);
}

// One ring of lines: top and left in one colour, bottom and right (drawn last) in the other.
void ring(QImage& img, const QRect& r, const LinePair& c)
{
    // Top and left stop one pixel short, leaving the top right and bottom left corners to the
    // second colour. A 4 x 3 ring at (0, 0) has its top line at x 0 to 2 and its bottom line at x
    // 0 to 3.
    const int l = r.left(), t = r.top(), rr = r.left() + r.width() - 1, b = r.top() + r.height() - 1;
    if (r.width() <= 0 || r.height() <= 0) return;
    for (int x = l; x < rr; ++x) put(img, x, t, c.topLeft);
    for (int y = t; y < b; ++y) put(img, l, y, c.topLeft);
    for (int x = l; x <= rr; ++x) put(img, x, b, c.bottomRight);
    for (int y = t; y <= b; ++y) put(img, rr, y, c.bottomRight);
}

LinePair outer_colors(int edge)
{
    if (edge & BDR_RAISEDOUTER)
        return {to_qcolor(syscolor::Light3D), to_qcolor(syscolor::DarkShadow3D)};
    return {to_qcolor(syscolor::ButtonShadow), to_qcolor(syscolor::ButtonHighlight)};
}

LinePair inner_colors(int edge)
{
    if (edge & BDR_RAISEDINNER)
        return {to_qcolor(syscolor::ButtonHighlight), to_qcolor(syscolor::ButtonShadow)};
    return {to_qcolor(syscolor::DarkShadow3D), to_qcolor(syscolor::Light3D)};
}

LinePair plain(int flags)
{
    // BF_MONO wins when both one-colour flags are set.
    const QColor c = (flags & BF_MONO) ? QColor(Qt::black)
                                       : to_qcolor(syscolor::ButtonShadow);
    return {c, c};
}

} // namespace

void DrawEdge(QImage& img, QRect& r, int edge, int flags)
{
    const bool oneColour = flags & (BF_MONO | BF_FLAT);
    QRect cur = r;
    if (edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) {
        ring(img, cur, oneColour ? plain(flags) : outer_colors(edge));
        // Each ring takes two pixels off width and height: EDGE_RAISED with BF_ADJUST turns 10 x
        // 10 into 6 x 6.
        cur.adjust(1, 1, -1, -1);
    }
    if (edge & (BDR_RAISEDINNER | BDR_SUNKENINNER)) {
        ring(img, cur, oneColour ? plain(flags) : inner_colors(edge));
        cur.adjust(1, 1, -1, -1);
    }
    if (flags & BF_ADJUST) r = cur;
}

void DrawFocusRect(QImage& img, const QRect& r)
{
    const int l = r.left(), t = r.top(), rr = r.left() + r.width() - 1, b = r.top() + r.height() - 1;
    auto invert = [&img](int x, int y) {
        // The dots follow image coordinates, not the rectangle, so they stay in step round the
        // corners.
        if (!img.valid(x, y) || (x + y) % 2 != 0) return;
        const QRgb p = img.pixel(x, y);
        img.setPixel(x, y, (p & 0xFF000000u) | (~p & 0xFFFFFFu));
    };
    for (int x = l; x <= rr; ++x) {
        invert(x, t);
        // A pixel inverted twice would be back to its old colour, so one-pixel-high outlines and
        // the corners are visited once.
        if (b != t) invert(x, b);
    }
    for (int y = t + 1; y < b; ++y) {
        invert(l, y);
        if (rr != l) invert(rr, y);
    }
}

} // namespace edges

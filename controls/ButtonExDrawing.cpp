/*
 * Paints the button into surface_, an image of the widget's size, in layers. clearSurface() sizes
 * and fills it, DrawClassicFrame() or DrawSkin() draws the base and records currentState_, and
 * DrawPicture() and DrawCaption() go on top. DrawPicture() has to run before DrawCaption(),
 * because the caption is placed beside the picture it leaves in imgPicture_. A skin also changes
 * the widget itself, setting its size and its mask.
 */
#include "Blit.h"
#include "ButtonEx.h"
#include "Edges.h"

#include <QBitmap>
#include <QPainter>
#include <cmath>

namespace {

struct EdgePair {
    int up, pressed;
};

EdgePair edges_for(int borderStyle)
{
    if (borderStyle == 2) return {edges::EDGE_BUMP, edges::EDGE_ETCHED};
    if (borderStyle == 3 || borderStyle == 4) return {edges::BDR_RAISEDINNER, edges::BDR_SUNKENOUTER};
    return {edges::EDGE_RAISED, edges::EDGE_SUNKEN};
}

// BF_ADJUST shrinks r past the frame just drawn, so an edge drawn with r afterwards lies inside
// it.
void draw_default_frame(QImage& img, QRect& r)
{
    edges::DrawEdge(img, r, edges::BDR_RAISEDOUTER | edges::BDR_SUNKENOUTER,
                    edges::BF_RECT | edges::BF_ADJUST | edges::BF_MONO);
}

// A one-pixel line from a up to, not including, b.
void line_to(QImage& img, QPoint a, QPoint b, const QColor& c)
{
    // The loop ends only on exactly b, so b must lie straight right of a or straight below it.
    // When b is neither right of nor below a, nothing is drawn.
    const QPoint d(b.x() > a.x() ? 1 : 0, b.y() > a.y() ? 1 : 0);
    if (d.isNull()) return;
    for (QPoint q = a; q != b; q += d)
        if (img.valid(q)) img.setPixelColor(q, c);
}

bool has_image(const OlePicture& p) { return p && !p->isNull(); }

const OlePicture& pick(int s, const OlePicture& fallback, const OlePicture& down,
                       const OlePicture& over, const OlePicture& disabled, const OlePicture& focused)
{
    // The order follows ButtonState, Down 0 to Focused 4. A picture that is set but empty still
    // wins over the fallback, so that state shows no image; a state set to none falls back.
    const OlePicture* byState[] = {&down, &fallback, &over, &disabled, &focused};
    if (s >= 0 && s <= 4 && s != ButtonEx::Up && byState[s]->has_value()) return *byState[s];
    return fallback;
}

QRgb mask_key(const QImage& skin, OleColor key)
{
    if (key == kOleColorFromPicture) return skin.valid(1, 1) ? skin.pixel(1, 1) : 0;
    return to_qcolor(key).rgb();
}

} // namespace

void ButtonEx::clearSurface()
{
    if (surface_.size() != size()) {
        surface_ = QImage(size(), QImage::Format_ARGB32_Premultiplied);
        // DrawCaption() measures its font against this image, so the image needs the widget's
        // resolution: 96 dpi gives 3780 dots per metre.
        surface_.setDotsPerMeterX(qRound(logicalDpiX() / 0.0254));
        surface_.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
    }
    surface_.fill(to_qcolor(s_.BackColor));
}

void ButtonEx::DrawClassicFrame(int s, bool focus)
{
    const int w = surface_.width(), h = surface_.height();
    const EdgePair edge = edges_for(s_.BorderStyle);
    const bool withDefault = focus && s_.AllowDefault;
    QRect r(0, 0, w, h);
    if (s == Down && s_.BorderStyle != 0) {
        if (withDefault) {
            draw_default_frame(surface_, r);
            edges::DrawEdge(surface_, r, edges::BDR_SUNKENOUTER, edges::BF_RECT | edges::BF_FLAT);
        } else {
            edges::DrawEdge(surface_, r, edge.pressed, edges::BF_RECT);
        }
    } else if (s == Up && s_.Appearance == 1 && s_.BorderStyle != 0) {
        if (withDefault) draw_default_frame(surface_, r);
        edges::DrawEdge(surface_, r, edge.up, edges::BF_RECT);
    } else if (s == Up && s_.Appearance == 0 && s_.BorderStyle == 4) {
        if (withDefault) draw_default_frame(surface_, r);
        const QColor grey = to_qcolor(syscolor::GrayText);
        // line_to() leaves out its end point, so the side lines run to h to fill the bottom
        // corners.
        line_to(surface_, {0, 0}, {w - 1, 0}, grey);
        line_to(surface_, {0, 0}, {0, h}, grey);
        line_to(surface_, {w - 1, 0}, {w - 1, h}, grey);
        line_to(surface_, {0, h - 1}, {w - 1, h - 1}, grey);
    } else if (s == Up) {
        focus = false;
    } else if (s == Over) {
        // The edge is drawn for border style 0 too, so a frameless button gains a frame in the
        // Over state.
        if (withDefault) draw_default_frame(surface_, r);
        edges::DrawEdge(surface_, r, edge.up, edges::BF_RECT);
    }
    if (s_.AllowFocus && focus) edges::DrawFocusRect(surface_, QRect(QPoint(4, 4), QPoint(w - 5, h - 5)));
    currentState_ = s;
}

void ButtonEx::DrawSkin(int s, bool focus)
{
    // Recorded before s can turn into Focused, which here only picks a picture and is not stored.
    currentState_ = s;
    if (!s_.Enabled) {
        s = Disabled;
        currentState_ = Disabled;
    } else if (focus && s == Up) {
        s = Focused;
    }
    transparentBack_ = true;
    surface_.fill(Qt::transparent);
    const OlePicture& skin = pick(s, s_.SkinUp, s_.SkinDown, s_.SkinOver, s_.SkinDisabled, s_.SkinFocus);
    background_ = skin;
    if (!has_image(skin)) return;
    const QImage img = skin->convertToFormat(QImage::Format_RGB32);
    resizeToSkin(img);
    // resizeToSkin() may have filled surface_ with BackColor through clearSurface(), so it is made
    // transparent again.
    surface_.fill(Qt::transparent);
    QPainter(&surface_).drawImage(0, 0, img);
    setMask(QBitmap::fromImage(img.createMaskFromColor(mask_key(img, s_.TransparentColor), Qt::MaskInColor)));
}

// The control takes the skin's size, computed as the original did (about 0.2 % larger).
void ButtonEx::resizeToSkin(const QImage& skin)
{
    const double dpiX = logicalDpiX(), dpiY = logicalDpiY();
    // The dpi cancels out, leaving a factor of 2540 / (1.76 * 1440) = 1.0022. After rounding, a
    // side of up to 226 pixels is unchanged and 227 becomes 228.
    const double himetricW = skin.width() * 2540.0 / dpiX, himetricH = skin.height() * 2540.0 / dpiY;
    const QSize target(int(std::lround(himetricW / 1.76 * dpiX / 1440.0)),
                       int(std::lround(himetricH / 1.76 * dpiY / 1440.0)));
    if (target == size()) return;
    skinResizing_ = true;
    resize(target);
    skinResizing_ = false;
    clearSurface();
}

void ButtonEx::DrawPicture(int s)
{
    imgPicture_.image = s_.Picture.value_or(QImage());
    if (!s_.Enabled) s = Disabled;
    const OlePicture& pic = pick(s, s_.Picture, s_.PictureDown, s_.PictureOver, s_.PictureDisabled, s_.PictureFocus);
    imgPicture_.image = pic.value_or(QImage());
    if (!imgPicture_.hasImage()) return;
    const int h = imgPicture_.image.height(), H = surface_.height();
    const int margin = s_.Appearance == 2 ? 0 : 6;
    // Centred in height but never above the margin: with H 33 and margin 6, a picture 16 high gets
    // y = 16 - 8 = 8, one 32 high gets 6 instead of 0. The offsets are added later and may go past
    // the margin.
    int x = margin, y = std::max(H / 2 - h / 2, margin);
    if (s == Down) ++x, ++y;
    imgPicture_.pos = QPoint(x + s_.PictureOffsetX, y + s_.PictureOffsetY);
    const QSize sz = imgPicture_.image.size();
    if ((s == Down || s == Over) && s_.HighlightPicture) {
        for (PictureHolder* scratch : {&pictTempDestination_, &pictTempHighlight_})
            if (scratch->image.width() < sz.width() || scratch->image.height() < sz.height())
                scratch->image = QImage(sz.expandedTo(QSize(81, 33)), QImage::Format_RGB32);
        blit::DrawTintedPicture(imgPicture_, surface_, pictTempDestination_, pictTempHighlight_,
                                s_.HighlightColor, imgPicture_.pos, {0, 0}, sz.width(), sz.height());
    } else {
        blit::TransparentBlit(surface_, imgPicture_, imgPicture_.pos, {0, 0}, sz.width(), sz.height(),
                              s_.TransparentColor);
    }
}

void ButtonEx::DrawCaption(int s)
{
    QColor fore = to_qcolor(s_.BorderStyle == 4 ? syscolor::GrayText : s_.ForeColor);
    // The highlight colour wins over the grey of border style 4; the disabled colour further down
    // wins over both.
    if (s == Over || (s == Down && lastHoverEvent_ != QLatin1String("MouseExit")))
        fore = to_qcolor(s_.HighlightColor);
    QString measured = s_.Caption;
    if (const qsizetype amp = measured.indexOf(u'&'); amp >= 0) measured.remove(amp, 1);
    const QFontMetrics fm(font(), &surface_);
    const int tw = fm.horizontalAdvance(measured), th = fm.height(), W = surface_.width();
    // DrawPicture() has already moved a pressed picture by 1, so p takes that back and ++x alone
    // moves the text. With W 100, tw 30 and a picture 16 wide at 6, x is (100 + 6 + 16) / 2 - 15 =
    // 46 when up, and (100 + 7 - 1 + 16) / 2 - 15 + 1 = 47 when down.
    const int p = (s_.Picture && s == Down) ? -1 : 0;
    int x = imgPicture_.hasImage()
                ? (W + imgPicture_.pos.x() + p + imgPicture_.image.width()) / 2 - tw / 2
                : W / 2 - tw / 2 + p;
    int y = surface_.height() / 2 - th / 2;
    if (s == Down) ++x, ++y;
    const QPoint at(x + s_.CaptionOffsetX, y + s_.CaptionOffsetY);
    const int flags = Qt::TextShowMnemonic | Qt::TextSingleLine | Qt::TextDontClip |
                      (s_.RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
    const QRect box(at, fm.size(Qt::TextShowMnemonic, s_.Caption));
    QPainter painter(&surface_);
    painter.setFont(font());
    // The light copy goes first, one pixel right and down, so that the shadow-coloured text on top
    // of it looks engraved.
    if (!s_.Enabled) {
        painter.setPen(to_qcolor(syscolor::ButtonHighlight));
        painter.drawText(box.translated(1, 1), flags, s_.Caption);
        fore = to_qcolor(syscolor::ButtonShadow);
    }
    painter.setPen(fore);
    painter.drawText(box, flags, s_.Caption);
}

#include "ButtonEx.h"

#include <stdexcept>

// Each setter stores the value, applies it to the surface or the icon holder where it has one,
// then redraws in the current state where the look depends on it.

void ButtonEx::setAllowDefault(bool v) { s_.AllowDefault = v; redraw(); }
void ButtonEx::setAllowFocus(bool v) { s_.AllowFocus = v; redraw(); }
void ButtonEx::setAppearance(int v) { s_.Appearance = v; redraw(); }

void ButtonEx::setBackColor(OleColor v)
{
    s_.BackColor = v;
    imgPicture_.back = to_qcolor(v);
    redraw();
}

void ButtonEx::setBorderStyle(int v) { s_.BorderStyle = v; redraw(); }

void ButtonEx::setCaption(const QString& v)
{
    s_.Caption = v;
    setAccessKeyFrom(v);
    redraw();
    repaint();
}

void ButtonEx::setCaptionOffsetX(int v) { s_.CaptionOffsetX = v; redraw(); }
void ButtonEx::setCaptionOffsetY(int v) { s_.CaptionOffsetY = v; redraw(); }

void ButtonEx::setForeColor(OleColor v)
{
    s_.ForeColor = v;
    imgPicture_.text = to_qcolor(v);
    redraw();
}

void ButtonEx::setHighlightColor(OleColor v) { s_.HighlightColor = v; redraw(); }
void ButtonEx::setHighlightPicture(bool v) { s_.HighlightPicture = v; redraw(); }

void ButtonEx::setMouseIcon(const OlePicture& v)
{
    s_.MouseIcon = v;
    applyMousePointer();
}

void ButtonEx::setMousePointer(int v)
{
    s_.MousePointer = v;
    if (v < -32768 || v > 32767) throw std::overflow_error("Overflow");
    applyMousePointer();
}

// Stored and saved only; the surface is not made a drop target.
void ButtonEx::setOLEDropMode(int v) { s_.OLEDropMode = v; }

void ButtonEx::setPicture(const OlePicture& v)
{
    s_.Picture = v;
    imgPicture_.image = v.value_or(QImage());
    redraw();
}

void ButtonEx::setPictureDisabled(const OlePicture& v) { s_.PictureDisabled = v; }
void ButtonEx::setPictureDown(const OlePicture& v) { s_.PictureDown = v; }
void ButtonEx::setPictureFocus(const OlePicture& v) { s_.PictureFocus = v; }
void ButtonEx::setPictureOffsetX(int v) { s_.PictureOffsetX = v; redraw(); }
void ButtonEx::setPictureOffsetY(int v) { s_.PictureOffsetY = v; redraw(); }
void ButtonEx::setPictureOver(const OlePicture& v) { s_.PictureOver = v; }

void ButtonEx::setRightToLeft(bool v)
{
    s_.RightToLeft = v;
    setLayoutDirection(v ? Qt::RightToLeft : Qt::LeftToRight);
    redraw();
}

void ButtonEx::setSkinDisabled(const OlePicture& v) { s_.SkinDisabled = v; redraw(); }
void ButtonEx::setSkinDown(const OlePicture& v) { s_.SkinDown = v; redraw(); }
void ButtonEx::setSkinFocus(const OlePicture& v) { s_.SkinFocus = v; redraw(); }
void ButtonEx::setSkinOver(const OlePicture& v) { s_.SkinOver = v; redraw(); }
void ButtonEx::setSkinUp(const OlePicture& v) { s_.SkinUp = v; redraw(); }
void ButtonEx::setStyle(int v) { s_.Style = v; redraw(); }

// The icon holder carries the tool tip: it shows over the icon (see event()).
void ButtonEx::setToolTipText(const QString& v) { s_.ToolTipText = v; }

void ButtonEx::setTransparentColor(OleColor v) { s_.TransparentColor = v; redraw(); }

void ButtonEx::setValue(int v)
{
    s_.Value = v;
    RedrawState(v);
}

void ButtonEx::setWhatsThisHelpID(int v) { s_.WhatsThisHelpID = v; }

// The first "&" not part of an "&&" pair marks the access key; a caption without one keeps it.
void ButtonEx::setAccessKeyFrom(const QString& caption)
{
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] != u'&') continue;
        if (i + 1 < caption.size() && caption[i + 1] == u'&') {
            ++i;
            continue;
        }
        accessKey_ = i + 1 < caption.size() ? QString(caption[i + 1]) : QString();
        if (accessKeyId_) releaseShortcut(accessKeyId_);
        accessKeyId_ = 0;
        if (!accessKey_.isEmpty())
            accessKeyId_ = grabShortcut(QKeySequence(Qt::ALT | Qt::Key(accessKey_.toUpper()[0].unicode())));
        return;
    }
}

void ButtonEx::applyMousePointer()
{
    static const Qt::CursorShape shapes[] = {
        Qt::ArrowCursor,     Qt::ArrowCursor,     Qt::CrossCursor,   Qt::IBeamCursor,
        Qt::ArrowCursor,     Qt::SizeAllCursor,   Qt::SizeBDiagCursor, Qt::SizeVerCursor,
        Qt::SizeFDiagCursor, Qt::SizeHorCursor,   Qt::UpArrowCursor, Qt::WaitCursor,
        Qt::ForbiddenCursor, Qt::BusyCursor,      Qt::WhatsThisCursor, Qt::SizeAllCursor,
    };
    const int v = s_.MousePointer;
    if (v == 99 && s_.MouseIcon && !s_.MouseIcon->isNull())
        setCursor(QCursor(QPixmap::fromImage(*s_.MouseIcon)));
    else if (v > 0 && v < int(std::size(shapes)))
        setCursor(shapes[v]);
    else
        unsetCursor();
}

/*
 * Carries property changes on a ButtonEx from the setters through the settings in s_ to the
 * screen. Most setters end in setRedrawn(), which stores one field and calls redraw(). Work on the
 * widget or on imgPicture_ comes before that call, so the redraw starts with everything in place.
 * The caption also feeds the Alt shortcut, the two mouse properties meet in applyMousePointer(),
 * and the value goes to RedrawState().
 */
#include "ButtonEx.h"

#include <stdexcept>

// Each setter stores the value, applies it to the surface or the icon holder where it has one,
// then redraws in the current state where the look depends on it.

template <typename T>
void ButtonEx::setRedrawn(T ButtonExSettings::*field, const T& v)
{
    // The member pointer lets one template serve bool, int, colour, picture and text fields. T is
    // deduced from both arguments, so the value must have exactly the field's type.
    s_.*field = v;
    redraw();
}

void ButtonEx::setAllowDefault(bool v) { setRedrawn(&ButtonExSettings::AllowDefault, v); }
void ButtonEx::setAllowFocus(bool v) { setRedrawn(&ButtonExSettings::AllowFocus, v); }
void ButtonEx::setAppearance(int v) { setRedrawn(&ButtonExSettings::Appearance, v); }

void ButtonEx::setBackColor(OleColor v)
{
    // The icon holder keeps its own converted copy of the colour, which must change together with
    // BackColor.
    imgPicture_.back = to_qcolor(v);
    setRedrawn(&ButtonExSettings::BackColor, v);
}

void ButtonEx::setBorderStyle(int v) { setRedrawn(&ButtonExSettings::BorderStyle, v); }

// A caption change reaches the screen at once: windows write progress into captions.
void ButtonEx::setCaption(const QString& v)
{
    setAccessKeyFrom(v);
    setRedrawn(&ButtonExSettings::Caption, v);
    // repaint() paints before it returns; update() would wait for the event loop, which a busy
    // window may not reach for a while.
    repaint();
}

void ButtonEx::setCaptionOffsetX(int v) { setRedrawn(&ButtonExSettings::CaptionOffsetX, v); }
void ButtonEx::setCaptionOffsetY(int v) { setRedrawn(&ButtonExSettings::CaptionOffsetY, v); }

void ButtonEx::setEnabled(bool v)
{
    s_.Enabled = v;
    // The qualified call is needed because this setter hides QWidget's, and a plain call would
    // recurse. QWidget::setEnabled() is not virtual, so a call through a QWidget pointer does not
    // come here.
    QWidget::setEnabled(v);
    // Enabling starts again from Up, whatever state was left; disabling leaves currentState_ as it
    // is.
    if (v) currentState_ = Up;
    redraw();
}

void ButtonEx::setForeColor(OleColor v)
{
    imgPicture_.text = to_qcolor(v);
    setRedrawn(&ButtonExSettings::ForeColor, v);
}

void ButtonEx::setHighlightColor(OleColor v) { setRedrawn(&ButtonExSettings::HighlightColor, v); }
void ButtonEx::setHighlightPicture(bool v) { setRedrawn(&ButtonExSettings::HighlightPicture, v); }

void ButtonEx::setMouseIcon(const OlePicture& v)
{
    s_.MouseIcon = v;
    // The icon shows only while MousePointer is 99; with another value it just waits in the
    // settings.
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
    // No picture becomes a null image, so the holder's hasImage() is false and its rect() has zero
    // size.
    imgPicture_.image = v.value_or(QImage());
    setRedrawn(&ButtonExSettings::Picture, v);
}

// The pictures for single states are only stored; unlike setPicture() and the skin setters, these
// do not redraw.
void ButtonEx::setPictureDisabled(const OlePicture& v) { s_.PictureDisabled = v; }
void ButtonEx::setPictureDown(const OlePicture& v) { s_.PictureDown = v; }
void ButtonEx::setPictureFocus(const OlePicture& v) { s_.PictureFocus = v; }
void ButtonEx::setPictureOffsetX(int v) { setRedrawn(&ButtonExSettings::PictureOffsetX, v); }
void ButtonEx::setPictureOffsetY(int v) { setRedrawn(&ButtonExSettings::PictureOffsetY, v); }
void ButtonEx::setPictureOver(const OlePicture& v) { s_.PictureOver = v; }

void ButtonEx::setRightToLeft(bool v)
{
    // The direction is set explicitly for both values, so the button no longer inherits it from
    // its parent.
    setLayoutDirection(v ? Qt::RightToLeft : Qt::LeftToRight);
    setRedrawn(&ButtonExSettings::RightToLeft, v);
}

void ButtonEx::setSkinDisabled(const OlePicture& v) { setRedrawn(&ButtonExSettings::SkinDisabled, v); }
void ButtonEx::setSkinDown(const OlePicture& v) { setRedrawn(&ButtonExSettings::SkinDown, v); }
void ButtonEx::setSkinFocus(const OlePicture& v) { setRedrawn(&ButtonExSettings::SkinFocus, v); }
void ButtonEx::setSkinOver(const OlePicture& v) { setRedrawn(&ButtonExSettings::SkinOver, v); }
void ButtonEx::setSkinUp(const OlePicture& v) { setRedrawn(&ButtonExSettings::SkinUp, v); }
void ButtonEx::setStyle(int v) { setRedrawn(&ButtonExSettings::Style, v); }

// The icon holder carries the tool tip: it shows over the icon (see event()).
void ButtonEx::setToolTipText(const QString& v) { s_.ToolTipText = v; }

void ButtonEx::setTransparentColor(OleColor v) { setRedrawn(&ButtonExSettings::TransparentColor, v); }

void ButtonEx::setValue(int v)
{
    s_.Value = v;
    // The value is also the state to draw, so it is passed on directly instead of calling
    // redraw().
    RedrawState(v);
}

void ButtonEx::setWhatsThisHelpID(int v) { s_.WhatsThisHelpID = v; }

// The first "&" not part of an "&&" pair marks the access key; a caption without one keeps it.
void ButtonEx::setAccessKeyFrom(const QString& caption)
{
    // For "Save && E&xit" the pair is skipped as a whole, then the single "&" before "x" gives
    // Alt+X. The scan ends there, so later marks have no effect.
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] != u'&') continue;
        if (i + 1 < caption.size() && caption[i + 1] == u'&') {
            ++i;
            continue;
        }
        // A caption ending in a single "&" gives an empty key: the old shortcut is released and no
        // new one is grabbed.
        accessKey_ = i + 1 < caption.size() ? QString(caption[i + 1]) : QString();
        // The old shortcut must go before its id is overwritten, or its Alt key would keep working
        // with no way to release it.
        if (accessKeyId_) releaseShortcut(accessKeyId_);
        accessKeyId_ = 0;
        // Qt's key codes for letters are those of the capitals, hence toUpper(). It can return
        // more than one character, so only the first is used.
        if (!accessKey_.isEmpty())
            accessKeyId_ = grabShortcut(QKeySequence(Qt::ALT | Qt::Key(accessKey_.toUpper()[0].unicode())));
        return;
    }
}

void ButtonEx::applyMousePointer()
{
    // Indexed by the MousePointer value, for example 11 for the wait cursor. Entry 0 is a filler,
    // since 0 unsets the cursor below.
    static const Qt::CursorShape shapes[] = {
        Qt::ArrowCursor,     Qt::ArrowCursor,     Qt::CrossCursor,   Qt::IBeamCursor,
        Qt::ArrowCursor,     Qt::SizeAllCursor,   Qt::SizeBDiagCursor, Qt::SizeVerCursor,
        Qt::SizeFDiagCursor, Qt::SizeHorCursor,   Qt::UpArrowCursor, Qt::WaitCursor,
        Qt::ForbiddenCursor, Qt::BusyCursor,      Qt::WhatsThisCursor, Qt::SizeAllCursor,
    };
    const int v = s_.MousePointer;
    // With 99 but no usable icon, the value also fails the table's range test, and the widget
    // falls back to the inherited cursor.
    if (v == 99 && s_.MouseIcon && !s_.MouseIcon->isNull())
        setCursor(QCursor(QPixmap::fromImage(*s_.MouseIcon)));
    else if (v > 0 && v < int(std::size(shapes)))
        setCursor(shapes[v]);
    else
        unsetCursor();
}

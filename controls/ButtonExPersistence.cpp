#include "ButtonEx.h"

#include <QApplication>

namespace {

QFont container_font(const QWidget* w)
{
    return w->parentWidget() ? w->parentWidget()->font() : QApplication::font();
}

} // namespace

void ButtonEx::InitProperties()
{
    applySettings(ButtonExSettings::newButton());
}

// Reads the keys in order; a value of the wrong kind stops the read, the earlier ones stay.
void ButtonEx::ReadProperties(const PropertyBag& bag)
{
    const ButtonExSettings d;
    setAllowDefault(bag.readBool("AllowDefault", d.AllowDefault));
    setAllowFocus(bag.readBool("AllowFocus", d.AllowFocus));
    setAppearance(bag.readInt("Appearance", d.Appearance));
    setBackColor(bag.readColor("BackColor", d.BackColor));
    setBorderStyle(bag.readInt("BorderStyle", d.BorderStyle));
    setCaption(bag.readString("Caption", d.Caption));
    setCaptionOffsetX(bag.readInt("CaptionOffsetX", 0));
    setCaptionOffsetY(bag.readInt("CaptionOffsetY", 0));
    setEnabled(bag.readBool("Enabled", d.Enabled));
    setForeColor(bag.readColor("ForeColor", d.ForeColor));
    setFont(bag.readFont("Font").value_or(container_font(this)));
    setHighlightColor(bag.readColor("HighlightColor", d.HighlightColor));
    setHighlightPicture(bag.readBool("HighlightPicture", d.HighlightPicture));
    setMouseIcon(bag.readPicture("MouseIcon"));
    setMousePointer(bag.readInt("MousePointer", 0));
    setOLEDropMode(bag.readInt("OLEDropMode", 0));
    setPicture(bag.readPicture("Picture"));
    setPictureDisabled(bag.readPicture("PictureDisabled"));
    setPictureDown(bag.readPicture("PictureDown"));
    setPictureFocus(bag.readPicture("PictureFocus"));
    setPictureOffsetX(bag.readInt("PictureOffsetX", 0));
    setPictureOffsetY(bag.readInt("PictureOffsetY", 0));
    setPictureOver(bag.readPicture("PictureOver"));
    setRightToLeft(bag.readBool("RightToLeft", false));
    setSkinDisabled(bag.readPicture("SkinDisabled"));
    setSkinDown(bag.readPicture("SkinDown"));
    setSkinFocus(bag.readPicture("SkinFocus"));
    setSkinOver(bag.readPicture("SkinOver"));
    setSkinUp(bag.readPicture("SkinUp"));
    setStyle(bag.readInt("Style", 0));
    setToolTipText(bag.readString("ToolTipText", QString()));
    setTransparentColor(bag.readColor("TransparentColor", d.TransparentColor));
    setValue(bag.readInt("Value", 1));
    setWhatsThisHelpID(bag.readInt("WhatsThisHelpID", 0));
}

// Writes every setting that differs from its default, in the order of a saved design.
void ButtonEx::WriteProperties(PropertyBag& bag) const
{
    const ButtonExSettings d;
    auto pic = [](const OlePicture& p) { return PropertyBag::pictureValue(p); };
    bag.WriteProperty("AllowDefault", s_.AllowDefault, d.AllowDefault);
    bag.WriteProperty("AllowFocus", s_.AllowFocus, d.AllowFocus);
    bag.WriteProperty("Appearance", s_.Appearance, d.Appearance);
    bag.WriteProperty("Enabled", s_.Enabled, d.Enabled);
    bag.WriteProperty("BackColor", qint32(s_.BackColor), qint32(d.BackColor));
    bag.WriteProperty("BorderStyle", s_.BorderStyle, d.BorderStyle);
    bag.WriteProperty("Caption", s_.Caption, d.Caption);
    bag.WriteProperty("CaptionOffsetX", s_.CaptionOffsetX, 0);
    bag.WriteProperty("CaptionOffsetY", s_.CaptionOffsetY, 0);
    bag.WriteProperty("ForeColor", qint32(s_.ForeColor), qint32(d.ForeColor));
    bag.WriteProperty("Font", font(), container_font(this));
    bag.WriteProperty("HighlightColor", qint32(s_.HighlightColor), qint32(d.HighlightColor));
    bag.WriteProperty("HighlightPicture", s_.HighlightPicture, d.HighlightPicture);
    bag.WriteProperty("OLEDropMode", s_.OLEDropMode, 0);
    bag.WriteProperty("Picture", pic(s_.Picture), QVariant());
    bag.WriteProperty("PictureDisabled", pic(s_.PictureDisabled), QVariant());
    bag.WriteProperty("PictureDown", pic(s_.PictureDown), QVariant());
    bag.WriteProperty("PictureFocus", pic(s_.PictureFocus), QVariant());
    bag.WriteProperty("PictureOffsetX", s_.PictureOffsetX, 0);
    bag.WriteProperty("PictureOffsetY", s_.PictureOffsetY, 0);
    bag.WriteProperty("PictureOver", pic(s_.PictureOver), QVariant());
    bag.WriteProperty("RightToLeft", s_.RightToLeft, false);
    bag.WriteProperty("MouseIcon", pic(s_.MouseIcon), QVariant());
    bag.WriteProperty("MousePointer", s_.MousePointer, 0);
    bag.WriteProperty("SkinDisabled", pic(s_.SkinDisabled), QVariant());
    bag.WriteProperty("SkinDown", pic(s_.SkinDown), QVariant());
    bag.WriteProperty("SkinFocus", pic(s_.SkinFocus), QVariant());
    bag.WriteProperty("SkinOver", pic(s_.SkinOver), QVariant());
    bag.WriteProperty("SkinUp", pic(s_.SkinUp), QVariant());
    bag.WriteProperty("Style", s_.Style, 0);
    bag.WriteProperty("ToolTipText", s_.ToolTipText, QString());
    bag.WriteProperty("TransparentColor", qint32(s_.TransparentColor), qint32(d.TransparentColor));
    bag.WriteProperty("Value", s_.Value, 1);
    bag.WriteProperty("WhatsThisHelpID", s_.WhatsThisHelpID, 0);
}

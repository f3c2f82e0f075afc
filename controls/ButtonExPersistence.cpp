/*
 * Moves the settings of a button in and out. applyInOrder() walks a fixed list of keys and hands
 * each value to its setter, whether the values come from a ButtonExSettings or, through
 * StoreReader, from a PropertyBag. WriteProperties() offers the same keys to a bag together with
 * their defaults, and these must match the ones StoreReader supplies for a key that is not found.
 */
#include "ButtonEx.h"

#include <QApplication>

namespace {

// The font a button inherits when it has none of its own; without a parent that is the
// application's.
QFont container_font(const QWidget* w)
{
    return w->parentWidget() ? w->parentWidget()->font() : QApplication::font();
}

// Reads one setting from a design store, with the default of a store that lacks the key.
struct StoreReader {
    // Held by reference, so the bag must outlive the reader.
    const PropertyBag& bag;
    const ButtonExSettings defaults{};

    // The type of the member pointer picks the overload and so the read call; its value picks the
    // default out of the struct.
    bool operator()(const char* key, bool ButtonExSettings::*f) const { return bag.readBool(key, defaults.*f); }
    int operator()(const char* key, int ButtonExSettings::*f) const { return bag.readInt(key, defaults.*f); }
    OleColor operator()(const char* key, OleColor ButtonExSettings::*f) const
    {
        return bag.readColor(key, defaults.*f);
    }
    QString operator()(const char* key, QString ButtonExSettings::*f) const
    {
        return bag.readString(key, defaults.*f);
    }
    // Pictures and the font have no default passed along: what the bag returns for the key is
    // taken as it is.
    OlePicture operator()(const char* key, OlePicture ButtonExSettings::*) const { return bag.readPicture(key); }
    std::optional<QFont> operator()(const char* key, std::optional<QFont> ButtonExSettings::*) const
    {
        return bag.readFont(key);
    }
};

} // namespace

// Gives each setting to its setter, in the order a saved design is read; a read that fails
// stops there, and the settings given before it stay.
template <typename Read>
void ButtonEx::applyInOrder(const Read& read)
{
    using S = ButtonExSettings;
    // Each value is read just before its own setter runs, so a setter can rely on the settings
    // above it but not on those below. A key must be spelled as in WriteProperties(), or the saved
    // value is not found again.
    setAllowDefault(read("AllowDefault", &S::AllowDefault));
    setAllowFocus(read("AllowFocus", &S::AllowFocus));
    setAppearance(read("Appearance", &S::Appearance));
    setBackColor(read("BackColor", &S::BackColor));
    setBorderStyle(read("BorderStyle", &S::BorderStyle));
    setCaption(read("Caption", &S::Caption));
    setCaptionOffsetX(read("CaptionOffsetX", &S::CaptionOffsetX));
    setCaptionOffsetY(read("CaptionOffsetY", &S::CaptionOffsetY));
    setEnabled(read("Enabled", &S::Enabled));
    setForeColor(read("ForeColor", &S::ForeColor));
    // An inherited font makes font() equal container_font(), so the button keeps following its
    // container after being saved and loaded.
    setFont(read("Font", &S::Font).value_or(QFont())); // an empty font: the container's
    setHighlightColor(read("HighlightColor", &S::HighlightColor));
    setHighlightPicture(read("HighlightPicture", &S::HighlightPicture));
    setMouseIcon(read("MouseIcon", &S::MouseIcon));
    // The setter throws for a value outside the 16-bit range; OLEDropMode and the settings after
    // it then keep their earlier values.
    setMousePointer(read("MousePointer", &S::MousePointer));
    setOLEDropMode(read("OLEDropMode", &S::OLEDropMode));
    setPicture(read("Picture", &S::Picture));
    setPictureDisabled(read("PictureDisabled", &S::PictureDisabled));
    setPictureDown(read("PictureDown", &S::PictureDown));
    setPictureFocus(read("PictureFocus", &S::PictureFocus));
    setPictureOffsetX(read("PictureOffsetX", &S::PictureOffsetX));
    setPictureOffsetY(read("PictureOffsetY", &S::PictureOffsetY));
    setPictureOver(read("PictureOver", &S::PictureOver));
    setRightToLeft(read("RightToLeft", &S::RightToLeft));
    setSkinDisabled(read("SkinDisabled", &S::SkinDisabled));
    setSkinDown(read("SkinDown", &S::SkinDown));
    setSkinFocus(read("SkinFocus", &S::SkinFocus));
    setSkinOver(read("SkinOver", &S::SkinOver));
    setSkinUp(read("SkinUp", &S::SkinUp));
    setStyle(read("Style", &S::Style));
    setToolTipText(read("ToolTipText", &S::ToolTipText));
    setTransparentColor(read("TransparentColor", &S::TransparentColor));
    setValue(read("Value", &S::Value));
    setWhatsThisHelpID(read("WhatsThisHelpID", &S::WhatsThisHelpID));
}

void ButtonEx::applySettings(const ButtonExSettings& s)
{
    // The key is not needed here. The generic lambda serves every field type and returns a copy of
    // the field.
    applyInOrder([&s](const char*, auto field) { return s.*field; });
}

void ButtonEx::InitProperties()
{
    applySettings(ButtonExSettings::newButton());
}

void ButtonEx::ReadProperties(const PropertyBag& bag)
{
    applyInOrder(StoreReader{bag});
}

// Writes every setting that differs from its default, in the order of a saved design.
void ButtonEx::WriteProperties(PropertyBag& bag) const
{
    const ButtonExSettings d;
    auto pic = [](const OlePicture& p) { return PropertyBag::pictureValue(p); };
    bag.WriteProperty("AllowDefault", s_.AllowDefault, d.AllowDefault);
    bag.WriteProperty("AllowFocus", s_.AllowFocus, d.AllowFocus);
    bag.WriteProperty("Appearance", s_.Appearance, d.Appearance);
    // changeEvent() keeps s_.Enabled at the effective state, so a button saved while its parent is
    // disabled is stored as disabled.
    bag.WriteProperty("Enabled", s_.Enabled, d.Enabled);
    // Colours are compared and stored as signed numbers, so one with the top bit set goes out
    // negative: 0x80000012 becomes -2147483630.
    bag.WriteProperty("BackColor", qint32(s_.BackColor), qint32(d.BackColor));
    bag.WriteProperty("BorderStyle", s_.BorderStyle, d.BorderStyle);
    bag.WriteProperty("Caption", s_.Caption, d.Caption);
    // The plain numbers used as defaults from here on repeat those of ButtonExSettings and must
    // change with them. If the struct's offset became 2 while this stayed 0, an offset of 0 would
    // be left out here and come back as 2.
    bag.WriteProperty("CaptionOffsetX", s_.CaptionOffsetX, 0);
    bag.WriteProperty("CaptionOffsetY", s_.CaptionOffsetY, 0);
    bag.WriteProperty("ForeColor", qint32(s_.ForeColor), qint32(d.ForeColor));
    // Compared with the container's font and not with a fixed one. A font set to the very same
    // value counts as inherited and follows the container after loading.
    bag.WriteProperty("Font", font(), container_font(this));
    bag.WriteProperty("HighlightColor", qint32(s_.HighlightColor), qint32(d.HighlightColor));
    bag.WriteProperty("HighlightPicture", s_.HighlightPicture, d.HighlightPicture);
    bag.WriteProperty("OLEDropMode", s_.OLEDropMode, 0);
    // Pictures have an empty variant as their default, in place of the struct's none.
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
    // onMouseDown() changes Value too, so the number saved may come from the last left press and
    // not from the design.
    bag.WriteProperty("Value", s_.Value, 1);
    bag.WriteProperty("WhatsThisHelpID", s_.WhatsThisHelpID, 0);
}

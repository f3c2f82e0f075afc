/*
 * Checks how a ButtonEx takes its settings from a ButtonExSettings given to the constructor, from
 * a PropertyBag through ReadProperties, and from its setters. The access key cases run as a
 * parameterised suite, and each one changes a button from one caption to another. The store tests
 * set a new button, one read from an empty bag and one written and read back against fixed values,
 * because a new button and an empty store do not give the same state. The font, redraw and
 * visibility tests place the button on a host widget, as those results depend on the parent.
 */
#include "ButtonEx.h"
#include "ControlTestSupport.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

struct AccessKeyCase {
    const char* before;
    const char* caption;
    const char* key;
};

class AccessKey : public ::testing::TestWithParam<AccessKeyCase> {};

} // namespace

TEST_P(AccessKey, FromCaption)
{
    // The first caption goes in through the constructor, so a key already exists when setCaption
    // runs. That lets a case tell a kept key from a cleared one: "Plain" still gives "S", while
    // "Stop&" gives an empty text.
    ButtonEx b(ButtonExSettings{.Caption = GetParam().before});
    b.setCaption(GetParam().caption);
    EXPECT_EQ(b.AccessKey(), QString(GetParam().key));
}

// An "&" marks whatever character follows it, even a space, so "Zone & Check" gives " ". In "&&&x"
// the first two form a pair and the third marks the x.
INSTANTIATE_TEST_SUITE_P(
    Captions, AccessKey,
    ::testing::Values(AccessKeyCase{"&Save", "Fish && Chips", "S"},     // a pair keeps the old key
                      AccessKeyCase{"&Save", "A&&B &Copy", "C"},        // pair, then a marked letter
                      AccessKeyCase{"&Save", "Stop&", ""},              // a trailing "&" clears it
                      AccessKeyCase{"&Save", "Plain", "S"},             // no "&": unchanged
                      AccessKeyCase{"", "Identify all Version of This Zone & Check DB Integrity", " "},
                      AccessKeyCase{"", "&&&x", "x"}));

TEST(ButtonExSettings, EmptyStoreGivesTheDefaults)
{
    ButtonEx b;
    b.ReadProperties(PropertyBag{});
    EXPECT_EQ(b.Appearance(), 1);
    EXPECT_EQ(b.BorderStyle(), 1);
    EXPECT_EQ(b.Caption(), "ButtonEx1");
    // Reading an empty store leaves no picture at all, whereas a new button holds a null image.
    // The two states must stay distinct.
    EXPECT_FALSE(b.Picture().has_value());
    EXPECT_FALSE(b.SkinUp().has_value());
    EXPECT_EQ(b.TransparentColor(), 0xFF0000u);
    EXPECT_EQ(b.BackColor(), 0x8000000Fu);
    EXPECT_EQ(b.CurrentState(), ButtonEx::Up);
}

TEST(ButtonExSettings, NewButtonHasEmptyPicturesNotNone)
{
    ButtonEx b;
    ASSERT_TRUE(b.Picture().has_value());
    EXPECT_TRUE(b.Picture()->isNull());
    ASSERT_TRUE(b.SkinUp().has_value());
    EXPECT_EQ(b.size(), QSize(80, 24));
}

TEST(ButtonExSettings, KeysIgnoreCaseAndRepeatedKeysAreFine)
{
    ButtonEx b;
    // The two spellings of TransparentColor carry the same value, so this test does not settle
    // which entry wins when they differ.
    b.ReadProperties(PropertyBag{{"caption", "GO"}, {"appearance", 2}, {"transparentcolor", 0},
                                 {"TransparentColor", 0}, {"highlightcolor", 0xC0C0FF}});
    EXPECT_EQ(b.Caption(), "GO");
    EXPECT_EQ(b.Appearance(), 2);
    EXPECT_EQ(b.TransparentColor(), 0u);
    EXPECT_EQ(b.HighlightColor(), 0xC0C0FFu);
}

TEST(ButtonExSettings, SignedStoredSystemColourReadsBack)
{
    ButtonEx b;
    // The cast stores the negative number -2147483624. Reading must turn the same 32 bits back
    // into the unsigned 0x80000018.
    b.ReadProperties(PropertyBag{{"BackColor", qint32(0x80000018u)}});
    EXPECT_EQ(b.BackColor(), 0x80000018u);
}

TEST(ButtonExSettings, WrongKindStopsTheReadKeepingEarlierValues)
{
    ButtonEx b;
    // The text "yes" is the wrong kind for Enabled, so the read stops there. Caption has been
    // applied by then, while ForeColor keeps its default and never becomes 255.
    EXPECT_THROW(b.ReadProperties(PropertyBag{{"Caption", "Kept"}, {"Enabled", "yes"}, {"ForeColor", 255}}),
                 PropertyTypeError);
    EXPECT_EQ(b.Caption(), "Kept");
    EXPECT_EQ(b.ForeColor(), 0x80000012u);
}

TEST(ButtonExSettings, WriteKeepsOnlyChangedValuesInOrder)
{
    ButtonEx b(ButtonExSettings{});
    // The setters are called in the reverse of the expected order, so the order in the bag must
    // come from WriteProperties and not from the calls.
    b.setOLEDropMode(1);
    b.setCaption("GO");
    PropertyBag bag;
    b.WriteProperties(bag);
    ASSERT_EQ(bag.entries().size(), 2u);
    EXPECT_EQ(bag.entries()[0].first, "Caption");
    EXPECT_EQ(bag.entries()[1].first, "OLEDropMode");
    EXPECT_EQ(bag.ReadProperty("OLEDropMode", 0).toInt(), 1);
}

TEST(ButtonExSettings, WrittenDesignReadsBackTheSame)
{
    // A skin of 40 x 20 differs from the 80 x 24 of a new button, so the final size check proves
    // that reading the skins resized b.
    const QImage skin = ctl::picture(40, 20, 0xFFFF0000);
    ButtonEx a(ButtonExSettings{.Appearance = 2, .Caption = "GO", .HighlightColor = 0xC0C0FF,
                                .HighlightPicture = true, .SkinDown = skin, .SkinUp = skin,
                                .TransparentColor = 0});
    PropertyBag bag;
    a.WriteProperties(bag);
    ButtonEx b;
    b.ReadProperties(bag);
    EXPECT_EQ(b.Caption(), "GO");
    EXPECT_EQ(b.Appearance(), 2);
    EXPECT_TRUE(b.HighlightPicture());
    EXPECT_EQ(b.TransparentColor(), 0u);
    ASSERT_TRUE(b.SkinDown().has_value());
    EXPECT_EQ(b.SkinDown()->size(), QSize(40, 20));
    EXPECT_FALSE(b.SkinOver().has_value());
    EXPECT_EQ(b.size(), QSize(40, 20));
}

TEST(ButtonExSettings, FontIsTheContainersUnlessTheDesignStoresOne)
{
    QWidget host;
    QFont hostFont(QStringLiteral("DejaVu Sans"));
    hostFont.setPixelSize(17);
    host.setFont(hostFont);
    QFont stored = hostFont;
    stored.setPixelSize(9);
    ButtonEx fromSettings(ButtonExSettings{}, &host), fromStore(&host);
    EXPECT_EQ(fromSettings.font().pixelSize(), 17);
    fromStore.ReadProperties(PropertyBag{{"Font", stored}});
    EXPECT_EQ(fromStore.font().pixelSize(), 9);
    // A second read without a font must drop the stored 9 pixels and fall back to the host's 17,
    // not keep the last font read.
    fromStore.ReadProperties(PropertyBag{});
    EXPECT_EQ(fromStore.font().pixelSize(), 17);
}

TEST(ButtonExSettings, MousePointerOutsideSixteenBitsOverflows)
{
    ButtonEx b;
    EXPECT_THROW(b.setMousePointer(40000), std::overflow_error);
    EXPECT_EQ(b.MousePointer(), 40000); // stored before the failure
    b.setMousePointer(11);
    EXPECT_EQ(b.cursor().shape(), Qt::WaitCursor);
}

// A setter redraws at once, in the state the button is in: the hot caption takes the new highlight colour.
TEST(ButtonExSettings, SetterRedrawsInCurrentState)
{
    auto host = ctl::shown_host();
    // These colours hold red in the low byte, so 0x0000FF draws red and the later 0x00FF00 draws
    // green.
    auto* b = new ButtonEx(ButtonExSettings{.BorderStyle = 4, .Caption = "Hot", .HighlightColor = 0x0000FF},
                           host.get());
    b->show();
    b->setValue(ButtonEx::Over);
    const QRect area(3, 3, b->width() - 6, b->height() - 6);
    const auto reddish = [](QRgb p) { return qRed(p) > 200 && qGreen(p) < 120 && qBlue(p) < 120; };
    const auto greenish = [](QRgb p) { return qGreen(p) > 200 && qRed(p) < 120 && qBlue(p) < 120; };
    ASSERT_FALSE(ctl::ink_box(b->surface(), area, reddish).isNull());
    b->setHighlightColor(0x00FF00);
    EXPECT_EQ(b->CurrentState(), ButtonEx::Over);
    EXPECT_FALSE(ctl::ink_box(b->surface(), area, greenish).isNull());
    EXPECT_TRUE(ctl::ink_box(b->surface(), area, reddish).isNull());
}

// Visible reads the value last set, also on a window that is loaded but not shown.
TEST(ButtonExSettings, VisibleReadsTheValueLastSetOnAHiddenWindow)
{
    QWidget hidden_window;
    auto* b = new ButtonEx(ButtonExSettings{.Caption = "Go"}, &hidden_window);
    EXPECT_TRUE(b->Visible());
    // A child of a window that is not shown is not visible to Qt, so isVisible() cannot stand in
    // for the value last set.
    EXPECT_FALSE(b->isVisible());
    b->setVisible(false);
    EXPECT_FALSE(b->Visible());
    b->setVisible(true);
    EXPECT_TRUE(b->Visible());
    hidden_window.show();
    EXPECT_TRUE(b->isVisible());
    b->hide();
    EXPECT_FALSE(b->Visible());
}

/*
 * Checks what ButtonEx paints, by reading single pixels and ink boxes from the image that
 * surface() returns. A fixture opens a host window and builds buttons on it from a
 * ButtonExSettings. The tests then change state through setValue, which takes a state number and
 * redraws at once, and compare pixels before and after. Classic frames run as a parameter table,
 * while captions, icons and skins have tests of their own. Colours handed to the button have red
 * in the low byte, whereas pixels read back have it in the high byte, so 0x0000FF goes in and
 * 0xFF0000 comes out.
 */
#include "ButtonEx.h"
#include "ControlTestSupport.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// These have no alpha byte because they are compared with the result of px(), which strips it.
constexpr QRgb kFace = 0xF0F0F0, kLight = 0xE3E3E3, kDark = 0x696969, kHighlight = 0xFFFFFF,
               kShadow = 0xA0A0A0, kBlack = 0x000000;
// Colours for building test images, so they need the full alpha byte that px() would remove.
constexpr QRgb kRedPx = 0xFFFF0000, kGreenPx = 0xFF00FF00, kBluePx = 0xFF0000FF, kYellowPx = 0xFFFFFF00;

// Text pixels, antialiased edges included.
bool dark(QRgb p) { return qAlpha(p) == 255 && qGray(p) < 100; }

// Dropping the alpha byte lets six-digit constants match, but a transparent pixel then looks like
// black. Tests about transparency have to read surface() directly.
QRgb px(const ButtonEx& b, int x, int y) { return b.surface().pixel(x, y) & 0xFFFFFF; }

class ButtonExLook : public ::testing::Test {
protected:
    void SetUp() override { host = ctl::shown_host(); }

    ButtonEx* make(ButtonExSettings s)
    {
        // The host is the Qt parent and deletes the button, so tests must not delete it or use it
        // after the host is gone.
        auto* b = new ButtonEx(s, host.get());
        b->move(10, 10);
        b->show();
        return b;
    }

    std::unique_ptr<QWidget> host;
};

// One row of the frame table: the settings and state to draw, and the two outermost pixels of the
// top-left corner expected from them.
struct FrameCase {
    const char* name;
    int appearance, borderStyle, state;
    QRgb outer, inner; // pixels (0, 0) and (1, 1)
};

class ClassicFrame : public ButtonExLook, public ::testing::WithParamInterface<FrameCase> {};

} // namespace

TEST_P(ClassicFrame, EdgeByAppearanceBorderStyleAndState)
{
    const FrameCase c = GetParam();
    ButtonEx* b = make({.Appearance = c.appearance, .BorderStyle = c.borderStyle});
    b->setValue(c.state); // redraws in that state
    EXPECT_EQ(b->CurrentState(), c.state);
    EXPECT_EQ(px(*b, 0, 0), c.outer) << c.name;
    EXPECT_EQ(px(*b, 1, 1), c.inner) << c.name;
}

// The last row asks for skin mode without giving a skin, and expects a plain face with no edge.
// The lambda builds the test names, which may not contain spaces, so "flat hot" becomes
// "flat_hot". Two rows with the same name would clash.
INSTANTIATE_TEST_SUITE_P(
    States, ClassicFrame,
    ::testing::Values(FrameCase{"classic up", 1, 1, ButtonEx::Up, kLight, kHighlight},
                      FrameCase{"classic hot", 1, 1, ButtonEx::Over, kLight, kHighlight},
                      FrameCase{"classic pressed", 1, 1, ButtonEx::Down, kShadow, kDark},
                      FrameCase{"flat up", 0, 1, ButtonEx::Up, kFace, kFace},
                      FrameCase{"flat hot", 0, 1, ButtonEx::Over, kLight, kHighlight},
                      FrameCase{"flat pressed", 0, 1, ButtonEx::Down, kShadow, kDark},
                      FrameCase{"no border up", 1, 0, ButtonEx::Up, kFace, kFace},
                      FrameCase{"no border pressed", 1, 0, ButtonEx::Down, kFace, kFace},
                      FrameCase{"no border hot", 1, 0, ButtonEx::Over, kLight, kHighlight},
                      FrameCase{"bump up", 1, 2, ButtonEx::Up, kLight, kDark},
                      FrameCase{"etched pressed", 1, 2, ButtonEx::Down, kShadow, kHighlight},
                      FrameCase{"thin up", 1, 3, ButtonEx::Up, kHighlight, kFace},
                      FrameCase{"thin pressed", 1, 3, ButtonEx::Down, kShadow, kFace},
                      FrameCase{"flat grey lines up", 0, 4, ButtonEx::Up, 0x6D6D6D, kFace},
                      FrameCase{"classic look without skin", 2, 1, ButtonEx::Up, kFace, kFace}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST_F(ButtonExLook, ClassicUpHasRaisedEdgeOnAllSidesAndNoFocusRectangle)
{
    ButtonEx* b = make({});
    const int w = b->width(), h = b->height();
    EXPECT_EQ(QSize(w, h), QSize(80, 24));
    EXPECT_EQ(px(*b, w - 1, h - 1), kDark);
    EXPECT_EQ(px(*b, w - 2, h - 2), kShadow);
    // Column 4 is where a focused button has its dotted rectangle, as the next test shows at (4,
    // 4). Plain face colour here means that none was drawn.
    EXPECT_EQ(px(*b, 4, 10), kFace);
}

TEST_F(ButtonExLook, FocusedDefaultButtonHasBlackBorderEdgeAndFocusRectangle)
{
    ButtonEx* b = make({.Caption = ""});
    b->setFocus();
    // Focus arrives through window events, so the test has to wait for it before it reads pixels.
    ASSERT_TRUE(ctl::wait_for([&] { return b->FocusOrDefault(); }));
    EXPECT_EQ(px(*b, 0, 0), kBlack);
    EXPECT_EQ(px(*b, 79, 23), kBlack);
    EXPECT_EQ(px(*b, 1, 1), kLight);
    // Inverting the face colour gives the dot: 0xF0 becomes 0x0F in each channel. The neighbour at
    // (5, 4) is a gap between dots and keeps the face colour.
    EXPECT_EQ(px(*b, 4, 4), 0x0F0F0Fu); // dotted, inverted
    EXPECT_EQ(px(*b, 5, 4), kFace);

    b->setValue(ButtonEx::Down);
    EXPECT_EQ(px(*b, 0, 0), kBlack);
    EXPECT_EQ(px(*b, 1, 1), kShadow);
    EXPECT_EQ(px(*b, 2, 2), kFace); // one flat line only
}

TEST_F(ButtonExLook, CaptionCentredAndShiftedWhenPressed)
{
    ButtonEx* b = make({.Caption = "Done"});
    // Leaves out three pixels on each side of the 80 x 24 button, so that dark frame lines are not
    // taken for text.
    const QRect area(3, 3, 74, 18);
    const QRect up = ctl::ink_box(b->surface(), area, dark);
    ASSERT_FALSE(up.isNull());
    EXPECT_NEAR(up.center().x(), 40, 2);
    EXPECT_NEAR(up.center().y(), 12, 3);
    b->setValue(ButtonEx::Down);
    const QRect down = ctl::ink_box(b->surface(), area, dark);
    // Compares corners rather than centres: the same text drawn one pixel right and down must move
    // its ink box by exactly (1, 1).
    EXPECT_EQ(down.topLeft(), up.topLeft() + QPoint(1, 1));
}

TEST_F(ButtonExLook, CaptionChangeAndRefreshReachTheScreenWithoutTheEventLoop)
{
    ButtonEx* b = make({.Caption = "0/9"});
    // Lets the paints caused by showing the button finish first, otherwise the counter would
    // include them.
    QTest::qWait(20);
    ctl::PaintCounter paints(b);
    b->setCaption("1/9");
    // The count is read without running the event loop, so this paint must have happened inside
    // setCaption itself.
    EXPECT_EQ(paints.count, 1);
    b->setBackColor(0x0000FF); // redrawn into the surface, shown by the event loop
    EXPECT_EQ(paints.count, 1);
    b->Refresh();
    EXPECT_EQ(paints.count, 2);
    EXPECT_EQ(b->grab().toImage().pixel(40, 3) & 0xFFFFFF, 0xFF0000u);
}

TEST_F(ButtonExLook, OnlyTheFirstAmpersandIsLeftOutOfTheMeasure)
{
    // The text "Go&&St&op" is drawn as "Go&Stop", but only one "&" is taken off before measuring.
    // The measured width is therefore one "&" too wide, and centring that width starts the text
    // half an "&" too far left.
    const QRect area(3, 3, 74, 18);
    ButtonEx* b = make({.Caption = "Go&&Stop"}); // measured as drawn: centred
    EXPECT_NEAR(ctl::ink_box(b->surface(), area, dark).center().x(), 40, 2);
    b->setCaption("Go&&St&op"); // measured with a hidden "&": sits left of the middle
    EXPECT_LT(ctl::ink_box(b->surface(), area, dark).center().x(), 38);
}

TEST_F(ButtonExLook, CaptionColourFollowsBorderStyleAndHot)
{
    ButtonEx* b = make({.BorderStyle = 4, .Caption = "Grey", .HighlightColor = 0x0000FF});
    const QRect area(3, 3, 74, 18);
    EXPECT_FALSE(ctl::ink_box(b->surface(), area, ctl::is_color(0x6D6D6D)).isNull());
    b->setValue(ButtonEx::Over);
    EXPECT_FALSE(ctl::ink_box(b->surface(), area, ctl::is_color(0xFF0000)).isNull());
}

TEST_F(ButtonExLook, IconPlacedAtSixSixAndOneFurtherWhenPressed)
{
    // With the icon at (6, 6), button pixel (6, 6) is icon pixel (0, 0) in the blue border, and
    // (8, 8) is icon pixel (2, 2), the first green one.
    const QImage icon = ctl::picture(16, 16, kBluePx, QRect(2, 2, 12, 12), kGreenPx);
    ButtonEx* b = make({.Caption = "", .Picture = icon});
    EXPECT_EQ(b->imgPictureRect(), QRect(6, 6, 16, 16));
    EXPECT_EQ(px(*b, 6, 6), kFace);           // blue is the transparent colour
    EXPECT_EQ(px(*b, 8, 8), 0x00FF00u);       // icon pixel
    b->setValue(ButtonEx::Down);
    EXPECT_EQ(b->imgPictureRect().topLeft(), QPoint(7, 7));
}

TEST_F(ButtonExLook, CaptionCentredRightOfTheIcon)
{
    const QImage icon = ctl::picture(16, 16, kGreenPx);
    ButtonEx* b = make({.Caption = "Go", .Picture = icon});
    b->resize(120, 24);
    // The icon covers columns 6 to 21, so the search starts at 23. The caption should be centred
    // between 22 and the right edge at 120, which is 71.
    const QRect box = ctl::ink_box(b->surface(), QRect(23, 3, 94, 18), dark);
    EXPECT_NEAR(box.center().x(), (120 + 22) / 2, 2);
}

TEST_F(ButtonExLook, IconKeyFromPictureUsesItsPixelOneOne)
{
    // The key is read from icon pixel (1, 1), not from the corner. The red ring at (0, 0)
    // therefore survives, and the green inside disappears.
    const QImage icon = ctl::picture(16, 16, kRedPx, QRect(1, 1, 14, 14), kGreenPx);
    ButtonEx* b = make({.Caption = "", .Picture = icon, .TransparentColor = kOleColorFromPicture});
    EXPECT_EQ(px(*b, 6, 6), 0xFF0000u); // red ring drawn
    EXPECT_EQ(px(*b, 10, 10), kFace);   // green (pixel (1, 1)) left out
}

TEST_F(ButtonExLook, HighlightPictureTurnsIconIntoSilhouetteWhileHot)
{
    const QImage icon = ctl::picture(16, 16, kYellowPx, QRect(4, 4, 8, 8), kGreenPx);
    ButtonEx* b = make({.Caption = "", .HighlightColor = 0xC0C0FF, .HighlightPicture = true,
                        .Picture = icon});
    EXPECT_EQ(px(*b, 10, 10), 0x00FF00u);
    b->setValue(ButtonEx::Over);
    EXPECT_EQ(px(*b, 12, 12), 0xFFC0C0u); // icon figure in the highlight colour
    // Button pixel (7, 7) is icon pixel (1, 1), which is yellow like the corner. The silhouette is
    // keyed on that corner colour, not on the button's transparent colour.
    EXPECT_EQ(px(*b, 7, 7), kFace);       // its top-left colour stays transparent
}

TEST_F(ButtonExLook, DisabledShowsDisabledIconAndEmbossedCaption)
{
    const QImage icon = ctl::picture(16, 16, kGreenPx), grey = ctl::picture(16, 16, 0xFF808080);
    ButtonEx* b = make({.Caption = "Stop", .Enabled = false, .Picture = icon, .PictureDisabled = grey});
    b->resize(120, 24);
    EXPECT_EQ(px(*b, 8, 8), 0x808080u);
    const QRect area(24, 3, 90, 18);
    // A disabled caption has no black left in it. It is drawn in the shadow and highlight colours,
    // so both must turn up beside the icon.
    EXPECT_TRUE(ctl::ink_box(b->surface(), area, ctl::is_color(kBlack)).isNull());
    EXPECT_FALSE(ctl::ink_box(b->surface(), area, ctl::is_color(kShadow)).isNull());
    EXPECT_FALSE(ctl::ink_box(b->surface(), area, ctl::is_color(kHighlight)).isNull());
}

TEST_F(ButtonExLook, SkinGivesSizeAndShapeAndTheStatePicture)
{
    // The left ten columns are in the transparent colour and must be cut out of the widget's mask,
    // which also decides where clicks land.
    const QImage up = ctl::picture(60, 20, kRedPx, QRect(0, 0, 10, 20), kBluePx);
    const QImage over = ctl::picture(60, 20, kGreenPx, QRect(0, 0, 10, 20), kBluePx);
    ButtonEx* b = make({.Appearance = 2, .Caption = "", .SkinOver = over, .SkinUp = up});
    EXPECT_EQ(b->size(), QSize(60, 20));
    EXPECT_FALSE(b->mask().contains(QPoint(5, 10)));  // blue: a hole
    EXPECT_TRUE(b->mask().contains(QPoint(30, 10)));
    EXPECT_EQ(px(*b, 30, 10), 0xFF0000u);
    b->setValue(ButtonEx::Over);
    EXPECT_EQ(px(*b, 30, 10), 0x00FF00u);
    b->setValue(ButtonEx::Down); // no SkinDown: SkinUp
    EXPECT_EQ(px(*b, 30, 10), 0xFF0000u);
}

// Skins of unequal sizes: each state takes its own skin's size and stays in that state.
TEST_F(ButtonExLook, HotSkinOfAnotherSizeIsShownAtItsOwnSize)
{
    // A resize from outside drops the button back to Up. The resize that a skin change causes must
    // not, or the hot look would vanish as soon as it appeared.
    ButtonEx* b = make({.Appearance = 2, .Caption = "", .SkinOver = ctl::picture(70, 30, kGreenPx),
                        .SkinUp = ctl::picture(60, 20, kRedPx)});
    QSignalSpy resized(b, &ButtonEx::Resize);
    b->setValue(ButtonEx::Over);
    EXPECT_EQ(b->CurrentState(), ButtonEx::Over);
    EXPECT_EQ(b->size(), QSize(70, 30));
    // This point lies outside the 60 x 20 skin, so only the larger one can have painted it.
    EXPECT_EQ(px(*b, 65, 25), 0x00FF00u);
    EXPECT_EQ(resized.count(), 1);
    b->setValue(ButtonEx::Up);
    EXPECT_EQ(b->size(), QSize(60, 20));
    EXPECT_EQ(px(*b, 30, 10), 0xFF0000u);
}

TEST_F(ButtonExLook, LargeSkinComesOutSlightlyLarger)
{
    // The width comes out one pixel larger than the picture while the height is exact, so callers
    // cannot assume the two sizes are equal for wide skins.
    ButtonEx* b = make({.Appearance = 2, .SkinUp = ctl::picture(500, 30, kRedPx)});
    EXPECT_EQ(b->size(), QSize(501, 30));
}

TEST_F(ButtonExLook, DisabledSkinButtonWithoutDisabledSkinShowsSkinUp)
{
    ButtonEx* b = make({.Appearance = 2, .Caption = "Go", .Enabled = false,
                        .SkinUp = ctl::picture(60, 20, kRedPx)});
    EXPECT_EQ(b->CurrentState(), ButtonEx::Disabled);
    // Without a disabled skin the state is still Disabled and only the picture falls back. The
    // caption must still be embossed, hence the search for the shadow colour.
    EXPECT_EQ(px(*b, 2, 2), 0xFF0000u);
    EXPECT_FALSE(ctl::ink_box(b->surface(), b->surface().rect(), ctl::is_color(kShadow)).isNull());
}

TEST_F(ButtonExLook, FocusSkinOnlyForTheFocusedUpButton)
{
    ButtonEx* b = make({.Appearance = 2, .Caption = "", .SkinFocus = ctl::picture(60, 20, kGreenPx),
                        .SkinUp = ctl::picture(60, 20, kRedPx)});
    // Being the default button counts like having the focus, which spares the test a wait for
    // window activation. The state stays Up, and only the picture changes.
    b->setDisplayAsDefault(true);
    EXPECT_EQ(px(*b, 30, 10), 0x00FF00u);
    EXPECT_EQ(b->CurrentState(), ButtonEx::Up);
}

TEST_F(ButtonExLook, EmptySkinUpInSkinModeDrawsNothingAndKeepsTheSize)
{
    auto* b = new ButtonEx(host.get());
    b->show();
    b->setCaption("");
    b->setAppearance(2);
    EXPECT_EQ(b->size(), QSize(80, 24));
    EXPECT_TRUE(b->mask().isEmpty());
    // px() would hide the difference between transparent and black, so the alpha is read from the
    // surface itself.
    EXPECT_EQ(qAlpha(b->surface().pixel(0, 0)), 0); // transparent, no frame
}

TEST_F(ButtonExLook, TallIconOnSkinButtonSitsAtTheTopLeft)
{
    // The icon is 32 high on a skin of 24, so the usual offset of (6, 6) gives way to the corner.
    ButtonEx* b = make({.Appearance = 2, .Caption = "", .Picture = ctl::picture(32, 32, kGreenPx),
                        .SkinUp = ctl::picture(60, 24, kRedPx)});
    EXPECT_EQ(b->imgPictureRect().topLeft(), QPoint(0, 0));
}

TEST_F(ButtonExLook, DrawHighlightAndClearHighlight)
{
    ButtonEx* b = make({.Caption = ""});
    const QRgb before = px(*b, 0, 0);
    b->DrawHighlight();
    // The highlight inverts the pixel, so 0xE3E3E3 would become 0x1C1C1C. The mask removes the
    // high byte that ~ fills with ones.
    EXPECT_EQ(px(*b, 0, 0), ~before & 0xFFFFFF);
    b->ClearHighlight();
    EXPECT_EQ(px(*b, 0, 0), before);
}

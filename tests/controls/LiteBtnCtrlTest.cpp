/*
 * Drives a LiteBtnCtrl with simulated mouse input and judges it by its signals and by the pixels
 * it draws. The fixture puts one 120 x 40 button on a shown host, and make() adds a second one
 * with chosen settings. Pixels are read either from a fresh paint through look() or from the
 * screen through on_screen(), and the choice matters wherever a state lives only in one paint. The
 * remaining tests cover visibility on a hidden window and the values kept in a PropertyBag.
 */
#include "ControlTestSupport.h"
#include "LiteBtnCtrl.h"

#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// These colours carry no alpha, so each pixel is masked with 0xFFFFFF before it is compared with
// them.
constexpr QRgb kFace = 0xF0F0F0, kHover = 0xFFFFE1, kLight = 0xFFFFFF, kShadow = 0xA0A0A0;

class LiteBtn : public ::testing::Test {
protected:
    void SetUp() override
    {
        host = ctl::shown_host();
        btn = new LiteBtnCtrl("LiteBtnCtrl1", host.get());
        btn->setGeometry(20, 20, 120, 40);
        btn->show();
    }

    LiteBtnCtrl* make(const LiteBtnCtrlSettings& s, QSize size = QSize(120, 40))
    {
        auto* b = new LiteBtnCtrl("named", s, host.get());
        // The first button ends at y = 60, so a second one placed at y = 80 does not overlap it.
        b->setGeometry(20, 80, size.width(), size.height());
        b->show();
        return b;
    }

    static QImage look(QWidget* w) { return w->grab().toImage(); }
    // What is on screen now, as the last paint left it (grab() would paint anew).
    static QImage on_screen(QWidget* w)
    {
        const QPoint at = w->mapTo(w->window(), QPoint(0, 0));
        return w->screen()->grabWindow(w->window()->winId(), at.x(), at.y(), w->width(), w->height()).toImage();
    }
    static QRect ink(const QImage& img)
    {
        // Grey below 128 picks out the text alone: the shadow edge is 160 and the face 240. The
        // inset also leaves the edge lines out of the search.
        return ctl::ink_box(img, img.rect().adjusted(1, 1, -2, -2), [](QRgb p) { return qGray(p) < 128; });
    }
    // The text pixels (anything darker than the face and edges) inside the edge lines.
    static QRect text_box(QWidget* w)
    {
        const QImage img = look(w);
        return ctl::ink_box(img, img.rect().adjusted(1, 1, -2, -2),
                            [](QRgb p) { return qGray(p) < 128; });
    }

    // The host is the parent of the buttons and deletes them with itself, so btn and the results
    // of make() are plain pointers that tests must not delete.
    std::unique_ptr<QWidget> host;
    LiteBtnCtrl* btn = nullptr;
};

} // namespace

TEST_F(LiteBtn, NewInstanceShowsItsNameCentredOnOneLine)
{
    EXPECT_EQ(btn->Caption(), "LiteBtnCtrl1");
    EXPECT_EQ(btn->CaptionStyle(), 1);
    const QRect box = text_box(btn);
    ASSERT_FALSE(box.isNull());
    EXPECT_NEAR(box.center().x(), 60, 2);
    EXPECT_NEAR(box.center().y(), 20, 3);
}

TEST_F(LiteBtn, RaisedEdgeWhenUpSunkenWhilePressed)
{
    QImage img = look(btn);
    EXPECT_EQ(img.pixel(0, 0) & 0xFFFFFF, kLight);
    // In a 120 x 40 button the last pixel is (119, 39), so the two corners sample the top left and
    // the bottom right edge lines.
    EXPECT_EQ(img.pixel(119, 39) & 0xFFFFFF, kShadow);
    QTest::mousePress(btn, Qt::LeftButton, {}, {10, 10});
    img = look(btn);
    EXPECT_EQ(img.pixel(0, 0) & 0xFFFFFF, kShadow);
    EXPECT_EQ(img.pixel(119, 39) & 0xFFFFFF, kLight);
    QTest::mouseRelease(btn, Qt::LeftButton, {}, {10, 10});
    EXPECT_EQ(look(btn).pixel(0, 0) & 0xFFFFFF, kLight);
}

// The press draws its texts moved; any other paint while the button is held (an expose) draws them unshifted
// under the sunken edge, and the release draws them back in place.
TEST_F(LiteBtn, PressedTextMovesOnePixelRightAndDownOnlyInThePressPaint)
{
    // The wait lets the first paint reach the screen, since on_screen() reads what is there and
    // does not cause a paint itself.
    QTest::qWait(20);
    const QRect up = ink(on_screen(btn));
    ASSERT_FALSE(up.isNull());
    QTest::mousePress(btn, Qt::LeftButton, {}, {10, 10});
    EXPECT_EQ(ink(on_screen(btn)).topLeft(), up.topLeft() + QPoint(1, 1));
    // repaint() paints at once, which stands in for an expose without releasing the button.
    btn->repaint();  // an expose while still held
    const QImage exposed = on_screen(btn);
    EXPECT_EQ(ink(exposed).topLeft(), up.topLeft());
    EXPECT_EQ(exposed.pixel(0, 0) & 0xFFFFFF, kShadow);
    QTest::mouseRelease(btn, Qt::LeftButton, {}, {10, 10});
    EXPECT_EQ(ink(on_screen(btn)).topLeft(), up.topLeft());
}

// Visible reads the value last set, also on a window that is loaded but not shown.
TEST(LiteBtnVisible, ReadsTheValueLastSetOnAHiddenWindow)
{
    QWidget hidden_window;
    auto* b = new LiteBtnCtrl("LiteBtnCtrl1", &hidden_window);
    EXPECT_TRUE(b->Visible());
    EXPECT_FALSE(b->isVisible());
    b->setVisible(false);
    EXPECT_FALSE(b->Visible());
    b->show();
    EXPECT_TRUE(b->Visible());
    hidden_window.show();
    EXPECT_TRUE(b->isVisible());
    b->hide();
    EXPECT_FALSE(b->Visible());
    EXPECT_FALSE(b->isVisible());
}

TEST_F(LiteBtn, ReleaseOfAnyButtonAnywhereClicks)
{
    QSignalSpy clicks(btn, &LiteBtnCtrl::Click);
    QTest::mouseClick(btn, Qt::LeftButton, {}, {10, 10});
    QTest::mouseClick(btn, Qt::RightButton, {}, {10, 10});
    QTest::mousePress(btn, Qt::LeftButton, {}, {10, 10});
    // The point (300, 300) lies far outside the 120 x 40 button, yet the release still counts,
    // which makes three clicks with the left and right ones before it.
    QTest::mouseRelease(btn, Qt::LeftButton, {}, {300, 300}); // dragged off
    EXPECT_EQ(clicks.count(), 3);
}

TEST_F(LiteBtn, HoverColourUntilTheLeavePollSeesTheCursorElsewhere)
{
    QSignalSpy over(btn, &LiteBtnCtrl::MouseOver), leave(btn, &LiteBtnCtrl::MouseLeave);
    ctl::move_cursor(btn, {10, 10});
    ctl::move_cursor(btn, {30, 12});
    ctl::move_cursor(btn, {50, 20});
    // Three moves inside the button give one MouseOver, because only the entry is reported.
    EXPECT_EQ(over.count(), 1);
    EXPECT_TRUE(btn->isHovered());
    EXPECT_EQ(look(btn).pixel(3, 3) & 0xFFFFFF, kHover);

    ctl::move_cursor(host.get(), {250, 150});
    EXPECT_TRUE(ctl::wait_for([&] { return leave.count() == 1; }));
    // The extra wait gives the poll time to run again, so a second MouseLeave would show up in the
    // count.
    QTest::qWait(50);
    EXPECT_EQ(leave.count(), 1);
    EXPECT_FALSE(btn->isHovered());
    EXPECT_EQ(look(btn).pixel(3, 3) & 0xFFFFFF, kFace);
}

TEST_F(LiteBtn, CaptionChangeRedrawsAtOnceWithoutPressShift)
{
    const QRect before = text_box(btn);
    // Paints still pending from the setup must be done before the counter is attached, or they
    // would be added to the one that setCaption causes.
    QTest::qWait(20);
    ctl::PaintCounter paints(btn);
    btn->setCaption("X");
    // The count is checked before text_box() is called again, as its grab() would paint the button
    // once more.
    EXPECT_EQ(paints.count, 1);
    const QRect after = text_box(btn);
    EXPECT_LT(after.width(), before.width());
    EXPECT_NEAR(after.center().x(), 60, 2);
}

TEST_F(LiteBtn, StyleTwoWrapsCaptionFromTheTopAndHotKeyAtBottomRight)
{
    auto* b = make({.Caption = "one two three four five six", .HotKeyCaption = "F5"}, QSize(100, 60));
    // Settings that leave CaptionStyle out give style 2, while a button made from a name alone
    // starts with style 1.
    EXPECT_EQ(b->CaptionStyle(), 2);
    const QImage img = look(b);
    const auto dark = [](QRgb p) { return qGray(p) < 128; };
    const QRect top = ctl::ink_box(img, QRect(1, 1, 98, 25), dark);
    EXPECT_LE(top.top(), 8);
    EXPECT_GT(ctl::ink_box(img, QRect(1, 13, 98, 20), dark).width(), 0); // a second line
    const QRect hotKey = ctl::ink_box(img, QRect(60, 42, 38, 16), dark);
    EXPECT_GE(hotKey.right(), 90);
    EXPECT_GE(hotKey.bottom(), 50);
}

TEST_F(LiteBtn, StyleZeroPutsCaptionLeftAndHotKeyRight)
{
    auto* b = make({.Caption = "Go", .HotKeyCaption = "F5", .CaptionStyle = 0});
    const QImage img = look(b);
    const auto dark = [](QRgb p) { return qGray(p) < 128; };
    // Both texts keep about 5 pixels from their side: the caption starts at x = 5 and the hot key
    // ends at 114, which is 119 - 5.
    EXPECT_NEAR(ctl::ink_box(img, QRect(1, 1, 50, 38), dark).left(), 5, 1);
    EXPECT_NEAR(ctl::ink_box(img, QRect(70, 1, 49, 38), dark).right(), 114, 2);
}

TEST_F(LiteBtn, OtherStyleDrawsNoTextButStillClicks)
{
    btn->setCaptionStyle(3);
    EXPECT_TRUE(text_box(btn).isNull());
    QSignalSpy clicks(btn, &LiteBtnCtrl::Click);
    QTest::mouseClick(btn, Qt::LeftButton, {}, {10, 10});
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(LiteBtn, AmpersandUnderlinesAndDoubledShowsOne)
{
    btn->setCaption("x");
    const QRect plain = text_box(btn);
    btn->setCaption("&x");
    const QRect marked = text_box(btn);
    EXPECT_NEAR(marked.width(), plain.width(), 1); // no "&" glyph
    EXPECT_GT(marked.bottom(), plain.bottom()); // underline below it
    btn->setCaption("x&&x");
    const QRect doubled = text_box(btn);
    btn->setCaption("xx");
    // The margin of 3 pixels asks for a whole extra glyph, so a small difference in spacing
    // between the letters cannot pass for the "&".
    EXPECT_GT(doubled.width(), text_box(btn).width() + 3); // one "&" between
}

TEST_F(LiteBtn, DesignStoreDefaultsAndOmissions)
{
    LiteBtnCtrl b("cmdFind");
    // An empty store sets style 2 and takes the caption from the name. Those same values are then
    // left out on writing, so a later read restores them.
    b.ReadProperties(PropertyBag{});
    EXPECT_EQ(b.Caption(), "cmdFind");
    EXPECT_EQ(b.CaptionStyle(), 2);

    PropertyBag styleTwo;
    b.WriteProperties(styleTwo);
    EXPECT_FALSE(styleTwo.contains("CaptionStyle"));
    EXPECT_FALSE(styleTwo.contains("Caption"));

    b.setCaptionStyle(1);
    b.setCaption("FIND");
    PropertyBag styleOne;
    b.WriteProperties(styleOne);
    // The fallbacks 2 and "" differ from the expected values, so an entry missing from the bag
    // would fail here. The lower case name also shows that lookup ignores case.
    EXPECT_EQ(styleOne.ReadProperty("captionstyle", 2).toInt(), 1);
    EXPECT_EQ(styleOne.ReadProperty("Caption", "").toString(), "FIND");
}

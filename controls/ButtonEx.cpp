/*
 * Draws a button into an off-screen image, surface_, which paintEvent merely copies to the widget.
 * drawState rebuilds that image for a given state: frame or skin first, then picture, then
 * caption. RaiseEventByName turns event names into signals and remembers the last hover event,
 * which drawState consults before showing the button pressed. Both constructors run create before
 * they apply any settings.
 */
#include "ButtonEx.h"
#include "Edges.h"

#include <QDrag>
#include <QMimeData>
#include <QPainter>

namespace {

// Drag data that reports when the drop target asks for it.
class ButtonExDragData : public QMimeData {
public:
    explicit ButtonExDragData(ButtonEx* button) : button_(button) {}

protected:
    // The signal goes out before the stored data is read, so a directly connected handler runs
    // before the drop target gets its answer.
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override
    {
        if (button_) emit button_->OLESetData(this, 0);
        return QMimeData::retrieveData(mimeType, type);
    }

private:
    // Not owned. The drag owns this object and is itself a child of the button.
    ButtonEx* button_;
};

// Blits into this picture are cut off at 81 x 33 pixels.
QImage scratch_picture() { return QImage(81, 33, QImage::Format_RGB32); }

} // namespace

ButtonExSettings ButtonExSettings::newButton()
{
    // A picture setting left out of this list keeps its default-constructed value.
    ButtonExSettings s;
    for (OlePicture* p : {&s.MouseIcon, &s.Picture, &s.PictureDisabled, &s.PictureDown,
                          &s.PictureFocus, &s.PictureOver, &s.SkinDisabled, &s.SkinDown,
                          &s.SkinFocus, &s.SkinOver, &s.SkinUp})
        *p = QImage();
    return s;
}

ButtonEx::ButtonEx(QWidget* parent)
    : QWidget(parent)
{
    create();
    InitProperties();
}

ButtonEx::ButtonEx(const ButtonExSettings& design, QWidget* parent)
    : QWidget(parent)
{
    create();
    applySettings(design);
}

ButtonEx::~ButtonEx() = default;

void ButtonEx::create()
{
    // Without tracking, Qt sends move events only while a mouse button is held.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    Timer1.setInterval(1);
    connect(&Timer1, &QTimer::timeout, this, &ButtonEx::Timer1_Timer);
    for (PictureHolder* h : {&imgPicture_, &pictTempHighlight_, &pictTempDestination_}) {
        h->back = to_qcolor(syscolor::ButtonFace);
        h->text = to_qcolor(syscolor::ButtonText);
    }
    pictTempHighlight_.image = scratch_picture();
    pictTempDestination_.image = scratch_picture();
    // Twips per pixel, at 1440 twips to the inch: 96 dpi gives 15, so the initial size is 80 x 24
    // pixels.
    const double tpp = 1440.0 / logicalDpiX();
    resize(qRound(1200 / tpp), qRound(360 / tpp));
}

void ButtonEx::drawState(int s, bool pressedOnButton)
{
    // Tests the requested state, before Style can change it below.
    if (lastHoverEvent_ == QLatin1String("MouseExit") && s == Down && !pressedOnButton) return;
    background_.reset();
    clearMask();
    transparentBack_ = false;
    clearSurface();
    const bool focus = focusOrDefault_ && containerUserMode();
    // With Style 1 the Value decides: 0 draws Down, and otherwise Over is kept and other states
    // become Up.
    if (s_.Style == 1) {
        if (s_.Value == 0) s = Down;
        else if (s != Over) s = Up;
    }
    if (s_.SkinUp && s_.Appearance == 2) DrawSkin(s, focus);
    else DrawClassicFrame(s, focus);
    DrawPicture(s);
    DrawCaption(s);
    update();
}

void ButtonEx::RaiseEventByName(const QString& name, const QVariantList& args)
{
    // Missing arguments read as 0, so callers may pass a shorter list.
    auto arg = [&args](int i) { return i < args.size() ? args[i] : QVariant(0); };
    auto i16 = [&](int i) { return short(arg(i).toInt()); };
    auto f = [&](int i) { return arg(i).toFloat(); };
    if (name == QLatin1String("Click")) emit Click();
    else if (name == QLatin1String("KeyDown")) emit KeyDown(i16(0), i16(1));
    else if (name == QLatin1String("KeyPress")) emit KeyPress(i16(0));
    else if (name == QLatin1String("KeyUp")) emit KeyUp(i16(0), i16(1));
    else if (name == QLatin1String("MouseDown")) emit MouseDown(i16(0), i16(1), f(2), f(3));
    else if (name == QLatin1String("MouseMove")) emit MouseMove(i16(0), i16(1), f(2), f(3));
    else if (name == QLatin1String("MouseUp")) emit MouseUp(i16(0), i16(1), f(2), f(3));
    else if (name == QLatin1String("Resize")) emit Resize();
    else if (name == QLatin1String("MouseEnter") || name == QLatin1String("MouseExit")) {
        const bool changed = lastHoverEvent_ != name;
        // Stored before the signals go out, so a handler that redraws sees the new hover state.
        // Enter, Enter, Exit emits one MouseEnter and one MouseExit.
        lastHoverEvent_ = name;
        if (changed && name == QLatin1String("MouseEnter")) emit MouseEnter();
        if (changed && name == QLatin1String("MouseExit")) emit MouseExit();
    }
}

void ButtonEx::ClearHighlight() { redraw(); }

// Draws straight onto surface_, so the rectangle stays until the next redraw, which is how
// ClearHighlight removes it.
void ButtonEx::DrawHighlight()
{
    edges::DrawFocusRect(surface_, QRect(0, 0, surface_.width(), surface_.height()));
    repaint();
}

void ButtonEx::Refresh() { repaint(); }

void ButtonEx::OLEDrag()
{
    auto* drag = new QDrag(this);
    auto* data = new ButtonExDragData(this);
    drag->setMimeData(data);
    connect(drag, &QDrag::actionChanged, this,
            [this](Qt::DropAction a) { emit OLEGiveFeedback(int(a), true); });
    const int allowed = int(Qt::CopyAction | Qt::MoveAction);
    // Emitted before exec, which blocks until the drag ends, so handlers can fill data in time.
    emit OLEStartDrag(data, allowed);
    const Qt::DropAction done = drag->exec(Qt::CopyAction | Qt::MoveAction);
    // Reports 0, Qt::IgnoreAction, when no target accepted the drop.
    emit OLECompleteDrag(int(done));
}

void ButtonEx::AmbientChanged(const QString& name)
{
    if (name != QLatin1String("DisplayAsDefault")) return;
    focusOrDefault_ = displayAsDefault_;
    redraw();
}

void ButtonEx::setDisplayAsDefault(bool isDefault)
{
    // Must be stored first, because AmbientChanged copies it into focusOrDefault_.
    displayAsDefault_ = isDefault;
    AmbientChanged(QStringLiteral("DisplayAsDefault"));
}

void ButtonEx::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, surface_);
}

void ButtonEx::resizeEvent(QResizeEvent*)
{
    // While skinResizing_ is set the redraw is skipped, but Resize is still raised.
    if (!skinResizing_) RedrawState(Up);
    RaiseEventByName(QStringLiteral("Resize"));
}

// At 96 dpi, 10 pixels give 150 twips.
float ButtonEx::toTwipsX(int px) const { return float(px * (1440.0 / logicalDpiX())); }
float ButtonEx::toTwipsY(int px) const { return float(px * (1440.0 / logicalDpiY())); }

void ButtonEx::setVisible(bool on)
{
    // Keeps the requested state; QWidget::isVisible also depends on the parents being shown.
    visible_ = on;
    QWidget::setVisible(on);
}

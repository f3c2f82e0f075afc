#pragma once
#include "OleColor.h"
#include "PropertyBag.h"

#include <QString>
#include <QTimer>
#include <QWidget>
#include <optional>

// Design settings of a placed LiteBtnCtrl; absent values take the stored defaults.
struct LiteBtnCtrlSettings {
    std::optional<QString> Caption{}; // none: the control's own name
    QString HotKeyCaption{};
    int CaptionStyle = 2;
};

// Light flat button: one-pixel raised edge, one or two texts, a hover colour, a sunken
// edge while a mouse button is held, Click on release.
class LiteBtnCtrl : public QWidget {
    Q_OBJECT
public:
    // A newly placed control: Caption is its name, CaptionStyle 1.
    explicit LiteBtnCtrl(const QString& name, QWidget* parent = nullptr);
    // A control loaded with its design settings.
    LiteBtnCtrl(const QString& name, const LiteBtnCtrlSettings& design, QWidget* parent = nullptr);

    int CaptionStyle() const { return captionStyle_; }
    void setCaptionStyle(int style);
    QString Caption() const { return caption_; }
    void setCaption(const QString& text);
    QString HotKeyCaption() const { return hotKeyCaption_; }
    void setHotKeyCaption(const QString& text);

    // Visible: the value last set (show/hide included), also while the window holding the button is hidden.
    bool Visible() const { return visible_; }
    void setVisible(bool on) override;

    // The keyed design store: write omits defaults; read applies the three properties in order.
    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;
    void InitProperties();

    // Current look, for the window and tests.
    OleColor backColor() const { return backColor_; }
    bool isHovered() const { return hover_; }
    bool isPressed() const { return pressed_; }
    OleColor lineTopColor() const { return lineTop_.color; }
    OleColor lineRightColor() const { return lineRight_.color; }

    // The control's fixed font.
    static QFont captionFont();

signals:
    void Click();
    void MouseOver();
    void MouseLeave();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;

private:
    struct Line {
        QPoint p1, p2;
        OleColor color;
    };

    void setup();
    bool IsCursorOver() const;
    void DrawCaptions(bool pressed);
    void Timer1_Timer();
    void setEdges(OleColor topLeft, OleColor bottomRight);
    void drawLine(class QPainter& p, const Line& l) const;

    int captionStyle_ = 1;
    QString caption_;
    QString hotKeyCaption_;
    bool hover_ = false;
    bool pressed_ = false;
    bool drawPressed_ = false;  // set only for the paint of the press itself
    bool visible_ = true;
    OleColor backColor_ = syscolor::ButtonFace;
    QTimer Timer1;
    Line lineTop_, lineLeft_, lineRight_, lineBottom_;
};

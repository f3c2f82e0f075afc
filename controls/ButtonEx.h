#pragma once
#include "OleColor.h"
#include "PictureHolder.h"
#include "PropertyBag.h"

#include <QFont>
#include <QImage>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <optional>

class QMimeData;

// A picture setting: none (std::nullopt), an empty picture (a null QImage), or an image.
using OlePicture = std::optional<QImage>;

// Design settings of a placed ButtonEx, with the defaults of a store that lacks the key.
// Each window fills one per button; they are applied in this order.
struct ButtonExSettings {
    bool AllowDefault = true;
    bool AllowFocus = true;
    int Appearance = 1;
    OleColor BackColor = syscolor::ButtonFace;
    int BorderStyle = 1;
    QString Caption = QStringLiteral("ButtonEx1");
    int CaptionOffsetX = 0;
    int CaptionOffsetY = 0;
    bool Enabled = true;
    OleColor ForeColor = syscolor::ButtonText;
    std::optional<QFont> Font{}; // none: the container's font
    OleColor HighlightColor = syscolor::ButtonText;
    bool HighlightPicture = false;
    OlePicture MouseIcon{};
    int MousePointer = 0;
    int OLEDropMode = 0;
    OlePicture Picture{};
    OlePicture PictureDisabled{};
    OlePicture PictureDown{};
    OlePicture PictureFocus{};
    int PictureOffsetX = 0;
    int PictureOffsetY = 0;
    OlePicture PictureOver{};
    bool RightToLeft = false;
    OlePicture SkinDisabled{};
    OlePicture SkinDown{};
    OlePicture SkinFocus{};
    OlePicture SkinOver{};
    OlePicture SkinUp{};
    int Style = 0;
    QString ToolTipText{};
    OleColor TransparentColor = 0xFF0000u;
    int Value = 1;
    int WhatsThisHelpID = 0;

    // The settings a button placed new on a design gets (pictures empty, not none).
    static ButtonExSettings newButton();
};

// Skinnable push button: a classic 3-D frame by state, or a picture per state (skin mode),
// with an optional icon per state; can latch as a toggle.
class ButtonEx : public QWidget {
    Q_OBJECT
public:
    enum ButtonState : int { Down = 0, Up = 1, Over = 2, Disabled = 3, Focused = 4 };

    // A button placed new on a design.
    explicit ButtonEx(QWidget* parent = nullptr);
    // A button loaded with its design settings.
    explicit ButtonEx(const ButtonExSettings& design, QWidget* parent = nullptr);
    ~ButtonEx() override;

    // Visible: the value last set (show/hide included), also while the window holding the button is hidden.
    bool Visible() const { return visible_; }
    void setVisible(bool on) override;

    // Properties. Font is the widget's own (setFont).
    bool AllowDefault() const { return s_.AllowDefault; }
    void setAllowDefault(bool v);
    bool AllowFocus() const { return s_.AllowFocus; }
    void setAllowFocus(bool v);
    int Appearance() const { return s_.Appearance; }
    void setAppearance(int v);
    OleColor BackColor() const { return s_.BackColor; }
    void setBackColor(OleColor v);
    int BorderStyle() const { return s_.BorderStyle; }
    void setBorderStyle(int v);
    QString Caption() const { return s_.Caption; }
    void setCaption(const QString& v);
    int CaptionOffsetX() const { return s_.CaptionOffsetX; }
    void setCaptionOffsetX(int v);
    int CaptionOffsetY() const { return s_.CaptionOffsetY; }
    void setCaptionOffsetY(int v);
    bool Enabled() const { return s_.Enabled; }
    void setEnabled(bool v); // True also makes the current state Up
    OleColor ForeColor() const { return s_.ForeColor; }
    void setForeColor(OleColor v);
    QFont Font() const { return font(); }
    OleColor HighlightColor() const { return s_.HighlightColor; }
    void setHighlightColor(OleColor v);
    bool HighlightPicture() const { return s_.HighlightPicture; }
    void setHighlightPicture(bool v);
    QImage* hDC() { return &surface_; }
    const QImage& surface() const { return surface_; }
    QWidget* hWnd() { return this; }
    OlePicture MouseIcon() const { return s_.MouseIcon; }
    void setMouseIcon(const OlePicture& v);
    int MousePointer() const { return s_.MousePointer; }
    void setMousePointer(int v); // throws std::overflow_error outside the 16-bit range
    int OLEDropMode() const { return s_.OLEDropMode; }
    void setOLEDropMode(int v);
    OlePicture Picture() const { return s_.Picture; }
    void setPicture(const OlePicture& v);
    OlePicture PictureDisabled() const { return s_.PictureDisabled; }
    void setPictureDisabled(const OlePicture& v);
    OlePicture PictureDown() const { return s_.PictureDown; }
    void setPictureDown(const OlePicture& v);
    OlePicture PictureFocus() const { return s_.PictureFocus; }
    void setPictureFocus(const OlePicture& v);
    int PictureOffsetX() const { return s_.PictureOffsetX; }
    void setPictureOffsetX(int v);
    int PictureOffsetY() const { return s_.PictureOffsetY; }
    void setPictureOffsetY(int v);
    OlePicture PictureOver() const { return s_.PictureOver; }
    void setPictureOver(const OlePicture& v);
    bool RightToLeft() const { return s_.RightToLeft; }
    void setRightToLeft(bool v);
    OlePicture SkinDisabled() const { return s_.SkinDisabled; }
    void setSkinDisabled(const OlePicture& v);
    OlePicture SkinDown() const { return s_.SkinDown; }
    void setSkinDown(const OlePicture& v);
    OlePicture SkinFocus() const { return s_.SkinFocus; }
    void setSkinFocus(const OlePicture& v);
    OlePicture SkinOver() const { return s_.SkinOver; }
    void setSkinOver(const OlePicture& v);
    OlePicture SkinUp() const { return s_.SkinUp; }
    void setSkinUp(const OlePicture& v);
    int Style() const { return s_.Style; }
    void setStyle(int v);
    QString ToolTipText() const { return s_.ToolTipText; }
    void setToolTipText(const QString& v);
    OleColor TransparentColor() const { return s_.TransparentColor; }
    void setTransparentColor(OleColor v);
    int Value() const { return s_.Value; }
    void setValue(int v);
    int WhatsThisHelpID() const { return s_.WhatsThisHelpID; }
    void setWhatsThisHelpID(int v);

    // Methods.
    void ClearHighlight();
    void DrawHighlight();
    void Refresh();
    void OLEDrag();

    // The design store.
    void InitProperties();
    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;

    // The container reports a changed ambient value by name ("DisplayAsDefault" is used).
    void AmbientChanged(const QString& name);
    // The container marks this button as its default (or not) and reports the change.
    void setDisplayAsDefault(bool isDefault);

    // Internal state, for the window and tests.
    int CurrentState() const { return currentState_; }
    bool FocusOrDefault() const { return focusOrDefault_; }
    QString LastHoverEvent() const { return lastHoverEvent_; }
    QString AccessKey() const { return accessKey_; }
    QRect imgPictureRect() const { return imgPicture_.rect(); }
    bool isHoverPollRunning() const { return Timer1.isActive(); }

signals:
    void Click();
    void KeyDown(short KeyCode, short Shift);
    void KeyPress(short KeyAscii);
    void KeyUp(short KeyCode, short Shift);
    void MouseDown(short Button, short Shift, float X, float Y);
    void MouseEnter();
    void MouseExit();
    void MouseMove(short Button, short Shift, float X, float Y);
    void MouseUp(short Button, short Shift, float X, float Y);
    void OLECompleteDrag(int Effect);
    void OLEDragDrop(const QMimeData* Data, int Effect, short Button, short Shift, float X, float Y);
    void OLEDragOver(const QMimeData* Data, int Effect, short Button, short Shift, float X, float Y,
                     short State);
    void OLEGiveFeedback(int Effect, bool DefaultCursors);
    void OLESetData(const QMimeData* Data, short DataFormat);
    void OLEStartDrag(const QMimeData* Data, int AllowedEffects);
    void Resize();

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void changeEvent(QEvent* e) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void keyReleaseEvent(QKeyEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void dragEnterEvent(QDragEnterEvent*) override;
    void dragMoveEvent(QDragMoveEvent*) override;
    void dragLeaveEvent(QDragLeaveEvent*) override;
    void dropEvent(QDropEvent*) override;

private:
    void create();
    void applySettings(const ButtonExSettings& s);
    template <typename Read> void applyInOrder(const Read& read);
    void RedrawState(int state) { drawState(state, false); }
    void drawState(int state, bool pressedOnButton);
    void redraw() { RedrawState(currentState_); }
    template <typename T> void setRedrawn(T ButtonExSettings::*field, const T& v);
    void RaiseEventByName(const QString& name, const QVariantList& args = {});
    void Timer1_Timer();
    void onMouseDown(int button, int shift, QPoint p);
    void onMouseMove(int button, int shift, QPoint p);
    void onMouseUp(int button, int shift, QPoint p);
    void setAccessKeyFrom(const QString& caption);
    void applyMousePointer();
    bool containerUserMode() const { return true; }
    float toTwipsX(int px) const;
    float toTwipsY(int px) const;

    // Drawing steps.
    void DrawClassicFrame(int state, bool focus);
    void DrawSkin(int state, bool focus);
    void DrawPicture(int state);
    void DrawCaption(int state);
    void clearSurface();
    void resizeToSkin(const QImage& skin);
    bool isInsideShape(QPoint p) const;

    ButtonExSettings s_;
    QImage surface_;
    OlePicture background_; // the skin drawn at the top-left corner
    bool transparentBack_ = false;
    PictureHolder imgPicture_;
    PictureHolder pictTempHighlight_;
    PictureHolder pictTempDestination_;
    QTimer Timer1;
    int currentState_ = Down;
    bool focusOrDefault_ = false;
    bool displayAsDefault_ = false;
    QString lastHoverEvent_;
    QString accessKey_;
    int accessKeyId_ = 0;
    bool leftArmed_ = false;
    bool skinResizing_ = false;
    bool visible_ = true;
};

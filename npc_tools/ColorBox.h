#pragma once

#include "ClickLabel.h"

// A picture box filled with one colour, 0x00BBGGRR (the top byte is kept but not shown).
// It can be the source of a drag of its colour and a target for such drops.
class ColorBox : public ClickLabel {
    Q_OBJECT
public:
    // The drag type of a colour dragged from one box to another.
    static const QString kMime;

    explicit ColorBox(qint32 colour, QWidget* parent = nullptr);

    qint32 color() const { return colour_; }
    void setColor(qint32 colour);

    void setDragSource(bool on) { drag_source_ = on; }
    void setDropTarget(bool on) { setAcceptDrops(on); }

signals:
    void dropped();

protected:
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    qint32 colour_ = 0;
    bool drag_source_ = false;
    QPoint press_at_;
};

// The colour shown for a value 0x00BBGGRR.
QColor ole_to_qcolor(qint32 colour);

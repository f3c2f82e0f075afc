#pragma once

#include "ItemDecoders.h"

#include <QLabel>
#include <QWidget>

class QScrollArea;

// A label whose text reads and writes with CR LF line breaks; it shows one line per line.
class CrLfLabel : public QLabel {
public:
    explicit CrLfLabel(QWidget* parent = nullptr);
    QString text() const { return text_; }
    void setText(const QString& text);

private:
    QString text_;
};

// The item stat sheet: one row of `items` in words. It only reads the database.
class Item_Stats : public QWidget {
    Q_OBJECT
public:
    explicit Item_Stats(QWidget* parent = nullptr);

    QLabel* ITSname;
    CrLfLabel* itemdescr;
    QLabel* Image1;  // over the close mark

    // Fills the sheet with the item `id` and writes its kind into `kind` (0 container, 1 armour or shield,
    // 2 weapon, 3 other, 4 scroll). Never shows the window and never a message box: an item it cannot
    // show empties the sheet and says why in the title.
    void show_stats(qint32 id, qint16& kind);
    void Image1_Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show_failure(qint32 id, const QString& reason);
    void fit_description();

    item_decode::NameTables names_;
    QString load_failure_;  // the reference file that could not be read at load; empty when all were
    QScrollArea* scroller_;
};

#pragma once

#include <QElapsedTimer>
#include <QLabel>
#include <QString>

// Progress texts in a label, painted at once but at most at screen rate (every 16 ms), so that a long loop
// on the user-interface thread shows where it is without spending its time on drawing.
class LabelProgress {
public:
    explicit LabelProgress(QLabel* label) : label_(label) { clock_.start(); }
    // Whether a text shown now would be painted: the first always, then one per 16 ms.
    bool due() const { return first_ || clock_.elapsed() >= 16; }
    void show(const QString& text)
    {
        label_->setText(text);
        label_->repaint();
        clock_.restart();
        first_ = false;
    }

private:
    QLabel* label_;
    QElapsedTimer clock_;
    bool first_ = true;
};

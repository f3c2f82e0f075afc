#pragma once

#include "IGrid.h"

#include <QAction>
#include <QMenu>
#include <QWidget>
#include <functional>

class LiteBtnCtrl;

// Draws 20 names at random from one of the name lists in resources/ns and pastes the chosen one into
// the name column of the main window's NPC grid. "DONE" only hides the window; its frame's close box
// destroys it.
class Name_Generator : public QWidget {
    Q_OBJECT
public:
    explicit Name_Generator(QWidget* parent = nullptr);

    QMenu* generatex;  // "Generate Names"
    QAction* Arthurian;
    QAction* Black_Speech;
    QAction* Khuzdul;
    QAction* Latin;
    QAction* Midnight;
    QAction* Quenya;
    QAction* Sandarin;
    QAction* Valarin;
    QAction* Viking;
    QAction* Baram;
    qv::IGrid* namegrid;
    LiteBtnCtrl* done;
    LiteBtnCtrl* PASTE_TO_NPC;

    // Fills namegrid with 20 names of the list whose marker item is era.
    void get_names(const QString& era);
    void PASTE_TO_NPC_Click();
    void done_Click();

    // The seed of each draw, from the time of day; tests replace it.
    static inline std::function<quint32()> clock_seed;
    // The name file, relative to the working folder.
    static const QString kNamesFile;
};

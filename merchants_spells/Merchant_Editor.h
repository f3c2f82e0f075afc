#pragma once

#include "ColumnTypes.h"
#include "IGrid.h"
#include "DbError.h"
#include "LabelProgress.h"
#include "merchant_stored.h"

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <optional>

class ButtonEx;
class LiteBtnCtrl;
class QAction;
class QScrollArea;

// A label that reports a click when the button is released and a double click after it.
class ZoneLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void Click();
    void DblClick();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool after_double_ = false;  // the release that ends a double click is no new click
};

// The merchant editor: merchants, their sell lists, the item buffer, and the writes to merchantlist.
class Merchant_Editor : public QMainWindow {
    Q_OBJECT
public:
    Merchant_Editor();
    ~Merchant_Editor() override;

    // ---- grids ----
    qv::IGrid* merchant_grid;
    qv::IGrid* items_grid;
    qv::IGrid* buffer;

    // ---- labels, boxes and buttons ----
    QLabel* Label8;
    ZoneLabel* zonename;
    QPushButton* search;
    QLabel* status;
    QLabel* Label3;
    QLabel* Label1;
    QPushButton* item_query;
    QPushButton* Buffer_toggle;
    LiteBtnCtrl* removerow;
    LiteBtnCtrl* LiteBtnCtrl1;
    LiteBtnCtrl* LiteBtnCtrl2;
    LiteBtnCtrl* LiteBtnCtrl3;
    LiteBtnCtrl* LiteBtnCtrl4;
    LiteBtnCtrl* LiteBtnCtrl5;
    LiteBtnCtrl* LiteBtnCtrl6;
    LiteBtnCtrl* LiteBtnCtrl7;
    QLineEdit* percent;
    QLabel* Label2;
    QLabel* Label4;
    ButtonEx* ButtonEx1;

    // ---- menu entries ----
    QAction* quit;
    QAction* save;
    QAction* Gapsx;
    QAction* paste_list;  // "Paste Item List"

    // Window height as designed, in twips (the window may be shorter on a small screen and scroll).
    int height_twips() const { return height_twips_; }
    void set_height_twips(int twips);

    // ---- operations ----
    void repair_merchant_lists();
    void load_sell_list(qint32& list_id);
    void search_Click();
    void merchant_grid_CellMouseEvent(int button, int row, int col);
    void merchant_grid_GridKeyEvent();
    void Buffer_toggle_Click();
    void remove_selected_rows(qv::IGrid& grid);  // "Remove Items" of either grid
    void LiteBtnCtrl1_Click();                   // "Add to Buffer"
    void LiteBtnCtrl2_Click();                   // "Add to Merchant"
    void save_Click();
    void LiteBtnCtrl4_Click();                   // "Add to Selected Merchants"
    void LiteBtnCtrl5_Click();                   // "Expand" / "Shrink"
    void Gapsx_Click();                          // renumbering
    void zonename_Click();
    void zonename_DblClick();

private:
    void build_controls();
    void build_layout();
    void connect_controls();
    // Status texts during long work: painted at most every ~16 ms; `final` texts always.
    void show_status(const QString& text, bool final = false);
    // Ids for `count` new lists, above every list id in use, as far as the columns hold them (`refusal` says
    // why the others got none).
    QVector<qint64> new_list_ids(int count, QString& refusal);
    // The lists and items a Save or an Add writes, checked against the server's column types.
    QString save_lists(bool& list_changed);
    QString read_targets(const qv::IGrid& items, bool refuse_repeats, QVector<qint64>& lists, QVector<qint64>& ids);
    QString add_to_lists(QVector<qint64> pool, double chance);
    QString draw_items(const QVector<qint64>& pool, double chance, const merchant::StoredLists& stored,
                       QVector<QVector<qint64>>& written);
    // Another session's changes and tables without transactions (`nothing` ends a refusal: "Nothing was ...").
    QString refused_for_moved_merchants(const QString& nothing);
    void stopped_part_way(const QString& action, const data::DbError& refusal, const merchant::StoredLists& before);
    // Inside Save's transaction: the refusal when the shown list is written and another session changed it since
    // the window read it (the window then shows it as stored); empty otherwise.
    QString refused_for_changed_list(const merchant::StoredLists& stored, const QString& nothing);
    // Each list read with locks, in ascending id order, into `stored`.
    void lock_lists(QVector<qint64> lists, merchant::StoredLists& stored);

    QWidget* canvas_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    int height_twips_ = 0;
    std::optional<LabelProgress> status_paint_;
    // The sell list shown, as read (or last written by Save).
    std::optional<merchant::ReadList> list_read_;
    // The server's types of the columns this window writes, read once while it is open.
    column_types::ColumnTypes column_types_{{QStringLiteral("merchantlist"), QStringLiteral("npc_types")}};
};

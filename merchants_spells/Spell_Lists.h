#pragma once

#include "ColumnTypes.h"
#include "DbError.h"
#include "IGrid.h"
#include "StaysChanged.h"
#include "spell_stored.h"

#include <QHash>
#include <QLabel>
#include <QList>
#include <QMainWindow>
#include <QVariantList>
#include <optional>

class ButtonEx;
namespace data {
class Recordset;
}
class QAction;

// The spell list editor: every NPC spell list in master_list, the entries of one list in NPCspell.
// Entry edits stay in the grids until "SAVE to DB"; "NEW LIST" and "DELETE LIST" write at once.
class Spell_Lists : public QMainWindow {
    Q_OBJECT
public:
    explicit Spell_Lists(QWidget* parent = nullptr);
    ~Spell_Lists() override;

    qv::IGrid* master_list;
    qv::IGrid* NPCspell;
    QLabel* status;
    QAction* spell_find;
    QAction* VST;
    ButtonEx* Command1;  // + ROW
    ButtonEx* Command2;  // DEL ROW
    ButtonEx* COPY;
    ButtonEx* paste;
    ButtonEx* newlist;
    ButtonEx* DELLIST;
    ButtonEx* savx;

    void populate_grids();
    void key_mouse_move();
    void paste_Click();
    void savx_Click();
    void remove_dups();

    void master_list_CellMouseEvent(int button, int row, int col);
    void NPCspell_CellMouseEvent(int button, int row, int col);
    void NPCspell_CellEditCommitted(int row, int col);
    void spell_find_Click();
    void VST_Click();
    void Command1_Click();
    void Command2_Click();
    void COPY_Click();
    void newlist_Click();
    void DELLIST_Click();

    // The list whose entries NPCspell holds (set by key_mouse_move, cleared by "DELETE LIST").
    std::optional<qint64> shown_list_id() const { return shown_list_; }
    // The rows "COPY ROW/S" took, 11 cells each (a cell read as NULL stays NULL).
    const QList<QVariantList>& row_clipboard() const { return row_clipboard_; }

private:
    void build_controls();
    void build_layout();
    void connect_events();
    void look_up_spell_name(int row);
    QVariant list_id_for_new_rows() const;
    // Rows whose spell id an earlier row holds (rows in `skipped` count as absent).
    QVector<int> repeated_spell_rows(const QVector<int>& skipped) const;
    QVector<int> rows_the_save_drops() const;
    QString read_save(int cur, const QVector<int>& dropped, QList<QVariantList>& entries, QVariantList& list);
    void show_status(const QString& text);
    // master_list's row `row` and the entries of its list as stored; a list no longer stored leaves the grids.
    void show_stored_list(int row);
    void put_list_cells(int row, const data::Recordset& rs);
    void refuse_gone_list(int cur);
    void save_stopped(int cur, const data::DbError& refusal, const std::optional<QVariantList>& list_row,
                      const std::optional<stays_changed::KeyedRows>& stored_entries);
    // The list columns whose cell no longer holds what was read (all of them when nothing was read).
    QList<int> edited_list_columns(qint64 list_id, const QVariantList& list) const;
    // Inside the save's transaction: how the stored rows differ from what the window read (empty when they
    // do not), for the `edited` list columns and every shown entry.
    QString changed_since_read(qint64 list_id, const QVariantList& row, const QList<int>& edited,
                               const spell_stored::Entries& stored) const;
    void refuse_changed_list(int cur, const QString& how);
    void remember_written(qint64 list_id, const QList<QVariantList>& entries, const QVariantList& list);

    std::optional<qint64> shown_list_;
    // What the window read (or last wrote): the list columns by list id, the shown list's entries by spell.
    QHash<qint64, QVariantList> lists_read_;
    stays_changed::KeyedRows entries_read_;
    QList<QVariantList> row_clipboard_;
    // The server's types of the columns the save writes, read once while the window is open.
    column_types::ColumnTypes column_types_{{QStringLiteral("npc_spells"), QStringLiteral("npc_spells_entries")}};
};

// Adding, removing, copying and pasting entry rows of NPCspell.
#include "Spell_Lists.h"

#include "ButtonEx.h"
#include "spell_cells.h"

#include <QSet>

namespace {

// Grid columns 1 to 11. Copy and paste share this count, so a clipboard row has a value for each
// column the paste fills.
constexpr int kEntryCols = 11;

// "NA", list id, spell 200 "Minor Healing", type 2, levels 1-70, manacost -1, recast -1, priority 0, resist 0.
void write_default_row(qv::IGrid& grid, int row, const QVariant& list_id)
{
    const QVariant cells[kEntryCols] = {QStringLiteral("NA"), list_id, 200, QStringLiteral("Minor Healing"), 2, 1, 70,
                                        -1, -1, 0, 0};
    for (int col = 1; col <= kEntryCols; ++col)
        grid.setCellValue(row, col, cells[col - 1]);
}

}  // namespace

// The list new rows belong to: master_list's current row, else the list NPCspell shows.
QVariant Spell_Lists::list_id_for_new_rows() const
{
    // The selected list wins even when NPCspell shows another one; savx_Click refuses to save
    // while the two differ. With neither, the result is an invalid QVariant.
    if (const int cur = master_list->CurRow())
        return master_list->CellValue(cur, 1);
    return shown_list_ ? QVariant(*shown_list_) : QVariant();
}

void Spell_Lists::Command1_Click()
{
    const int cur = NPCspell->CurRow();
    // Without a current row, or on the last one, the new row goes to the end; otherwise it goes
    // right below. With 5 rows and row 2 current it becomes row 3.
    const int row = (cur == 0 || cur == NPCspell->RowCount()) ? NPCspell->AddRow() : NPCspell->AddRow(cur + 1);
    write_default_row(*NPCspell, row, list_id_for_new_rows());
}

void Spell_Lists::Command2_Click()
{
    if (const int cur = NPCspell->CurRow())
        NPCspell->RemoveRow(cur);
}

void Spell_Lists::COPY_Click()
{
    const int col = NPCspell->CurCol();
    // Returning before the clear keeps the earlier copy when there is no current row.
    if (NPCspell->CurRow() == 0)
        return;
    row_clipboard_.clear();
    for (int row = 1; row <= NPCspell->RowCount(); ++row) {
        // Only the current column decides whether a row counts as selected, but the whole row is
        // copied.
        if (!NPCspell->CellSelected(row, col))
            continue;
        QVariantList cells;
        for (int c = 1; c <= kEntryCols; ++c)
            cells << spell_cells::copy_of(*NPCspell, row, c);
        row_clipboard_ << cells;
    }
    paste->setEnabled(true);
}

// Overwrites rows from the current one downwards instead of inserting, and adds rows at the end as
// needed. With 5 rows, row 5 current and two copied rows, row 5 is overwritten, row 6 is added and
// filled, and a blank row 7 is added and then removed below.
void Spell_Lists::paste_Click()
{
    int i = NPCspell->CurRow();
    if (i == 0) {
        i = 1;
        if (NPCspell->RowCount() == 0)
            NPCspell->AddRow();
    }
    const QVariant list_id = list_id_for_new_rows();
    for (const QVariantList& cells : row_clipboard_) {
        for (int col = 1; col <= kEntryCols; ++col)
            spell_cells::put_read(*NPCspell, i, col, cells[col - 1], col == kEntryCols ? QVariant(qint64(0)) : QVariant());
        NPCspell->setCellValue(i, 1, QStringLiteral("NA"));
        // The copied list id is replaced, so rows copied from one list belong to the list they are
        // pasted into.
        NPCspell->setCellValue(i, 2, list_id);
        ++i;
        if (i > NPCspell->RowCount())
            NPCspell->AddRow();
    }
    QVector<int> nameless;
    // Sweeps the whole grid, not just the pasted rows: any row with an empty column 4 goes.
    for (int row = NPCspell->RowCount(); row >= 1; --row)
        if (NPCspell->CellText(row, 4).isEmpty())
            nameless << row;
    NPCspell->RemoveRows(nameless);
}

// Skipped rows are neither reported nor remembered, so a later row with the same spell is not a
// repeat of them. Text that is not a number is compared trimmed.
QVector<int> Spell_Lists::repeated_spell_rows(const QVector<int>& skipped) const
{
    QSet<QString> seen;
    QVector<int> repeats;
    for (int row = 1; row <= NPCspell->RowCount(); ++row) {
        if (skipped.contains(row))
            continue;
        qint64 id = 0;
        const QString key = spell_cells::whole_number(*NPCspell, row, 3, id) ? QString::number(id)
                                                                             : NPCspell->CellText(row, 3).trimmed();
        if (seen.contains(key))
            repeats << row;
        else
            seen.insert(key);
    }
    return repeats;
}

// Removes every row whose spell id (compared as a number where it reads as one) an earlier row holds.
void Spell_Lists::remove_dups() { NPCspell->RemoveRows(repeated_spell_rows({})); }

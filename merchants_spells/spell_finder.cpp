/*
 * Shows a small search window over the spells_new table. The constructor builds the widgets and
 * connects the two buttons; a search then reopens the shared connection, runs the query on the
 * shared recordset, refills the grid and closes the recordset. A failed reopening or query returns
 * before the grid is touched, so the previous results stay on it.
 */
#include "spell_finder.h"

#include "ButtonEx.h"
#include "ButtonFactory.h"
#include "Module1.h"
#include "SharedDb.h"

#include <QGridLayout>
#include <QStyle>
#include <algorithm>

namespace {

constexpr int kIdWidth = 32;  // the id column's width before a search

}  // namespace

spell_finder::spell_finder(QWidget* parent) : QWidget(parent)
{
    // close() deletes the window, so it must be created with new and not be used after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Find Spell by Keyword"));
    Text1 = new QLineEdit(QStringLiteral("heal"), this);
    Label1 = new QLabel(QStringLiteral("SPELL SEARCH WORD"), this);
    splist = new qv::IGrid(this);
    splist->AddCol(QStringLiteral("id"), kIdWidth);
    splist->AddCol(QStringLiteral("name"), 164);
    splist->setEditable(false);
    Command1 = buttons::make_picture_button(this, QStringLiteral("Search"));
    ButtonEx1 = buttons::make_picture_button(this, QStringLiteral("Go Back"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(Label1, 0, 0, 1, 2);
    layout->addWidget(Text1, 1, 0, 1, 2);
    layout->addWidget(Command1, 2, 0);
    layout->addWidget(ButtonEx1, 2, 1);
    layout->addWidget(splist, 3, 0, 1, 2);
    resize(260, 420);
    connect(Command1, &ButtonEx::Click, this, &spell_finder::Command1_Click);
    connect(ButtonEx1, &ButtonEx::Click, this, &spell_finder::ButtonEx1_Click);
}

void spell_finder::Command1_Click()
{
    if (!shared_db::reopen())
        return;
    data::Recordset& rs = *Module1::db_rs;
    try {
        // The word is bound as a parameter with % on both sides, so it matches anywhere in the
        // name; an empty word matches every spell whose name is not NULL.
        rs.Open(QStringLiteral("SELECT id, name FROM spells_new WHERE name LIKE ?"), Module1::db_conn,
                data::CursorType::Static, data::LockType::Optimistic,
                {QStringLiteral("%") + Text1->text().toLower() + QStringLiteral("%")});
    } catch (const data::DbError& e) {
        shared_db::show_failure(QStringLiteral("The spell search"), e);
        return;
    }
    splist->setRedraw(false);
    splist->setRowCount(0);
    splist->setRowCount(rs.RecordCount());
    QString widest;  // the longest id text: ids are what the window is for, so they show whole
    for (int row = 1; !rs.Eof(); rs.MoveNext(), ++row) {
        splist->setCellValue(row, 1, rs.Fields(0));
        splist->setCellUtf8(row, 2, rs.bytes(1));
        if (const QString id = splist->CellText(row, 1); id.size() > widest.size())
            widest = id;
    }
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, splist) + 1;
    // An id text 50 pixels wide with a margin of 3 gives 50 + 6 + 2 = 58; short ids keep the
    // starting 32.
    splist->setColWidth(1, std::max(kIdWidth, splist->fontMetrics().horizontalAdvance(widest) + 2 * margin + 2));
    splist->setRedraw(true);
    rs.Close();
}

void spell_finder::ButtonEx1_Click() { close(); }

/*
 * Turns a list of item names into rows of the main window's lootdrop grid. Identify splits the
 * text box into names, looks them up in batches and keeps names_ and ids_ as two lists of equal
 * length, where one index means one item. REPLACE and APPEND read these two lists and not the text
 * box, so text typed after an Identify has no effect on the rows until the next one. The quick
 * links add names to the box from a text file that is read anew at each click.
 */
#include "mass_add_loot.h"

#include "CrLfTextBox.h"
#include "Forms.h"
#include "ItemReader.h"
#include "MessageBox.h"
#include "Module1.h"
#include "NPC_EDIT.h"
#include "SharedDb.h"
#include "Window.h"
#include "numbers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

using Module1::db_conn;
using Module1::db_rs;

namespace {

const QString kDropsFile = QStringLiteral("resources/special_drops.txt");

// Removes the spaces (only spaces) at both ends.
QString trim_spaces(const QString& s)
{
    // a and b bound the part to keep, with b just past its end. For two spaces, "Cloth Cap" and
    // one space, a stops at 2 and b at 11, which gives mid(2, 9).
    qsizetype a = 0, b = s.size();
    while (a < b && s[a] == u' ')
        ++a;
    // The test b > a stops this loop when the text is all spaces; the result is then empty.
    while (b > a && s[b - 1] == u' ')
        --b;
    return s.mid(a, b - a);
}

// A count line of the quick-link file: a whole number of 0 or more, else -1.
int entry_count(const QString& field)
{
    bool ok = false;
    // toInt clears ok for an empty field, for "3.5" and for a number too large for int; "-2"
    // converts, but fails the test for 0 or more.
    const int n = field.trimmed().toInt(&ok);
    return ok && n >= 0 ? n : -1;
}

QPushButton* make_button(const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setAutoDefault(false);
    return b;
}

QLabel* make_label(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    return l;
}

}  // namespace

mass_add_loot::mass_add_loot(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Mass Loot Addition Tool"));
    Text1 = new ui::CrLfTextBox(this);
    Text1->setText(QStringLiteral("Cloth Cap\r\nRusty Dagger\r\nCloth Sleeves\r\nRusty Mace\r\n"));
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Command1 = make_button(QStringLiteral("1.                        Identify"), this);
    Command2 = make_button(QStringLiteral("2a.      REPLACE  LOOTDROP"), this);
    Command4 = make_button(QStringLiteral("2b.        APPEND LOOTDROP"), this);
    Command3 = make_button(QStringLiteral("Make  NEW LOOTDROP"), this);
    Command5 = make_button(QStringLiteral("Clear List"), this);
    Restore_list = make_button(QStringLiteral("Restore List"), this);
    for (int i = 0; i < 12; ++i) {
        loot1[i] = make_button(QStringLiteral("Cloth Items"), this);
        // i is captured by value, so each button keeps its own index from 0 to 11.
        connect(loot1[i], &QPushButton::clicked, this, [this, i] { loot1_Click(i); });
    }
    Label1 = make_label(QStringLiteral("Add your list in the Textbox and then identify the items. Next add them to "
                                       "your NPC's currently selected lootdrop. Then save the loot and you're done."),
                        this);
    Label2 = make_label(QStringLiteral("Restore ORIGINAL pasted list. Use when errors occur such as typos or you "
                                       "want to edit the list without ID's"),
                        this);
    Label3 = make_label(QStringLiteral("OR"), this);
    Label4 = make_label(QStringLiteral("USER DEFINABLE QUICK LINKITEMS FILE=special_drops.txt"), this);

    auto* actions = new QVBoxLayout;
    actions->addWidget(Label1);
    actions->addWidget(Command1);
    actions->addWidget(Command2);
    actions->addWidget(Command4);
    actions->addWidget(Label3);
    actions->addWidget(Command3);
    actions->addSpacing(8);
    actions->addWidget(Command5);
    actions->addWidget(Label2);
    actions->addWidget(Restore_list);
    actions->addStretch();
    auto* links = new QGridLayout;
    links->addWidget(Label4, 0, 0, 1, 2);
    // Two links per row, below the label in row 0: link 5 goes to row 1 + 5 / 2 = 3, column 5 % 2
    // = 1.
    for (int i = 0; i < 12; ++i)
        links->addWidget(loot1[i], 1 + i / 2, i % 2);
    auto* side = new QVBoxLayout;
    side->addLayout(actions);
    side->addLayout(links);
    auto* top = new QHBoxLayout(this);
    top->addWidget(Text1, 1);
    top->addLayout(side);
    Text1->setMinimumSize(300, 420);
    for (QPushButton* b : {Command1, Command2, Command4, Command3, Command5, Restore_list})
        b->setMinimumWidth(260);
    resize(640, 560);

    connect(Command1, &QPushButton::clicked, this, &mass_add_loot::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &mass_add_loot::Command2_Click);
    connect(Command4, &QPushButton::clicked, this, &mass_add_loot::Command4_Click);
    connect(Command3, &QPushButton::clicked, this, &mass_add_loot::Command3_Click);
    connect(Command5, &QPushButton::clicked, this, &mass_add_loot::Command5_Click);
    connect(Restore_list, &QPushButton::clicked, this, &mass_add_loot::Restore_list_Click);

    ui::set_top_most(this);
    // Both are switched on at the end of an Identify in which no name went without an id.
    Command2->setEnabled(false);
    Command4->setEnabled(false);
    // Has to follow the creation of the buttons, because it writes the captions into loot1.
    load_quick_links();
}

// Captions of the twelve quick links from the file; the links it cannot give are switched off.
void mass_add_loot::load_quick_links()
{
    text::ItemReader in(kDropsFile);
    // Counts the groups read in full, so after the loop it is also the index of the first link
    // without one. A group is a caption, a count and then that many pairs of fields.
    int groups = 0;
    QString problem;
    if (!in.is_open()) {
        problem = QStringLiteral("could not be read");
    } else {
        for (; groups < 12; ++groups) {
            QString caption, count;
            if (!in.next(caption) || !in.next(count)) {
                problem = QStringLiteral("holds only %1 of the 12 quick link groups").arg(groups);
                break;
            }
            const int n = entry_count(count);
            if (n < 0) {
                problem = QStringLiteral("gives \"%1\" as the number of entries of \"%2\"").arg(count, caption);
                break;
            }
            QString name, second;
            // The entries are only stepped over here, to check that they are there and to reach
            // the next caption. A count of 0 reads nothing and passes as whole.
            bool whole = true;
            for (int e = 0; e < n && whole; ++e)
                whole = in.next(name) && in.next(second);
            if (!whole) {
                problem = QStringLiteral("ends inside the entries of \"%1\"").arg(caption);
                break;
            }
            loot1[groups]->setText(caption);
        }
    }
    // If the file ends inside the eighth group, groups is 7 and links 7 to 11 go off. An
    // unreadable file leaves groups at 0, which switches off all twelve.
    for (int i = groups; i < 12; ++i)
        loot1[i]->setEnabled(false);
    if (!problem.isEmpty())
        ui::msg_box(QStringLiteral("The quick link file %1 %2: the quick links it does not give are switched off.")
                        .arg(kDropsFile, problem));
}

// A quick link: appends the names of its group in the file to the list.
void mass_add_loot::loot1_Click(int index)
{
    // The caption is the key into the file, so a group is found even if its place in the file has
    // changed since the window was opened.
    const QString caption = loot1[index]->text();
    text::ItemReader in(kDropsFile);
    QString line;
    bool found = false;
    // found is tested before the next read, so the reader stops right behind the caption and the
    // count is the next line it gives.
    while (!found && in.next_line(line))
        found = line == caption;
    QString count;
    // A missing caption, a missing count and an invalid count all end up as -1, so one test covers
    // the three.
    const int n = found && in.next_line(count) ? entry_count(count) : -1;
    if (n < 0) {
        ui::msg_box(QStringLiteral("The quick link \"%1\" is no longer in %2: nothing was added.").arg(caption, kDropsFile));
        return;
    }
    QString added;
    QString name, second;
    int read = 0;
    // read < n is tested first, so nothing beyond the group is read. Only complete pairs count:
    // with n = 5 and a file that ends inside the fourth pair, read stays 3 and three names are
    // added.
    for (; read < n && in.next(name) && in.next(second); ++read)
        added += name + QLatin1String("\r\n");
    Text1->append_text(added);
    if (read < n)
        ui::msg_box(QStringLiteral("%1 ends after %2 of the %3 entries of \"%4\": only those were added.")
                        .arg(kDropsFile)
                        .arg(read)
                        .arg(n)
                        .arg(caption));
}

// "Identify": looks up each name of the list as an item.
void mass_add_loot::Command1_Click()
{
    const QString all = Text1->text();
    if (all.isEmpty()) {
        ui::msg_box(QStringLiteral("Add items first by Clicking on 'Item Search'"));
        return;
    }
    QStringList names;
    // Blank lines, such as the one after the final line break, give no name. Order and duplicates
    // are kept, as each position is looked up by itself.
    for (const QString& part : all.split(QStringLiteral("\r\n"))) {
        const QString name = trim_spaces(part);
        if (!name.isEmpty())
            names << name;
    }
    // A new identification never pairs its names with the ids of an earlier one.
    names_ = names;
    // Sized before the database is opened, so that fill_rows can index ids_ by the positions of
    // names_ even if the lookup never runs. 0 stands for "not found".
    ids_ = QVector<qint32>(names_.size(), 0);
    if (!shared_db::reopen())
        return;
    Text1->setText(QString());
    ui::HourglassGuard hourglass;
    QString lines;
    qsizetype done = 0;
    bool failed = false;
    try {
        // With 1200 names the statements take 500, 500 and 200 of them.
        for (; done < names_.size(); done += kNamesPerStatement) {
            const qsizetype n = std::min<qsizetype>(kNamesPerStatement, names_.size() - done);
            // Each name is compared by the server exactly as a lookup of that name alone would be.
            QStringList parts;
            QVariantList params;
            // pos is the index in the whole list, so the second statement starts at 500. The inner
            // SELECT yields NULL for an unknown name, which still returns a row, and LIMIT 1 keeps
            // it to one value when several items share a name.
            for (qsizetype i = 0; i < n; ++i) {
                parts << QStringLiteral("(SELECT %1 AS pos, (SELECT items.id FROM items WHERE items.name = ? LIMIT 1))")
                             .arg(done + i);
                params << names_[done + i];
            }
            db_rs->Open(parts.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY pos"), db_conn,
                        data::CursorType::Static, data::LockType::Optimistic, params);
            for (db_rs->MoveFirst(); !db_rs->Eof(); db_rs->MoveNext()) {
                // The row is placed by its own pos rather than by its order of arrival; the range
                // check keeps an unexpected pos from writing outside this batch.
                const qsizetype i = db_rs->Fields(0).toLongLong();
                if (i >= done && i < done + n && !db_rs->is_null(1))
                    ids_[i] = db_rs->Fields(1).toInt();
            }
            db_rs->Close();
            // Lines are added only once the batch has been read in full, so the catch below shows
            // just the finished batches.
            for (qsizetype i = done; i < done + n; ++i) {
                failed = failed || ids_[i] == 0;
                lines += QString::number(ids_[i]) + QLatin1String("  ") + names_[i] + QLatin1String("\r\n");
            }
        }
    } catch (const data::DbError& e) {
        // If the second statement fails, the box shows the first 500 names with their ids. names_
        // still holds the whole list, so "Restore List" can bring it back.
        Text1->setText(lines);
        shared_db::show_failure(QStringLiteral("Identify"), e);
        return;
    }
    Text1->setText(lines);
    if (failed) {
        ui::msg_box(QStringLiteral("one or more items did not identify - item id=0 in textbox"));
        return;
    }
    Command2->setEnabled(true);
    Command4->setEnabled(true);
}

// Writes the identified items into the lootdrop grid from first_row on.
void mass_add_loot::fill_rows(int first_row, int chance)
{
    qv::IGrid& g = *forms::get<NPC_EDIT>()->lootstuff;
    // Grid rows count from 1. Appending 2 names to 3 rows comes with first_row 4, which gives 3 +
    // 2 = 5 rows, the new ones being 4 and 5.
    g.setRowCount(first_row - 1 + int(names_.size()));
    for (int i = 0; i < names_.size(); ++i) {
        const int r = first_row + i;
        // The order has to match the lootstuff columns set up in NPC_EDIT::set_up_grids: item id,
        // name, equipped, chance, charges, lowest and highest level, multiplier.
        const QVariant cells[] = {ids_[i], names_[i], QStringLiteral("NO"), chance, 1, 0, 127, 1};
        for (int c = 1; c <= 8; ++c)
            g.setCellValue(r, c, cells[c - 1]);
    }
}

namespace {
void say_nothing_identified()
{
    ui::msg_box(QStringLiteral("No item was identified: identify a list of item names first. The lootdrop grid "
                               "was not changed."));
}
}  // namespace

// "2a.      REPLACE  LOOTDROP"
void mass_add_loot::Command2_Click()
{
    // names_ can be empty with the button on, since a box holding only spaces identifies without a
    // failure. The return also keeps the division below from dividing by 0.
    if (names_.isEmpty()) {
        say_nothing_identified();
        return;
    }
    forms::get<NPC_EDIT>()->lootstuff->setRowCount(0);
    // Integer division rounds down: 3 names get 33 each, 99 in total.
    fill_rows(1, 100 / int(names_.size()));
}

// "2b.        APPEND LOOTDROP"
void mass_add_loot::Command4_Click()
{
    qv::IGrid& g = *forms::get<NPC_EDIT>()->lootstuff;
    const int n = g.RowCount();
    // Only a total of 0 is refused. With rows in the grid but no names, the chances are still
    // spread evenly over those rows.
    if (n + names_.size() == 0) {
        say_nothing_identified();
        return;
    }
    const int chance = 100 / (n + int(names_.size()));
    // The chances the old rows had are overwritten: 2 rows and 2 new names end up at 25 each.
    for (int r = 1; r <= n; ++r)
        g.setCellValue(r, 4, chance);
    fill_rows(n + 1, chance);
}

// "Make  NEW LOOTDROP"
void mass_add_loot::Command3_Click() { forms::get<NPC_EDIT>()->NEW_LOOTDROP_ID_MAKE(); }

// "Clear List"
void mass_add_loot::Command5_Click() { Text1->setText(QString()); }

// "Restore List": the names of the last identification, without their ids.
void mass_add_loot::Restore_list_Click()
{
    // Leaving out the ids matters for another Identify, which would otherwise look up the id and
    // the name together as one item name.
    QString text;
    for (const QString& name : names_)
        text += name + QLatin1String("\r\n");
    Text1->setText(text);
}

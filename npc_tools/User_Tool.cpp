/*
 * Builds a column of buttons from one table and answers their clicks. Most handlers put a text
 * into the references window through reference_lists, and HP_Help_Click fills that window itself.
 * name_me_Click opens the name generator. Only modify_exp_Click uses the database: it reads the
 * current multiplier through the shared recordset, asks for a new one and updates rule_values, so
 * the connection must be reopened before either statement runs.
 */
#include "User_Tool.h"

#include "ButtonFactory.h"
#include "Forms.h"
#include "LiteBtnCtrl.h"
#include "MessageBox.h"
#include "Module1.h"
#include "Name_Generator.h"
#include "SharedDb.h"
#include "Window.h"
#include "hp_table.h"
#include "numbers.h"
#include "reference_lists.h"
#include "references.h"
#include "Working.h"

#include <QApplication>
#include <QVBoxLayout>
#include <optional>

using Module1::db_conn;
using Module1::db_rs;

namespace {

// The last row of race_table that Races_Help_Click lists. Its loop starts at 1 and includes this
// row, so the table must reach index 429.
constexpr int kRacesListed = 429;
// Used only in the message about a missing row. The SELECT and the UPDATE in modify_exp_Click
// spell the rule name out themselves, so a change of name has to be made in all three places.
const QString kExpRule = QStringLiteral("Character:ExpMultiplier");

}  // namespace

User_Tool::User_Tool(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("User Tools"));
    auto* layout = new QVBoxLayout(this);
    // One row per button: the member that keeps it, its object name, its caption and its handler.
    // The order here is the order down the window.
    const std::tuple<LiteBtnCtrl* User_Tool::*, const char*, const char*, void (User_Tool::*)()> buttons[] = {
        {&User_Tool::Races_Help, "Races_Help", "RACES", &User_Tool::Races_Help_Click},
        {&User_Tool::Class_Help, "Class_Help", "CLASSES", &User_Tool::Class_Help_Click},
        {&User_Tool::Gender_Help, "Gender_Help", "GENDER", &User_Tool::Gender_Help_Click},
        {&User_Tool::Size_Help, "Size_Help", "SIZE", &User_Tool::Size_Help_Click},
        {&User_Tool::Attacks_Help, "Attacks_Help", "SPECIAL ATTACKS", &User_Tool::Attacks_Help_Click},
        {&User_Tool::HP_Help, "HP_Help", "HP CALCULATION", &User_Tool::HP_Help_Click},
        {&User_Tool::Body_Help, "Body_Help", "BODY TYPES", &User_Tool::Body_Help_Click},
        {&User_Tool::modify_exp, "modify_exp", "EXP MODIFIER", &User_Tool::modify_exp_Click},
        {&User_Tool::name_me, "name_me", "NAME GENERATOR", &User_Tool::name_me_Click},
    };
    for (const auto& [member, name, text, handler] : buttons) {
        // The array above is also called buttons, but a name before :: is looked up only among
        // namespaces and types, so this still reaches the namespace.
        LiteBtnCtrl* b = buttons::make_light_button(this, QString::fromLatin1(name), QString::fromLatin1(text));
        b->setFixedSize(180, 28);
        layout->addWidget(b);
        connect(b, &LiteBtnCtrl::Click, this, handler);
        // The button members have no value until this assignment, so nothing may use them before
        // the loop has run.
        this->*member = b;
    }
    ui::set_top_most(this);
}

void User_Tool::Races_Help_Click()
{
    QStringList lines{QStringLiteral("Race ID's and Race")};
    // Each line is columns 1 and 2 of a race_table row with a tab between them, under the heading
    // line.
    for (int k = 1; k <= kRacesListed; ++k)
        lines << Module1::race_table[k][1] + "\t" + Module1::race_table[k][2];
    reference_lists::show(reference_lists::as_lines(lines));
}

void User_Tool::Class_Help_Click() { reference_lists::show(reference_lists::class_list()); }

void User_Tool::Gender_Help_Click() { reference_lists::show(reference_lists::gender_list()); }

void User_Tool::Size_Help_Click() { reference_lists::show(reference_lists::size_list()); }

void User_Tool::Attacks_Help_Click()
{
    reference_lists::show(reference_lists::as_lines(
        {"Special Attacks", "E Enrage", "F Flurry", "R Rampage", "S Summon", "T Triple Attack", "Q Quadruple Attack",
         "U Unslowable", "M Unmezzable", "C Uncharmable", "N Unstunable"}));
}

// The table shows at 8 points, and so does every later text until the window is closed by its frame.
void User_Tool::HP_Help_Click()
{
    references* r = forms::show<references>();
    // font() is copied here, so the new size takes effect only through setFont; the family and
    // style stay as they were.
    QFont f = r->output->font();
    f.setPointSizeF(8);
    r->output->setFont(f);
    r->output->setPlainText(hp_table());
}

void User_Tool::Body_Help_Click() { reference_lists::show_body_types(); }

// Shows the multiplier, asks for a new one and writes it into every ruleset's row.
void User_Tool::modify_exp_Click()
{
    // Held in an optional so that it can end before the user is asked for a value and start again
    // for the UPDATE. An early return ends it as well.
    std::optional<ui::Working> busy(std::in_place, this);
    if (!shared_db::reopen())
        return;
    QString current;
    try {
        db_rs->Open(QStringLiteral("SELECT rule_value FROM rule_values WHERE rule_name='Character:ExpMultiplier'"),
                    db_conn, data::CursorType::Static, data::LockType::Optimistic);
        const bool found = db_rs->RecordCount() > 0;
        if (found)
            current = db_rs->text(0);
        // The recordset is closed before any message box waits for the user, which is why the
        // value and the found flag are copied out first. Only one row's value is read, even if
        // several rulesets have the rule.
        db_rs->Close();
        if (!found) {
            ui::msg_box(QStringLiteral("rule_values has no %1 row: the EXP modifier cannot be read or changed.")
                            .arg(kExpRule));
            return;
        }
    } catch (const data::DbError& e) {
        shared_db::show_failure(QStringLiteral("Reading the EXP modifier"), e);
        return;
    }
    busy.reset();
    ui::msg_box(QStringLiteral("Current EXP Modifier=") + current);
    const QString answer = ui::input_box(QStringLiteral("New value?\nCancel=NO SAVE"));
    // An empty answer counts as Cancel, so clearing the box and pressing OK saves nothing either.
    if (answer.isEmpty())
        return;
    double value = 0;
    // typed_number returns the text of its refusal, or an empty string once value holds the
    // number.
    if (const QString refused = text::typed_number(QStringLiteral("The answer to \"New value?\""), answer, false, value);
        !refused.isEmpty()) {
        ui::msg_box(refused + QStringLiteral(" Nothing was changed."));
        return;
    }
    // Zero ends the call without a message, so a multiplier of 0 cannot be set from here.
    if (value == 0)
        return;
    // The stored text is made from the parsed number, not from the answer as typed, and the
    // closing message shows this same text.
    const QString written = text::number_text(value);
    busy.emplace(this);
    try {
        db_conn->Execute(QStringLiteral("UPDATE rule_values SET rule_value=? WHERE rule_name='Character:ExpMultiplier'"),
                         {written});
        // The next click starts with shared_db::reopen, so the connection need not stay open
        // between uses.
        db_conn->Close();
    } catch (const data::DbError& e) {
        shared_db::show_failure(QStringLiteral("Changing the EXP modifier"), e);
        return;
    }
    busy.reset();
    ui::msg_box(QStringLiteral("Completed! - EXP Modifier Changed To:") + written);
    QApplication::beep();
}

void User_Tool::name_me_Click() { forms::show<Name_Generator>(); }

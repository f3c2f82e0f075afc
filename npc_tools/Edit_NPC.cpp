/*
 * Builds the window that composes one npc_types row and inserts it. build_controls makes the
 * widgets and connects their signals; load then fills the lists, and its selections already run
 * the slots that propose hit points and show a race picture. find_unused_id_Click puts a free id
 * in the box and reveals the create button. LiteBtnCtrl1_Click checks that id and passes it to
 * create_npc, which checks the boxes, merges a template row with the choices and writes one
 * INSERT. The queries here share the recordset in Module1, so one query is closed before the next
 * opens.
 */
#include "Edit_NPC.h"

#include "ButtonFactory.h"
#include "Labels.h"
#include "LiteBtnCtrl.h"
#include "MessageBox.h"
#include "Module1.h"
#include "SharedDb.h"
#include "Window.h"
#include "npc_id_range.h"
#include "numbers.h"
#include "Working.h"

#include <QPainter>
#include <QPixmap>
#include <cmath>

namespace {

// Upper limits on the table rows that load lists. Its loops also stop at the table's end, so a
// shorter table gives a shorter list.
constexpr int kRaceRows = 360;
constexpr int kClassRows = 37;
constexpr int kFirstCopiedPosition = 4;  // id, name, lastname, level are the maker's own
const QString kCreate = QStringLiteral("CREATE THIS NPC");
const QString kExit = QStringLiteral("EXIT");
const QString kWorking = QStringLiteral("WORKING...");

// Returns the widget with its own type, so that a control can be created, placed and assigned in
// one expression. The parent passed to the widget's constructor owns it, not the member that
// points to it.
template <class T>
T* place(T* w, const QRect& at)
{
    w->setGeometry(at);
    return w;
}

// Column 1 of the first table row from 1 to `rows` whose name equals `name` exactly; empty when none.
QString id_of(const Module1::RefTable& table, int rows, const QString& name)
{
    // Column 2 holds the name and column 1 the id, as text. When two rows share a name, the later
    // one's id cannot be reached from the lists, because they pass on only the name.
    for (int k = 1; k <= rows && k < int(table.size()); ++k)
        if (table[k][2] == name)
            return table[k][1];
    return {};
}

// The number a box holds (the number it starts with when it holds more), bound as a whole number when it is one.
QVariant box_number(const QString& text)
{
    // Lenient on its own: "1,500" gives 1. For typed boxes refused_box runs the strict
    // text::typed_number first, so that such a text is refused before create_npc binds it.
    double v = 0;
    if (!text::whole_number(text, v))
        v = text::leading_number(text);
    return npc_ids::param(v);
}

// The values a creation writes, in column order; a later value of a column replaces an earlier one.
class NewRow {
public:
    void set(const QString& column, const QVariant& value)
    {
        // A column must stand only once in the INSERT, and names read from the database may differ
        // in case from the literals used here, hence the case-insensitive search. A template hp of
        // 500 followed by a typed 148 leaves one hp column holding 148, in its first place.
        for (auto& [name, v] : values_)
            if (name.compare(column, Qt::CaseInsensitive) == 0) {
                v = value;
                return;
            }
        values_.push_back({column, value});
    }
    QString insert_statement() const
    {
        // Values are bound, but column names cannot be, so they are quoted with backticks and a
        // backtick inside a name is doubled. Two columns id and name give "INSERT INTO npc_types
        // (`id`,`name`) VALUES (?,?)".
        QStringList names, marks;
        for (const auto& [name, v] : values_) {
            names << QStringLiteral("`%1`").arg(QString(name).replace(u'`', QStringLiteral("``")));
            marks << QStringLiteral("?");
        }
        return QStringLiteral("INSERT INTO npc_types (%1) VALUES (%2)").arg(names.join(u','), marks.join(u','));
    }
    QVariantList params() const
    {
        // Walks values_ in the same order as insert_statement, so the nth value belongs to the nth
        // question mark. Calling set between the two calls could break that match.
        QVariantList out;
        for (const auto& [name, v] : values_)
            out << v;
        return out;
    }

private:
    // A vector rather than a map, because the order of insertion ties names, marks and parameters
    // together.
    std::vector<std::pair<QString, QVariant>> values_;
};

}  // namespace

Edit_NPC::Edit_NPC(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral(" "));
    // The order matters: load fills and selects in controls that build_controls creates, and
    // relies on the signals being connected by then.
    build_controls();
    load();
}

Edit_NPC::~Edit_NPC() = default;

void Edit_NPC::build_controls()
{
    setFixedSize(670, 440);
    ui::caption_label(this, QStringLiteral("NAMED:"), {10, 12, 56, 22});
    name_select = place(new QLineEdit(QStringLiteral("New_NPC"), this), {70, 10, 170, 24});
    npcid = place(new QLineEdit(QStringLiteral("0000"), this), {10, 44, 90, 24});
    find_unused_id = buttons::make_line_button(this, QStringLiteral("find_unused_id"),
                                               QStringLiteral("NEXT UNUSED id"), {106, 44, 134, 24});
    race_text = ui::caption_label(this, QStringLiteral("I WANT A HUMAN"), {10, 76, 230, 20});
    race_select = place(new QListWidget(this), {10, 98, 230, 150});
    class_text = ui::caption_label(this, QStringLiteral("CLASS NAME"), {10, 254, 230, 20});
    class_select = place(new QListWidget(this), {10, 276, 230, 112});
    Command1 = place(new QPushButton(QStringLiteral("view all class combos"), this), {10, 396, 230, 28});

    const int lx = 256, bx = 330;
    ui::caption_label(this, QStringLiteral("LEVEL"), {lx, 12, 70, 22});
    Level_select = place(new QComboBox(this), {bx, 10, 80, 24});
    // Placeholder texts show only while no entry is selected; they are not entries and have no
    // index.
    Level_select->setPlaceholderText(QStringLiteral("Combo1"));
    ui::caption_label(this, QStringLiteral("HP"), {lx, 46, 70, 22});
    hp_input = place(new QLineEdit(QStringLiteral("10"), this), {bx, 44, 100, 24});
    ui::caption_label(this, QStringLiteral("MIN DMG"), {lx, 80, 70, 22});
    min_input = place(new QLineEdit(QStringLiteral("5"), this), {bx, 78, 100, 24});
    ui::caption_label(this, QStringLiteral("MAX DMG"), {lx, 114, 70, 22});
    max_input = place(new QLineEdit(QStringLiteral("10"), this), {bx, 112, 100, 24});
    Command2 = place(new QPushButton(QStringLiteral("Get Values from DB"), this), {lx, 146, 174, 28});
    ui::caption_label(this, QStringLiteral("GENDER"), {lx, 188, 70, 22});
    gender_select = place(new QComboBox(this), {bx, 186, 110, 24});
    gender_select->setPlaceholderText(QStringLiteral("Combo1"));
    ui::caption_label(this, QStringLiteral("TEXTURE"), {lx, 222, 70, 22});
    texture = place(new QComboBox(this), {bx, 220, 60, 24});
    texture->setPlaceholderText(QStringLiteral("0"));
    ui::caption_label(this, QStringLiteral("SPELLS"), {lx, 256, 70, 22});
    spells_select = place(new QComboBox(this), {bx, 254, 110, 24});
    spells_select->setPlaceholderText(QStringLiteral("Combo1"));
    Label1 = ui::caption_label(this, QStringLiteral("is a BOT"), {lx, 290, 70, 22});
    isBOT = place(new QComboBox(this), {bx, 288, 70, 24});  // empty while bots are off
    LiteBtnCtrl1 = buttons::make_line_button(this, QStringLiteral("LiteBtnCtrl1"), kCreate, {lx, 336, 174, 34});
    LiteBtnCtrl2 = buttons::make_line_button(this, QStringLiteral("LiteBtnCtrl2"), kExit, {lx, 392, 100, 30});

    Image1 = place(new QLabel(this), {452, 10, 208, 300});
    // Race pictures of whatever size are stretched to the label's 208 by 300 pixels.
    Image1->setScaledContents(true);
    Image1->setFrameShape(QFrame::Box);

    // Connected before load runs, so selections made by code reach the slots just as the user's
    // do. The level slot, for one, replaces the starting texts of the HP and damage boxes.
    connect(Level_select, &QComboBox::currentIndexChanged, this, &Edit_NPC::Level_select_Click);
    connect(race_select, &QListWidget::currentRowChanged, this, &Edit_NPC::race_select_Click);
    connect(texture, &QComboBox::currentIndexChanged, this, &Edit_NPC::texture_Click);
    connect(class_select, &QListWidget::currentRowChanged, this, &Edit_NPC::class_select_Click);
    connect(Command1, &QPushButton::clicked, this, &Edit_NPC::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Edit_NPC::Command2_Click);
    connect(find_unused_id, &LiteBtnCtrl::Click, this, &Edit_NPC::find_unused_id_Click);
    connect(LiteBtnCtrl1, &LiteBtnCtrl::Click, this, &Edit_NPC::LiteBtnCtrl1_Click);
    connect(LiteBtnCtrl2, &LiteBtnCtrl::Click, this, &Edit_NPC::LiteBtnCtrl2_Click);
}

void Edit_NPC::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The gradient runs from the top edge to the bottom one, so the colour changes only with
    // height. Child controls are painted over it.
    QLinearGradient ground(0, 0, 0, height());
    ground.setColorAt(0, QColor(0xe8, 0xe0, 0xc8));
    ground.setColorAt(1, QColor(0xc0, 0xb0, 0x88));
    p.fillRect(rect(), ground);
}

void Edit_NPC::load()
{
    npcid->setText(QString::number(Module1::new_npc_id_start));
    // Table rows count from 1 and list rows from 0: list row r shows table row r + 1.
    for (int k = 1; k <= kRaceRows && k < int(Module1::race_table.size()); ++k)
        race_select->addItem(Module1::race_table[k][2]);
    // Selects the second entry, since list rows count from 0. The change signal sets the caption
    // and the first picture.
    race_select->setCurrentRow(1);
    for (int t = 0; t <= 8; ++t)
        texture->addItem(QString::number(t));
    // No texture is selected at first, so the box shows its placeholder "0". show_race_picture and
    // create_npc both take the index -1 as texture 0.
    texture->setCurrentIndex(-1);
    for (int k = 1; k <= kClassRows && k < int(Module1::class_table.size()); ++k)
        class_select->addItem(Module1::class_table[k][2]);
    class_select->setCurrentRow(1);
    // Entry i stands for level i + 1; the slots and create_npc work the level out from the index,
    // so the list must start at 1 without gaps.
    for (int level = 1; level <= 75; ++level)
        Level_select->addItem(QString::number(level));
    Level_select->setCurrentIndex(0);
    spells_select->addItem(QStringLiteral("NONE"));
    // A failed read does not stop the window from opening: the list keeps "NONE" and the names
    // read so far, and the remaining controls are still set up below.
    if (shared_db::reopen()) {
        try {
            Module1::db_rs->Open(QStringLiteral("SELECT name FROM npc_spells"), Module1::db_conn);
            for (; !Module1::db_rs->Eof(); Module1::db_rs->MoveNext())
                spells_select->addItem(Module1::db_rs->text(0));
            Module1::db_rs->Close();
        } catch (const data::DbError& e) {
            shared_db::show_failure(QStringLiteral("Loading the spell lists"), e);
        }
    }
    spells_select->setCurrentIndex(0);
    // The position of an entry is the number written to the gender column: MALE 0, FEMALE 1,
    // MONSTER 2. Reordering the entries would change what is stored.
    gender_select->addItems({QStringLiteral("MALE"), QStringLiteral("FEMALE"), QStringLiteral("MONSTER")});
    gender_select->setCurrentIndex(0);
    // Hidden until find_unused_id_Click has run a search.
    LiteBtnCtrl1->hide();
    isBOT->setEnabled(false);
    Label1->setEnabled(false);
    if (Module1::bots_enabled) {
        isBOT->setEnabled(true);
        Label1->setEnabled(true);
        isBOT->addItems({QStringLiteral("YES"), QStringLiteral("NO")});
        // Preselects "NO", so a bot is made only on an explicit choice. While bots are off the box
        // has no entries and its text never equals the "YES" that create_npc looks for.
        isBOT->setCurrentIndex(1);
    }
}

// Hit points and damage proposed for the chosen level.
void Edit_NPC::Level_select_Click()
{
    // Level 12 gives 295 + 161.28 = 456.28, cut to 456 hit points, with damage from 12 to 36. Each
    // change of level overwrites whatever was typed in the three boxes.
    const double level = Level_select->currentIndex() + 1;
    hp_input->setText(QString::number(qint64(std::floor((25 * level - 5) + 1.12 * level * level))));
    max_input->setText(u' ' + QString::number(qint64(3 * level)));
    min_input->setText(u' ' + QString::number(qint64(level)));
}

void Edit_NPC::race_select_Click()
{
    // The current item is null when nothing is selected; the caption then keeps its last text.
    if (QListWidgetItem* item = race_select->currentItem())
        race_text->setText(QStringLiteral("I WANT A ") + item->text());
    show_race_picture();
}

void Edit_NPC::texture_Click() { show_race_picture(); }

void Edit_NPC::class_select_Click()
{
    if (QListWidgetItem* item = class_select->currentItem())
        class_text->setText(QStringLiteral("CLASS: ") + item->text());
}

QString Edit_NPC::race_id() const
{
    // The list holds names only, so the id is looked up again from the name. The result is empty
    // when nothing is selected or no row matches.
    const QListWidgetItem* item = race_select->currentItem();
    return item ? id_of(Module1::race_table, Module1::race_count, item->text()) : QString();
}

QString Edit_NPC::class_id() const
{
    const QListWidgetItem* item = class_select->currentItem();
    return item ? id_of(Module1::class_table, kClassRows, item->text()) : QString();
}

// The default picture, then the race's picture for the chosen texture when there is one.
void Edit_NPC::show_race_picture()
{
    Image1->setPixmap(QPixmap(QStringLiteral("resources/vuzarorev.bmp")));
    // The texture becomes a letter after the race number, 0 being "a": race 12 with texture 2
    // looks for 12c.jpg, as 97 + 2 is the code of "c".
    const int t = std::max(0, texture->currentIndex());
    const auto race = npc_ids::whole(text::leading_number(race_id()));
    const QString file = QStringLiteral("resources\\images\\%1%2.jpg").arg(race.value_or(0)).arg(QChar(char16_t(97 + t)));
    // A race without a picture for this texture keeps the default one set above, rather than the
    // picture of the race chosen before.
    if (Module1::file_exists(file))
        Image1->setPixmap(QPixmap(ui::local_path(file)));
}

// "view all class combos": the classes that the database holds for the chosen race.
void Edit_NPC::Command1_Click()
{
    if (!shared_db::reopen())
        return;
    QString list = QStringLiteral("CLASSES IN YOUR DATABASE FOR THIS RACE\r\n");
    bool found = false;
    try {
        data::Recordset& rs = *Module1::db_rs;
        rs.Open(QStringLiteral("SELECT DISTINCT class FROM npc_types WHERE race=?"), Module1::db_conn,
                data::CursorType::Static, data::LockType::ReadOnly, {box_number(race_id())});
        for (; !rs.Eof(); rs.MoveNext()) {
            // Passing the value through a number gives it one spelling, so that it can be compared
            // as text with the ids in class_table. A class that the table does not list is left
            // out of the message.
            const QString id = text::number_text(text::leading_number(rs.text(0)));
            for (int k = 1; k <= kClassRows; ++k)
                if (Module1::class_table[k][1] == id) {
                    list += Module1::class_table[k][2] + QStringLiteral("\r\n");
                    found = true;
                    break;
                }
        }
        rs.Close();
    } catch (const data::DbError& e) {
        shared_db::show_failure(QStringLiteral("view all class combos"), e);
        return;
    }
    ui::msg_box(found ? list : QStringLiteral("No Classes found for this Race in your db!"));
}

// "Get Values from DB": the damage of an NPC of the chosen level.
void Edit_NPC::Command2_Click()
{
    if (!shared_db::reopen())
        return;
    const int level = Level_select->currentIndex() + 1;
    try {
        data::Recordset& rs = *Module1::db_rs;
        // Without an ORDER BY the database picks which NPC of that level answers. Rows lacking
        // either damage value are skipped, so both boxes are filled from one NPC.
        rs.Open(QStringLiteral("SELECT mindmg, maxdmg FROM npc_types WHERE level=? AND mindmg IS NOT NULL AND "
                               "maxdmg IS NOT NULL LIMIT 1"),
                Module1::db_conn, data::CursorType::Static, data::LockType::ReadOnly, {level});
        if (rs.Eof()) {
            rs.Close();
            ui::msg_box(QStringLiteral("No NPC of level %1 with damage values was found in your database: the damage "
                                       "boxes are unchanged.")
                            .arg(level));
            return;
        }
        // The boxes take whole numbers, so a fraction is cut downwards: 12.7 becomes 12.
        const auto whole_text = [&](int field) {
            return QString::number(qint64(std::floor(text::leading_number(rs.text(field)))));
        };
        min_input->setText(whole_text(0));
        max_input->setText(whole_text(1));
        rs.Close();
    } catch (const data::DbError& e) {
        shared_db::show_failure(QStringLiteral("Get Values from DB"), e);
    }
}

// "NEXT UNUSED id": the first free id from the box's number (the range start when it holds 0) up to the range
// end; the box is emptied when there is none. The create button shows either way.
void Edit_NPC::find_unused_id_Click()
{
    if (!shared_db::reopen())
        return;
    double from = text::leading_number(npcid->text());
    // Writes the range start into the box as well, so that the box shows where the search began
    // even if the search then fails.
    if (from == 0) {
        npcid->setText(QString::number(Module1::new_npc_id_start));
        from = Module1::new_npc_id_start;
    }
    // No value here means that the number does not fit an id; it is refused before the database is
    // asked.
    const auto start = npc_ids::whole(from);
    if (!start) {
        ui::msg_box(npc_ids::too_large(QStringLiteral("The id"), npcid->text()));
        return;
    }
    try {
        const auto free = Module1::find_free_ids(npc_ids::kPrefix, *start, Module1::new_npc_id_end,
                                                 Module1::FreeIdsWanted::First);
        npcid->setText(free.first ? QString::number(*free.first) : QString());
    } catch (const data::DbError& e) {
        shared_db::show_failure(QStringLiteral("NEXT UNUSED id"), e);
        return;
    }
    // Reached only after a search that ran: a refused id or a database failure leaves the button
    // as it was.
    LiteBtnCtrl1->show();
}

void Edit_NPC::restore_captions()
{
    LiteBtnCtrl2->setCaption(kExit);
    LiteBtnCtrl1->setCaption(kCreate);
}

// "CREATE THIS NPC".
void Edit_NPC::LiteBtnCtrl1_Click()
{
    // A character that cannot be seen is named wherever it stands: before the digits it would read as no number.
    const QString typed = npcid->text();
    double number = 0;
    // Only a text with unseen characters is refused at this point. Other malformed texts go on to
    // the zero and range checks below, and to refused_box, which applies typed_number without that
    // condition.
    if (const QString why = text::typed_number(QStringLiteral("The box id"), typed, true, number);
        !why.isEmpty() && !text::unseen_characters(typed).isEmpty()) {
        ui::msg_box(why + QStringLiteral(" Nothing was created."));
        return;
    }
    number = text::leading_number(typed);
    if (number == 0) {
        ui::msg_box(QStringLiteral("You need to click 'NEXT UNUSED id' to find a Valid Unused id first"));
        return;
    }
    const auto id = npc_ids::whole(number);
    // Comparing the converted id with the number read catches fractions as well: 1000.5 equals no
    // whole id, so it is refused instead of being cut to 1000.
    if (!id || *id != number) {
        ui::msg_box(QStringLiteral("The id \"%1\" is not a whole number from -2147483648 to 2147483647: click 'NEXT "
                                   "UNUSED id' to find a Valid Unused id. Nothing was created.")
                        .arg(npcid->text()));
        return;
    }
    // From here the captions say that work is under way. Each return in create_npc puts them back
    // itself, and the handler below does so when an exception leaves it; a new way out must do the
    // same.
    ui::Working busy(this, [this] {
        LiteBtnCtrl2->setCaption(kWorking);
        LiteBtnCtrl1->setCaption(kWorking);
    });
    try {
        create_npc(*id);
    } catch (const data::DbError& e) {
        restore_captions();
        if (e.duplicate_key()) {
            // The id was free when "NEXT UNUSED id" found it: another session has made an NPC under it since.
            ui::msg_box(QStringLiteral("The NPC was not created: NPC id %1 is taken, another session (another copy of "
                                       "the editor or a script) has made an NPC with it. Click 'NEXT UNUSED id' for "
                                       "a free id. Nothing was created.")
                            .arg(*id));
            return;
        }
        ui::msg_box(e.lock_conflict()
                        ? shared_db::other_session_text(QStringLiteral("Creating the NPC"), {},
                                                        QStringLiteral("Create it again"))
                        : QStringLiteral("The NPC was not created: the database refused it.\r\n") + e.message());
    }
}

// The refusal of the first box whose value its column cannot hold (a lenient server would store the nearest
// value it can: 0 for a minimum damage of -5), or of a number box that does not hold a number wholly ("1,500"
// would make a 1-HP NPC, "abc" a 0-HP one) or holds a fraction for a whole-number column; empty when every box
// fits.
QString Edit_NPC::refused_box()
{
    const struct {
        const QLineEdit* box;
        const char* caption;
        const char* column;
        bool number;
    } boxes[] = {{npcid, "id", "id", true},           {name_select, "NAMED", "name", false},
                 {hp_input, "HP", "hp", true},        {min_input, "MIN DMG", "mindmg", true},
                 {max_input, "MAX DMG", "maxdmg", true}};
    const QString nothing = QStringLiteral(" Nothing was created.");
    for (const auto& b : boxes) {
        const QString where = QStringLiteral("The box %1").arg(QLatin1String(b.caption));
        if (b.number) {
            // The column's own type decides whether a fraction is allowed. When the type is not
            // known, only the check for a proper number applies.
            const std::optional<column_types::Type> t =
                npc_types_columns.of(Module1::db_conn, QStringLiteral("npc_types"), QLatin1String(b.column));
            double v = 0;
            if (const QString why = text::typed_number(where, b.box->text(),
                                                       t && t->kind == column_types::Kind::Integer, v);
                !why.isEmpty())
                return why + nothing;
        }
        // Converted just as create_npc converts it, so the value tested against the column is the
        // one that will be written.
        const QVariant value = b.number ? box_number(b.box->text()) : QVariant(b.box->text());
        if (const QString refused = npc_types_columns.refusal(Module1::db_conn, QStringLiteral("npc_types"),
                                                              QLatin1String(b.column), value, where);
            !refused.isEmpty())
            return refused + nothing;
    }
    return {};
}

void Edit_NPC::create_npc(qint32 id)
{
    if (!shared_db::reopen()) {
        restore_captions();
        return;
    }
    // Runs before any query of the creation, so a value that does not fit is reported while
    // nothing has been written.
    if (const QString refused = refused_box(); !refused.isEmpty()) {
        restore_captions();
        ui::msg_box(refused);
        return;
    }
    data::Connection& c = *Module1::db_conn;
    data::Recordset& rs = *Module1::db_rs;
    // The id 0 is written for "NONE", and also when the chosen name is no longer in npc_spells.
    QVariant spells = 0;
    if (spells_select->currentText() != QStringLiteral("NONE")) {
        rs.Open(QStringLiteral("SELECT id FROM npc_spells WHERE name=? LIMIT 1"), Module1::db_conn,
                data::CursorType::Static, data::LockType::ReadOnly, {spells_select->currentText()});
        if (!rs.Eof())
            spells = rs.Fields(0);
        rs.Close();
    }
    const QVariant race = box_number(race_id());
    const QString klass = class_id();
    const int level = Level_select->currentIndex() + 1;
    const int gender = gender_select->currentIndex();

    // The template: the first NPC of the race below the chosen level, highest level first.
    rs.Open(QStringLiteral("SELECT * FROM npc_types WHERE race=? AND level<? ORDER BY level DESC LIMIT 1"),
            Module1::db_conn, data::CursorType::Static, data::LockType::ReadOnly, {race, level});
    bool has_template = !rs.Eof();
    NewRow row;
    row.set(QStringLiteral("id"), qlonglong(id));
    row.set(QStringLiteral("name"), name_select->text());
    row.set(QStringLiteral("lastname"), QStringLiteral("new"));
    // The position skips the first four columns; the name tests keep the new NPC's id, name and
    // lastname even in a table where these columns stand further on.
    if (has_template)
        for (int f = kFirstCopiedPosition; f < rs.FieldCount(); ++f) {
            const QString name = rs.FieldName(f);
            if (name.compare(QStringLiteral("id"), Qt::CaseInsensitive) != 0 &&
                name.compare(QStringLiteral("name"), Qt::CaseInsensitive) != 0 &&
                name.compare(QStringLiteral("lastname"), Qt::CaseInsensitive) != 0)
                row.set(name, rs.Fields(f));
        }
    // The template's values have been copied into row, so the shared recordset can be closed and
    // used for the next queries.
    rs.Close();
    // The race may exist only at the chosen level or above. Creation then goes on without a
    // template, and columns not set below are left to the database's defaults; only a race with no
    // NPC at all is refused.
    if (!has_template) {
        rs.Open(QStringLiteral("SELECT 1 FROM npc_types WHERE race=? LIMIT 1"), Module1::db_conn,
                data::CursorType::Static, data::LockType::ReadOnly, {race});
        const bool examples = !rs.Eof();
        rs.Close();
        if (!examples) {
            ui::msg_box(QStringLiteral("This RACE has NO examples in your DB- This utility uses DB examples to create "
                                       "NPCs!"));
            restore_captions();
            return;
        }
    }
    // Gives a plain message for an id already in use. An NPC made by another session between this
    // query and the INSERT is met by the duplicate-key branch in LiteBtnCtrl1_Click.
    rs.Open(QStringLiteral("SELECT 1 FROM npc_types WHERE id=?"), Module1::db_conn, data::CursorType::Static,
            data::LockType::ReadOnly, {qlonglong(id)});
    const bool taken = !rs.Eof();
    rs.Close();
    if (taken) {
        restore_captions();
        ui::msg_box(QStringLiteral("NPC id %1 is taken already: click 'NEXT UNUSED id' to find a Valid Unused id. "
                                   "Nothing was created.")
                        .arg(id));
        return;
    }
    // Set after the template's columns on purpose: NewRow::set lets the later value win, so the
    // user's choices and the fixed values replace the copied ones. Moved above the copying loop,
    // they would be overwritten.
    row.set(QStringLiteral("level"), level);
    row.set(QStringLiteral("race"), race);
    row.set(QStringLiteral("class"), box_number(klass));
    row.set(QStringLiteral("hp"), box_number(hp_input->text()));
    row.set(QStringLiteral("gender"), gender);
    row.set(QStringLiteral("npc_spells_id"), spells);
    row.set(QStringLiteral("mindmg"), box_number(min_input->text()));
    row.set(QStringLiteral("maxdmg"), box_number(max_input->text()));
    row.set(QStringLiteral("loottable_id"), 75);
    row.set(QStringLiteral("bodytype"), 1);
    row.set(QStringLiteral("size"), 6);
    row.set(QStringLiteral("texture"), texture->currentIndex() >= 0 ? box_number(texture->currentText()) : 0);
    if (isBOT->currentText() == QStringLiteral("YES"))
        row.set(QStringLiteral("isbot"), 1);
    if (klass == QStringLiteral("41"))
        row.set(QStringLiteral("merchant_id"), 1000);
    // One statement writes the whole row: a refused value leaves no row behind.
    c.Execute(row.insert_statement(), row.params());
    ui::msg_box(QStringLiteral("Created NPC!"));
    restore_captions();
    // The box still holds the id just used, so the button goes away until a new search has run.
    LiteBtnCtrl1->hide();
}

void Edit_NPC::LiteBtnCtrl2_Click() { close(); }

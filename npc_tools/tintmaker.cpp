/*
 * Edits sets of nine slot colours, stores them in npc_types_tint and gives an NPC the id of a set.
 * A colour goes from the picker or a favourite into color_selected, and from there by click into a
 * slot or by drop into a favourite. Writing splits each slot into red, green and blue columns. The
 * set last loaded or written is remembered in known_, which decides whether the whole set or only
 * its differences are written. Each database action reopens the shared connection first.
 */
#include "tintmaker.h"

#include "ClickLabel.h"
#include "ColorBox.h"
#include "ItemReader.h"
#include "MessageBox.h"
#include "Module1.h"
#include "SharedDb.h"
#include "Window.h"
#include "npc_id_range.h"
#include "numbers.h"
#include "tint_figure_layout.h"
#include "Working.h"

#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

using Module1::db_conn;
using Module1::db_rs;

// A relative path, so saving and loading both depend on the working directory of the program.
const QString tintmaker::kFavouritesFile = QStringLiteral("resources/mycolors.ini");

namespace {

// Colours are packed with red in the lowest byte, then green, then blue, so 0x0000FF below is red.
constexpr qint32 kWhite = 0xFFFFFF;
constexpr qint32 kRed = 0x0000FF;
// Applied to the figure and to the box coordinates alike, so that the slot boxes stay in place on
// the picture.
constexpr double kFigureScale = 0.75;
// Column suffixes of the nine slots, in slot order.
const char* const kSuffixes[9] = {"1h", "2c", "3a", "4b", "5g", "6l", "7f", "8x", "9x"};

// Pads to two digits, 10 becoming "0A"; a value above 255 would give more, so callers mask to one
// byte first.
QString two_hex(int v) { return QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper(); }

// The red, green and blue texts of a colour (two upper-case hexadecimal digits each).
std::array<QString, 3> hex_parts(qint32 colour)
{
    // A stored favourite may be negative; as an unsigned number it shifts without sign, so -1
    // gives FF, FF, FF.
    const quint32 c = quint32(colour);
    return {two_hex(int(c & 0xFF)), two_hex(int((c >> 8) & 0xFF)), two_hex(int((c >> 16) & 0xFF))};
}

// Stores a colour's components in the shared colour variables, through their hexadecimal texts.
void store_components(qint32 colour)
{
    // Each text has two valid digits, so every component lies between 0 and 255 and fits its
    // 16-bit variable.
    const auto hex = hex_parts(colour);
    Module1::color_red = qint16(tintmaker::HEX2DEC(hex[0]).value_or(0));
    Module1::color_green = qint16(tintmaker::HEX2DEC(hex[1]).value_or(0));
    Module1::color_blue = qint16(tintmaker::HEX2DEC(hex[2]).value_or(0));
}

// A text that is wholly a whole number from lo to hi (blanks around allowed).
std::optional<qint64> whole_number(const QString& text, qint64 lo, qint64 hi)
{
    const QString t = text.trimmed();
    // At most 18 characters keep the number below 10^18, which 64 bits hold, so the conversion
    // cannot overflow.
    if (t.isEmpty() || t.size() > 18)
        return std::nullopt;
    // A minus is accepted only in front and only with something after it: "-1" passes, "-" and
    // "+1" do not.
    for (int i = 0; i < t.size(); ++i)
        if (!t[i].isDigit() && !(i == 0 && t[i] == u'-' && t.size() > 1))
            return std::nullopt;
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    // isDigit also accepts digits of other scripts, so the verdict of the conversion is still
    // needed.
    if (!ok || v < lo || v > hi)
        return std::nullopt;
    return v;
}

// A box's whole number as a bound value; the refusal naming the box when it holds none.
QString tint_id(const QString& where, const QString& text, QVariant& id)
{
    double v = 0;
    const QString refused = text::typed_number(where, text, true, v);
    // id is set only on success; after a refusal it keeps its old value, so callers must test the
    // returned text first.
    if (refused.isEmpty())
        id = npc_ids::param(v);
    return refused;
}

const QString kTintIdBox = QStringLiteral("The tint id box (armortint_id)");
const QString kNothingWritten = QStringLiteral(" Nothing was written.");
const QString kWriting = QStringLiteral("Writing the tint set");

// Known sets are kept and compared as texts, so that typed values and database values meet in one
// form.
QStringList texts(const QVariantList& values)
{
    QStringList out;
    for (const QVariant& v : values)
        out << text::variant_text(v);
    return out;
}

// The columns a tint set is written to, in the order of its values: id, name, then each slot's red, green, blue.
QStringList set_columns()
{
    // Statements pair these names with values by position, so the order must match the list built
    // in Command1_Click. Two names plus nine slots of three make 29; the first slot gives red1h,
    // grn1h, blu1h.
    QStringList cols{QStringLiteral("id"), QStringLiteral("tint_set_name")};
    for (const char* s : kSuffixes)
        for (const char* c : {"red", "grn", "blu"})
            cols << QString::fromLatin1(c) + QString::fromLatin1(s);
    return cols;
}

// One statement writes the whole set: a new id inserts it, a stored one has its named columns replaced in
// place. A refused value leaves the old set on every engine (a delete before the insert would be kept on a
// table without transactions), and the table's further columns keep their values.
QString write_set_statement()
{
    const QStringList cols = set_columns();
    QStringList updates;
    // The id is left out, as it identifies the row. VALUES(column) repeats the value offered for
    // insertion, so each value is bound once, 29 in all.
    for (const QString& c : cols.mid(1))
        updates << QStringLiteral("%1=VALUES(%1)").arg(c);
    return QStringLiteral("INSERT INTO npc_types_tint (%1) VALUES (%2) ON DUPLICATE KEY UPDATE %3")
        .arg(cols.join(u','), QStringList(cols.size(), QStringLiteral("?")).join(u','), updates.join(u','));
}

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    return l;
}

}  // namespace

tintmaker::tintmaker(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Tint Tool"));
    // The order matters: build creates the grid, the columns come next, and only then can rows be
    // loaded into them.
    build();
    ui::set_top_most(this);
    tintgrid->AddCol(QStringLiteral("id"), 48);
    tintgrid->AddCol(QStringLiteral("tint name"), 200);
    load_tint_grid();
}

void tintmaker::build()
{
    // ---- the figure with the nine slot boxes beside its labels ----
    Picture1 = new QLabel(this);
    const int figure = int(tint_figure::kSize * kFigureScale);
    Picture1->setFixedSize(figure, figure);
    Picture1->setScaledContents(true);
    Picture1->setPixmap(QPixmap(QStringLiteral("resources/tint_figure.png")));
    for (int k = 0; k < 9; ++k) {
        const tint_figure::Slot& s = tint_figure::kSlots[k];
        auto* box = new ColorBox(kWhite, Picture1);
        // Casting cuts fractions off the scaled size; the extra pixel makes up for that.
        box->setGeometry(int(s.box_x * kFigureScale), int(s.box_y * kFigureScale),
                         int(tint_figure::kBoxW * kFigureScale) + 1, int(tint_figure::kBoxH * kFigureScale) + 1);
        box->setToolTip(QString::fromLatin1(s.label));
        // k is captured by value because the loop variable is gone when the click comes. The same
        // k picks the column suffix when the set is written.
        connect(box, &ClickLabel::clicked, this, [this, k] { armour_tint_Click(k); });
        armour_tint[k] = box;
    }

    // ---- the set's id, name and NPC ----
    tint_value = new QLineEdit(QStringLiteral("1"), this);
    tint_name = new QLineEdit(QStringLiteral("Custom TINT"), this);
    npc_id_s = new QLineEdit(QStringLiteral("2051"), this);
    tint_name->setMinimumWidth(160);
    Label1 = caption(QStringLiteral("armortint_id"), this);
    Label4 = caption(QStringLiteral("Tint Name - "), this);
    Label3 = caption(QStringLiteral("Apply for which NPC (id#)?"), this);
    auto* boxes = new QGridLayout;
    boxes->addWidget(Label3, 0, 0);
    boxes->addWidget(npc_id_s, 0, 1);
    boxes->addWidget(Label4, 1, 0);
    boxes->addWidget(tint_name, 1, 1);
    boxes->addWidget(Label1, 2, 0);
    boxes->addWidget(tint_value, 2, 1);

    // ---- the picker, the selected colour and the favourites ----
    colorsp = new ClickLabel(this);
    // An image is kept beside the pixmap because colours are read from its pixels. If the file
    // cannot be loaded the image is null, and presses on the picker do nothing.
    picker_ = QImage(QStringLiteral("resources/tint_picker.png")).convertToFormat(QImage::Format_RGB32);
    colorsp->setFixedSize(256, 256);
    colorsp->setPixmap(QPixmap::fromImage(picker_));
    colorsp->setCursor(Qt::CrossCursor);
    connect(colorsp, &ClickLabel::pressed, this, &tintmaker::colorsp_MouseDown);
    color_selected = new ColorBox(kRed, this);
    color_selected->setFixedSize(64, 48);
    color_selected->setDragSource(true);
    color_selected->setToolTip(QStringLiteral("Drag onto My Colors"));
    HEX_DEC_DISPLAY = caption(QString(), this);
    HEX_DEC_DISPLAY->setMinimumWidth(120);
    auto* selected = new QHBoxLayout;
    selected->addWidget(color_selected);
    selected->addWidget(HEX_DEC_DISPLAY, 1);

    Label2 = caption(QStringLiteral("My Colors"), this);
    auto* favourites = new QGridLayout;
    for (int k = 0; k < 12; ++k) {
        auto* box = new ColorBox(kWhite, this);
        box->setFixedSize(36, 28);
        box->setDropTarget(true);
        connect(box, &ClickLabel::clicked, this, [this, k] { mycolor_Click(k); });
        // The drop carries no colour to the handler, which reads color_selected instead; this
        // holds because that box is the only one made a drag source here.
        connect(box, &ColorBox::dropped, this, [this, k] { mycolor_OLEDragDrop(k); });
        favourites->addWidget(box, k / 6, k % 6);
        mycolor[k] = box;
    }
    save_colors_x = new QPushButton(QStringLiteral("SAVE"), this);
    load_colors_x = new QPushButton(QStringLiteral("LOAD"), this);
    auto* favourite_buttons = new QHBoxLayout;
    favourite_buttons->addWidget(save_colors_x);
    favourite_buttons->addWidget(load_colors_x);

    auto* middle = new QVBoxLayout;
    middle->addLayout(boxes);
    middle->addWidget(colorsp, 0, Qt::AlignHCenter);
    middle->addLayout(selected);
    middle->addWidget(caption(QStringLiteral("Drag-Drop"), this));
    middle->addWidget(Label2);
    middle->addLayout(favourites);
    middle->addLayout(favourite_buttons);
    middle->addStretch(1);

    // ---- the stored sets, the actions and the help ----
    Label7 = caption(QStringLiteral("Tints in Database"), this);
    tintgrid = new qv::IGrid(this);
    tintgrid->setEditable(false);
    tintgrid->setRowMode(true);
    tintgrid->setMinimumWidth(270);
    Command1 = new QPushButton(QStringLiteral("Write to npc_types_tint Table"), this);
    Command2 = new QPushButton(QStringLiteral("Save tint to NPC_TYPES"), this);
    paste = new QPushButton(QStringLiteral("LOAD TINT"), this);
    Label6 = caption(QStringLiteral("Help Info"), this);
    auto* right = new QVBoxLayout;
    right->addWidget(Label7);
    right->addWidget(tintgrid, 1);
    right->addWidget(paste);
    right->addWidget(Command1);
    right->addWidget(Command2);
    right->addWidget(Label6);
    for (const char* line :
         {"(1)  Type NPC id into box", "(2)  Specify a Tint Name", "(3)  Type in a Tint id", "(4)  Pick a color",
          "(5) Asign color to Slot by clicking on the white box",
          "(6) Save the Tint - Click on Write to npc_types_tint Table",
          "(7) Asign Tint to NPC - Click on Save tint to NPC_TYPES",
          "(A)Drag-Drop selected color onto My Colors to create a favorites. Save/Load when needed"}) {
        QLabel* l = caption(QString::fromLatin1(line), this);
        l->setWordWrap(true);
        right->addWidget(l);
    }

    auto* top = new QHBoxLayout(this);
    top->addWidget(Picture1, 0, Qt::AlignTop);
    top->addLayout(middle);
    top->addLayout(right, 1);

    connect(save_colors_x, &QPushButton::clicked, this, &tintmaker::save_colors_x_Click);
    connect(load_colors_x, &QPushButton::clicked, this, &tintmaker::load_colors_x_Click);
    connect(Command1, &QPushButton::clicked, this, &tintmaker::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &tintmaker::Command2_Click);
    connect(paste, &QPushButton::clicked, this, &tintmaker::paste_Click);
}

std::optional<qint64> tintmaker::HEX2DEC(const QString& hexvalue)
{
    QString digits = hexvalue;
    if (digits.left(2).toUpper() == QLatin1String("&H"))
        digits = digits.mid(2);
    // Pads to eight digits and keeps the last eight: "FF" becomes "000000FF", which is 255. An
    // empty text becomes zeros and gives 0; of a longer text the front digits are dropped.
    digits = (QStringLiteral("0000000") + digits).right(8);
    for (QChar ch : digits) {
        const char16_t u = ch.unicode();
        // Checked by hand because the conversion below would also take a sign or a "0x" prefix, as
        // in "0x123456".
        if (!((u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F')))
            return std::nullopt;
    }
    bool ok = false;
    // 64 bits keep eight digits positive: FFFFFFFF gives 4294967295, not -1.
    const qint64 v = digits.toLongLong(&ok, 16);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

void tintmaker::color_text_display(qint32 my_color)
{
    const auto hex = hex_parts(my_color);
    color_selected->setColor(my_color);
    // Must run before the text is set, which reads the three shared components. Red, 255, then
    // shows as HEX:FF0000 and DEC:255,0,0.
    store_components(my_color);
    HEX_DEC_DISPLAY->setText(QStringLiteral("HEX:%1%2%3\r\nDEC:%4,%5,%6")
                                 .arg(hex[0], hex[1], hex[2])
                                 .arg(Module1::color_red)
                                 .arg(Module1::color_green)
                                 .arg(Module1::color_blue));
}

void tintmaker::colorsp_MouseDown(int, QPoint at)
{
    // A press outside the image has no pixel to read and leaves the selected colour alone.
    if (!picker_.valid(at))
        return;
    const QRgb px = picker_.pixel(at);
    // QRgb holds red in its third byte, so the parts are repacked with red lowest: pure blue
    // becomes 16711680, pure red 255.
    color_text_display(qint32(qRed(px) | (qGreen(px) << 8) | (qBlue(px) << 16)));
}

// Only the slot on screen changes; the database gets the colour when the set is written.
void tintmaker::armour_tint_Click(int k) { armour_tint[k]->setColor(color_selected->color()); }

void tintmaker::mycolor_Click(int k)
{
    color_selected->setColor(mycolor[k]->color());
    // Brings the shared components and the displayed text in line with the favourite just
    // selected.
    color_text_display(color_selected->color());
}

void tintmaker::mycolor_OLEDragDrop(int k) { mycolor[k]->setColor(color_selected->color()); }

// Each favourite on its own line as a number is written to a text file: " 255 " or "-1 ".
void tintmaker::save_colors_x_Click()
{
    QByteArray out;
    for (const ColorBox* box : mycolor) {
        const qint32 v = box->color();
        out += (v < 0 ? QByteArray() : QByteArray(" ")) + QByteArray::number(v) + " \r\n";
    }
    QFile f(kFavouritesFile);
    // Opened without text translation, so the CR LF of each line is written as it stands. A short
    // write counts as a failure too.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(out) != out.size()) {
        ui::msg_box(QStringLiteral("The favourite colours were not saved: %1 cannot be written.").arg(kFavouritesFile));
        return;
    }
}

void tintmaker::load_colors_x_Click()
{
    text::ItemReader in(kFavouritesFile, text::ItemReader::Blanks::DropTrailing);
    if (!in.is_open()) {
        ui::msg_box(QStringLiteral("No favourite colours were loaded: %1 cannot be read.").arg(kFavouritesFile));
        return;
    }
    // All twelve are read into this array first and shown only after the last one has passed, so a
    // short or faulty file leaves the favourites as they were.
    std::array<qint32, 12> colours{};
    for (int k = 0; k < 12; ++k) {
        QString item;
        if (!in.next(item)) {
            ui::msg_box(QStringLiteral("No favourite colours were loaded: %1 holds %2 of the 12 colours.")
                            .arg(kFavouritesFile)
                            .arg(k));
            return;
        }
        // The limits are those of 32 bits with sign, so the negative numbers that saving can write
        // are read back.
        const auto v = whole_number(item, -2147483648LL, 2147483647LL);
        if (!v) {
            ui::msg_box(QStringLiteral("No favourite colours were loaded: colour %1 in %2 is not a whole number: \"%3\".")
                            .arg(k + 1)
                            .arg(kFavouritesFile, item));
            return;
        }
        colours[k] = qint32(*v);
    }
    for (int k = 0; k < 12; ++k)
        mycolor[k]->setColor(colours[k]);
}

QString tintmaker::misfit_of(const QString& table, const QStringList& columns, const QVariantList& values)
{
    // Columns and values are paired by index, so values must be at least as long as columns. The
    // first refusal ends the check; an empty result means that every value fits.
    for (qsizetype i = 0; i < columns.size(); ++i)
        if (const QString refused = columns_.refusal(db_conn, table, columns[i], values[i]); !refused.isEmpty())
            return refused + QStringLiteral(" Nothing was written.");
    return {};
}

// Writes the tint set, every value checked against its column first. A set not known from LOAD TINT or an
// earlier write replaces the row of its id; a known one gets only what the user changed since.
void tintmaker::Command1_Click()
{
    QVariant id;
    if (const QString refused = tint_id(kTintIdBox, tint_value->text(), id); !refused.isEmpty()) {
        ui::msg_box(refused + kNothingWritten);
        return;
    }
    // The values follow the order of set_columns: id, name, then red, green and blue of each slot,
    // 29 in all.
    QVariantList values{id, tint_name->text()};
    for (const ColorBox* slot : armour_tint) {
        // The shared components are overwritten here; after the loop they hold the colour of the
        // last slot, not the selected one.
        store_components(slot->color());
        values << int(Module1::color_red) << int(Module1::color_green) << int(Module1::color_blue);
    }
    ui::Working busy(this);
    if (!shared_db::reopen())
        return;
    try {
        const QString refused = misfit_of(QStringLiteral("npc_types_tint"), set_columns(), values);
        if (!refused.isEmpty()) {
            ui::msg_box(refused);
            return;
        }
        // Both ids have gone through npc_ids::param, so they compare in the same form. After
        // loading set 5, typing 6 makes this false, and the whole set is written under id 6.
        if (known_ && known_->id == id) {
            if (!write_changes(values))
                return;
        } else {
            db_conn->Execute(write_set_statement(), values);
            // Reached only if the statement has not thrown, so a failed write is never remembered
            // as stored.
            remember(values);
        }
    } catch (const data::DbError& e) {
        // write_changes may throw inside its transaction; the rollback ends it and releases the
        // locked row.
        shared_db::roll_back();
        ui::msg_box(shared_db::failure_text(kWriting, e, {}, QStringLiteral("Write it again")));
        return;
    }
    // Lists a new set or a changed name; it is also reached when nothing differed.
    load_tint_grid();
}

void tintmaker::remember(const QVariantList& values)
{
    // The id is kept apart, so in these lists index 0 is the name and index 1 the first slot's
    // red. After a full write the shown and the stored texts are the same.
    const QStringList written = texts(values.mid(1));
    known_ = Known{values[0], written, written};
}

// Writes the name and colours that differ from the known set, after a locking read shows that the table still
// holds there what it held when the set became known; the other columns keep what another session may have
// stored since. False (said, after the rollback) when refused.
bool tintmaker::write_changes(const QVariantList& values)
{
    const QStringList columns = set_columns();
    const QStringList now = texts(values);
    QStringList names;
    QVariantList changed;
    QList<int> at;
    for (int i = 1; i < values.size(); ++i)
        if (now[i] != known_->shown[i - 1]) {
            names << columns[i];
            changed << values[i];
            // Positions in shown and stored are one lower than in values, because those lists have
            // no id.
            at << i - 1;
        }
    // With nothing changed no transaction is opened, and the call counts as a success.
    if (names.isEmpty())
        return true;
    bool gone = false;
    QStringList moved;
    // The locking read needs a transaction: on a transactional table the row stays locked until
    // commit or rollback, so no other session can change it between the comparison and the update.
    db_conn->BeginTrans();
    data::Recordset rs;
    rs.Open(QStringLiteral("SELECT %1 FROM npc_types_tint WHERE id=? FOR UPDATE").arg(names.join(u',')), db_conn,
            data::CursorType::Static, data::LockType::ReadOnly, {known_->id});
    gone = rs.RecordCount() == 0;
    // When the row is gone there is nothing to read, so the comparison is skipped.
    for (int j = 0; !gone && j < names.size(); ++j)
        if (rs.text(j) != known_->stored[at[j]])
            moved << names[j];
    rs.Close();
    if (gone || !moved.isEmpty()) {
        // Rolled back before the message, so that the row is not kept locked while the user reads
        // it.
        db_conn->RollbackTrans();
        ui::msg_box(gone ? QStringLiteral("Tint set %1 is no longer in npc_types_tint: another session deleted it.")
                                   .arg(now[0]) + kNothingWritten
                         : QStringLiteral("Another session changed %1 of tint set %2 since it was loaded.")
                                   .arg(moved.join(QStringLiteral(", ")), now[0]) +
                               kNothingWritten + QStringLiteral(" LOAD TINT to see the stored set."));
        return false;
    }
    QStringList sets;
    for (const QString& n : names)
        sets << n + QStringLiteral("=?");
    // The id is bound last because its placeholder stands after those of the changed columns.
    db_conn->Execute(QStringLiteral("UPDATE npc_types_tint SET %1 WHERE id=?").arg(sets.join(u',')),
                     changed + QVariantList{known_->id});
    db_conn->CommitTrans();
    // Done only after the commit: if a statement throws, the known set keeps its old texts and a
    // retry makes the same comparison.
    for (int j = 0; j < at.size(); ++j)
        known_->shown[at[j]] = known_->stored[at[j]] = now[at[j] + 1];
    return true;
}

void tintmaker::paste_Click()
{
    const int row = tintgrid->CurRow();
    if (row == 0)
        return;
    const QVariant id = tintgrid->CellValue(row, 1);
    if (!shared_db::reopen())
        return;
    try {
        db_rs->Open(QStringLiteral("SELECT * FROM npc_types_tint WHERE id=?"), db_conn, data::CursorType::Static,
                    data::LockType::Optimistic, {id});
        // The columns are read by position, so the table must begin with id, name and the 27
        // components: 2 + 9 * 3 = 29.
        if (db_rs->RecordCount() == 0 || db_rs->FieldCount() < 29) {
            const bool gone = db_rs->RecordCount() == 0;
            db_rs->Close();
            ui::msg_box(gone ? QStringLiteral("Tint set %1 is no longer in npc_types_tint. The slots are unchanged.")
                                   .arg(tintgrid->CellText(row, 1))
                             : QStringLiteral("npc_types_tint has fewer than 29 columns. The slots are unchanged."));
            return;
        }
        // Everything is gathered in local variables first, so an error while reading leaves the
        // slots, the boxes and the known set unchanged.
        std::array<qint32, 9> colours{};
        const QString name = db_rs->text(1);
        Known loaded{npc_ids::param(db_rs->Fields(0).toDouble()), {name}, {name}};
        for (int k = 0; k < 9; ++k) {
            auto part = [&](int pos) { return qint32(db_rs->Fields(pos).toLongLong() & 0xFF); };
            // Slot k = 1 reads positions 5, 6 and 7; red 10, green 20 and blue 30 give 10 + 5120 +
            // 1966080 = 1971210.
            colours[k] = part(2 + 3 * k) + 256 * part(3 + 3 * k) + 65536 * part(4 + 3 * k);
            for (int pos = 2 + 3 * k; pos < 5 + 3 * k; ++pos) {
                // The shown text is the low byte, the stored one is the column's own. A stored 300
                // is shown as 44; if the slot is left alone, 44 still equals 44 and the 300 is not
                // overwritten.
                loaded.shown << QString::number(part(pos));
                loaded.stored << db_rs->text(pos);
            }
        }
        db_rs->Close();
        known_ = loaded;
        tint_value->setText(tintgrid->CellText(row, 1));
        tint_name->setText(name);
        for (int k = 0; k < 9; ++k)
            armour_tint[k]->setColor(colours[k]);
    } catch (const data::DbError& e) {
        shared_db::show_failure(QStringLiteral("Loading the tint set"), e);
    }
}

void tintmaker::Command2_Click()
{
    QString refused;
    const auto npc = npc_ids::typed_id(QStringLiteral("The NPC id box"), npc_id_s->text(), refused);
    QVariant tint;
    // The tint id is checked only when the NPC id has passed, so the message concerns the first
    // box that was refused.
    if (npc)
        refused = tint_id(kTintIdBox, tint_value->text(), tint);
    if (!refused.isEmpty()) {
        ui::msg_box(refused + kNothingWritten);
        return;
    }
    ui::Working busy(this);
    if (!shared_db::reopen())
        return;
    try {
        // Only the tint id is checked against its column, since the NPC id merely selects the row.
        const QString misfit = misfit_of(QStringLiteral("npc_types"), {QStringLiteral("armortint_id")}, {tint});
        if (!misfit.isEmpty()) {
            ui::msg_box(misfit);
            return;
        }
        // This stores the id alone; the slot colours reach the database through Command1_Click.
        db_conn->Execute(QStringLiteral("UPDATE npc_types SET armortint_id=? WHERE id=?"), {tint, *npc});
    } catch (const data::DbError& e) {
        shared_db::show_failure(QStringLiteral("Giving the NPC the tint set"), e);
    }
}

void tintmaker::load_tint_grid()
{
    if (!shared_db::reopen())
        return;
    try {
        db_rs->Open(QStringLiteral("SELECT id,tint_set_name FROM npc_types_tint ORDER BY id ASC"), db_conn,
                    data::CursorType::Static, data::LockType::Optimistic);
        Module1::record_count = db_rs->RecordCount();
        if (Module1::record_count > 0) {
            tintgrid->setRowCount(Module1::record_count);
            // Grid rows count from 1, and the grid has been given its number of rows before the
            // cells are filled.
            for (int i = 1; !db_rs->Eof(); ++i, db_rs->MoveNext()) {
                // The id stays a value of its column type, because paste_Click binds this cell to
                // find the set again.
                tintgrid->setCellValue(i, 1, db_rs->Fields(0));
                tintgrid->setCellValue(i, 2, db_rs->text(1));
            }
        }
        db_rs->Close();
    } catch (const data::DbError& e) {
        shared_db::show_failure(QStringLiteral("Listing the tint sets"), e);
    }
}

/*
 * Shows one item as a text sheet in a small frameless window that paints its own frame. show_stats
 * reads the item twice through the recordset shared in Module1: first its type and class, from
 * which item_kind picks the layout, then the whole row. ItemRow gives access to the columns, and
 * Description decodes masks and effects and writes out the lines in its constructor while the
 * recordset is open. A value that cannot be shown, a database error or a bad reference file
 * arrives as an exception, which show_stats turns into a message in the title.
 */
#include "Item_Stats.h"

#include "Forms.h"
#include "Module1.h"
#include "SharedDb.h"
#include "Window.h"
#include "numbers.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

namespace {

constexpr int kWidth = 453;
constexpr int kHeight = 286;
constexpr int kStrip = 30;  // height of the title strip
// Shared by the click area of Image1 and the mark drawn in paintEvent, so both move together. The
// left side is at 453 - 28 = 425 and the right at 443, ten pixels short of the window edge.
const QRect kCloseMark(kWidth - 28, 7, 18, 18);

// A value of the item's row that cannot be shown.
struct BadValue {
    QString reason;
};

// The columns of one `items` row as the sheet reads them.
class ItemRow {
public:
    // Keeps a reference and reads the current row at each call, so the columns must be read before
    // the recordset is closed or moved.
    explicit ItemRow(const data::Recordset& rs) : rs_(rs) {}

    // A column shown as the database gives it: NULL shows as nothing.
    QString shown(const char* column) const { return text::variant_text(rs_.Fields(QLatin1String(column))); }
    // A column tested as a number: NULL or a text that is no number meets no condition.
    double tested(const char* column) const
    {
        bool ok = false;
        const double v = rs_.Fields(QLatin1String(column)).toDouble(&ok);
        return ok ? v : 0;
    }
    bool is(const char* column, double value) const
    {
        const QVariant v = rs_.Fields(QLatin1String(column));
        bool ok = false;
        const double d = v.toDouble(&ok);
        // NULL is tested on its own because a null variant may still convert to 0 and would then
        // meet a test such as nodrop equal to 0.
        return !v.isNull() && ok && d == value;
    }
    // A column converted to a number: NULL or a text that is no number cannot be shown.
    double number(const char* column) const
    {
        const QVariant v = rs_.Fields(QLatin1String(column));
        bool ok = false;
        const double d = v.toDouble(&ok);
        // Checked before the conversion result, so that a NULL is reported as such and not as a
        // text that is no number.
        if (v.isNull())
            throw BadValue{QStringLiteral("NULL in %1").arg(QLatin1String(column))};
        if (!ok)
            throw BadValue{QStringLiteral("%1 is not a number").arg(QLatin1String(column))};
        return d;
    }
    QString number_text(const char* column) const { return text::number_text(number(column)); }
    qint32 int32(const char* column) const
    {
        qint32 v = 0;
        if (!text::to_int32(number(column), v))
            throw BadValue{QStringLiteral("%1 is out of range").arg(QLatin1String(column))};
        return v;
    }
    qint16 int16(const char* column) const
    {
        const qint32 v = int32(column);
        // Checked before narrowing: a cast of 40000 to 16 bits would give -25536 and look up a
        // different spell.
        if (v < -32768 || v > 32767)
            throw BadValue{QStringLiteral("%1 %2 is not a 16-bit spell id").arg(QLatin1String(column)).arg(v)};
        return qint16(v);
    }

private:
    const data::Recordset& rs_;
};

// For the catch blocks, where the error may have come before Open succeeded, while reading or
// after Close.
void close_quietly(data::Recordset& rs)
{
    if (rs.is_open())
        rs.Close();
}

// Later tests overrule earlier ones, so item class 1 gives kind 0 whatever the type is. Type 8
// with class 0 gives 1, type 20 with class 0 gives 4, and type 20 with class 1 gives 0. A type
// that matches no test keeps -1 and becomes 3. Description lays out 0 as a container and 4 as a
// scroll; 1, 2 and 3 share the equipment layout and differ just for the caller.
qint16 item_kind(double itemtype, double itemclass)
{
    static const double weapons[] = {0, 1, 2, 3, 4, 5, 7, 19, 35, 45, 27};
    qint16 kind = -1;
    if (itemtype == 10 || itemtype == 8)
        kind = 1;
    if (std::find(std::begin(weapons), std::end(weapons), itemtype) != std::end(weapons))
        kind = 2;
    if (itemtype == 20)
        kind = 4;
    if (kind == -1)
        kind = 3;
    if (itemclass == 1)
        kind = 0;
    return kind;
}

// The word of a value from a table starting at 0; empty outside it (and for NULL).
QString word(const ItemRow& row, const char* column, std::initializer_list<const char*> words, int first = 0)
{
    const QString v = row.shown(column);
    bool ok = false;
    const int n = v.toInt(&ok);
    // With first = 1 and four words, value 2 gives index 1, the second word; 0 and 5 give an empty
    // text.
    if (!ok || n < first || n >= first + int(words.size()))
        return QString();
    return QString::fromLatin1(words.begin()[n - first]);
}

QString level_text(const ItemRow& row, const char* column)
{
    // number throws on NULL, so a missing level of an effect that exists refuses the whole sheet.
    const double level = row.number(column);
    return level == 0 ? QStringLiteral("All Levels") : text::number_text(level);
}

// An effect's column names and what was read for it. The id -1 stands for no effect, and name and
// level then stay empty.
struct Effect {
    Effect(const char* id_col, const char* level_col) : id_column(id_col), level_column(level_col) {}
    const char* id_column;
    const char* level_column;  // null: no level read
    qint16 id = -1;
    QString name;
    QString level;
};

// The description of the item, line by line with CR LF, as its kind lays it out.
class Description {
public:
    // Builds the complete text. Masks and effects come first because the lines below print their
    // results. If a column or a file fails, the exception leaves the constructor and no half-built
    // text reaches the window.
    Description(const ItemRow& row, const item_decode::NameTables& names, qint16 kind) : row_(row), names_(names)
    {
        decode_masks();
        item_decode::itemtype_decode(qint16(row.int32("itemtype")));
        read_effects();
        // NULL meets neither test, so such an item reads as not magic and as tradeable.
        const QString magic = row.is("magic", 1) ? QStringLiteral("MAGIC ITEM:YES") : QStringLiteral("MAGIC ITEM:NO");
        const QString trade = row.is("nodrop", 0) ? QStringLiteral("NO TRADE ") : QStringLiteral("TRADEABLE ITEM ");
        line(magic + QStringLiteral("     ") + trade);
        line(lore_text());
        if (kind == 0)
            container();
        else if (kind == 4)
            scroll();
        else
            equipment();
        line(QStringLiteral("Deity: ") + deity_);
    }
    const QString& text() const { return text_; }

private:
    void line(const QString& s) { text_ += s + QStringLiteral("\r\n"); }

    void decode_masks()
    {
        using namespace item_decode;
        // The widths have to fit the name tables. A classes value of 5 becomes 0000000000000101
        // and gives the third name, then the first; 65535 is sixteen ones and gives ALL.
        class_ = class_decode(dec_2_bin(row_.int32("classes"), 16), names_);
        race_ = race_decode(dec_2_bin(row_.int32("races"), 16), names_);
        slot_ = slots_decode(dec_2_bin(row_.int32("slots"), 22), names_);
        if (slot_.isEmpty())
            slot_ = QStringLiteral("none");
        deity_ = deity_decode(dec_2_bin(row_.int32("deity"), 17));
    }

    void read_effects()
    {
        // The ids are gathered first, so that one pass of the spell file serves all five effects.
        QList<qint16> ids;
        for (Effect& e : effects_) {
            e.id = row_.int16(e.id_column);
            if (e.id != -1)
                ids << e.id;
        }
        const QHash<qint16, QString> spells = item_decode::read_spell_names(ids);
        for (Effect& e : effects_)
            if (e.id != -1) {
                e.name = lookup(e, spells);
                // The level is read just for an effect that is present, so a NULL level beside id
                // -1 does no harm. The scroll effect has no level column.
                if (e.level_column)
                    e.level = level_text(row_, e.level_column);
            }
    }

    // Picks the decoder by the text of the id column. What matches none of the four names, here
    // scrolleffect, goes to the last decoder.
    static QString lookup(const Effect& e, const QHash<qint16, QString>& spells)
    {
        using namespace item_decode;
        const QString c = QLatin1String(e.id_column);
        if (c == QLatin1String("proceffect"))
            return decode_proceffect(e.id, spells);
        if (c == QLatin1String("focuseffect"))
            return decode_focuseffect(e.id, spells);
        if (c == QLatin1String("clickeffect"))
            return decode_clickeffect(e.id, spells);
        if (c == QLatin1String("worneffect"))
            return decode_worneffect(e.id, spells);
        return decode_scrolleffect(e.id, spells);
    }

    QString lore_text() const
    {
        // The value -1 needs its own test because the word table starts at 0. A value other than
        // -1, 0 and 1, or NULL, gives an empty text, which the constructor still writes as a blank
        // line.
        if (row_.is("loregroup", -1))
            return QStringLiteral("Lore:YES");
        return word(row_, "loregroup", {"Lore:NO", "Lore:EPIC"});
    }

    void effect_line(const char* label, const Effect& e)
    {
        if (e.id != -1)
            line(QLatin1String(label) + e.name + QStringLiteral("  -- Req Level: ") + e.level);
    }

    void weight_and_size()
    {
        line(QStringLiteral("WT: ") + row_.shown("weight") + QStringLiteral(" Size: ") +
             word(row_, "size", {"TINY", "SMALL", "MEDIUM", "LARGE", "GIANT", "UNKNOWN"}));
    }

    void class_and_race()
    {
        line(QStringLiteral("Class: ") + class_);
        line(QStringLiteral("Race: ") + race_);
    }

    void price() { line(QStringLiteral("Price(cp): ") + row_.shown("price")); }

    // Labels and values of the columns of the list that are not 0, one after the other.
    QString listed(std::initializer_list<std::pair<const char*, const char*>> labelled) const
    {
        // NULL and 0 are skipped, negative values are kept: adex 5, astr 0 and asta -3 give " DEX:
        // 5 STA: -3".
        QString s;
        for (const auto& [label, column] : labelled)
            if (row_.tested(column) != 0)
                s += QLatin1String(label) + row_.shown(column);
        return s;
    }

    void container()
    {
        line(QStringLiteral("WT: ") + row_.shown("weight") + QStringLiteral(" Weight Reduction:  ") +
             row_.shown("bagwr") + u'%');
        // bagsize counts from 1, unlike the size column, so 1 is SMALL and 4 is GIANT.
        line(QStringLiteral("Bag Slots:  ") + row_.shown("bagslots") + QStringLiteral("  Size Capacity: ") +
             word(row_, "bagsize", {"SMALL", "MEDIUM", "LARGE", "GIANT"}, 1));
        class_and_race();
        price();
    }

    void scroll()
    {
        effect_line("Click Effect :", effects_[2]);
        weight_and_size();
        class_and_race();
        line(QString());
        price();
    }

    // Columns read with tested or shown may be NULL and then drop out or show blank; those read
    // with number or int32 refuse the whole sheet when NULL. Moving a column from one way to the
    // other changes which items can be shown.
    void equipment()
    {
        line(QStringLiteral("Slot: ") + slot_);
        if (row_.tested("ac") > 0)
            line(QStringLiteral("AC: ") + row_.shown("ac"));
        const double damage = row_.number("damage");
        // delay is converted just when there is damage, so a NULL delay on an item without damage
        // is no obstacle.
        if (damage > 0) {
            line(QStringLiteral("Skill: ,  Atk Delay: ") + row_.number_text("delay"));
            line(QStringLiteral("DMG: ") + text::number_text(damage));
        }
        if (row_.tested("elemdmgamt") != 0)
            line(QStringLiteral("Elem Dmg:") + row_.shown("elemdmgamt") + QStringLiteral("   vs. ") +
                 word(row_, "elemdmgtype", {"None", "Magical", "Fire", "Cold", "Poison", "Disease"}));
        if (row_.tested("banedmgamt") != 0) {
            const QString target = item_decode::bane_body_name(row_.int32("banedmgbody"), names_);
            // Added without line, as the line end depends on the target: after an empty name the
            // next text continues on the same line.
            text_ += QStringLiteral("Bane Dmg:") + row_.shown("banedmgamt") + QStringLiteral("   vs. ") + target;
            if (!target.isEmpty())
                text_ += QStringLiteral("\r\n");
        }
        // bane_race_name reads its own reference file at this point, so a ReferenceError can arise
        // here even when the name tables loaded well.
        if (row_.tested("banedmgraceamt") != 0)
            line(QStringLiteral("Bane Dmg: ") + row_.shown("banedmgraceamt") + QStringLiteral("  vs. ") +
                 item_decode::bane_race_name(row_.int32("banedmgrace")));
        // Shown as proc, click, worn, focus, while effects_ is ordered proc, focus, click, worn;
        // hence the indexes 0, 2, 3, 1.
        effect_line("Proc Effect :", effects_[0]);
        effect_line("Click Effect :", effects_[2]);
        effect_line("Worn Effect :", effects_[3]);
        effect_line("Focus Effect :", effects_[1]);
        if (effects_[4].id != -1)
            line(QStringLiteral("A Scroll:"));
        const QString stats = listed({{" DEX: ", "adex"}, {" CHA: ", "acha"}, {" STR: ", "astr"}, {" STA: ", "asta"},
                                      {" INT: ", "aint"}, {" WIS: ", "awis"}, {" AGI: ", "aagi"}});
        // An item without such values gets no blank line in their place.
        if (!stats.isEmpty())
            line(stats);
        const QString hp_mana = listed({{" HP: ", "hp"}, {" MANA: ", "mana"}});
        if (!hp_mana.isEmpty())
            line(hp_mana);
        const QString resists = listed({{" SV COLD: ", "cr"}, {" SV DISEASE: ", "dr"}, {" SV FIRE: ", "fr"},
                                        {" SV MAGIC: ", "mr"}, {" SV POISON: ", "pr"}});
        if (!resists.isEmpty())
            line(resists);
        numbered("Haste :", "haste", "%");
        numbered("Mana Regeneration :", "manaregen");
        numbered("Regeneration :", "regen");
        numbered("Attack: +", "attack");
        if (row_.number("reclevel") > 0)
            line(QStringLiteral("Recommended level of ") + row_.number_text("reclevel"));
        if (row_.number("reqlevel") > 0)
            line(QStringLiteral("Required level of ") + row_.number_text("reqlevel"));
        weight_and_size();
        class_and_race();
        // column[7] is the digit in the name: augslot1type with value 7 gives "Slot 1, type 7:
        // Empty". A column added here must have its digit at the same place.
        for (const char* column : {"augslot1type", "augslot2type", "augslot3type"})
            if (row_.number(column) != 0)
                line(QStringLiteral("Slot %1, type ").arg(column[7]) + row_.number_text(column) +
                     QStringLiteral(": Empty"));
        price();
    }

    // A line for a number column that is not 0.
    void numbered(const char* label, const char* column, const char* tail = "")
    {
        // A haste of 30 gives "Haste :30%". NULL throws here, unlike in listed, which skips it.
        if (row_.number(column) != 0)
            line(QLatin1String(label) + row_.number_text(column) + QLatin1String(tail));
    }

    // Both refer to objects of the caller, and row_ reads the open recordset; after construction
    // just text_ is asked for.
    const ItemRow& row_;
    const item_decode::NameTables& names_;
    QString class_, race_, slot_, deity_;
    // In the order the effects are read: proc, focus, click, worn, scroll.
    Effect effects_[5] = {{"proceffect", "proclevel"},
                          {"focuseffect", "focuslevel"},
                          {"clickeffect", "clicklevel"},
                          {"worneffect", "wornlevel"},
                          {"scrolleffect", nullptr}};
    QString text_;
};

}  // namespace

// Plain text keeps angle brackets in an item's text from being taken for markup.
CrLfLabel::CrLfLabel(QWidget* parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }

// Keeps the text with CR LF in text_ and hands QLabel a copy with plain LF. QLabel::setText is not
// virtual, so a call through a QLabel pointer skips this and leaves text_ stale.
void CrLfLabel::setText(const QString& text)
{
    text_ = text;
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QLabel::setText(shown);
}

Item_Stats::Item_Stats(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Item Stats"));
    // Without a system frame there is no title bar or close button; the painted strip and Image1
    // stand in for them.
    setWindowFlag(Qt::FramelessWindowHint, true);
    setFixedSize(kWidth, kHeight);

    ITSname = new QLabel(this);
    ITSname->setTextFormat(Qt::PlainText);
    ITSname->setGeometry(14, 5, kCloseMark.left() - 20, kStrip - 8);
    QFont title(QStringLiteral("Comic Sans MS"));
    title.setFamilies({QStringLiteral("Comic Sans MS"), QStringLiteral("Comic Neue"), QStringLiteral("DejaVu Sans")});
    title.setPointSizeF(11.25);
    ITSname->setFont(title);
    ITSname->setStyleSheet(QStringLiteral("color: rgb(255, 255, 255); background: transparent;"));

    scroller_ = new QScrollArea(this);
    scroller_->setGeometry(14, kStrip + 5, kWidth - 22, kHeight - kStrip - 13);
    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Area and viewport leave their background unpainted, so that the panel drawn by paintEvent
    // shows through behind the text.
    scroller_->setAutoFillBackground(false);
    scroller_->viewport()->setAutoFillBackground(false);
    itemdescr = new CrLfLabel;
    itemdescr->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont body = itemdescr->font();
    body.setPointSizeF(7.5);
    itemdescr->setFont(body);
    itemdescr->setStyleSheet(QStringLiteral("color: rgb(255, 255, 192); background: transparent;"));
    // The scroll area takes ownership of the label, which was created without a parent.
    scroller_->setWidget(itemdescr);
    // The area does not size the label, so fit_description must run after a change of text.
    scroller_->setWidgetResizable(false);

    // An empty label: it gives the painted mark a cursor, a tooltip and a click area.
    Image1 = new QLabel(this);
    Image1->setGeometry(kCloseMark);
    Image1->setCursor(Qt::PointingHandCursor);
    Image1->setToolTip(QStringLiteral("Close"));
    // QLabel has no clicked signal, so eventFilter watches for the mouse release.
    Image1->installEventFilter(this);

    ui::set_top_most(this);
    Module1::set_window_alpha(this, 230);
    ui::enable_surface_drag(this);
    try {
        // Read once per window. A failure is kept rather than passed on, so the window still opens
        // and show_stats reports it for whatever item is asked.
        names_ = item_decode::load_all();
    } catch (const item_decode::ReferenceError& e) {
        load_failure_ = e.text();
    }
}

void Item_Stats::fit_description()
{
    // Leaves room for the scroll bar whether it is shown or not, so that the text does not end up
    // beneath it. The height is at least that of the area, 286 - 30 - 13 = 243; a longer text
    // makes it scroll.
    const int width = scroller_->width() - scroller_->verticalScrollBar()->sizeHint().width();
    itemdescr->resize(width, std::max(itemdescr->sizeHint().height(), scroller_->height()));
}

// The reason goes into the title and the text is emptied, so the previous item's description does
// not stand under the new id.
void Item_Stats::show_failure(qint32 id, const QString& reason)
{
    // The reason is inserted last, so a percent sign followed by a digit in it is not taken for a
    // placeholder.
    ITSname->setText(QStringLiteral("Item %1: %2").arg(id).arg(reason));
    itemdescr->setText(QString());
    fit_description();
}

// kind is written once the first query has given an item. On an earlier failure it keeps the
// caller's value; a failure in the second query leaves the new one.
void Item_Stats::show_stats(qint32 id, qint16& kind)
{
    if (!load_failure_.isEmpty())
        return show_failure(id, load_failure_);
    if (!shared_db::reopen())
        return show_failure(id, QStringLiteral("no connection to the database"));
    data::Recordset& rs = *Module1::db_rs;
    const QVariantList key{id};
    try {
        rs.Open(QStringLiteral("SELECT itemtype, itemclass FROM items WHERE id = ?"), Module1::db_conn,
                data::CursorType::Static, data::LockType::Optimistic, key);
        if (rs.Eof()) {
            rs.Close();
            return show_failure(id, QStringLiteral("no item has this id"));
        }
        const ItemRow kind_row(rs);
        // Both columns are read while the recordset is open, and the result is a plain value that
        // outlives the Close below.
        const qint16 k = item_kind(kind_row.number("itemtype"), kind_row.number("itemclass"));
        rs.Close();
        kind = k;
        rs.Open(QStringLiteral("SELECT * FROM items WHERE id = ?"), Module1::db_conn, data::CursorType::Dynamic,
                data::LockType::Optimistic, key);
        // Tested again, as the row can be deleted between the two queries.
        if (rs.Eof()) {
            rs.Close();
            return show_failure(id, QStringLiteral("no item has this id"));
        }
        const ItemRow row(rs);
        // Built before title and text change, so an exception skips both and show_failure fills
        // them instead.
        const Description description(row, names_, k);
        ITSname->setText(row.shown("name") + QStringLiteral("    --  ") + row.shown("id"));
        rs.Close();
        itemdescr->setText(description.text());
        fit_description();
    } catch (const data::DbError& e) {
        // The item finder uses the same recordset, so it is not left open after an error.
        close_quietly(rs);
        show_failure(id, e.message());
    } catch (const BadValue& e) {
        close_quietly(rs);
        show_failure(id, e.reason);
    } catch (const item_decode::ReferenceError& e) {
        close_quietly(rs);
        show_failure(id, e.text());
    }
}

void Item_Stats::Image1_Click() { forms::unload<Item_Stats>(); }

bool Item_Stats::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Image1 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // Image1_Click unloads the form, so no member is used after it; returning true ends the
        // handling of the event.
        Image1_Click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The sheet's picture: a dark panel in a decorated frame, a title strip divided by a line, a close mark.
void Item_Stats::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel offset puts one-pixel lines on pixel centres, so antialiasing does not smear
    // them over two pixels.
    const QRectF all(0.5, 0.5, kWidth - 1, kHeight - 1);
    // Painting goes from back to front: panel, strip, frame, corners, mark. Filling the panel
    // later would cover the rest.
    p.fillRect(rect(), QColor(22, 20, 28));
    QLinearGradient strip(0, 0, 0, kStrip);
    strip.setColorAt(0, QColor(70, 52, 30));
    strip.setColorAt(1, QColor(38, 30, 22));
    p.fillRect(QRectF(3, 3, kWidth - 6, kStrip - 3), strip);
    const QColor gold(196, 160, 84);
    p.setPen(QPen(gold, 2));
    p.drawRect(all.adjusted(1, 1, -1, -1));
    p.setPen(QPen(gold.darker(160), 1));
    p.drawRect(all.adjusted(5, 5, -5, -5));
    p.setPen(QPen(gold, 1.5));
    p.drawLine(QPointF(6, kStrip), QPointF(kWidth - 6, kStrip));
    // Corner diamonds
    p.setBrush(gold);
    p.setPen(Qt::NoPen);
    // The centres lie 4 pixels in from the corners and the points reach 4 pixels out, so the
    // diamonds touch the window edges.
    for (const QPointF& c : {QPointF(4, 4), QPointF(kWidth - 4, 4), QPointF(4, kHeight - 4), QPointF(kWidth - 4, kHeight - 4)}) {
        QPainterPath d;
        d.moveTo(c + QPointF(0, -4));
        d.lineTo(c + QPointF(4, 0));
        d.lineTo(c + QPointF(0, 4));
        d.lineTo(c + QPointF(-4, 0));
        d.closeSubpath();
        p.drawPath(d);
    }
    // Close mark
    p.setBrush(QColor(110, 30, 24));
    p.setPen(QPen(gold, 1));
    p.drawRoundedRect(QRectF(kCloseMark).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    p.setPen(QPen(QColor(255, 236, 200), 2));
    // Inset by 5 on each side, the 18 pixel square leaves 8 by 8 for the cross.
    const QRectF x = QRectF(kCloseMark).adjusted(5, 5, -5, -5);
    p.drawLine(x.topLeft(), x.bottomRight());
    p.drawLine(x.topRight(), x.bottomLeft());
}

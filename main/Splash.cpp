/*
 * Carries out program start-up from the window's own constructor: it builds the controls, reads
 * the settings, opens the connection shared through Module1, reads the database version, starts
 * the music and compares npc_types with the main grid's captions. The order matters because later
 * steps use what earlier ones left in Module1, and the first exception skips the rest. GO starts
 * disabled and is enabled only when the column check has passed, so after a failed start the
 * window stays up without a way on. A click on GO releases the music player and replaces this
 * window with NPC_EDIT; handing_over_ keeps that exchange from quitting the program.
 */
#include "Splash.h"

#include "ButtonEx.h"
#include "Forms.h"
#include "MessageBox.h"
#include "Module1.h"
#include "NPC_EDIT.h"
#include "Program.h"
#include "ThemePlayer.h"
#include "Window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <stdexcept>

namespace {

const QString kLineEnd = QStringLiteral("\r\n");
const QString kVersionQuery = QStringLiteral("SELECT value FROM variables WHERE varname='DBVersion'");
// One row at most is fetched, since the check needs only the column names, and those come with an
// empty table too.
const QString kSchemaQuery = QStringLiteral("SELECT * FROM npc_types LIMIT 0,1 ");
const QString kStartFailed = QStringLiteral("Error in Connecting to the Database - Did you register all the files?");
constexpr QSize kWindowSize(452, 350);

// A step of the start-up road that failed for a reason of its own (not a database error).
class StartFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

void log(const QString& text) { Module1::write_log(text); }

// One skin picture of GO: a rounded plate with its label drawn in; black is cut out.
QImage go_skin(const QColor& top, const QColor& bottom, const QColor& label)
{
    // The format has no alpha channel, so the corners outside the plate stay plain black, the
    // colour that go_design gives as TransparentColor.
    QImage img(132, 48, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, img.height());
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    QPainterPath plate;
    // The plate runs from 1 to 131 across; the outline is 2 wide and centred on that edge, so it
    // reaches 0 and 132 and is not cut off by the picture's border.
    plate.addRoundedRect(QRectF(1, 1, img.width() - 2, img.height() - 2), 14, 14);
    p.fillPath(plate, fill);
    p.setPen(QPen(QColor(0xe8, 0xd8, 0xa0), 2));
    p.drawPath(plate);
    QFont f(QStringLiteral("DejaVu Sans"), 20, QFont::Black);
    p.setFont(f);
    p.setPen(label);
    p.drawText(img.rect(), Qt::AlignCenter, QStringLiteral("GO"));
    return img;
}

ButtonExSettings go_design()
{
    ButtonExSettings s;  // pictures not set stay none, so SkinUp stands in for them
    s.Appearance = 2;
    s.Caption = QString();
    // A click must not open the editor before the database has been checked;
    // check_compatibility_schema enables the button.
    s.Enabled = false;
    s.HighlightColor = 0xC0C0FF;
    s.HighlightPicture = true;
    s.TransparentColor = 0;
    s.SkinUp = go_skin(QColor(0x2f, 0x8f, 0x3f), QColor(0x14, 0x4a, 0x1c), QColor(0xf4, 0xf0, 0xd8));
    s.SkinOver = go_skin(QColor(0x4c, 0xc0, 0x5c), QColor(0x1e, 0x6a, 0x2a), QColor(0xff, 0xff, 0xf0));
    // The same two greens as SkinUp in reverse order, so the shading turns over while the button
    // is pressed.
    s.SkinDown = go_skin(QColor(0x14, 0x4a, 0x1c), QColor(0x2f, 0x8f, 0x3f), QColor(0xd0, 0xc8, 0xa8));
    s.SkinDisabled = go_skin(QColor(0x5a, 0x5a, 0x5a), QColor(0x30, 0x30, 0x30), QColor(0x90, 0x90, 0x90));
    s.ToolTipText = QStringLiteral("Open the NPC editor");
    return s;
}

// The emblem in the window's corner.
QPixmap emblem()
{
    QPixmap pm(84, 84);
    // A new pixmap has undefined contents, so it is cleared before the circle is drawn; the
    // corners then let the window's background through.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient glow(42, 42, 42);
    glow.setColorAt(0, QColor(0xd8, 0x40, 0x30));
    glow.setColorAt(1, QColor(0x40, 0x08, 0x08));
    p.setBrush(glow);
    p.setPen(QPen(QColor(0xe8, 0xd8, 0xa0), 3));
    p.drawEllipse(QRectF(3, 3, 78, 78));
    p.setFont(QFont(QStringLiteral("DejaVu Serif"), 34, QFont::Bold));
    p.setPen(QColor(0xf4, 0xe8, 0xc0));
    p.drawText(pm.rect(), Qt::AlignCenter, QStringLiteral("Q"));
    return pm;
}

QLabel* styled_label(QWidget* parent, const QString& style)
{
    auto* l = new QLabel(parent);
    l->setStyleSheet(style);
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    return l;
}

}  // namespace

// The first 57 captions of the main grid double as column names, so reordering or renaming
// captions there also changes what start-up demands of the database.
QStringList required_npc_columns() { return npc_grid_captions().mid(0, 57); }

Splash::Splash(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Quorvane"));
    // Has to come before the start-up road, which writes into scrolls and enables GO.
    build_controls();
    ui::enable_surface_drag(this);
    run_start_up_road();
}

Splash::~Splash() = default;

void Splash::build_controls()
{
    setFixedSize(kWindowSize);
    Image1 = new QLabel(this);
    Image1->setPixmap(emblem());
    Image1->setGeometry(18, 16, 84, 84);
    auto* title = styled_label(this, QStringLiteral("color:#f4e8c0; font: bold 26pt 'DejaVu Serif';"));
    title->setText(QStringLiteral("Quorvane"));
    title->setGeometry(116, 18, 320, 44);
    version = styled_label(this, QStringLiteral("color:#c8b890; font: 9pt 'DejaVu Sans';"));
    version->setText(QStringLiteral("Version 10.01.03 - NPC editor for EQEmu MySQL / MariaDB game databases"));
    version->setWordWrap(true);
    version->setGeometry(118, 62, 316, 36);
    scrolls = styled_label(this, QStringLiteral("color:#b8f0b0; background: rgba(0,0,0,140); border: 1px solid #6a5a3a;"
                                                "padding: 6px; font: 9pt 'DejaVu Sans Mono';"));
    scrolls->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    scrolls->setGeometry(18, 112, 416, 160);
    GO = new ButtonEx(go_design(), this);
    // 132 and 48 are the size of the pictures from go_skin. The button lands at 300, 284, which
    // leaves 12 pixels below the text panel ending at 272.
    GO->move(kWindowSize.width() - 132 - 20, kWindowSize.height() - 48 - 18);
    connect(GO, &ButtonEx::Click, this, &Splash::GO_Click);
}

void Splash::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QLinearGradient back(0, 0, 0, height());
    back.setColorAt(0, QColor(0x2a, 0x14, 0x10));
    back.setColorAt(1, QColor(0x08, 0x06, 0x0c));
    p.fillRect(rect(), back);
}

void Splash::add_line(const QString& text) { scrolls->setText(scrolls->text() + text + kLineEnd); }

void Splash::run_start_up_road()
{
    // Made before any step runs, because start_theme_tune uses the player without testing for
    // null.
    Module1::theme_player = std::make_unique<ThemePlayer>();
    QFile::remove(QStringLiteral("logfile.txt"));
    log(QStringLiteral("creating log entry"));
    try {
        Module1::read_db_ini();
        log(QStringLiteral("Completed getting user info"));
        // Listed before the connection is tried, so the settings in use can still be read in the
        // window when connecting fails.
        list_settings();
        log(QStringLiteral("credential output to screen ok"));
        Module1::open_db_connection(Module1::db_rs, Module1::db_conn);
        log(QStringLiteral("Call to ODBC open connection completed"));
        log_database_version();
        start_theme_tune();
        // Reached only when the version has been read and the music has started, not as soon as
        // the connection is open.
        add_line(QStringLiteral("Connection Success!"));
        log(QStringLiteral("Splash returned no error-connection pass/ok"));
        log(QStringLiteral("Checking for DB Compatability"));
        check_compatibility_schema();
    } catch (const ui::ProgramEnded&) {
        // This handler must stand before the general one: ending the program over missing columns
        // is not a failed connection and must not be reported as one.
        throw;
    } catch (const std::exception& e) {
        qWarning("start-up failed: %s", e.what());
        take_failure_path();
    }
}

// The password is never shown.
void Splash::list_settings()
{
    add_line(QStringLiteral("Connecting to Mysql Database using:"));
    add_line(QStringLiteral("Database:") + Module1::db_name);
    add_line(QStringLiteral("User:") + Module1::db_user);
    add_line(QStringLiteral("IP:") + Module1::db_host);
}

// The version is logged but not compared with anything: any value that is not null lets the start
// go on. Each exception thrown here ends up in run_start_up_road, which then takes the failure
// path.
void Splash::log_database_version()
{
    auto& rs = Module1::db_rs;
    if (!rs)
        throw StartFailure("no connection to the database");
    rs->Open(kVersionQuery, Module1::db_conn, data::CursorType::Static, data::LockType::Optimistic);
    log(QStringLiteral("Open RS with sql: ") + kVersionQuery);
    if (rs->Eof())
        throw StartFailure("the variables table has no DBVersion row");
    // Tested before the value becomes text, because a null would turn into an empty text and be
    // logged as if it were a version.
    if (rs->is_null(rs->field_index(QStringLiteral("value"))))
        throw StartFailure("the DBVersion value is null");
    log(QStringLiteral("Recordset version returned: ") + rs->Fields(QStringLiteral("value")).toString());
    rs->Close();
}

void Splash::start_theme_tune()
{
    // The log shows the path as the settings make it; only the file opened has its separators turned to '/'.
    const QString path = Module1::game_folder + QStringLiteral("deaththeme.mp3");
    // Logged before the file is opened, so the log names the file even when render fails and the
    // exception skips the second entry.
    log(QStringLiteral("Starting music: ") + path);
    QString why;
    if (!Module1::theme_player->render(ui::local_path(path), &why))
        throw StartFailure(why.toStdString());
    Module1::theme_player->run();
    log(QStringLiteral("Started music: ") + path);
}

// Leaves the program running: the message box returns to a window whose GO is still disabled, and
// closing that window quits.
void Splash::take_failure_path()
{
    add_line(QStringLiteral("Connection FAIL!"));
    ui::msg_box(kStartFailed);
    log(QStringLiteral("Splash returned an error-connection fail"));
}

void Splash::check_compatibility_schema()
{
    auto& rs = Module1::db_rs;
    // rs refers to Module1::db_rs itself, so this replaces the recordset for the whole program,
    // not just for this method.
    rs = std::make_shared<data::Recordset>();
    rs->Open(kSchemaQuery, Module1::db_conn);
    const QStringList present = rs->field_names();
    QStringList missing;
    // The loop collects every missing name before stopping, so one message lists them all. Case
    // counts: a column called Level does not satisfy the name level.
    for (const QString& name : required_npc_columns())
        if (!present.contains(name, Qt::CaseSensitive))
            missing << name;
    if (!missing.isEmpty()) {
        QString text = QStringLiteral("FATAL ERROR! The Following Field(s) are NOT FOUND in your database") + kLineEnd;
        for (const QString& name : missing)
            text += name + kLineEnd;
        ui::msg_box(text);
        log(QStringLiteral("Checking for DB Compatability-FAIL-Missing these FIELDS"));
        log(text);
        // GO is enabled further down, so a database with missing columns must not get past this
        // call.
        ui::end_program();
    }
    rs->Close();
    // Set directly and not through add_line, as the last line needs no line end.
    scrolls->setText(scrolls->text() + QStringLiteral("Your database appears to be compatible!"));
    GO->setEnabled(true);
    log(QStringLiteral("Checking for DB Compatability-PASS"));
}

void Splash::GO_Click()
{
    if (Module1::theme_player) {
        Module1::theme_player->stop();
        // Leaves Module1::theme_player null from here on, so later users have to test it as this
        // method does.
        Module1::theme_player.reset();
    }
    Module1::bots_enabled = true;
    log(QStringLiteral("Splash request to load MAIN program started"));
    // Must be set before the unload, because a close event arriving while it is still false would
    // quit the program.
    handing_over_ = true;
    // Unloading may destroy this object, so nothing after this line touches a member; log is a
    // free function.
    forms::unload<Splash>();
    forms::show<NPC_EDIT>();
    log(QStringLiteral("Splash request to load MAIN program done. Splash unloaded ok"));
}

// Closed by its frame, the start-up window ends the program: no other window is open.
void Splash::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (!handing_over_)
        QCoreApplication::quit();
}

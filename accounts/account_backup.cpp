#include "account_backup.h"

#include "ButtonEx.h"
#include "ButtonFactory.h"
#include "MessageBox.h"
#include "Module1.h"
#include "SharedDb.h"
#include "Window.h"
#include "Working.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QMouseEvent>
#include <QPixmap>
#include <QRandomGenerator>
#include <QVBoxLayout>
#include <filesystem>
#include <system_error>

using Module1::db_conn;

namespace {

const QString kIdle = QStringLiteral(">Status Idle");
const QString kMakeBackupFirst = QStringLiteral("Error! - Make sure you make a Backup first!");

// The path as a string literal of a statement: it holds no backslash, so doubling the quotes is enough in
// every SQL mode.
QString sql_literal(const QString& path)
{
    QString p = path;
    return u'\'' + p.replace(u'\'', QLatin1String("''")) + u'\'';
}

QString sql_name(const QString& table)
{
    QString t = table;
    return u'`' + t.replace(u'`', QLatin1String("``")) + u'`';
}

const QString kFormat = QStringLiteral(" FIELDS TERMINATED BY ',' ENCLOSED BY '\"' LINES TERMINATED BY '\\n'");

void show_check(QLabel* image, bool on)
{
    image->setPixmap(QPixmap(ui::local_path(on ? QStringLiteral("resources\\c_on.bmp")
                                               : QStringLiteral("resources\\c_off.bmp"))));
}

void close_connection()
{
    if (db_conn && db_conn->is_open())
        db_conn->Close();
}

}  // namespace

const QStringList& account_backup::account_tables()
{
    static const QStringList tables = {"account",         "character_",           "inventory",  "character_backup",
                                       "faction_values",  "guild_members",        "guild_ranks", "guild_relations",
                                       "guilds",          "petitions",            "player_corpses",
                                       "player_corpses_backup", "sharedbank",     "zone_flags"};
    return tables;
}

QString account_backup::backup_folder()
{
    QString folder = (program_folder ? program_folder() : QCoreApplication::applicationDirPath()) +
                     QStringLiteral("/resources/My_Accounts/");
    return folder.replace(u'\\', u'/');
}

account_backup::account_backup(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Account Backup Tool"));
    auto* grid = new QGridLayout;
    for (int i = 0; i < kTables; ++i) {
        used[i] = new QLabel(this);
        used[i]->setFixedSize(16, 16);
        used[i]->setCursor(Qt::PointingHandCursor);
        used[i]->installEventFilter(this);
        show_check(used[i], true);
        Label1[i] = new QLabel(account_tables()[i], this);
        grid->addWidget(used[i], i, 0);
        grid->addWidget(Label1[i], i, 1);
    }
    ButtonEx1 = buttons::make_button(this, QStringLiteral("BACKUP"), 100);
    ButtonEx2 = buttons::make_button(this, QStringLiteral("RESTORE"), 100);
    out = new QLabel(kIdle, this);
    auto* actions = new QHBoxLayout;
    actions->addWidget(ButtonEx1);
    actions->addWidget(ButtonEx2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(actions);
    layout->addWidget(out);
    setMinimumWidth(260);

    connect(ButtonEx1, &ButtonEx::Click, this, &account_backup::ButtonEx1_Click);
    connect(ButtonEx2, &ButtonEx::Click, this, &account_backup::ButtonEx2_Click);

    ui::set_top_most(this);
    table_selected.fill(true);
}

bool account_backup::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        for (int i = 0; i < kTables; ++i)
            if (watched == used[i]) {
                used_Click(i);
                return true;
            }
    return QWidget::eventFilter(watched, event);
}

// A missing picture leaves the image empty; the selection still flips.
void account_backup::used_Click(int index)
{
    show_check(used[index], !table_selected[index]);
    table_selected[index] = !table_selected[index];
}

QStringList account_backup::selected_tables() const
{
    QStringList tables;
    for (int i = 0; i < kTables; ++i)
        if (table_selected[i])
            tables << Label1[i]->text();
    return tables;
}

namespace {

// Why each of `tables` cannot be read, by a statement on it: "not in the database" where the server says so,
// else missing or not readable by this account (a server may answer "denied" for a table it does not have).
QStringList unreadable_reasons(const QStringList& tables, QStringList& not_in_database)
{
    QStringList unreadable;
    for (const QString& t : tables) {
        try {
            db_conn->Execute(QStringLiteral("SELECT 1 FROM ") + sql_name(t) + QStringLiteral(" LIMIT 0"));
        } catch (const data::DbError& e) {
            (e.sqlstate() == QLatin1String("42S02") ? not_in_database : unreadable) << t;
        }
    }
    return unreadable;
}

}  // namespace

// True when every table is in the database and visible to this account; otherwise names the others (or the
// failure) and says that nothing was done.
bool account_backup::tables_exist(const QStringList& tables, const QString& action)
{
    QStringList missing = tables;
    QStringList not_in_database, unreadable;
    try {
        QStringList marks;
        QVariantList params;
        for (const QString& t : tables) {
            marks << QStringLiteral("?");
            params << t;
        }
        auto& rs = *Module1::db_rs;
        rs.Open(QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = DATABASE() "
                               "AND table_name IN (") +
                    marks.join(u',') + u')',
                db_conn, data::CursorType::Static, data::LockType::Optimistic, params);
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            missing.removeAll(rs.text(0));
        rs.Close();
        if (missing.isEmpty())
            return true;
        unreadable = unreadable_reasons(missing, not_in_database);
        if (unreadable.isEmpty() && not_in_database.isEmpty())
            return true;
    } catch (const data::DbError& e) {
        shared_db::show_failure(action, e);
        return false;
    }
    QString text;
    if (!not_in_database.isEmpty())
        text += QStringLiteral("These tables are not in the database: %1.\r\n")
                    .arg(not_in_database.join(QStringLiteral(", ")));
    if (!unreadable.isEmpty())
        text += QStringLiteral("These tables are missing or not readable by this account: %1.\r\n")
                    .arg(unreadable.join(QStringLiteral(", ")));
    ui::msg_box(text + QStringLiteral("Unselect them and try again. Nothing was done."));
    return false;
}

namespace {

void remove_files(const QStringList& files)
{
    for (const QString& f : files)
        QFile::remove(f);
}

QString names_or_none(const QStringList& names)
{
    return names.isEmpty() ? QStringLiteral("none") : names.join(QStringLiteral(", "));
}

// Has the server write every table into a new file beside its old one; "" when all are there, else why not
// (the new files written so far removed).
QString export_all(const QStringList& tables, const QString& folder, QStringList& fresh)
{
    for (const QString& t : tables) {
        const QString file = folder + t + QStringLiteral(".txt.new-") +
                             QString::number(QRandomGenerator::global()->generate64(), 36);
        fresh << file;
        QString failure;
        try {
            db_conn->Execute(QStringLiteral("SELECT * FROM ") + sql_name(t) + QStringLiteral(" INTO OUTFILE ") +
                             sql_literal(file) + kFormat);
            if (!Module1::file_exists(file))
                failure = QStringLiteral("The database server wrote the backup of table %1 to %2, but the file is "
                                         "not there for this program: the database server does not see the backup "
                                         "folder under that path (it runs on another machine or has its own /tmp).")
                              .arg(t, file);
        } catch (const data::DbError& e) {
            failure = QStringLiteral("The backup of table %1 failed:\r\n%2").arg(t, e.message());
        }
        if (!failure.isEmpty()) {
            remove_files(fresh);
            return failure + QStringLiteral("\r\nNo backup file was replaced: every old file was left as it was.");
        }
    }
    return {};
}

}  // namespace

// "BACKUP": every selected table into a new file first; the old files are replaced only when all were written.
void account_backup::ButtonEx1_Click()
{
    const QStringList tables = selected_tables();
    if (tables.isEmpty()) {
        out->setText(QStringLiteral("Tables Backed up ok!"));
        return;
    }
    out->setText(kIdle);
    const QString folder = backup_folder();
    if (!QDir(folder).exists()) {
        if (!QDir().mkpath(folder)) {
            ui::msg_box(QStringLiteral("The backup folder %1 could not be made. Nothing was backed up.").arg(folder));
            return;
        }
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    if (!shared_db::reopen())
        return;
    if (!tables_exist(tables, QStringLiteral("BACKUP"))) {
        close_connection();
        return;
    }
    ui::HourglassGuard hourglass;
    QStringList fresh;
    const QString failure = export_all(tables, folder, fresh);
    close_connection();
    if (!failure.isEmpty()) {
        ui::msg_box(failure);
        return;
    }
    QStringList replaced;
    for (int i = 0; i < tables.size(); ++i) {
        const QString file = folder + tables[i] + QStringLiteral(".txt");
        std::error_code ec;
        std::filesystem::rename(fresh[i].toStdString(), file.toStdString(), ec);
        if (ec) {
            remove_files(fresh.mid(i));
            ui::msg_box(QStringLiteral("Every table was written, but %1 could not be replaced: %2\r\nFiles already "
                                       "replaced by this backup: %3. The others were left as they were.")
                            .arg(file, QString::fromStdString(ec.message()), names_or_none(replaced)));
            return;
        }
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        replaced << tables[i] + QStringLiteral(".txt");
    }
    out->setText(QStringLiteral("Tables Backed up ok!"));
}

namespace {

// What a RESTORE stopped at tables[stopped] leaves: each load before it is done, that one and the later ones not.
QString restored_so_far(const QStringList& tables, int stopped)
{
    if (stopped == 0)
        return QStringLiteral("Nothing was restored.");
    return QStringLiteral("Restored: %1. Not restored: %2.")
        .arg(tables.mid(0, stopped).join(QStringLiteral(", ")), tables.mid(stopped).join(QStringLiteral(", ")));
}

}  // namespace

// "RESTORE": loads the file of each selected table that has one, replacing rows by key. The export wrote the
// columns' bytes unchanged; read as binary they come back unchanged, whatever the table's character set.
void account_backup::ButtonEx2_Click()
{
    const QStringList selected = selected_tables();
    if (selected.isEmpty()) {
        out->setText(QStringLiteral("Tables Restored ok!"));
        return;
    }
    const QString folder = backup_folder();
    QStringList tables;
    for (const QString& t : selected)
        if (Module1::file_exists(folder + t + QStringLiteral(".txt")))
            tables << t;
    if (tables.isEmpty()) {
        out->setText(kIdle);
        ui::msg_box(kMakeBackupFirst);
        return;
    }
    out->setText(kIdle);
    if (!shared_db::reopen())
        return;
    if (!tables_exist(tables, QStringLiteral("RESTORE"))) {
        close_connection();
        return;
    }
    ui::Working busy(this);
    for (int i = 0; i < tables.size(); ++i) {
        const QString& t = tables[i];
        try {
            db_conn->Execute(QStringLiteral("LOAD DATA INFILE ") + sql_literal(folder + t + QStringLiteral(".txt")) +
                             QStringLiteral(" REPLACE INTO TABLE ") + sql_name(t) +
                             QStringLiteral(" CHARACTER SET binary") + kFormat + u';');
        } catch (const data::DbError& e) {
            close_connection();
            out->setText(kIdle);
            if (e.lock_conflict())
                ui::msg_box(shared_db::other_session_text(QStringLiteral("RESTORE"), restored_so_far(tables, i),
                                                          QStringLiteral("Run it again")));
            else
                ui::msg_box(kMakeBackupFirst + QStringLiteral("\r\n") + t + QStringLiteral(": ") + e.message());
            return;
        }
    }
    close_connection();
    out->setText(QStringLiteral("Tables Restored ok!"));
}

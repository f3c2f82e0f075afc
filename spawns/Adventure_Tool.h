#pragma once

#include "ColumnTypes.h"
#include "CrLfTextBox.h"
#include "DbError.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <QList>
#include <utility>

class ButtonEx;

// What the tool's messages about another session's rows ask the user to do.
inline const QString kRunAgain = QStringLiteral("Run it again");

// The zone version tool: reports on a zone's versions, copies a version into a new one, deletes a version.
class Adventure_Tool : public QWidget {
    Q_OBJECT
public:
    explicit Adventure_Tool(QWidget* parent = nullptr);
    ~Adventure_Tool() override;

    QLineEdit* zone_select;
    QLineEdit* version_select;
    QLineEdit* version_new;
    ButtonEx* startx;     // "copy npc's"
    ButtonEx* ButtonEx2;  // the report
    ButtonEx* ButtonEx1;  // "CLEAR LOG"
    ui::CrLfTextBox* out;
    QLineEdit* Text2;
    QLineEdit* Text1;
    QPushButton* del_npc;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6;

    void ButtonEx1_Click();
    void ButtonEx2_Click();
    void startx_Click();
    void del_npc_Click();

    // The ids of the last copy: source NPC and group ids with the ids of their copies.
    QList<std::pair<qint32, qint32>> npc_id_map;
    QList<std::pair<qint32, qint32>> group_id_map;

private:
    struct CopyRun;
    void copy_npcs(CopyRun& run);
    void copy_spawn_groups(CopyRun& run);
    void copy_spawn_points(CopyRun& run);
    void copy_spawn_entries(CopyRun& run);
    void copy_failed(CopyRun& run, const QString& idle, const QString& step, const data::DbError& e);
    bool check_group_names(const CopyRun& run);
    bool check_new_ids(const CopyRun& run);
    void start_log();
    // Log lines gathered and painted in blocks (at most every 16 ms, and at the end).
    void log(const QString& line);
    void caption(const QString& text, bool now = false);
    void flush();
    // A version box read on the open shared connection: a whole number that the version columns of `tables` hold.
    bool read_version_box(QLineEdit* box, const QString& name, const QStringList& tables, qint64& version);

    QString pending_;
    QElapsedTimer painted_;
    column_types::ColumnTypes types_{{"spawn2", "npc_types", "spawngroup"}};  // read on first use
};

#pragma once

#include <QLabel>
#include <QWidget>

class ButtonEx;

// The start-up window: connects, checks the database and hands over to the main window.
// Its constructor runs the whole start-up road.
class Splash : public QWidget {
    Q_OBJECT
public:
    explicit Splash(QWidget* parent = nullptr);
    ~Splash() override;

    QLabel* scrolls;
    QLabel* version;
    QLabel* Image1;
    ButtonEx* GO;

    // Checks npc_types for the columns the editor needs; a missing one ends the program.
    void check_compatibility_schema();
    void GO_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void build_controls();
    void run_start_up_road();
    void list_settings();
    void log_database_version();
    void start_theme_tune();
    void add_line(const QString& text);
    void take_failure_path();

    bool handing_over_ = false;
};

// The columns of npc_types the editor cannot work without, in order.
QStringList required_npc_columns();

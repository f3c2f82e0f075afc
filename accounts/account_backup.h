#pragma once

#include <QLabel>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>

class ButtonEx;

// "Account Backup Tool": has the database server write the account tables to text files in the backup folder
// and load them back (rows replaced by key).
class account_backup : public QWidget {
    Q_OBJECT
public:
    explicit account_backup(QWidget* parent = nullptr);

    static constexpr int kTables = 14;
    std::array<QLabel*, kTables> Label1{};  // the table names
    std::array<QLabel*, kTables> used{};    // check images
    std::array<bool, kTables> table_selected{};
    ButtonEx* ButtonEx1;  // "BACKUP"
    ButtonEx* ButtonEx2;  // "RESTORE"
    QLabel* out;

    void used_Click(int index);
    void ButtonEx1_Click();
    void ButtonEx2_Click();

    // The account tables, in the window's order.
    static const QStringList& account_tables();
    // The folder of the program file; tests point it elsewhere.
    static inline std::function<QString()> program_folder;
    // The backup folder: the program's folder + "/resources/My_Accounts/", with "/" as the only separator.
    static QString backup_folder();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QStringList selected_tables() const;
    bool tables_exist(const QStringList& tables, const QString& action);
};

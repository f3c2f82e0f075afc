/*
 * Drives the connection tester's form against the test server. run_test() clicks the button on a
 * fresh form and collects what it reports through the form's two callbacks, while the other checks
 * read a form's defaults, layout, tab order and connection string directly. Before each test the
 * fixture makes sure the main database exists and recreates a second one without tables.
 */
#include "Form1.h"
#include "TestDb.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct Outcome {
    QStringList messages;
    int ended = 0;
};

// Fills the boxes, clicks the test button, and records what the tester did.
Outcome run_test(const QString& user, const QString& pass, const QString& db, const QString& host)
{
    Form1 form;
    Outcome out;
    // Runs during the click, so the caption is checked while the test is still in progress. Both
    // callbacks hold references to locals, which outlive the click.
    form.show_message = [&](const QString& t) {
        EXPECT_EQ(form.remove->text(), "TESTING...");
        out.messages << t;
    };
    form.end_program = [&] { ++out.ended; };
    form.user->setText(user);
    form.pass->setText(pass);
    form.db->setText(db);
    form.server->setText(host);
    QTest::mouseClick(form.remove, Qt::LeftButton);
    return out;
}

class Tester : public ::testing::Test {
protected:
    void SetUp() override
    {
        testdb::ensure();
        // Dropped first, so tables left by an earlier run cannot turn the case without items into
        // a success.
        testdb::exec("DROP DATABASE IF EXISTS t_tester_noitems");
        testdb::exec("CREATE DATABASE t_tester_noitems");
    }
};

}  // namespace

TEST_F(Tester, DefaultsAndMaskedPassword)
{
    Form1 form;
    EXPECT_EQ(form.windowTitle(), "MySQL TEST");
    EXPECT_EQ(form.server->text(), "127.0.0.1");
    EXPECT_EQ(form.user->text(), form.pass->text());
    EXPECT_EQ(form.user->text().size(), 2);
    EXPECT_EQ(form.pass->echoMode(), QLineEdit::Password);
}

TEST_F(Tester, Outcomes)
{
    // Success takes more than a login: the third case names a database that exists but has no
    // tables, and still expects the failure message.
    struct Case {
        const char* name;
        QString pass, db;
        QString message;
    } cases[] = {
        {"reachable with items", testdb::password(), testdb::name(), "MYSQL Connection SUCCESS"},
        {"wrong password", "nope", testdb::name(), "MYSQL Connection FAILED!"},
        {"database without items", testdb::password(), "t_tester_noitems", "MYSQL Connection FAILED!"},
        {"missing database", testdb::password(), "no_such_db", "MYSQL Connection FAILED!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome out = run_test(testdb::user(), c.pass, c.db, testdb::host());
        EXPECT_EQ(out.messages, QStringList{c.message});
        // The program is ended exactly once, after a failure as well as after a success.
        EXPECT_EQ(out.ended, 1);
    }
}

TEST_F(Tester, ValuesWithSeparatorsStayValues)
{
    Form1 form;
    form.pass->setText("a;DATABASE=other");
    // The braces keep the semicolon inside the password; without them DATABASE=other would be read
    // as a setting of its own.
    EXPECT_TRUE(form.connection_string().contains("PWD={a;DATABASE=other};"));
    // If ;x=1 were split off, the correct password would remain and the connection would succeed,
    // so the failure shows that the value was sent whole.
    Outcome out = run_test(testdb::user(), testdb::password() + ";x=1", testdb::name(), testdb::host());
    EXPECT_EQ(out.messages, QStringList{"MYSQL Connection FAILED!"});
}

TEST_F(Tester, BoxesTopToBottomWithLabelsToTheRightAndTabOrder)
{
    Form1 form;
    form.resize(300, 200);
    form.show();
    const QList<QPair<QLineEdit*, QString>> boxes{
        {form.user, "User Name"}, {form.pass, "Password"}, {form.db, "DB"}, {form.server, "Host"}};
    // Starts below zero so that a first box at y 0 passes.
    int last_y = -1;
    for (const auto& [box, label] : boxes) {
        SCOPED_TRACE(label.toStdString());
        EXPECT_GT(box->y(), last_y);
        last_y = box->y();
        QLabel* found = nullptr;
        for (QLabel* l : form.findChildren<QLabel*>())
            if (l->text() == label)
                found = l;
        ASSERT_TRUE(found);
        // A box at x 10 with width 100 covers 10 to 109, so its label must start at 110 or later.
        EXPECT_GT(found->x(), box->x() + box->width() - 1);
        EXPECT_LT(qAbs(found->geometry().center().y() - box->geometry().center().y()), box->height());
    }
    EXPECT_GT(form.remove->y(), last_y);
    QWidget* order[] = {form.user, form.pass, form.db, form.server, form.remove};
    // Steps over widgets that do not take focus by Tab, such as the labels, which are also in the
    // focus chain.
    auto next_tab_stop = [](QWidget* w) {
        do
            w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus));
        return w;
    };
    for (int i = 0; i + 1 < 5; ++i)
        EXPECT_EQ(next_tab_stop(order[i]), order[i + 1]);
    EXPECT_EQ(form.db->text().size(), 2);
    EXPECT_NE(form.db->text(), form.user->text());
    EXPECT_EQ(form.user->text(), form.user->text().toLower());
    EXPECT_EQ(form.db->text(), form.db->text().toLower());
}

TEST_F(Tester, ConnectionStringIsTheEditorsShapeFromTheFourBoxes)
{
    Form1 form;
    form.user->setText("u");
    form.pass->setText("p");
    form.db->setText("d");
    form.server->setText("h");
    // Plain values stand without braces; emptied boxes, below, keep their keys with nothing after
    // the equals sign.
    EXPECT_EQ(form.connection_string(), "DRIVER={MySQL ODBC 3.51 Driver};SERVER=h;DATABASE=d;UID=u;PWD=p;OPTION=18475");
    form.user->clear();
    form.pass->clear();
    EXPECT_EQ(form.connection_string(), "DRIVER={MySQL ODBC 3.51 Driver};SERVER=h;DATABASE=d;UID=;PWD=;OPTION=18475");
}

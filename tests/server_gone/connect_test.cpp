// Connecting when the database server does not answer, refuses, or is not where db.ini says.
#include "Form1.h"
#include "Forms.h"
#include "ModuleFixture.h"
#include "OwnServer.h"
#include "Splash.h"

#include <QCoreApplication>
#include <QTest>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const QString kConnectFailed = "MYSQL Connection FAILED! -  Check DB.INI OR MyODBC Drivers not installed";
const QString kStartFailed = "Error in Connecting to the Database - Did you register all the files?";
constexpr int kConnectSeconds = 2;

class Connecting : public ModuleFixture {
protected:
    void SetUp() override
    {
        data::set_timeouts({kConnectSeconds, 3});
        ModuleFixture::SetUp();
    }
    void TearDown() override
    {
        own_server::thaw();
        forms::unload_all();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ModuleFixture::TearDown();
        data::set_timeouts({});
    }
    // Whether a connection to port 3306 of the loopback address is refused at once.
    static bool refused(const QString& address)
    {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(3306);
        if (inet_pton(AF_INET, address.toLatin1().constData(), &to.sin_addr) != 1)
            return false;
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        const bool no = ::connect(s, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0 && errno == ECONNREFUSED;
        ::close(s);
        return no;
    }
    // An address on this machine where no server listens on 3306: the own server's with a higher third byte.
    static QString unused_address()
    {
        QStringList bytes = testdb::host().split('.');
        const int third = bytes[2].toInt();
        for (int step = 1; step < 50; ++step) {
            bytes[2] = QString::number((third + step) % 256);
            if (refused(bytes.join('.')))
                return bytes.join('.');
        }
        return {};
    }
};

// Pellisar's test, its messages and whether it ended.
QStringList tester_says(const QString& host)
{
    Form1 form;
    QStringList said;
    int ended = 0;
    form.show_message = [&](const QString& t) { said << t; };
    form.end_program = [&] { ++ended; };
    form.user->setText(testdb::user());
    form.pass->setText(testdb::password());
    form.db->setText(testdb::name());
    form.server->setText(host);
    QTest::mouseClick(form.remove, Qt::LeftButton);
    said << QString::number(ended);
    return said;
}

}  // namespace

// A server that stops answering (a dropped network, a frozen host): every window that connects gives up after
// the connect limit, says so in words, and the program goes on.
TEST_F(Connecting, FrozenServerEndsEachWindowWithinTheLimit)
{
    const QString no_answer = kConnectFailed + "\r\nThe database server at " + testdb::host() +
                              " did not answer within 2 seconds: the network or the server is down.";
    const struct {
        const char* window;
        std::function<QStringList()> run;
        QStringList says;
    } cases[] = {
        {"shared connection",
         [] {
             Module1::open_db_connection(Module1::db_rs, Module1::db_conn);
             return ui::script::shown();
         },
         {no_answer}},
        {"start-up window",
         [] {
             forms::get<Splash>();
             return ui::script::shown();
         },
         {no_answer, kStartFailed}},
        {"Pellisar", [] { return tester_says(testdb::host()); }, {"MYSQL Connection FAILED!", "1"}},
    };
    own_server::ThawAtEnd thaw;
    own_server::freeze();
    for (const auto& c : cases) {
        ui::script::shown().clear();
        QElapsedTimer took;
        took.start();
        EXPECT_EQ(c.run(), c.says) << c.window;
        EXPECT_GE(took.elapsed(), kConnectSeconds * 1000 - 500) << c.window;
        EXPECT_LT(took.elapsed(), kConnectSeconds * 1000 + 2500) << c.window;
    }
    own_server::thaw();
    ui::script::shown().clear();
    Module1::open_db_connection(Module1::db_rs, Module1::db_conn);
    EXPECT_TRUE(shown().isEmpty()) << shown().join('|').toStdString();
    EXPECT_EQ(tester_says(testdb::host()), (QStringList{"MYSQL Connection SUCCESS", "1"}));
}

// The connection message keeps its text and adds why, so that an operator whose server went away is not sent
// to db.ini.
TEST_F(Connecting, TheMessageSaysWhyInWords)
{
    const QString unused = unused_address();
    ASSERT_FALSE(unused.isEmpty());
    const struct {
        QString host, password;
        QString reason;
    } cases[] = {
        {unused, testdb::password(),
         "No database server accepts connections at " + unused +
             ": the server is not running there, or a firewall refuses the connection."},
        {"nohost.invalid", testdb::password(), "The host nohost.invalid is unknown: check host= in db.ini."},
        {testdb::host(), "wrong",
         "The database server refused the user name or the password: check user= and password= in db.ini."},
    };
    for (const auto& c : cases) {
        Module1::db_host = c.host;
        Module1::db_password = c.password;
        shown().clear();
        Module1::open_db_connection(Module1::db_rs, Module1::db_conn);
        EXPECT_EQ(shown(), QStringList{kConnectFailed + "\r\n" + c.reason}) << c.host.toStdString();
    }
}

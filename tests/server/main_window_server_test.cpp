// The desktop program on a dictionary served by a Firebird server: with
// `DatabaseName` set to the server's name and the login from the login
// settings, the window opens the dictionary without asking where it is, and
// a search shows the page the embedded engine writes for the same word; a
// server that does not answer fails the start like a file that cannot be
// opened.

#include "shell/main/status_panels.h"
#include "tests/server/firebird_server.h"
#include "tests/server/search_client.h"
#include "tests/shell/main/main_window_fixture.h"
#include "tests/shell/main/test_main.h"

#include <memory>

using namespace sonorix;
using namespace sonorix::testing;

namespace fs = std::filesystem;

class MainWindowServerTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void searchesTheDictionaryNamedByDatabaseName();
    void refusedServerFailsTheStartAndKeepsTheName_data();
    void refusedServerFailsTheStartAndKeepsTheName();

private:
    std::unique_ptr<FirebirdServer> m_server;
    fs::path m_served;
    fs::path m_local;
};

void MainWindowServerTest::initTestCase()
{
    m_server = std::make_unique<FirebirdServer>();
    m_served = m_server->serveDictionary(SONORIX_DICTIONARY_FIXTURE_DIR);
    m_local = m_server->localCopy(m_served);
}

void MainWindowServerTest::cleanupTestCase()
{
    m_server.reset();
}

void MainWindowServerTest::searchesTheDictionaryNamedByDatabaseName()
{
    const std::string name = m_server->databaseName(m_served);
    ProgramFolder folder;  // no dictionary of its own
    storeValue(folder, "Settings/DatabaseName", QString::fromStdString(name));
    WindowDoubles doubles;
    MainWindowEnvironment environment = testEnvironment(folder, doubles);
    environment.login.userName = m_server->userName();
    environment.login.password = m_server->password();

    SearchedPage expected;
    {
        SearchClient single(m_local.string(), "SYSDBA", "", m_server->folder() / "single.html");
        single.open();
        expected = single.search("Time");
    }
    QVERIFY(expected.written && expected.rowCount > 0);

    {
        TfrmMain window(environment);
        QCOMPARE(doubles.dialogs->events, std::vector<std::string>{});
        QVERIFY(window.Db.isOpen());
        QCOMPARE(window.Db.databaseName(), name);

        searchFor(window, "Time");
        QVERIFY(waitForPage(window, window.ResultPagePath));
        QCOMPARE(readBytes(window.ResultPagePath), expected.bytes);
        QCOMPARE(window.sbStatus->panelText(1), QString::fromStdString(countText(expected.rowCount)));
        QCOMPARE(doubles.dialogs->events, std::vector<std::string>{});
    }
    // The server's name stays the stored location for the next start.
    QCOMPARE(storedValue(folder, "Settings/DatabaseName"),
             std::optional<QString>(QString::fromStdString(name)));
}

void MainWindowServerTest::refusedServerFailsTheStartAndKeepsTheName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    const QString served = QString::fromStdString(m_served.string());
    QTest::newRow("nothing listens on the port")
        << QString("127.0.0.1/%1:%2").arg(freeLoopbackPort()).arg(served)
        << QString::fromStdString(m_server->password());
    QTest::newRow("wrong password") << QString::fromStdString(m_server->databaseName(m_served))
                                    << "Wrong-pw-8830";
}

// The open fails at once, without the search for a local file and its
// dialog; the message names the database and not the password, and the
// name stays for the next start.
void MainWindowServerTest::refusedServerFailsTheStartAndKeepsTheName()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    ProgramFolder folder;
    storeValue(folder, "Settings/DatabaseName", name);
    WindowDoubles doubles;
    MainWindowEnvironment environment = testEnvironment(folder, doubles);
    environment.login.userName = m_server->userName();
    environment.login.password = password.toStdString();
    {
        TfrmMain window(environment);
        QVERIFY(!doubles.dialogs->events.empty());
        QCOMPARE(doubles.dialogs->events.front(),
                 "message: Error: Unable to open file " + name.toStdString());
        for (const auto& event : doubles.dialogs->events) {
            QVERIFY2(!event.starts_with("information:") && event != "open", event.c_str());
            QVERIFY2(event.find(password.toStdString()) == std::string::npos, event.c_str());
        }
        QVERIFY(window.CloseOnActivate);
    }
    QCOMPARE(storedValue(folder, "Settings/DatabaseName"), std::optional<QString>(name));
}

SONORIX_WINDOW_TEST_MAIN(MainWindowServerTest)
#include "main_window_server_test.moc"

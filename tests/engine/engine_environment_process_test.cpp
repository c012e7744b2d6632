// The embedded engine as real processes use it: several of ours on one
// dictionary file at once, root and a normal user taking turns, and a
// "host/port:path" name still going to the network.

#include "lookup/database.h"
#include "engine/engine_environment.h"
#include "tests/engine/engine_environment_child.h"
#include "engine/engine_root.h"
#include "lookup/error.h"
#include "tests/lookup/fixture_db.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

namespace sonorix {
namespace {

namespace fs = std::filesystem;
using testing::Child;
using testing::ChildResult;
using testing::runChild;
using testing::TempFolder;
using testing::waitForFile;

const std::string probe = SONORIX_ENGINE_PROBE;

class EngineProcesses : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing::createFixtureDatabase(database, {{"time", "M AY1 T", 1, 1},
                                                  {"rhyme", "M AY1 R", 1, 2},
                                                  {"paradigm", "M AY1 D AH0 R AE1 P", 3, 5}},
                                       {});
    }

    fs::path output(const std::string& name) const { return folder.path() / (name + ".out"); }

    // The rows of Rhymes, counted in a transaction that stays active.
    static int countRows(Statement& statement)
    {
        statement.setStatement({"SELECT COUNT(*) AS N FROM Rhymes"});
        statement.query();
        const int rows = statement.readInteger("N");
        statement.close();
        return rows;
    }

    TempFolder folder;
    std::string database = folder.file("dict.fdb");
};

TEST_F(EngineProcesses, PreparesTheUsersOwnFoldersOnceAndKeepsWhatTheUserSet)
{
    const fs::path home = folder.path() / "home";
    fs::create_directories(home);
    const fs::path ours = home / ".cache" / "sonorix";
    const std::map<std::string, std::string> environment = {{"HOME", home.string()},
                                                            {"XDG_CACHE_HOME", ""}};

    const ChildResult fresh = runChild({probe, "env"}, output("fresh"), environment);
    EXPECT_EQ(fresh.exitCode, 0);
    EXPECT_EQ(fresh.output, "first FIREBIRD=" + (ours / "firebird").string() + "\n"
                                + "first FIREBIRD_LOCK=" + (ours / "firebird-lock").string() + "\n"
                                + "second FIREBIRD=(unset)\nsecond FIREBIRD_LOCK=(unset)\n");

    auto withLock = environment;
    withLock["FIREBIRD_LOCK"] = (folder.path() / "my-locks").string();
    const ChildResult kept = runChild({probe, "env"}, output("kept"), withLock);
    EXPECT_NE(kept.output.find("first FIREBIRD_LOCK=" + withLock["FIREBIRD_LOCK"] + "\n"),
              std::string::npos)
        << kept.output;
    EXPECT_NE(kept.output.find("first FIREBIRD=" + (ours / "firebird").string() + "\n"),
              std::string::npos)
        << kept.output;

    // The configuration it made is a working one: the dictionary opens with
    // its WIN1251 connection character set.
    const ChildResult read = runChild({probe, "read", database}, output("read"), environment);
    EXPECT_EQ(read.exitCode, 0) << read.output;
    EXPECT_EQ(read.output, "rows=3\n");
}

TEST_F(EngineProcesses, TwoProcessesUseOneFileAtTheSameTime)
{
    // This process holds the file open with an active transaction, like a
    // running desktop program between two searches.
    prepareEngineEnvironment();
    Database db;
    db.setDatabaseName(database);
    Transaction transaction(db);
    Statement statement(db, transaction);
    db.open();
    ASSERT_EQ(countRows(statement), 3);

    // A second program (the companion) reads meanwhile.
    const ChildResult reader = runChild({probe, "read", database}, output("reader"));
    EXPECT_EQ(reader.exitCode, 0) << reader.output;
    EXPECT_EQ(reader.output, "rows=3\n");

    // And the other way round: the child holds, this process reads, both
    // keep working.
    const fs::path ready = folder.path() / "ready";
    const fs::path release = folder.path() / "release";
    Child holder({probe, "hold", database, ready.string(), release.string()}, output("holder"));
    ASSERT_TRUE(holder.started());
    ASSERT_TRUE(waitForFile(ready));
    EXPECT_EQ(countRows(statement), 3);
    std::ofstream(release).put('\n');
    const ChildResult held = holder.wait();
    EXPECT_EQ(held.exitCode, 0) << held.output;
    EXPECT_EQ(held.output, "rows=3\nrows=3\n");

    // The control: a process that runs the engine in its default mode, by a
    // FIREBIRD root of the user's choosing, which is kept, cannot join.
    const auto systemRoot = findSystemEngineRoot();
    ASSERT_TRUE(systemRoot.has_value());
    const ChildResult single = runChild({probe, "read", database}, output("single"),
                                        {{"FIREBIRD", systemRoot->string()}});
    EXPECT_EQ(single.exitCode, 1);
    EXPECT_NE(single.output.find("Database already opened with engine instance, incompatible with current"),
              std::string::npos)
        << single.output;

    transaction.commit();
    EXPECT_EQ(countRows(statement), 3);
}

// A listener that takes one connection and records how much the client sent
// before it hangs up on it: no server answers here.
class OneConnectionListener {
public:
    OneConnectionListener()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_socket, 1);
        socklen_t length = sizeof address;
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~OneConnectionListener()
    {
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_socket);
    }

    int port() const { return m_port; }
    // Waits for the one connection to end; the bytes the client sent.
    long finish()
    {
        m_thread.join();
        return m_bytes;
    }

private:
    void serve()
    {
        pollfd waiting{m_socket, POLLIN, 0};
        if (::poll(&waiting, 1, 20000) != 1)
            return;
        const int connection = ::accept(m_socket, nullptr, nullptr);
        pollfd reading{connection, POLLIN, 0};
        char buffer[4096];
        if (::poll(&reading, 1, 20000) == 1) {
            const auto got = ::recv(connection, buffer, sizeof buffer, 0);
            m_bytes = got > 0 ? got : 0;
        }
        ::close(connection);
    }

    int m_socket = -1;
    int m_port = 0;
    long m_bytes = 0;
    std::thread m_thread;
};

TEST_F(EngineProcesses, ServerNamesStillGoToTheNetwork)
{
    // With our configuration the remote provider is still there: the name
    // reaches the network instead of being taken for a local file.
    prepareEngineEnvironment();
    OneConnectionListener listener;
    Database remote;
    remote.setDatabaseName("127.0.0.1/" + std::to_string(listener.port()) + ":/srv/dict.fdb");
    try {
        remote.open();
        ADD_FAILURE() << "no server answered, yet the open succeeded";
    } catch (const Error& error) {
        EXPECT_NE(std::string(error.what()).find("127.0.0.1"), std::string::npos) << error.what();
    }
    EXPECT_GT(listener.finish(), 0) << "the client never spoke to the listener";
}

// A normal user made for one test and removed after it, with a home of its
// own in the test's folder.
class TemporaryUser {
public:
    explicit TemporaryUser(const fs::path& home)
        : m_name("sonorixt" + std::to_string(::getpid())), m_home(home)
    {
        const std::string command = "useradd --system --no-create-home --home-dir '" + home.string()
                                    + "' --shell /usr/sbin/nologin " + m_name + " >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0)
            return;
        if (const passwd* entry = ::getpwnam(m_name.c_str())) {
            m_uid = entry->pw_uid;
            m_gid = entry->pw_gid;
            fs::create_directories(home);
            m_made = ::chown(home.c_str(), m_uid, m_gid) == 0;
        }
    }
    ~TemporaryUser() { std::system(("userdel " + m_name + " >/dev/null 2>&1").c_str()); }
    TemporaryUser(const TemporaryUser&) = delete;
    TemporaryUser& operator=(const TemporaryUser&) = delete;

    bool made() const { return m_made; }
    // The command that runs `command` as this user, with no groups of root's.
    std::vector<std::string> as(std::vector<std::string> command) const
    {
        std::vector<std::string> full = {"setpriv", "--reuid=" + std::to_string(m_uid),
                                         "--regid=" + std::to_string(m_gid), "--clear-groups", "--"};
        full.insert(full.end(), command.begin(), command.end());
        return full;
    }
    std::map<std::string, std::string> environment() const
    {
        return {{"HOME", m_home.string()}, {"XDG_CACHE_HOME", ""}, {"XDG_RUNTIME_DIR", ""},
                {"USER", m_name}, {"LOGNAME", m_name}};
    }

private:
    std::string m_name;
    fs::path m_home;
    uid_t m_uid = 0;
    gid_t m_gid = 0;
    bool m_made = false;
};

TEST_F(EngineProcesses, RootAndANormalUserTakeTurns)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "switching users needs root";
    TemporaryUser user(folder.path() / "user-home");
    ASSERT_TRUE(user.made());
    // A dictionary both may write, as a shared installation would be.
    fs::permissions(database, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read
                                  | fs::perms::group_write | fs::perms::others_read
                                  | fs::perms::others_write);
    const passwd* rootEntry = ::getpwuid(0);
    ASSERT_NE(rootEntry, nullptr);
    const std::map<std::string, std::string> rootEnvironment = {
        {"HOME", rootEntry->pw_dir}, {"XDG_CACHE_HOME", ""}, {"XDG_RUNTIME_DIR", ""}};

    const struct Turn {
        const char* who;
        bool asUser;
    } turns[] = {{"user first", true}, {"then root", false}, {"then the user again", true},
                 {"and root again", false}};
    for (const Turn& turn : turns) {
        SCOPED_TRACE(turn.who);
        const std::vector<std::string> read = {probe, "read", database};
        const ChildResult result =
            turn.asUser ? runChild(user.as(read), output("turn"), user.environment())
                        : runChild(read, output("turn"), rootEnvironment);
        EXPECT_EQ(result.exitCode, 0) << result.output;
        EXPECT_EQ(result.output, "rows=3\n");
    }

    // The control: with one lock folder for both, as the engine's default
    // is, the user is shut out once root has used it.
    auto sharedForRoot = rootEnvironment;
    sharedForRoot["FIREBIRD_LOCK"] = folder.file("shared-lock");
    auto sharedForUser = user.environment();
    sharedForUser["FIREBIRD_LOCK"] = folder.file("shared-lock");
    EXPECT_EQ(runChild({probe, "read", database}, output("shared-root"), sharedForRoot).exitCode, 0);
    const ChildResult shutOut =
        runChild(user.as({probe, "read", database}), output("shared-user"), sharedForUser);
    EXPECT_EQ(shutOut.exitCode, 1);
    EXPECT_NE(shutOut.output.find("Permission denied"), std::string::npos) << shutOut.output;
}

}  // namespace
}  // namespace sonorix

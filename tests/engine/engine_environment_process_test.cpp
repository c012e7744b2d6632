// The embedded engine as real processes use it: several of ours on one
// dictionary file at once, root and a normal user taking turns, and a
// "host/port:path" name still going to the network.

#include "engine/engine_environment.h"
#include "engine/engine_root.h"
#include "engine/kept_engine_files.h"
#include "lookup/database.h"
#include "lookup/error.h"
#include "tests/kit/child_process.h"
#include "tests/kit/files.h"
#include "tests/kit/fixture_dictionary.h"
#include "tests/kit/normal_user.h"
#include "tests/kit/temp_folder.h"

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
using testing::ChildEnvironment;
using testing::ChildLaunch;
using testing::ChildProcess;
using testing::ChildResult;
using testing::NormalUser;
using testing::runChild;
using testing::TempFolder;
using testing::waitForFile;

const std::string probe = SONORIX_ENGINE_PROBE;

// The probe as a freshly started program: its own engine choice, its output
// in `outputFile`.
ChildLaunch probeSpec(std::vector<std::string> command, fs::path outputFile,
                      ChildEnvironment environment = {})
{
    return {.command = std::move(command),
            .environment = testing::freshProgramEnvironment(std::move(environment)),
            .outputFile = std::move(outputFile)};
}

class EngineProcesses : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing::createFixtureDatabase(database,
                                       {{"time", "M AY1 T", 1, 1},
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
    const std::map<std::string, std::string> environment = {
        {"HOME", home.string()}, {"XDG_CACHE_HOME", ""}, {"FIREBIRD_TMP", ""}, {"TMP", ""}};

    const ChildResult fresh = runChild(probeSpec({probe, "env"}, output("fresh"), environment));
    EXPECT_EQ(fresh.exitCode, 0);
    const std::string folders = "first FIREBIRD=" + (ours / "firebird").string() + "\n"
                                + "first FIREBIRD_LOCK=" + (ours / "firebird-lock").string() + "\n"
                                + "second FIREBIRD=(unset)\nsecond FIREBIRD_LOCK=(unset)\n";
    // The memory file system when this machine has one with room, else the
    // engine's default.
    EXPECT_TRUE(fresh.output == folders + "temporary files in /dev/shm\n"
                || fresh.output == folders + "temporary files in (unset)\n")
        << fresh.output;

    // A folder the user names for temporary files is kept, in either variable.
    for (const char* variable : {"FIREBIRD_TMP", "TMP"}) {
        auto withTemp = environment;
        withTemp[variable] = folder.path().string();
        const ChildResult temp = runChild(probeSpec({probe, "env"}, output(variable), withTemp));
        const std::string expected = std::string(variable) == "TMP" ? "(unset)" : folder.path().string();
        EXPECT_NE(temp.output.find("temporary files in " + expected + "\n"), std::string::npos)
            << variable << ": " << temp.output;
    }

    auto withLock = environment;
    withLock["FIREBIRD_LOCK"] = (folder.path() / "my-locks").string();
    const ChildResult kept = runChild(probeSpec({probe, "env"}, output("kept"), withLock));
    EXPECT_NE(kept.output.find("first FIREBIRD_LOCK=" + withLock["FIREBIRD_LOCK"] + "\n"), std::string::npos)
        << kept.output;
    EXPECT_NE(kept.output.find("first FIREBIRD=" + (ours / "firebird").string() + "\n"), std::string::npos)
        << kept.output;

    // The configuration it made is a working one: the dictionary opens with
    // its WIN1251 connection character set.
    const ChildResult read = runChild(probeSpec({probe, "read", database}, output("read"), environment));
    EXPECT_EQ(read.exitCode, 0) << read.output;
    EXPECT_EQ(read.output, "rows=3\n");
}

// The engine makes its lock table and monitor file at the first attach and
// removes them at the last; with their blocks reserved, each call would give
// those back and take them anew. They are kept under a second name instead,
// and the next process's engine starts the same files afresh.
TEST_F(EngineProcesses, TheNextProcessReusesTheEnginesFilesWithTheirBlocks)
{
    const fs::path home = folder.path() / "home";
    fs::create_directories(home);
    const fs::path locks = home / ".cache" / "sonorix" / "firebird-lock";
    const std::map<std::string, std::string> environment = {{"HOME", home.string()}, {"XDG_CACHE_HOME", ""}};

    // Every kept file, by name, with its identity; each has its blocks.
    auto keptFiles = [&] {
        std::map<std::string, ino_t> kept;
        for (const auto& entry : fs::directory_iterator(locks)) {
            const std::string name = entry.path().filename().string();
            struct stat info {};
            EXPECT_FALSE(name.starts_with("fb_lock_") || name.starts_with("fb12_monitor_"))
                << name << " left in place";
            EXPECT_FALSE(name.starts_with(".kept-")) << name << " left behind";
            if (name.starts_with("kept-") && ::stat(entry.path().c_str(), &info) == 0) {
                EXPECT_GE(info.st_blocks * 512, info.st_size) << name;
                kept[name] = info.st_ino;
            }
        }
        return kept;
    };

    const ChildResult first = runChild(probeSpec({probe, "read", database}, output("first"), environment));
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const auto kept = keptFiles();
    const auto id = engineFileId(database);
    ASSERT_TRUE(id);
    EXPECT_TRUE(kept.count("kept-fb_lock_" + *id)) << kept.size() << " kept files";
    EXPECT_TRUE(kept.count("kept-fb12_monitor_" + *id)) << kept.size() << " kept files";

    const ChildResult second = runChild(probeSpec({probe, "read", database}, output("second"), environment));
    EXPECT_EQ(second.exitCode, 0) << second.output;
    EXPECT_EQ(second.output, "rows=3\n");
    EXPECT_EQ(keptFiles(), kept);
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
    const ChildResult reader = runChild(probeSpec({probe, "read", database}, output("reader")));
    EXPECT_EQ(reader.exitCode, 0) << reader.output;
    EXPECT_EQ(reader.output, "rows=3\n");

    // And the other way round: the child holds, this process reads, both
    // keep working.
    const fs::path ready = folder.path() / "ready";
    const fs::path release = folder.path() / "release";
    ChildProcess holder(
        probeSpec({probe, "hold", database, ready.string(), release.string()}, output("holder")));
    ASSERT_GT(holder.pid(), 0);
    ASSERT_TRUE(waitForFile(ready));
    EXPECT_EQ(countRows(statement), 3);
    testing::writeFile(release, "\n");
    const ChildResult held = holder.wait();
    EXPECT_EQ(held.exitCode, 0) << held.output;
    EXPECT_EQ(held.output, "rows=3\nrows=3\n");

    // The control: a process that runs the engine in its default mode, by a
    // FIREBIRD root of the user's choosing, which is kept, cannot join.
    const auto systemRoot = findSystemEngineRoot();
    ASSERT_TRUE(systemRoot.has_value());
    const ChildResult single = runChild(
        probeSpec({probe, "read", database}, output("single"), {{"FIREBIRD", systemRoot->string()}}));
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

TEST_F(EngineProcesses, RootAndANormalUserTakeTurns)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "switching users needs root";
    NormalUser user(folder.path() / "user-home");
    ASSERT_TRUE(user.ready());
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
    } turns[] = {
        {"user first", true}, {"then root", false}, {"then the user again", true}, {"and root again", false}};
    for (const Turn& turn : turns) {
        SCOPED_TRACE(turn.who);
        const std::vector<std::string> read = {probe, "read", database};
        const ChildResult result = turn.asUser ? runChild(user.as(probeSpec(read, output("turn"))))
                                               : runChild(probeSpec(read, output("turn"), rootEnvironment));
        EXPECT_EQ(result.exitCode, 0) << result.output;
        EXPECT_EQ(result.output, "rows=3\n");
    }

    // The control: with one lock folder for both, as the engine's default
    // is, the user is shut out once root has used it.
    auto sharedForRoot = rootEnvironment;
    sharedForRoot["FIREBIRD_LOCK"] = folder.file("shared-lock");
    auto sharedForUser = user.environment();
    sharedForUser["FIREBIRD_LOCK"] = folder.file("shared-lock");
    EXPECT_EQ(runChild(probeSpec({probe, "read", database}, output("shared-root"), sharedForRoot)).exitCode,
              0);
    const ChildResult shutOut = runChild(
        user.as(probeSpec({probe, "read", database}, output("shared-user"), sharedForUser)));
    EXPECT_EQ(shutOut.exitCode, 1);
    EXPECT_NE(shutOut.output.find("Permission denied"), std::string::npos) << shutOut.output;
}

}  // namespace
}  // namespace sonorix

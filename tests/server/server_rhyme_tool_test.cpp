// sonorix-rhyme on a dictionary served by a Firebird server: the login comes
// from the login settings file, the result is the embedded engine's to the
// byte, a user with read rights only will do once the scratch table exists,
// and a refused login is reported without the password.

#include "engine/engine_environment.h"
#include "tests/kit/files.h"
#include "tests/server/firebird_server.h"
#include "tests/server/search_client.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

namespace sonorix::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path kRhymeProgram = SONORIX_RHYME_PROGRAM;
const fs::path kFixtureSources = SONORIX_DICTIONARY_FIXTURE_DIR;

class RhymeToolOnServer : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        prepareEngineEnvironment();
        s_server = std::make_unique<FirebirdServer>();
        s_served = s_server->serveDictionary(kFixtureSources);
        // The single-user page comes from a copy.
        s_local = s_server->localCopy(s_served);
    }
    static void TearDownTestSuite() { s_server.reset(); }

    void SetUp() override
    {
        m_config = s_server->folder() / ("config-" + std::to_string(s_nextConfig++));
        fs::create_directories(m_config);
    }

    ChildResult rhyme(std::vector<std::string> arguments, const std::string& input = {}) const
    {
        ChildLaunch launch;
        launch.command = {kRhymeProgram.string()};
        launch.command.insert(launch.command.end(), arguments.begin(), arguments.end());
        launch.environment = {{"XDG_CONFIG_HOME", m_config.string()}};
        launch.input = input;
        launch.separateErrors = true;
        return runChild(std::move(launch), 60s);
    }

    void storeLogin(const std::string& password) const
    {
        const auto stored = rhyme({"--store-login", s_server->userName()}, password + "\n");
        ASSERT_EQ(stored.exitCode, 0) << stored.errors;
    }

    static inline std::unique_ptr<FirebirdServer> s_server;
    static inline fs::path s_served;
    static inline fs::path s_local;
    static inline int s_nextConfig = 0;
    fs::path m_config;
};

TEST_F(RhymeToolOnServer, SearchesWithTheStoredLoginAndWritesTheEmbeddedPage)
{
    storeLogin(s_server->password());
    const std::string served = s_server->databaseName(s_served);

    struct Case {
        std::string word;
        int exitCode;
    };
    // Rhymes and idioms, two pronunciations, capitals, an apostrophe, a
    // WIN1251 idiom ("cat"), and a word the dictionary lacks.
    const std::vector<Case> cases = {{"time", 0},  {"Tomato", 0}, {"cat", 0},
                                     {"don't", 0}, {"zurich", 0}, {"orange", 1}};
    for (const auto& [word, exitCode] : cases) {
        SCOPED_TRACE(word);
        const fs::path remotePage = m_config / "remote.html";
        const fs::path localPage = m_config / "local.html";
        fs::remove(remotePage);
        fs::remove(localPage);
        const auto remote = rhyme({"--db", served, "--page", remotePage.string(), word});
        const auto local = rhyme({"--db", s_local.string(), "--page", localPage.string(), word});
        ASSERT_EQ(remote.exitCode, exitCode) << remote.errors << s_server->log();
        ASSERT_EQ(local.exitCode, exitCode) << local.errors;
        EXPECT_EQ(remote.errors, "");
        EXPECT_EQ(remote.output, local.output);
        EXPECT_EQ(fs::exists(remotePage), exitCode == 0);
        if (exitCode == 0) {
            EXPECT_EQ(readFile(remotePage), readFile(localPage));
            EXPECT_NE(remote.output.find(" found."), std::string::npos) << remote.output;
        }
    }
}

// The set-up the shared-dictionary notes recommend: SYSDBA's first start
// makes the scratch table, then a user who may only read the dictionary
// and fill the scratch table searches like SYSDBA.
TEST_F(RhymeToolOnServer, ReaderWithoutTableRightsSearchesOnceTheScratchTableExists)
{
    const std::string served = s_server->databaseName(s_served);
    const std::string readerPassword = "Reader-pw-5521";
    {
        SearchClient owner(served, s_server->userName(), s_server->password(), m_config / "owner.html");
        owner.open();
    }
    Database db;
    db.setDatabaseName(served);
    db.setUserName(s_server->userName());
    db.setPassword(s_server->password());
    Transaction transaction(db);
    Statement statement(db, transaction);
    for (const std::string& sql :
         {"CREATE OR ALTER USER sonorix_reader PASSWORD '" + readerPassword + "'",
          std::string("GRANT SELECT ON Rhymes TO USER sonorix_reader"),
          std::string("GRANT SELECT ON Idioms TO USER sonorix_reader"),
          std::string("GRANT SELECT, INSERT, DELETE ON TimeRhymes TO USER sonorix_reader")}) {
        statement.setStatement({sql});
        statement.run();
    }
    transaction.commit();
    db.close();

    // The single-user page first: the embedded engine takes the login's
    // user as it is, and the reader has no rights in the local copy.
    const fs::path localPage = m_config / "local.html";
    const auto local = rhyme({"--db", s_local.string(), "--page", localPage.string(), "time"});
    ASSERT_EQ(local.exitCode, 0) << local.errors;

    const auto stored = rhyme({"--store-login", "sonorix_reader"}, readerPassword + "\n");
    ASSERT_EQ(stored.exitCode, 0) << stored.errors;
    const fs::path remotePage = m_config / "reader.html";
    const auto remote = rhyme({"--db", served, "--page", remotePage.string(), "time"});
    ASSERT_EQ(remote.exitCode, 0) << remote.errors;
    EXPECT_EQ(readFile(remotePage), readFile(localPage));

    // Without its rights on the scratch table the same user is told so.
    db.open();
    statement.setStatement({"REVOKE ALL ON TimeRhymes FROM USER sonorix_reader"});
    statement.run();
    transaction.commit();
    db.close();
    const auto refused = rhyme({"--db", served, "time"});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.errors.find("no permission for SELECT access to TABLE TIMERHYMES"), std::string::npos)
        << refused.errors;
}

TEST_F(RhymeToolOnServer, RefusedOrMissingDatabaseIsNamedWithoutThePassword)
{
    const std::string wrongPassword = "Not-the-Pw-4471";
    struct Case {
        std::string name;
        std::string password;
        std::string database;
        std::string engineText;
    };
    const std::vector<Case> cases = {
        {"wrong password", wrongPassword, s_server->databaseName(s_served),
         "user name and password are not defined"},
        {"no such file", s_server->password(), s_server->databaseName(s_server->dataFolder() / "Missing.fdb"),
         "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        storeLogin(c.password);
        const auto result = rhyme({"--db", c.database, "time"});
        EXPECT_FALSE(result.timedOut);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.output, "");
        EXPECT_NE(result.errors.find("Cannot open the database \"" + c.database + "\""), std::string::npos)
            << result.errors;
        EXPECT_NE(result.errors.find(c.engineText), std::string::npos) << result.errors;
        EXPECT_EQ(result.errors.find(wrongPassword), std::string::npos) << result.errors;
        EXPECT_EQ(result.errors.find(s_server->password()), std::string::npos) << result.errors;
    }
}

}  // namespace
}  // namespace sonorix::testing

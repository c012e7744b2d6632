// sonorix-rhyme on a dictionary served by a Firebird server: the login comes
// from the login settings file, the result is the embedded engine's to the
// byte, and a refused login is reported without the password.

#include "dictionary_builder.h"
#include "engine_environment.h"
#include "firebird_server.h"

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

std::string readFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class RhymeToolOnServer : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        prepareEngineEnvironment();
        s_server = std::make_unique<FirebirdServer>();
        s_served = s_server->dataFolder() / "SonorixFREE.fdb";
        buildDictionary(kFixtureSources, s_served);
        // The embedded engine may not open a file the server holds: the
        // single-user page comes from a copy.
        s_local = s_server->folder() / "local" / "SonorixFREE.fdb";
        fs::create_directories(s_local.parent_path());
        fs::copy_file(s_served, s_local);
    }
    static void TearDownTestSuite() { s_server.reset(); }

    void SetUp() override
    {
        m_config = s_server->folder() / ("config-" + std::to_string(s_nextConfig++));
        fs::create_directories(m_config);
    }

    ProcessResult rhyme(std::vector<std::string> arguments, const std::string& input = {}) const
    {
        ProcessSpec spec;
        spec.program = kRhymeProgram;
        spec.arguments = std::move(arguments);
        spec.environment = {{"XDG_CONFIG_HOME", m_config.string()}};
        return runProcess(spec, input, 60s);
    }

    void storeLogin(const std::string& password) const
    {
        const auto stored = rhyme({"--store-login", s_server->userName()}, password + "\n");
        ASSERT_EQ(stored.exitCode, 0) << stored.err;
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
    const std::vector<Case> cases = {
        {"time", 0}, {"Tomato", 0}, {"cat", 0}, {"don't", 0}, {"zurich", 0}, {"orange", 1}};
    for (const auto& [word, exitCode] : cases) {
        SCOPED_TRACE(word);
        const fs::path remotePage = m_config / "remote.html";
        const fs::path localPage = m_config / "local.html";
        fs::remove(remotePage);
        fs::remove(localPage);
        const auto remote = rhyme({"--db", served, "--page", remotePage.string(), word});
        const auto local = rhyme({"--db", s_local.string(), "--page", localPage.string(), word});
        ASSERT_EQ(remote.exitCode, exitCode) << remote.err << s_server->log();
        ASSERT_EQ(local.exitCode, exitCode) << local.err;
        EXPECT_EQ(remote.err, "");
        EXPECT_EQ(remote.out, local.out);
        EXPECT_EQ(fs::exists(remotePage), exitCode == 0);
        if (exitCode == 0) {
            EXPECT_EQ(readFile(remotePage), readFile(localPage));
            EXPECT_NE(remote.out.find(" found."), std::string::npos) << remote.out;
        }
    }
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
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find("Cannot open the database \"" + c.database + "\""), std::string::npos)
            << result.err;
        EXPECT_NE(result.err.find(c.engineText), std::string::npos) << result.err;
        EXPECT_EQ(result.err.find(wrongPassword), std::string::npos) << result.err;
        EXPECT_EQ(result.err.find(s_server->password()), std::string::npos) << result.err;
    }
}

}  // namespace
}  // namespace sonorix::testing

// The server goes away under connected users: each user's next search fails
// with a clear error instead of hanging, a user starting meanwhile is told
// which database it cannot reach, and once the server is back a restarted
// user searches as before.

#include "engine/engine_environment.h"
#include "lookup/error.h"
#include "tests/server/firebird_server.h"
#include "tests/server/search_client.h"
#include "tests/server/unprivileged_user.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <thread>

namespace sonorix::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path kFixtureSources = SONORIX_DICTIONARY_FIXTURE_DIR;

// Generous: a failing search over loopback takes milliseconds.
constexpr auto kHangLimit = 60s;

// Runs `work` on a thread of its own. If it has not returned within the
// limit the test has found a hang: report it and end the process, since
// the stuck thread cannot be joined.
void withinLimit(const std::string& what, std::function<void()> work, FirebirdServer& server)
{
    auto done = std::make_shared<std::promise<void>>();
    auto finished = done->get_future();
    std::thread([done, work = std::move(work)] {
        try {
            work();
            done->set_value();
        } catch (...) {
            done->set_exception(std::current_exception());
        }
    }).detach();
    if (finished.wait_for(kHangLimit) != std::future_status::ready) {
        std::fprintf(stderr, "%s did not return within %lld s\n", what.c_str(),
                     static_cast<long long>(kHangLimit.count()));
        std::fflush(nullptr);
        server.kill();
        std::error_code ignored;
        fs::remove_all(server.folder(), ignored);
        std::_Exit(1);
    }
    finished.get();
}

class ServerFault : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        prepareEngineEnvironment();
        s_server = std::make_unique<FirebirdServer>();
        s_served = s_server->serveDictionary(kFixtureSources);
    }
    static void TearDownTestSuite() { s_server.reset(); }

    std::unique_ptr<SearchClient> connectedClient(int index) const
    {
        auto client = std::make_unique<SearchClient>(
            s_server->databaseName(s_served), s_server->userName(), s_server->password(),
            s_server->folder() / ("fault-" + std::to_string(index) + ".html"));
        client->open();
        return client;
    }

    static inline std::unique_ptr<FirebirdServer> s_server;
    static inline fs::path s_served;
};

TEST_F(ServerFault, ConnectedClientsFailClearlyAndRestartedClientsWorkAgain)
{
    struct Case {
        const char* name;
        void (FirebirdServer::*halt)();
    };
    const Case cases[] = {{"server stopped", &FirebirdServer::stop},
                          {"server killed", &FirebirdServer::kill}};
    constexpr int kClients = 4;

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(s_server->isRunning());
        std::vector<std::unique_ptr<SearchClient>> clients;
        std::string before;
        for (int i = 0; i < kClients; ++i) {
            clients.push_back(connectedClient(i));
            const SearchedPage page = clients.back()->search("time");
            ASSERT_TRUE(page.written);
            if (i == 0)
                before = page.bytes;
            EXPECT_EQ(page.bytes, before);
        }

        (s_server.get()->*c.halt)();
        ASSERT_FALSE(s_server->isRunning());

        for (int i = 0; i < kClients; ++i) {
            std::string message;
            withinLimit(
                std::string(c.name) + ": search of client " + std::to_string(i),
                [&] {
                    try {
                        clients[static_cast<std::size_t>(i)]->search("cat");
                    } catch (const Error& e) {
                        message = e.what();
                    }
                },
                *s_server);
            EXPECT_NE(message, "") << "client " << i << " searched without its server";
            // The engine's own words for a lost connection.
            EXPECT_NE(message.find("connection"), std::string::npos) << message;
            std::printf("%s, client %d: %s\n", c.name, i, message.c_str());
        }
        withinLimit(
            std::string(c.name) + ": closing the clients", [&] { clients.clear(); }, *s_server);

        // A user starting up meanwhile is told which database it cannot reach.
        withinLimit(
            std::string(c.name) + ": connecting to no server",
            [&] {
                try {
                    connectedClient(0);
                    ADD_FAILURE() << "connected to a stopped server";
                } catch (const Error& e) {
                    const std::string message = e.what();
                    EXPECT_NE(
                        message.find("Cannot open the database \"" + s_server->databaseName(s_served) + "\""),
                        std::string::npos)
                        << message;
                    EXPECT_NE(message.find("127.0.0.1"), std::string::npos) << message;
                }
            },
            *s_server);

        s_server->start();
        std::unique_ptr<SearchClient> restarted;
        withinLimit(
            std::string(c.name) + ": restarted client",
            [&] {
                restarted = connectedClient(0);
                const SearchedPage page = restarted->search("time");
                EXPECT_TRUE(page.written);
                EXPECT_EQ(page.bytes, before);
                restarted.reset();
            },
            *s_server);
    }
}

}  // namespace
}  // namespace sonorix::testing

int main(int argc, char** argv)
{
    sonorix::testing::becomeUnprivilegedUser();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

#pragma once

// A private Firebird 3 server for tests: the Debian server program run by
// hand, listening on 127.0.0.1 on a free port, with everything it writes
// under one temporary folder:
//
//   <folder>/root/   firebird.conf, databases.conf, security3.fdb (SYSDBA
//                    and its password), the character set module
//   <folder>/lock/   its lock files
//   <folder>/tmp/    its sort files
//   <folder>/data/   the databases it may serve (and nothing else)
//
// Started by root, the server runs as "nobody", like a packaged server that
// never runs as root; it then cannot write the system's log folder either,
// the one place the packaged build writes to whatever FIREBIRD says. The
// system's own configuration, security database and lock folder are not
// used. The destructor stops the server and removes the folder.

#include "tests/kit/child_process.h"
#include "tests/kit/temp_folder.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace sonorix::testing {

class FirebirdServer {
public:
    // Sets up the folder and the security database and starts the server.
    explicit FirebirdServer(std::string sysdbaPassword = "Srv-test-9317");
    ~FirebirdServer();
    FirebirdServer(const FirebirdServer&) = delete;
    FirebirdServer& operator=(const FirebirdServer&) = delete;

    // Starts the server (again, on the same port) and waits until it takes
    // connections. Call from the main thread (see ChildLaunch::endsWithUs).
    void start();
    // Stops it: SIGTERM, SIGKILL if it lingers. Harmless when stopped.
    void stop();
    // Kills it at once, as a crash or a pulled plug would.
    void kill();
    bool isRunning();

    int port() const { return m_port; }
    const std::string& userName() const { return m_userName; }
    const std::string& password() const { return m_password; }
    const std::filesystem::path& folder() const { return m_folder; }
    // Where databases for this server go.
    std::filesystem::path dataFolder() const { return m_folder / "data"; }
    // Gives a database file made by this process to the server's user, so
    // that the server may open it for writing.
    void handOver(const std::filesystem::path& file) const;
    // Builds the dictionary from `sources` into the data folder as
    // SonorixFREE.fdb, hands it over and returns its path.
    std::filesystem::path serveDictionary(const std::filesystem::path& sources) const;
    // A copy of a served file under <folder>/local/, for the embedded engine,
    // which may not open a file the server holds.
    std::filesystem::path localCopy(const std::filesystem::path& served) const;
    // The client's name of a database file on this server: 127.0.0.1/PORT:FILE.
    std::string databaseName(const std::filesystem::path& file) const;
    // What the server printed so far, for failure messages.
    std::string log() const;

private:
    void writeConfiguration() const;
    void createSecurityDatabase() const;
    ChildLaunch serverProcess(const std::filesystem::path& program) const;
    bool waitUntilListening();

    TempFolder m_temp{"sonorix-server"};
    std::filesystem::path m_folder = m_temp.path();
    std::optional<ChildIdentity> m_identity;  // none: our own
    std::string m_userName = "SYSDBA";
    std::string m_password;
    int m_port = 0;
    std::unique_ptr<ChildProcess> m_process;  // while started
};

// A port on 127.0.0.1 that nothing listens on at the moment of asking.
int freeLoopbackPort();

}  // namespace sonorix::testing

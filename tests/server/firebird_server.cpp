/*
 * Sets up a throwaway Firebird server, runs it as a child process and gives it databases to serve.
 * The constructor makes the folders, picks a port, writes the configuration, passes ownership to
 * another user when run as root, creates the security database with isql-fb and starts the server,
 * in that order because later steps read what earlier ones made. serverProcess describes the
 * surroundings for both programs, so isql-fb and the server read the same configuration. start,
 * stop and kill can then be repeated on the same folder and port.
 */
#include "tests/server/firebird_server.h"

#include "tests/kit/files.h"

#include "data/dictionary_builder.h"
#include "lookup/error.h"

#include <arpa/inet.h>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <netinet/in.h>
#include <pwd.h>
#include <sstream>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

// Where the build found Debian's Firebird programs and files (see
// tests/server/CMakeLists.txt).
#ifndef SONORIX_FIREBIRD_SERVER_PROGRAM
#define SONORIX_FIREBIRD_SERVER_PROGRAM ""
#endif
#ifndef SONORIX_FIREBIRD_ISQL
#define SONORIX_FIREBIRD_ISQL ""
#endif
#ifndef SONORIX_FIREBIRD_INTL_DIR
#define SONORIX_FIREBIRD_INTL_DIR ""
#endif
#ifndef SONORIX_FIREBIRD_MESSAGE_FILE
#define SONORIX_FIREBIRD_MESSAGE_FILE ""
#endif

namespace sonorix::testing {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

const fs::path kServerProgram = SONORIX_FIREBIRD_SERVER_PROGRAM;
const fs::path kIsql = SONORIX_FIREBIRD_ISQL;
const fs::path kIntlFolder = SONORIX_FIREBIRD_INTL_DIR;
const fs::path kMessageFile = SONORIX_FIREBIRD_MESSAGE_FILE;

constexpr auto kStartLimit = 30s;

// Refuses an empty path as well as a file that is no longer there, so a missing package gives this
// message instead of a failed launch later on.
void requireInstalled(const fs::path& path, const char* what)
{
    if (path.empty() || !fs::exists(path))
        throw Error(std::string("The Firebird ") + what
                    + " was not found when the build was "
                      "configured ("
                    + path.string()
                    + "); install firebird3.0-server with "
                      "scripts/install-deps.sh and configure again");
}

// Makes an SQL string literal by doubling each single quote: it's becomes 'it''s'.
std::string sqlQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) {
        quoted += c;
        if (c == '\'')
            quoted += '\'';
    }
    return quoted + "'";
}

}  // namespace

int freeLoopbackPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw Error("cannot open a socket");
    // The zeroed address leaves the port at 0, which asks the kernel to choose one; getsockname
    // then reads the choice back. The socket is closed again, so the port is free for the server
    // but not reserved.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    const bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
                    && ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    ::close(fd);
    if (!ok)
        throw Error("cannot find a free port on 127.0.0.1");
    return ntohs(address.sin_port);
}

FirebirdServer::FirebirdServer(std::string sysdbaPassword) : m_password(std::move(sysdbaPassword))
{
    requireInstalled(kServerProgram, "server program");
    requireInstalled(kIsql, "isql-fb program");
    requireInstalled(kIntlFolder / "libfbintl.so", "character set module");
    // When a constructor throws, the class's own destructor does not run, so the catch block has
    // to stop the server. Members already built, m_temp among them, are still destroyed.
    try {
        for (const char* sub : {"root", "root/intl", "lock", "tmp", "data"})
            fs::create_directories(m_folder / sub);
        // Chosen once, before the configuration that names it is written, so that a restart comes
        // back on the same port.
        m_port = freeLoopbackPort();
        writeConfiguration();
        // Only root may give files away or switch user; otherwise m_identity stays empty and
        // handOver does nothing. This must come before createSecurityDatabase, because isql-fb
        // already runs under the new identity and writes into root/.
        if (::geteuid() == 0) {
            const passwd* nobody = ::getpwnam("nobody");
            if (!nobody)
                throw Error("there is no user \"nobody\" to run the Firebird server as");
            m_identity = ChildIdentity{nobody->pw_uid, nobody->pw_gid};
            // The iterator lists what is inside the folder but not the folder itself, hence the
            // separate handOver after the loop.
            for (const auto& entry : fs::recursive_directory_iterator(m_folder))
                if (!entry.is_symlink())
                    handOver(entry.path());
            handOver(m_folder);
        }
        createSecurityDatabase();
        start();
    } catch (...) {
        stop();
        throw;
    }
}

FirebirdServer::~FirebirdServer()
{
    stop();
}

// FIREBIRD names the folder the server and isql-fb read their configuration
// and messages from. The packaged build takes its plugins, its character set
// list and its log folder from fixed places; the list names the character
// set module relative to FIREBIRD, so a copy of it sits in root/intl (the
// engine refuses a module reached through a symbolic link, and a hard link
// would share the packaged file's owner).
void FirebirdServer::writeConfiguration() const
{
    const fs::path root = m_folder / "root";
    std::ostringstream conf;
    // Srp is named here to match the plugin under which createSecurityDatabase makes SYSDBA's
    // login. DatabaseAccess keeps the server to dataFolder, which is why serveDictionary builds
    // there.
    conf << "# Private test server: loopback only, its own files under " << m_folder.string() << "\n"
         << "RemoteServicePort = " << m_port << "\n"
         << "RemoteBindAddress = 127.0.0.1\n"
         << "ServerMode = Super\n"
         << "SecurityDatabase = " << (root / "security3.fdb").string() << "\n"
         << "AuthServer = Srp\n"
         << "UserManager = Srp\n"
         << "DatabaseAccess = Restrict " << dataFolder().string() << "\n"
         << "ExternalFileAccess = None\n"
         << "UdfAccess = None\n"
         << "TempDirectories = " << (m_folder / "tmp").string() << "\n";
    writeFile(root / "firebird.conf", conf.str());
    writeFile(root / "databases.conf", "# No aliases: clients name database files by path.\n");

    fs::copy_file(kIntlFolder / "libfbintl.so", root / "intl" / "libfbintl.so");

    // The message file is optional: the constructor does not check for it, and it is linked only
    // when present.
    if (!kMessageFile.empty() && fs::exists(kMessageFile))
        fs::create_symlink(kMessageFile, root / "firebird.msg");
}

void FirebirdServer::handOver(const fs::path& file) const
{
    // lchown changes a link itself and not its target, so handing over a link cannot change the
    // owner of a packaged file.
    if (m_identity && ::lchown(file.c_str(), m_identity->user, m_identity->group) != 0)
        throw Error("cannot give " + file.string() + " to the Firebird server's user");
}

fs::path FirebirdServer::serveDictionary(const fs::path& sources) const
{
    const fs::path served = dataFolder() / "SonorixFREE.fdb";
    // This process creates the file and so owns it; under root the server could not open it for
    // writing until handOver has run.
    buildDictionary(sources, served);
    handOver(served);
    return served;
}

fs::path FirebirdServer::localCopy(const fs::path& served) const
{
    const fs::path local = m_folder / "local" / served.filename();
    fs::create_directories(local.parent_path());
    // copy_file does not overwrite, so a second copy of a file with the same name throws.
    fs::copy_file(served, local);
    return local;
}

ChildLaunch FirebirdServer::serverProcess(const fs::path& program) const
{
    ChildLaunch launch;
    launch.command = {program.string()};
    launch.workingFolder = m_folder;
    launch.identity = m_identity;
    launch.environment = {
        {"FIREBIRD", (m_folder / "root").string()},
        // Its build mode would make every login SYSDBA and lift DatabaseAccess.
        {"FIREBIRD_BOOT_BUILD", ""},
        {"FIREBIRD_LOCK", (m_folder / "lock").string()},
        {"FIREBIRD_TMP", (m_folder / "tmp").string()},
        {"FIREBIRD_MSG", ""},
        {"ISC_USER", ""},
        {"ISC_PASSWORD", ""},
    };
    return launch;
}

// The security database is made the way the package's own setup makes one:
// isql-fb on the embedded engine creates it and SYSDBA's Srp login in it.
void FirebirdServer::createSecurityDatabase() const
{
    ChildLaunch isql = serverProcess(kIsql);
    isql.command.insert(isql.command.end(), {"-q", "-user", "SYSDBA"});
    // Both the path and the password go through sqlQuoted, so a quote in either cannot end the
    // literal early.
    const std::string script = "CREATE DATABASE " + sqlQuoted((m_folder / "root" / "security3.fdb").string())
                               + ";\nCREATE OR ALTER USER SYSDBA PASSWORD " + sqlQuoted(m_password)
                               + " USING PLUGIN Srp;\nCOMMIT;\nQUIT;\n";
    isql.input = script;
    isql.separateErrors = true;
    const ChildResult result = runChild(std::move(isql), 60s);
    // An exit code of 0 is not enough: text on the error stream also counts as failure, which is
    // why it is kept apart from the output.
    if (result.exitCode != 0 || !result.errors.empty())
        throw Error("isql-fb could not create the security database (exit " + std::to_string(result.exitCode)
                    + "): " + result.errors + result.output);
}

void FirebirdServer::start()
{
    if (isRunning())
        return;
    ChildLaunch server = serverProcess(kServerProgram);
    server.outputFile = m_folder / "server.out";
    server.endsWithUs = true;
    m_process = std::make_unique<ChildProcess>(std::move(server));
    if (!waitUntilListening()) {
        // Must be asked before stop, which clears m_process and would make every failure look like
        // an exit. The log is read after stop, so it also holds what the server printed while
        // ending.
        const bool died = !isRunning();
        stop();
        throw Error(std::string("The Firebird server ") + (died ? "exited" : "did not listen")
                    + " on 127.0.0.1/" + std::to_string(m_port) + ":\n" + log());
    }
}

bool FirebirdServer::waitUntilListening()
{
    const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    while (std::chrono::steady_clock::now() < deadline) {
        // Checked on each round so that a server which exits at once is reported straight away and
        // not after the full 30 seconds.
        if (!isRunning())
            return false;
        // Each try uses a new socket, since one whose connect failed cannot be relied on for
        // another. The connection is only a probe and is closed at once.
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<std::uint16_t>(m_port));
        const bool connected = fd >= 0
                               && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        if (fd >= 0)
            ::close(fd);
        if (connected)
            return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

void FirebirdServer::stop()
{
    if (m_process)
        m_process->stop(15s);
    // Also drops a process that has already ended. m_process may be null here, as when the
    // constructor fails before start.
    m_process.reset();
}

void FirebirdServer::kill()
{
    if (isRunning())
        m_process->kill(SIGKILL);
    stop();
}

bool FirebirdServer::isRunning()
{
    return m_process && m_process->isRunning();
}

std::string FirebirdServer::databaseName(const fs::path& file) const
{
    return "127.0.0.1/" + std::to_string(m_port) + ":" + fs::absolute(file).string();
}

std::string FirebirdServer::log() const
{
    return readFile(m_folder / "server.out");
}

}  // namespace sonorix::testing

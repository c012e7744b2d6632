/*
 * Supplies the account that a test runs a program under; whether m_name is empty decides how most
 * of the class behaves. Without root the current user serves and m_name stays empty, so identity()
 * gives none and give() does nothing. As root, the constructor makes an account with runChild(),
 * looks up its ids and hands it the home, and the destructor deletes it.
 */
#include "tests/kit/normal_user.h"

#include "lookup/error.h"

#include <cerrno>
#include <cstring>

#include <pwd.h>
#include <unistd.h>

namespace sonorix::testing {

namespace fs = std::filesystem;

NormalUser::NormalUser(const fs::path& home) : m_home(home)
{
    fs::create_directories(home);
    if (::geteuid() != 0) {
        m_uid = ::getuid();
        m_gid = ::getgid();
        m_ready = true;
        return;
    }
    // The process id keeps names apart between test processes, the counter within one: process
    // 4210 makes "sonorix4210u1", then "sonorix4210u2".
    static int made = 0;
    m_name = "sonorix" + std::to_string(::getpid()) + "u" + std::to_string(++made);
    // On failure m_ready stays false, so ready() has to be checked before the user is used.
    if (runChild({.command = {"useradd", "--system", "--no-create-home", "--home-dir", home.string(),
                              "--shell", "/usr/sbin/nologin", m_name}})
            .exitCode
        != 0)
        return;
    if (const passwd* entry = ::getpwnam(m_name.c_str())) {
        m_uid = entry->pw_uid;
        m_gid = entry->pw_gid;
        give(home);
        m_ready = true;
    }
}

NormalUser::~NormalUser()
{
    if (!m_name.empty())
        runChild({.command = {"userdel", m_name}});
}

std::optional<ChildIdentity> NormalUser::identity() const
{
    if (m_name.empty())
        return std::nullopt;
    return ChildIdentity{m_uid, m_gid};
}

ChildLaunch NormalUser::as(ChildLaunch launch) const
{
    // Replaces an identity the launch came with, whereas its own environment entries are kept.
    launch.identity = identity();
    for (auto& [name, value] : environment())
        launch.environment.try_emplace(name, value);
    return launch;
}

ChildEnvironment NormalUser::environment() const
{
    // The empty XDG_RUNTIME_DIR removes the variable, so the child does not inherit the folder of
    // the test process.
    ChildEnvironment environment = {
        {"HOME", m_home.string()},
        {"XDG_CONFIG_HOME", (m_home / ".config").string()},
        {"XDG_DATA_HOME", (m_home / ".local/share").string()},
        {"XDG_CACHE_HOME", (m_home / ".cache").string()},
        {"XDG_RUNTIME_DIR", ""},
    };
    if (!m_name.empty()) {
        environment["USER"] = m_name;
        environment["LOGNAME"] = m_name;
    }
    return environment;
}

void NormalUser::give(const fs::path& path) const
{
    if (m_name.empty())
        return;
    // A file the user cannot own would make the test fail later for a reason
    // that is hard to see, so a failed change of owner ends it here.
    const auto changeOwner = [this](const fs::path& file, auto change) {
        if (change(file.c_str(), m_uid, m_gid) != 0)
            throw Error("cannot give \"" + file.string() + "\" to " + m_name + ": " + std::strerror(errno));
    };
    std::error_code ignored;
    // chown follows a link given as the path itself. Below it lchown changes the links, not their
    // targets, so files outside the tree keep their owner.
    changeOwner(path, ::chown);
    if (fs::is_directory(path, ignored))
        for (const auto& entry : fs::recursive_directory_iterator(path, ignored))
            changeOwner(entry.path(), ::lchown);
}

ChildResult runProgram(std::vector<std::string> command, const fs::path& output, ChildEnvironment environment,
                       const NormalUser* user, std::chrono::milliseconds limit)
{
    // Earlier entries win: the caller's, then the user's, then the defaults of
    // freshProgramEnvironment(). as() later finds the user's variables present and only sets the
    // identity.
    if (user)
        for (auto& [name, value] : user->environment())
            environment.try_emplace(name, value);
    ChildLaunch child{.command = std::move(command),
                      .environment = freshProgramEnvironment(environment),
                      .outputFile = output};
    return runChild(user ? user->as(std::move(child)) : std::move(child), limit);
}

}  // namespace sonorix::testing

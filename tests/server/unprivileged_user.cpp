/*
 * Moves a process running as root to the user "nobody", with a new temporary folder as its home
 * and cache; under another effective user it changes nothing.
 */
#include "tests/server/unprivileged_user.h"

#include "lookup/error.h"

#include <cstdlib>
#include <filesystem>
#include <grp.h>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace sonorix::testing {

namespace {

// The folder handed to the unprivileged user, removed when the program ends.
struct OwnFolder {
    std::string path;
    ~OwnFolder()
    {
        if (path.empty())
            return;
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

OwnFolder s_folder;

}  // namespace

void becomeUnprivilegedUser()
{
    if (::geteuid() != 0)
        return;
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody)
        throw Error("there is no user \"nobody\" to run the test as");
    // Copied out because later user lookups may overwrite the record getpwnam points to.
    const uid_t user = nobody->pw_uid;
    const gid_t group = nobody->pw_gid;

    std::string pattern = "/tmp/sonorix-client-XXXXXX";
    // mkdtemp fills in the X's in place, so `pattern` then holds the real path.
    if (!::mkdtemp(pattern.data()) || ::chown(pattern.c_str(), user, group) != 0)
        throw Error("cannot make a folder for the test's unprivileged user");
    s_folder.path = pattern;
    ::setenv("HOME", pattern.c_str(), 1);
    ::setenv("XDG_CACHE_HOME", pattern.c_str(), 1);
    // The user goes last: after setuid the process could no longer change its groups.
    if (::setgroups(0, nullptr) != 0 || ::setgid(group) != 0 || ::setuid(user) != 0)
        throw Error("cannot give up root for the test");
}

}  // namespace sonorix::testing

#pragma once

// The user that the "normal user" tests run a program as. When the tests
// run as root, for whom no file is ever read-only, that is a throw-away
// user made for the test with useradd and removed after it; otherwise it
// is the user running the tests.

#include "tests/kit/child_process.h"

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sonorix::testing {

class NormalUser {
public:
    // `home`: a folder that becomes the user's home (made here).
    explicit NormalUser(const std::filesystem::path& home);
    ~NormalUser();
    NormalUser(const NormalUser&) = delete;
    NormalUser& operator=(const NormalUser&) = delete;

    // False when the throw-away user could not be made.
    bool ready() const { return m_ready; }
    // True when this is a throw-away user (the tests run as root).
    bool madeForTheTest() const { return !m_name.empty(); }
    // `launch` run as this user, with the user's environment (below) where the
    // launch sets nothing of its own.
    ChildLaunch as(ChildLaunch launch) const;
    // The identity to run a child with; none when it is the user running
    // the tests.
    std::optional<ChildIdentity> identity() const;
    // HOME and the XDG folders of the user, all under the home.
    ChildEnvironment environment() const;
    const std::filesystem::path& home() const { return m_home; }
    // Hands `path` (and all below it) to this user.
    void give(const std::filesystem::path& path) const;

private:
    std::string m_name;
    std::filesystem::path m_home;
    uid_t m_uid = 0;
    gid_t m_gid = 0;
    bool m_ready = false;
};

// `command` to its end, as `user` when given (with the user's environment
// where `environment` sets nothing), over the usual environment of a freshly
// started program; its output goes to `output`.
ChildResult runProgram(std::vector<std::string> command, const std::filesystem::path& output,
                       ChildEnvironment environment, const NormalUser* user = nullptr,
                       std::chrono::milliseconds limit = std::chrono::seconds(60));

}  // namespace sonorix::testing

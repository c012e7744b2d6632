#pragma once

// The settings that live outside the window's settings store: the database
// user name and password, and the maker's web address. They are kept in a
// small per-user file that only its owner may read (created with mode 0600;
// a file that others can read is refused for the password). Plain C++ so
// the command-line companion shares it with the desktop program.
//
// File format, one value per line:
//   [Database]
//   UserName=SYSDBA
//   Password=...
//   [Maker]
//   WebAddress=https://...

#include <string>

namespace sonorix {

struct LoginSettings {
    std::string userName;
    std::string password;
    std::string makerAddress;
};

// The file's default location: "Sonorix FREE login.conf" in the maker's
// folder of the user's configuration folder (platform/user_folders.h), or
// of the temporary folder when the user has none.
std::string defaultLoginSettingsPath();

// Reads the file; missing file, missing values or unreadable lines give the
// defaults (SYSDBA, the built-in password, the built-in maker's address).
// A password in a file that its group or others may read is ignored.
LoginSettings readLoginSettings(const std::string& path = defaultLoginSettingsPath());

// Writes all three values, creating the folder, with mode 0600. Throws
// sonorix::Error naming the file on failure.
void writeLoginSettings(const LoginSettings& settings,
                        const std::string& path = defaultLoginSettingsPath());

}  // namespace sonorix

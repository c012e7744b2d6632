#pragma once

// The settings that live outside the window's settings store: the database
// user name and password, and the maker's web address. They are kept in a
// small per-user file in the user's own config folder (user_folders.h),
// private to its owner: the folder is made 0700 and must be the user's, the
// file is written 0600 through a temporary file renamed over it, and a file
// that others can read is refused for the password. A file at the name that
// is not the user's own regular file (a link, a pipe, a device, another
// user's) is refused with a message, never read. Plain C++ so the
// command-line companion shares it with the desktop program.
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
// folder of the user's configuration folder (platform/user_folders.h).
// Empty when the user has no home folder.
std::string defaultLoginSettingsPath();

// Reads the file; missing file, missing values or unreadable lines give the
// defaults (SYSDBA, the built-in password, the built-in maker's address).
// A password in a file that its group or others may read is ignored.
// Throws sonorix::Error naming the file when it is refused (see above).
LoginSettings readLoginSettings(const std::string& path = defaultLoginSettingsPath());

// Writes all three values, creating the private folder, with mode 0600.
// Throws sonorix::Error naming the file or folder and the cause on failure.
void writeLoginSettings(const LoginSettings& settings, const std::string& path = defaultLoginSettingsPath());

}  // namespace sonorix

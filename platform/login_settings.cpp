/*
 * Loads and stores the three login values as a text file of sections and name=value lines. Reading
 * starts from built-in defaults and overwrites a value only when an acceptable line is found, so
 * the result is complete even for a damaged file. Writing prepares the folder, clears abandoned
 * temporary files in it and then replaces the whole file in one step.
 */
#include "platform/login_settings.h"

#include "lookup/error.h"
#include "lookup/maker.h"
#include "platform/own_file_read.h"
#include "platform/program_files.h"
#include "platform/replace_file.h"
#include "platform/user_folders.h"

#include <filesystem>
#include <sstream>

#include <unistd.h>

namespace sonorix {

namespace {

// Far more than three values need; a larger file is not ours.
constexpr std::size_t kLargestLoginFile = 64 * 1024;

// Text made only of blanks and line ends gives an empty string. The carriage return that getline
// leaves on lines ending in CR LF goes too.
std::string trimmed(const std::string& text)
{
    const auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return {};
    const auto end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

}  // namespace

std::string defaultLoginSettingsPath()
{
    const auto base = userBaseFolder(UserFolder::Config);
    return base.empty() ? std::string() : (base / kMakerFolderName / kLoginSettingsFileName).string();
}

LoginSettings readLoginSettings(const std::string& path)
{
    LoginSettings settings{kDefaultDatabaseUser, kDefaultDatabasePassword, kDefaultMakerAddress};
    if (path.empty())
        return settings;
    const auto file = readOwnFile(path, kLargestLoginFile, ::geteuid());
    if (!file)
        return settings;
    // The password counts only in a file that nobody else may read.
    const bool passwordAllowed = (file->mode & 077) == 0;
    std::istringstream in(file->bytes);
    std::string section;
    std::string line;
    while (std::getline(in, line)) {
        line = trimmed(line);
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        // A heading holds until the next one. Values before the first heading match nothing, since
        // section is still empty.
        if (line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
            continue;
        }
        // Only the first equals sign splits the line, so "Password=a=b" gives the value "a=b".
        const auto equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string name = trimmed(line.substr(0, equals));
        const std::string value = trimmed(line.substr(equals + 1));
        if (section == "Database" && name == "UserName" && !value.empty())
            settings.userName = value;
        else if (section == "Database" && name == "Password" && passwordAllowed)
            settings.password = value;
        else if (section == "Maker" && name == "WebAddress" && !value.empty())
            settings.makerAddress = value;
    }
    return settings;
}

void writeLoginSettings(const LoginSettings& settings, const std::string& path)
{
    if (path.empty())
        throw Error("Cannot store the login: no home folder is known for this user (HOME is unset"
                    " and the account has none)");
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    ensurePrivateFolder(folder);
    removeStaleTemporaries(folder);
    const std::string text = "[Database]\nUserName=" + settings.userName + "\nPassword=" + settings.password
                             + "\n[Maker]\nWebAddress=" + settings.makerAddress + "\n";
    replaceFile(path, text, {.mode = 0600, .sync = true});
}

}  // namespace sonorix

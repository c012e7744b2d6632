#include "platform/login_settings.h"

#include "lookup/error.h"
#include "lookup/maker.h"
#include "platform/program_files.h"
#include "platform/user_folders.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace sonorix {

namespace {

std::string trimmed(const std::string& text)
{
    const auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return {};
    const auto end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

bool onlyOwnerMayRead([[maybe_unused]] const std::string& path)
{
#ifndef _WIN32
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return false;
    return (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
#else
    return true;
#endif
}

}  // namespace

std::string defaultLoginSettingsPath()
{
    std::filesystem::path base = userBaseFolder(UserFolder::Config);
    if (base.empty())
        base = std::filesystem::temp_directory_path();
    return (base / kMakerFolderName / kLoginSettingsFileName).string();
}

LoginSettings readLoginSettings(const std::string& path)
{
    LoginSettings settings{kDefaultDatabaseUser, kDefaultDatabasePassword, kDefaultMakerAddress};
    std::ifstream in(path);
    if (!in)
        return settings;
    const bool passwordAllowed = onlyOwnerMayRead(path);
    std::string section;
    std::string line;
    while (std::getline(in, line)) {
        line = trimmed(line);
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
            continue;
        }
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
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    const std::string text = "[Database]\nUserName=" + settings.userName + "\nPassword="
                             + settings.password + "\n[Maker]\nWebAddress=" + settings.makerAddress
                             + "\n";
#ifndef _WIN32
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        throw Error("Cannot write the settings file \"" + path + "\"");
    ::fchmod(fd, 0600);
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    if (!written)
        throw Error("Cannot write the settings file \"" + path + "\"");
#else
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out)
        throw Error("Cannot write the settings file \"" + path + "\"");
#endif
}

}  // namespace sonorix

/*
 * Gathers the real platform services and the user's settings into the one structure the main
 * window is built from, choosing the settings store and the address opener by platform when
 * compiled.
 */
#include "shell/main/main_window_environment.h"

#include "lookup/error.h"
#include "platform/program_folder.h"
#include "platform/user_folders.h"
#include "shell/main/qt_user_dialogs.h"

#ifdef _WIN32
#include "platform/registry_settings_store.h"
#include "platform/win_shell_open.h"
#else
#include "shell/main/desktop_shell_opener.h"
#include "shell/main/ini_settings_store.h"
#endif

namespace sonorix {

MainWindowEnvironment defaultEnvironment()
{
    MainWindowEnvironment environment;
    environment.programFolder = programFolder();
    environment.programPath = programFilePath();
    // With a trailing separator, as the program folder; empty when the user
    // has no data folder.
    const auto dataFolder = userDataFolder();
    environment.dataFolder = dataFolder.empty() ? std::string() : (dataFolder / "").string();
#ifdef _WIN32
    environment.makeSettingsStore = [] { return std::make_unique<RegistrySettingsStore>(); };
    environment.shellOpener = std::make_shared<WinShellOpener>();
#else
    // Only the factory is set here; the store, and with it the reading of the settings file, comes
    // when the factory is called.
    environment.makeSettingsStore = [] { return std::make_unique<IniSettingsStore>(); };
    environment.shellOpener = std::make_shared<DesktopShellOpener>();
#endif
    try {
        // If this throws, the assignment does not happen, so `login` keeps the defaults from its
        // member initialisers.
        environment.login = readLoginSettings();
    } catch (const Error& error) {
        environment.loginProblem = error.what();
    }
    environment.dialogs = std::make_shared<QtUserDialogs>();
    return environment;
}

}  // namespace sonorix

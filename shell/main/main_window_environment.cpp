#include "shell/main/main_window_environment.h"

#include "lookup/error.h"
#include "shell/main/program_folder.h"
#include "shell/main/qt_user_dialogs.h"
#include "shell/main/user_data_folder.h"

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
    environment.dataFolder = userDataFolderPath();
#ifdef _WIN32
    environment.makeSettingsStore = [] { return std::make_unique<RegistrySettingsStore>(); };
    environment.shellOpener = std::make_shared<WinShellOpener>();
#else
    environment.makeSettingsStore = [] { return std::make_unique<IniSettingsStore>(); };
    environment.shellOpener = std::make_shared<DesktopShellOpener>();
#endif
    try {
        environment.login = readLoginSettings();
    } catch (const Error& error) {
        environment.loginProblem = error.what();
    }
    environment.dialogs = std::make_shared<QtUserDialogs>();
    return environment;
}

}  // namespace sonorix

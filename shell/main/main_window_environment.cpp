#include "main_window_environment.h"

#include "desktop_shell_opener.h"
#include "ini_settings_store.h"
#include "program_folder.h"
#include "qt_user_dialogs.h"

namespace sonorix {

MainWindowEnvironment defaultEnvironment()
{
    MainWindowEnvironment environment;
    environment.programFolder = programFolder();
    environment.programPath = programFilePath();
    environment.makeSettingsStore = [] { return std::make_unique<IniSettingsStore>(); };
    environment.login = readLoginSettings();
    environment.dialogs = std::make_shared<QtUserDialogs>();
    environment.shellOpener = std::make_shared<DesktopShellOpener>();
    return environment;
}

}  // namespace sonorix

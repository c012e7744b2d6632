#pragma once

// What the main window is given from outside: the program folder, the
// factory of its settings store, the settings outside the store, and the
// platform services it talks to. The program builds it from the real
// services (defaultEnvironment); tests fill it with doubles.

#include "lookup/maker.h"
#include "platform/login_settings.h"

#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace sonorix {

class HtmlHelpBinding;
class ResultView;
class SettingsStoreBase;
class ShellOpener;
class UserDialogs;

struct MainWindowEnvironment {
    std::string programFolder;  // with a trailing separator
    std::string programPath;    // the program file; the help file is named after it
    // The user's data folder (with a trailing separator): where the result
    // page and a copy of a read-only dictionary go when the program folder
    // or the dictionary cannot be written. Empty: always the program folder.
    std::string dataFolder;
    std::function<std::unique_ptr<SettingsStoreBase>()> makeSettingsStore;
    LoginSettings login{kDefaultDatabaseUser, kDefaultDatabasePassword, kDefaultMakerAddress};
    // Why the login file was refused (the defaults are used); shown at start.
    std::string loginProblem;
    std::shared_ptr<UserDialogs> dialogs;
    std::shared_ptr<ShellOpener> shellOpener;
    std::shared_ptr<HtmlHelpBinding> help;  // none: help is not available
    // Shows the About box modally over `owner`; none: About does nothing.
    std::function<void(QWidget* owner)> showAbout;
    // Makes the result view; none: the WebEngine view.
    std::function<std::unique_ptr<ResultView>(QWidget* parent)> makeResultView;
};

// The program's own environment: the executable's folder, the user's
// settings (the registry on Windows, an INI file elsewhere), the login file,
// Qt's dialogs and the platform's way of opening a web address. Help and
// About are left for the caller to set.
MainWindowEnvironment defaultEnvironment();

}  // namespace sonorix

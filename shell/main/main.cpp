// Program entry: prepares the database engine, starts the application with
// its title, shows the splash until it closes itself, then creates the main
// window and runs the message loop. The program takes no arguments.

#include "application_title.h"
#include "database.h"
#include "engine_environment.h"
#include "frm_main.h"
#include "qt_user_dialogs.h"
#include "termination_signals.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>

#if SONORIX_HAVE_SPLASH
#include "splash.h"
#endif
#if SONORIX_HAVE_ABOUT
#include "about_box.h"
#endif
#ifdef _WIN32
#include "win_html_help.h"
#elif SONORIX_HAVE_HELP
#include "help_scheme.h"
#include "help_viewer_binding.h"
#include "help_window.h"
#endif

namespace {

// The help binding: the system's viewer on Windows, our own elsewhere.
std::shared_ptr<sonorix::HtmlHelpBinding> bindHtmlHelp()
{
#ifdef _WIN32
    return std::make_shared<sonorix::WinHtmlHelpBinding>();
#elif SONORIX_HAVE_HELP
    return std::make_shared<sonorix::HelpViewerBinding>();
#else
    return nullptr;
#endif
}

}  // namespace

int main(int argc, char* argv[])
{
    sonorix::holdTerminationSignals();
    sonorix::prepareEngineEnvironment();
#if !defined(_WIN32) && SONORIX_HAVE_HELP
    sonorix::registerHelpUrlScheme();
#endif
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(sonorix::kApplicationTitle));

#if SONORIX_HAVE_SPLASH
    sonorix::showSplashAndWait();
#endif

    sonorix::MainWindowEnvironment environment = sonorix::defaultEnvironment();
    environment.help = bindHtmlHelp();
#if SONORIX_HAVE_ABOUT
    environment.showAbout = [opener = environment.shellOpener,
                             address = environment.login.makerAddress](QWidget* owner) {
        sonorix::showAboutBox(owner, *opener, address);
    };
#endif
    auto dialogs = std::static_pointer_cast<sonorix::QtUserDialogs>(environment.dialogs);
    auto frmMain = std::make_unique<sonorix::TfrmMain>(std::move(environment));
    dialogs->setOwner(frmMain.get());
    // After the dictionary's first attach, whose engine handlers these replace.
    sonorix::closeOnTerminationSignals(*frmMain);
    frmMain->show();
    frmMain->activateWindow();
    const int result = QApplication::exec();
    // The main window goes first (FormDestroy), then the help binding.
    frmMain.reset();
    if (sonorix::connectionsAbandoned()) {
        // The engine's own shutdown would wait for the damaged dictionary.
        std::fflush(nullptr);
        std::_Exit(result);
    }
    return result;
}

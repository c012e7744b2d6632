// Program entry: prepares the database engine, starts the application with
// its title, shows the splash until it closes itself, then creates the main
// window and runs the message loop. The program takes no arguments.

#include "engine/engine_environment.h"
#include "lookup/database.h"
#include "platform/program_files.h"
#include "platform/program_folder.h"
#include "shell/about/about_box.h"
#include "shell/main/application_title.h"
#include "shell/main/engine_work.h"
#include "shell/main/frm_main.h"
#include "shell/main/qt_user_dialogs.h"
#include "shell/main/runtime_folder.h"
#include "shell/main/start_warm_up.h"
#include "shell/main/termination_signals.h"
#include "shell/main/web_engine_setup.h"
#include "shell/splash/splash.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>

#ifdef _WIN32
#include "platform/win_html_help.h"
#else
#include "shell/help/help_scheme.h"
#include "shell/help/help_viewer_binding.h"
#include "shell/help/help_window.h"
#endif

namespace {

// The help binding: the system's viewer on Windows, our own elsewhere.
std::shared_ptr<sonorix::HtmlHelpBinding> bindHtmlHelp()
{
#ifdef _WIN32
    return std::make_shared<sonorix::WinHtmlHelpBinding>();
#else
    return std::make_shared<sonorix::HelpViewerBinding>();
#endif
}

}  // namespace

int main(int argc, char* argv[])
{
    sonorix::holdTerminationSignals();
    sonorix::prepareEngineEnvironment();
    sonorix::prepareRuntimeFolder();
#ifndef _WIN32
    sonorix::registerHelpUrlScheme();
#endif
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    sonorix::prepareDrawingWithoutOpenGl();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(sonorix::kApplicationTitle));
    // Before the first web view: the engine reads its switches once.
    sonorix::prepareWebEngine();

    // Both engines start while the splash shows, once it is on the screen.
    std::unique_ptr<sonorix::StartWarmUp> warmUp;
    sonorix::showSplashAndWait([&warmUp] {
        warmUp = std::make_unique<sonorix::StartWarmUp>(
            sonorix::defaultDictionaryPath(), sonorix::programFolder() + sonorix::kNoResultPageFileName);
    });

    sonorix::MainWindowEnvironment environment = sonorix::defaultEnvironment();
    environment.help = bindHtmlHelp();
    environment.showAbout = [opener = environment.shellOpener, address = environment.login.makerAddress](
                                QWidget* owner) { sonorix::showAboutBox(owner, *opener, address); };
    auto dialogs = std::static_pointer_cast<sonorix::QtUserDialogs>(environment.dialogs);
    auto frmMain = std::make_unique<sonorix::TfrmMain>(std::move(environment));
    dialogs->setOwner(frmMain.get());
    sonorix::closeOnTerminationSignals(*frmMain);
    frmMain->show();
    frmMain->activateWindow();
    if (warmUp)
        warmUp->releasePage();
    const int result = QApplication::exec();
    sonorix::endAtOnceOnTerminationSignals();
    sonorix::finishWithin(std::chrono::seconds(3), result);
    // The main window goes first (FormDestroy), then the help binding.
    frmMain.reset();
    warmUp.reset();
    if (sonorix::connectionsAbandoned() || sonorix::engineWorkLeftRunning()) {
        // The engine's own shutdown would wait for the damaged dictionary
        // or for a search given up at the close.
        std::fflush(nullptr);
        std::_Exit(result);
    }
    return result;
}

// Program entry: prepares the database engine, starts the application with
// its title, shows the splash until it closes itself, then creates the main
// window and runs the message loop. The program takes no arguments.

#include "application_title.h"
#include "engine_environment.h"
#include "frm_main.h"
#include "qt_user_dialogs.h"

#include <QApplication>

#if SONORIX_HAVE_SPLASH
#include "splash.h"
#endif

#include <memory>

int main(int argc, char* argv[])
{
    sonorix::prepareEngineEnvironment();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(sonorix::kApplicationTitle));

#if SONORIX_HAVE_SPLASH
    sonorix::showSplashAndWait();
#endif

    sonorix::MainWindowEnvironment environment = sonorix::defaultEnvironment();
    auto dialogs = std::static_pointer_cast<sonorix::QtUserDialogs>(environment.dialogs);
    auto frmMain = std::make_unique<sonorix::TfrmMain>(std::move(environment));
    dialogs->setOwner(frmMain.get());
    frmMain->show();
    frmMain->activateWindow();
    const int result = QApplication::exec();
    frmMain.reset();
    return result;
}

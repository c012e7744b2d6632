#include "frm_main.h"

#include "collation.h"
#include "error_text.h"
#include "result_view.h"
#include "settings_store.h"
#include "status_panels.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>

namespace sonorix {

TfrmMain::TfrmMain(MainWindowEnvironment environment, QWidget* parent)
    : QMainWindow(parent),
      m_connection(std::make_unique<DictionaryConnection>()),
      Db(m_connection->Db),
      IBTransaction(m_connection->IBTransaction),
      qryRhymes(m_connection->qryRhymes),
      IBTimeTable(m_connection->IBTimeTable),
      m_environment(std::move(environment)),
      m_collator(makeUserLocaleCollator())
{
    Db.setUserName(m_environment.login.userName);
    Db.setPassword(m_environment.login.password);
    createControls();
    connectHandlers();
    FormCreate();
}

TfrmMain::~TfrmMain()
{
    FormDestroy();
}

bool TfrmMain::event(QEvent* event)
{
    const bool handled = QMainWindow::event(event);
    switch (event->type()) {
    case QEvent::WindowActivate:
        FormActivate();
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
        fitFrameOnce();
        break;
    default:
        break;
    }
    return handled;
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    FormClose();
    event->accept();
}

void TfrmMain::mnuFileExitClick()
{
    close();
}

void TfrmMain::showErrorBox(const std::string& message) noexcept
{
    try {
        // A dictionary found damaged is reported once; later commands that
        // meet it only say so in the status bar.
        if (Db.isDamaged()) {
            if (m_damageReported) {
                if (sbStatus)
                    sbStatus->setPanelText(1, QString::fromStdString(errorBoxText(message)));
                return;
            }
            m_damageReported = true;
        }
        m_environment.dialogs->showError(errorBoxText(message));
    } catch (...) {
        // Nothing is left to report it with.
    }
}

void TfrmMain::pumpMessages()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace sonorix

#include "shell/main/frm_main.h"

#include "platform/settings_store.h"
#include "shell/main/error_text.h"
#include "shell/main/result_view.h"
#include "shell/main/status_panels.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QTimer>

namespace sonorix {

TfrmMain::TfrmMain(MainWindowEnvironment environment, QWidget* parent)
    : QMainWindow(parent),
      m_session(std::make_unique<DictionarySession>()),
      Db(m_session->connection().Db),
      IBTransaction(m_session->connection().IBTransaction),
      qryRhymes(m_session->connection().qryRhymes),
      IBTimeTable(m_session->connection().IBTimeTable),
      m_environment(std::move(environment))
{
    m_session->setLogin(m_environment.login.userName, m_environment.login.password);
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
        if (isVisible())
            m_placement->update(currentFormPosition());
        break;
    case QEvent::WindowStateChange:
        if (isVisible())
            m_placement->update(currentFormPosition());
        // The result view's first frame makes Qt recreate the native window,
        // which comes back restored: a window restored maximized is made so
        // again, once.
        if (m_restoreMaximized && !(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized))) {
            m_restoreMaximized = false;
            QTimer::singleShot(0, this, [this] { setWindowState(windowState() | Qt::WindowMaximized); });
        }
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
    // Closing the main window ends the program: a search still waiting in
    // the engine is left to itself.
    m_engineWork.giveUp();
}

bool TfrmMain::focusNextPrevChild(bool next)
{
    QWidget* const current = QApplication::focusWidget();
    QWidget* const view = Browser->widget();
    if (!current || current == view || view->isAncestorOf(current))
        return QMainWindow::focusNextPrevChild(next);
    // The widget Tab would move to, as Qt picks it.
    QWidget* candidate = current;
    do {
        candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
    } while (candidate != current
             && !(isAncestorOf(candidate) && candidate->isVisible() && candidate->isEnabled()
                  && (candidate->focusPolicy() & Qt::TabFocus)));
    if (candidate != view && !view->isAncestorOf(candidate))
        return QMainWindow::focusNextPrevChild(next);
    // Focus that arrives by Tab makes the page focus its first link (the
    // footer, at the bottom); any other reason focuses the page itself.
    view->setFocus(Qt::OtherFocusReason);
    return true;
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

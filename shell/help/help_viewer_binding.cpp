// The help commands carried out by our own help window.

#include "shell/help/help_viewer_binding.h"

#include "shell/help/help_window.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

namespace sonorix {

HelpViewerBinding::HelpViewerBinding() = default;

HelpViewerBinding::~HelpViewerBinding()
{
    // The window is a child of its owner or, without one, goes when the
    // event loop ends; what is left goes now, while the application is.
    if (QCoreApplication::instance())
        delete m_window.data();
}

bool HelpViewerBinding::isAvailable() const
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

HelpWindow* HelpViewerBinding::ensureWindow(std::uintptr_t ownerWindow)
{
    if (m_window)
        return m_window;
    QWidget* owner = ownerWindow ? QWidget::find(static_cast<WId>(ownerWindow)) : nullptr;
    if (owner)
        owner = owner->window();
    m_window = new HelpWindow(owner);
    // First shown in the middle of the owner's screen; after that where the
    // user puts it.
    if (const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(0, 0), m_window->size());
        frame.moveCenter(screen->availableGeometry().center());
        m_window->move(frame.topLeft());
    }
    if (!owner) {
        // A window of no owner must not outlive the application.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp,
                         [window = m_window] { delete window.data(); });
    }
    return m_window;
}

std::uintptr_t HelpViewerBinding::htmlHelp(std::uintptr_t ownerWindow, const std::string& helpFile,
                                           unsigned command, std::uintptr_t argument)
{
    if (!isAvailable() || (command != kHhDisplayToc && command != kHhDisplayIndex))
        return 0;

    HelpWindow* window = ensureWindow(ownerWindow);
    const QString path = QString::fromLocal8Bit(helpFile.c_str());
    // A file that opened stays open; one that failed is tried again, so a
    // help file put back during the run is found.
    if (!window->isOpen() || window->helpFile() != path)
        window->openHelpFile(path);

    if (command == kHhDisplayToc) {
        window->showContents();
    } else {
        const char* keyword = reinterpret_cast<const char*>(argument);
        window->showIndex(keyword ? QString::fromLatin1(keyword) : QString());
    }

    window->show();
    window->raise();
    window->activateWindow();
    return static_cast<std::uintptr_t>(window->winId());
}

}  // namespace sonorix

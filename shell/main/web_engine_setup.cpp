#include "shell/main/web_engine_setup.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQuickWindow>
#include <QStringList>

namespace sonorix {

bool isDarkPalette(const QPalette& palette)
{
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

QString webEngineFlags(const QPalette& palette, const QString& userFlags)
{
    // Without the back-forward cache: every search loads a page of its own
    // and history is the window's, not the view's, so the engine would keep
    // pages nobody goes back to (PSS after ten searches 213-275 MB with it,
    // 159-176 MB without).
    // The engine's settings for machines short of memory: smaller caches and
    // heaps in the page's renderer (about 20 MB less after ten searches),
    // the same pixels on the screen for our pages, scrolled or not.
    QStringList flags{QStringLiteral("--disable-gpu"), QStringLiteral("--disable-features=BackForwardCache"),
                      QStringLiteral("--enable-low-end-device-mode")};
    // The engine's own dark theme: pages see prefers-color-scheme: dark.
    if (isDarkPalette(palette))
        flags << QStringLiteral("--force-dark-mode");
    if (!userFlags.trimmed().isEmpty())
        flags << userFlags.trimmed();
    return flags.join(QLatin1Char(' '));
}

void prepareWebEngine()
{
    // The report of the engine's graphics set-up, printed at every start.
    // QT_LOGGING_RULES still brings it back for whoever wants to see it.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
    const QString user = qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", webEngineFlags(QGuiApplication::palette(), user).toLocal8Bit());
    // The engine hands over each frame drawn; the view's Qt Quick scene only
    // copies it to the window. Done through OpenGL (a software one under a
    // plain X server) that copy held about 25 MB of the window's memory.
    if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND") && !qEnvironmentVariableIsSet("QSG_RHI_BACKEND"))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

}  // namespace sonorix

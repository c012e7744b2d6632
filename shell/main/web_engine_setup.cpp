#include "shell/main/web_engine_setup.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQuickWindow>
#include <QStringList>

namespace sonorix {

namespace {

QtMessageHandler s_otherMessages = nullptr;

// What the user's environment held before we set the engine's switches and
// turned OpenGL off.
struct UserEnvironment {
    bool flagsSet = false;
    QByteArray flags;
    bool glIntegrationOurs = false;
};

UserEnvironment& userEnvironment()
{
    static UserEnvironment environment;
    return environment;
}

// What Qt and the web engine say when they find no OpenGL, once each: we
// turned it off ourselves.
void skipNoOpenGlNotes(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg
        && (message.startsWith(QLatin1String("QXcbIntegration: Cannot create platform OpenGL context"))
            || message.trimmed() == QLatin1String("No suitable graphics backend found")))
        return;
    s_otherMessages(type, context, message);
}

}  // namespace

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
    UserEnvironment& user = userEnvironment();
    user.flagsSet = qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS");
    user.flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
            webEngineFlags(QGuiApplication::palette(), QString::fromLocal8Bit(user.flags)).toLocal8Bit());
}

void prepareDrawingWithoutOpenGl()
{
    if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND") || qEnvironmentVariableIsSet("QSG_RHI_BACKEND"))
        return;
    // The engine hands over each frame drawn; the view's Qt Quick scene only
    // copies it to the window. Done through OpenGL (a software one under a
    // plain X server) that copy held about 25 MB of the window's memory.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    if (qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        return;
    // Nothing draws through OpenGL now, but the web engine still makes an
    // OpenGL context at the application's start, which under X loads the
    // driver (with Mesa's software one, its compiler library: 14 MB of the
    // program's own memory, 50 MB of library pages).
    qputenv("QT_XCB_GL_INTEGRATION", "none");
    userEnvironment().glIntegrationOurs = true;
    s_otherMessages = qInstallMessageHandler(skipNoOpenGlNotes);
}

void restoreUserEnvironment()
{
    UserEnvironment& user = userEnvironment();
    // A Qt program started with this would find no OpenGL; one drawing
    // through Qt Quick's OpenGL back end would not start at all.
    if (user.glIntegrationOurs)
        qunsetenv("QT_XCB_GL_INTEGRATION");
    user.glIntegrationOurs = false;
    if (user.flagsSet)
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", user.flags);
    else
        qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
}

}  // namespace sonorix

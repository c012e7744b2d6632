#include "shell/main/web_engine_setup.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQuickWindow>
#include <QStringList>

namespace sonorix {

namespace {

QtMessageHandler s_otherMessages = nullptr;

// Set when we turned OpenGL off through the environment, to be taken out
// again once the application object has read it.
bool s_glIntegrationOurs = false;

// The engine switches as the user had them before ours went in.
struct UserFlags {
    bool kept = false;  // prepareWebEngine has run
    bool set = false;
    QString flags;
};
UserFlags s_userFlags;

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
    if (!s_userFlags.kept)
        s_userFlags = {true, qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"),
                       qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS")};
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
            webEngineFlags(QGuiApplication::palette(), s_userFlags.flags).toLocal8Bit());
    // The application object has chosen its (absent) OpenGL already: a
    // program the window starts (what a link opens) must not inherit "no
    // OpenGL", which would keep a Qt program drawing through Qt Quick's
    // OpenGL back end from starting at all. Taken out here, while no other
    // thread reads the environment; the engine's threads start later.
    if (s_glIntegrationOurs)
        qunsetenv("QT_XCB_GL_INTEGRATION");
    s_glIntegrationOurs = false;
}

QProcessEnvironment environmentForOtherPrograms()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!s_userFlags.kept)
        return environment;
    if (s_userFlags.set)
        environment.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), s_userFlags.flags);
    else
        environment.remove(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"));
    return environment;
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
    s_glIntegrationOurs = true;
    s_otherMessages = qInstallMessageHandler(skipNoOpenGlNotes);
}

}  // namespace sonorix

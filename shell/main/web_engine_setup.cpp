#include "shell/main/web_engine_setup.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QStringList>

namespace sonorix {

bool isDarkPalette(const QPalette& palette)
{
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

QString webEngineFlags(const QPalette& palette, const QString& userFlags)
{
    QStringList flags{QStringLiteral("--disable-gpu")};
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
}

}  // namespace sonorix

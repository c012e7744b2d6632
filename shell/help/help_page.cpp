// The help view's navigation rule and settings.

#include "shell/help/help_page.h"

#include "shell/help/help_scheme.h"

#include <QWebEngineSettings>

namespace sonorix {

HelpPage::HelpPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent)
{
    settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    settings()->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
}

bool HelpPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    Q_UNUSED(isMainFrame);
    // Links inside the help move between its topics only. The viewer's own
    // loads (topics and its message page) always go through.
    if (url.scheme() == QLatin1String(kHelpScheme))
        return true;
    return type != NavigationTypeLinkClicked;
}

}  // namespace sonorix

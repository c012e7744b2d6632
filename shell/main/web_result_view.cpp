#include "shell/main/web_result_view.h"

#include <QAction>
#include <QMenu>
#include <QWebEngineSettings>

#include <algorithm>
#include <iterator>

namespace sonorix {

namespace {

// A browser's zoom levels; the normal size is 1.
constexpr double kZoomLevels[] = {0.5, 0.67, 0.75, 0.8, 0.9, 1.0, 1.1, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0};
constexpr int kNormalZoomLevel = 5;
constexpr int kZoomLevelCount = static_cast<int>(std::size(kZoomLevels));

}  // namespace

WebResultPage::WebResultPage(QObject* parent) : QWebEnginePage(parent)
{
    QWebEngineSettings* s = settings();
    s->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
}

void WebResultPage::loadApproved(const QUrl& url)
{
    if (url != m_approvedUrl) {
        m_approvedUrl = url;
        m_approvedPending = 0;
    }
    ++m_approvedPending;
    load(url);
}

bool WebResultPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    if (isMainFrame && type == NavigationTypeTyped && m_approvedPending > 0 && url == m_approvedUrl) {
        --m_approvedPending;
        return true;
    }
    // A frame, an object or a refresh in a page moves nothing and opens
    // nothing: only what the user does reaches the handler.
    if (!isMainFrame || type == NavigationTypeRedirect)
        return false;
    bool cancel = false;
    if (m_handler)
        m_handler(url.toString().toStdString(), cancel);
    return !cancel;
}

WebResultView::WebResultView(QWidget* parent)
    : m_view(new QWebEngineView(parent)), m_page(new WebResultPage(m_view)), m_zoomLevel(kNormalZoomLevel)
{
    m_view->setPage(m_page);
    // The zoom is the run's, not the page's: every page loaded keeps it.
    QObject::connect(m_page, &QWebEnginePage::loadFinished, m_view, [this] {
        if (!qFuzzyCompare(m_view->zoomFactor(), zoomFactor()))
            m_view->setZoomFactor(zoomFactor());
    });
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(m_view, &QWidget::customContextMenuRequested, m_view,
                     [this](const QPoint& position) { showContextMenu(position); });
}

void WebResultView::setBeforeNavigate(BeforeNavigateHandler handler)
{
    m_handler = handler;
    m_page->setBeforeNavigate(std::move(handler));
}

void WebResultView::navigate(const std::string& fullPath)
{
    bool cancel = false;
    if (m_handler)
        m_handler(fullPath, cancel);
    if (cancel)
        return;
    m_lastPath = fullPath;
    // The same file loaded again would count as a reload, which keeps the
    // old scroll position: each load gets an address of its own (a file
    // address ignores its query), so every new page opens at its top.
    QUrl url = QUrl::fromLocalFile(QString::fromStdString(fullPath));
    url.setQuery(QString::number(++m_loadCount));
    m_page->loadApproved(url);
}

void WebResultView::zoom(int steps)
{
    m_zoomLevel = steps == 0 ? kNormalZoomLevel : std::clamp(m_zoomLevel + steps, 0, kZoomLevelCount - 1);
    m_view->setZoomFactor(zoomFactor());
}

double WebResultView::zoomFactor() const
{
    return kZoomLevels[m_zoomLevel];
}

// Only copying: the browser's own menu would offer back, reload and saving,
// which would move the view behind the window's back.
void WebResultView::showContextMenu(const QPoint& position)
{
    QMenu menu(m_view);
    menu.addAction(m_page->action(QWebEnginePage::Copy));
    menu.addAction(m_page->action(QWebEnginePage::SelectAll));
    menu.exec(m_view->mapToGlobal(position));
}

}  // namespace sonorix

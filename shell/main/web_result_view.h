#pragma once

// The result view on Qt WebEngine. Scripts never run: result pages carry the
// typed word and the dictionary's texts unescaped. Our own loads pass the
// handler synchronously in navigate(); navigations that the page starts
// (link clicks, dropped files, reloads) reach it through
// acceptNavigationRequest. WebEngine also reports our own load there, later
// and as a typed navigation: that report is recognised and let through
// without asking the handler a second time. Navigations that a page starts
// by itself (a frame, an object, a refresh: the dictionary's texts may hold
// them) are cancelled silently and never reach the handler.

#include "shell/main/result_view.h"

#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace sonorix {

class WebResultPage : public QWebEnginePage {
    Q_OBJECT
public:
    explicit WebResultPage(QObject* parent = nullptr);

    void setBeforeNavigate(ResultView::BeforeNavigateHandler handler) { m_handler = std::move(handler); }
    // Loads a URL that the handler has already let through.
    void loadApproved(const QUrl& url);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

private:
    ResultView::BeforeNavigateHandler m_handler;
    QUrl m_approvedUrl;
    int m_approvedPending = 0;
};

class WebResultView : public ResultView {
public:
    explicit WebResultView(QWidget* parent = nullptr);

    QWidget* widget() override { return m_view; }
    void setBeforeNavigate(BeforeNavigateHandler handler) override;
    void navigate(const std::string& fullPath) override;
    std::string lastNavigatedPath() const override { return m_lastPath; }
    void zoom(int steps) override;
    double zoomFactor() const override;

    QWebEngineView* view() const { return m_view; }

private:
    void showContextMenu(const QPoint& position);

    QWebEngineView* m_view;
    WebResultPage* m_page;
    BeforeNavigateHandler m_handler;
    std::string m_lastPath;
    unsigned m_loadCount = 0;
    int m_zoomLevel;  // an index into the zoom levels
};

}  // namespace sonorix

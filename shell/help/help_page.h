#pragma once

// The web page of the help viewer: pages of the help scheme and the
// viewer's own messages are shown, every other address is refused.

#include <QWebEnginePage>

namespace sonorix {

class HelpPage : public QWebEnginePage {
    Q_OBJECT
public:
    HelpPage(QWebEngineProfile* profile, QObject* parent = nullptr);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
};

}  // namespace sonorix

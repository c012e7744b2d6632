#pragma once

// Serves the objects of the open help file to the help viewer's web view.

#include <QWebEngineUrlSchemeHandler>

#include <memory>

namespace sonorix {

class ChmFile;

class HelpSchemeHandler : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    explicit HelpSchemeHandler(QObject* parent = nullptr);

    // The file whose objects are served; null serves nothing.
    void setHelpFile(std::shared_ptr<const ChmFile> file);

    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    std::shared_ptr<const ChmFile> m_file;
};

}  // namespace sonorix

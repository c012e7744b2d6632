#include "shell/main/start_warm_up.h"

#include "lookup/database.h"
#include "platform/database_name.h"

#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineSettings>

#include <filesystem>
#include <thread>

namespace sonorix {

namespace {

// The first attach of a process starts the engine: its plug-ins, character
// sets and Unicode library (about 25 ms here). A later attach costs a few.
void startDatabaseEngine(const std::string& dictionary)
{
    std::error_code error;
    if (isServerDatabaseName(dictionary) || !std::filesystem::is_regular_file(dictionary, error))
        return;
    try {
        Database db;
        db.setDatabaseName(dictionary);
        db.open();
        db.close();
    } catch (const std::exception&) {
        // The window's own open reports whatever is wrong with the file.
    }
}

}  // namespace

StartWarmUp::StartWarmUp(const std::string& dictionary, const std::string& pagePath)
{
    std::packaged_task<void()> task([dictionary] { startDatabaseEngine(dictionary); });
    m_engine = task.get_future().share();
    std::thread(std::move(task)).detach();

    m_page = std::make_unique<QWebEnginePage>();
    m_page->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    m_page->load(QUrl::fromLocalFile(QString::fromStdString(pagePath)));
}

void StartWarmUp::releasePage()
{
    m_page.reset();
}

StartWarmUp::~StartWarmUp()
{
    m_engine.wait_for(finishWithin);
}

}  // namespace sonorix

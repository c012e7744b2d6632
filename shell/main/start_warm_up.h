#pragma once

// Work done while the splash shows, so the main window appears soon after
// the splash closes: the database engine is loaded and started by a short
// attach to the shipped dictionary on a thread of its own, and the browser
// engine is started by a hidden page that loads the no-result page. Neither
// shows anything or changes a file or a setting; the main window's own
// steps then run in their usual order and find both engines ready.

#include <chrono>
#include <future>
#include <memory>
#include <string>

class QWebEnginePage;

namespace sonorix {

class StartWarmUp {
public:
    // Starts both. `dictionary` is the file attached and let go at once (a
    // missing file or a server name is left alone); `pagePath` the page the
    // hidden page loads.
    StartWarmUp(const std::string& dictionary, const std::string& pagePath);
    // Lets go of the hidden page, once the main window has its own view.
    void releasePage();
    // Waits for the attach at most `finishWithin` (for the program's end:
    // the engine must not be shut down under it); a slower one finishes on
    // its own.
    ~StartWarmUp();
    StartWarmUp(const StartWarmUp&) = delete;
    StartWarmUp& operator=(const StartWarmUp&) = delete;

    static constexpr std::chrono::milliseconds finishWithin{2000};

private:
    std::shared_future<void> m_engine;
    std::unique_ptr<QWebEnginePage> m_page;
};

}  // namespace sonorix

#pragma once

// The result view as the main window uses it: it shows a local file given by
// its full path, and reports every navigation before it happens, with the
// power to cancel it.

#include <functional>
#include <string>

class QWidget;

namespace sonorix {

class ResultView {
public:
    // Called before every navigation with the address about to be loaded;
    // setting `cancel` keeps the page on display.
    using BeforeNavigateHandler = std::function<void(const std::string& address, bool& cancel)>;

    virtual ~ResultView() = default;

    virtual QWidget* widget() = 0;
    virtual void setBeforeNavigate(BeforeNavigateHandler handler) = 0;

    // Loads the local file at `fullPath`. The handler sees the path first,
    // synchronously, before the load starts; when it cancels, nothing loads.
    virtual void navigate(const std::string& fullPath) = 0;

    // The full path of the last file this view was asked to load and let
    // through (empty before the first).
    virtual std::string lastNavigatedPath() const = 0;

    // Makes every page from now on larger (steps > 0) or smaller (steps < 0)
    // by that many zoom levels, as a browser's Ctrl+plus and Ctrl+minus do;
    // 0 gives the pages their normal size again.
    virtual void zoom(int steps) = 0;
    // The zoom of the pages: 1 for their normal size.
    virtual double zoomFactor() const = 0;
};

}  // namespace sonorix

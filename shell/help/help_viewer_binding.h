#pragma once

// The HTML Help binding where the system has no HTML Help: our own help
// window. Contents (HH_DISPLAY_TOC) opens it at its contents, Index
// (HH_DISPLAY_INDEX) at its index with the given keyword selected. One
// window serves every call, like the system viewer's.

#include "platform/html_help.h"

#include <QPointer>

namespace sonorix {

class HelpWindow;

class HelpViewerBinding final : public HtmlHelpBinding {
public:
    HelpViewerBinding();
    ~HelpViewerBinding() override;
    HelpViewerBinding(const HelpViewerBinding&) = delete;
    HelpViewerBinding& operator=(const HelpViewerBinding&) = delete;

    // Help is available whenever the program runs with a user interface.
    bool isAvailable() const override;

    // `ownerWindow` is the calling window's native id (QWidget::winId());
    // the help window stays with that window and closes with it. For
    // HH_DISPLAY_INDEX, `argument` is the address of a zero-terminated
    // keyword. Returns the help window's native id, or 0 for a command this
    // viewer does not know.
    std::uintptr_t htmlHelp(std::uintptr_t ownerWindow, const std::string& helpFile, unsigned command,
                            std::uintptr_t argument) override;

    // The help window, once a command has opened it.
    HelpWindow* window() const { return m_window.data(); }

private:
    HelpWindow* ensureWindow(std::uintptr_t ownerWindow);

    QPointer<HelpWindow> m_window;
};

}  // namespace sonorix

#pragma once

#include "platform/shell_open.h"

#include <QString>

#include <utility>

namespace sonorix {

// Opens a web address with the desktop's URL handler (xdg-open, or
// QDesktopServices where there is none), in the environment the user had.
class DesktopShellOpener : public ShellOpener {
public:
    // `handler`: the URL handler to run, found on PATH unless absolute.
    explicit DesktopShellOpener(QString handler = QStringLiteral("xdg-open")) : m_handler(std::move(handler))
    {}
    bool openAddress(const std::string& address) override;

private:
    QString m_handler;
};

}  // namespace sonorix

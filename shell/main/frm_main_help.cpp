// Help > Contents, Help > Index and Help > About.

#include "shell/main/frm_main.h"

#include "platform/html_help.h"

namespace sonorix {
namespace {

// winId() creates the native window if there is none yet, so the handle is valid even early on.
std::uintptr_t nativeHandle(QWidget* window)
{
    return static_cast<std::uintptr_t>(window->winId());
}

}  // namespace

void TfrmMain::mnuHelpContentClick()
{
    // The path is worked out before the viewer is looked for, so an error in it reaches the error
    // box even without a viewer. With no viewer the command does nothing.
    runCommand([this] {
        const std::string helpFile = helpFilePathFor(m_environment.programPath);
        if (m_environment.help && m_environment.help->isAvailable())
            m_environment.help->htmlHelp(nativeHandle(this), helpFile, kHhDisplayToc, 0);
    });
}

void TfrmMain::mnuHelpIndexClick()
{
    // The keyword travels as an address in the integer argument, so it must stay alive during the
    // call.
    runCommand([this] {
        const std::string helpFile = helpFilePathFor(m_environment.programPath);
        if (m_environment.help && m_environment.help->isAvailable())
            m_environment.help->htmlHelp(nativeHandle(this), helpFile, kHhDisplayIndex,
                                         reinterpret_cast<std::uintptr_t>(kHelpIndexKeyword));
    });
}

void TfrmMain::mnuHelpAboutClick()
{
    // An empty showAbout makes the command do nothing.
    runCommand([this] {
        if (m_environment.showAbout)
            m_environment.showAbout(this);
    });
}

}  // namespace sonorix

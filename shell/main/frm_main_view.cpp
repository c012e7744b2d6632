// The result view's navigation policy and File > Save / Save As.
//
// Only the program's own loads move the view. A link in a page never does:
// a web link opens the maker's web address in the default browser, never
// the address clicked, and every other address is simply cancelled.

#include "shell/main/frm_main.h"

#include "lookup/result_page.h"
#include "lookup/text8.h"
#include "platform/shell_open.h"
#include "shell/main/line_ends.h"

namespace sonorix {

void TfrmMain::BrowserBeforeNavigate2(const std::string& address, bool& cancel)
{
    if (AllowAllNavigation)
        return;
    if (!InternalNavigation) {
        ReplayingHistory = false;
        InternalNavigation = true;
        if (lowerAscii(address).starts_with("http") && m_environment.shellOpener)
            m_environment.shellOpener->openAddress(m_environment.login.makerAddress);
        cancel = true;
    }
    applyAfterSearchRule();
    InternalNavigation = false;
}

void TfrmMain::mnuFileSaveClick()
{
    mnuFileSaveAsClick();
}

void TfrmMain::mnuFileSaveAsClick()
{
    runCommand([this] { saveResultPageAs(); });
}

void TfrmMain::saveResultPageAs()
{
    dlgSave.defaultExt = "html";
    dlgSave.filterIndex = 1;
    if (!m_environment.dialogs->executeSave(dlgSave))
        return;
    const std::string page = readFileBytes(ResultPagePath);
    // A saved page is kept: on the disk before it takes the old one's place.
    writeFileBytes(dlgSave.fileName, joinLinesCrLf(splitLines(page)), ReplaceOptions{.sync = true});
}

}  // namespace sonorix

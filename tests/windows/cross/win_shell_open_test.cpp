// The shell opener reports the shell's failure. Only the failing path is
// exercised: a successful "open" would start a browser.

#include "platform/win_shell_open.h"

#include <gtest/gtest.h>

namespace sonorix {
namespace {

TEST(WinShellOpenerTest, AddressTheShellCannotOpenIsReportedAsFailure)
{
    WinShellOpener opener;
    EXPECT_FALSE(opener.openAddress("C:\\sonorix-no-such-folder\\no-such-page.html"));
}

}  // namespace
}  // namespace sonorix

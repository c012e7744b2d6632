// Binding the HTML Help viewer: help is available only when both the
// library and its entry are found.

#include "platform/win_html_help.h"

#include <gtest/gtest.h>

namespace sonorix {
namespace {

TEST(WinHtmlHelpBindingTest, MissingLibraryOrEntryMeansNotAvailableAndCallsAreSkipped)
{
    // A library that does not exist, and one that exists without the entry.
    for (const char* library : {"SonorixNoSuchViewer.ocx", "kernel32.dll"}) {
        SCOPED_TRACE(library);
        WinHtmlHelpBinding binding(library);
        EXPECT_FALSE(binding.isAvailable());
        EXPECT_EQ(binding.htmlHelp(0, "C:\\Sonorix\\sonorix.chm", kHhDisplayToc, 0), 0u);
    }
}

TEST(WinHtmlHelpBindingTest, SystemViewerBindsByDefault)
{
    WinHtmlHelpBinding binding;
    EXPECT_TRUE(binding.isAvailable());
}

}  // namespace
}  // namespace sonorix

// The help file of a program: same folder, same base name, ".chm".

#include "platform/html_help.h"

#include <gtest/gtest.h>

namespace sonorix {
namespace {

struct PathCase {
    const char* program;
    const char* helpFile;
};

TEST(HelpFilePathFor, ReplacesOnlyTheFileNamesExtension)
{
    const PathCase cases[] = {
        {"/opt/sonorix/sonorix", "/opt/sonorix/sonorix.chm"},
        {"/opt/sonorix/rhymer", "/opt/sonorix/rhymer.chm"},  // a renamed copy
        {"/opt/sonorix/sonorix.exe", "/opt/sonorix/sonorix.chm"},
        {"/opt/sonorix/my.rhymes.bin", "/opt/sonorix/my.rhymes.chm"},  // last full stop only
        {"/opt/v2.0/sonorix", "/opt/v2.0/sonorix.chm"},                // a dot in a folder is no extension
        {"/opt/sonorix/sonorix.", "/opt/sonorix/sonorix.chm"},
        {"sonorix", "sonorix.chm"},
        {"./sonorix", "./sonorix.chm"},
        {"", ".chm"},
#ifdef _WIN32
        {"C:\\Program Files\\Sonorix\\Sonorix.exe", "C:\\Program Files\\Sonorix\\Sonorix.chm"},
        {"C:\\Sonorix 2.0\\Sonorix", "C:\\Sonorix 2.0\\Sonorix.chm"},
#endif
    };
    for (const PathCase& c : cases)
        EXPECT_EQ(helpFilePathFor(c.program), c.helpFile) << "program " << c.program;
}

}  // namespace
}  // namespace sonorix

#pragma once

// Where this running copy of the program writes its result page.
//
// The page lies in the program folder when the program may write there and
// no other user may. A system-wide install may not be written, and a folder
// that others can change could hold a link or a pipe planted at the page's
// name: then the page goes to the user's own data folder (made private when
// missing), and the style sheet that every page links to by its bare name is
// copied beside it (and copied again when the program's own changes).
//
// Two copies of the program running at once must not share one page file:
// each would show, and save, whatever the other wrote last. The first copy
// takes the usual page, "SonorixFREE.html"; while it runs, the next takes
// "SonorixFREE-2.html", and so on. A copy holds its page by a lock file
// beside it ("<page>.lock") for as long as its window lives; the lock of a
// copy that was killed is recognised as stale and taken over. Numbered
// pages are removed again with their window.

#include <string>

class QObject;

namespace sonorix {

// The result page path for a program in `programFolder` (with a trailing
// separator); `dataFolder` is the user's data folder (with a trailing
// separator), or empty to always stay in the program folder. Claims the
// page for as long as `owner` lives. Windows of one process share their
// page, as they share everything else.
std::string claimResultPagePath(const std::string& programFolder, const std::string& dataFolder,
                                QObject& owner);

}  // namespace sonorix

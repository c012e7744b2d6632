#pragma once

namespace sonorix {

// Gives Qt a runtime folder of the user's own when the session has none.
// Without XDG_RUNTIME_DIR (a program started outside a login session, or
// under su) Qt makes "runtime-<user>" in the shared temporary folder, which
// nothing ever removes; the program uses "sonorix/runtime" in the user's
// cache folder instead (mode 0700, checked to be the user's). Call it before
// the application object is made; a session's own folder is kept.
void prepareRuntimeFolder();

}  // namespace sonorix

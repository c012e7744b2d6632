#pragma once

// For test programs that provoke lost connections: the client library writes
// each one into the system's Firebird log whenever it may. Run as root, such
// a program gives up root before anything else, as the desktop users it
// stands for are not root either.

namespace sonorix::testing {

// When the process runs as root: becomes "nobody", with HOME and
// XDG_CACHE_HOME in a fresh folder of its own under /tmp (removed at exit),
// so that the embedded engine finds a place for its files. Call it first
// thing in main(), before any thread starts. Does nothing for other users.
void becomeUnprivilegedUser();

}  // namespace sonorix::testing

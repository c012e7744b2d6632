#pragma once

// How the companion begins and ends, apart from what it does: its standard
// streams made safe, the termination signals taken (SIGINT, SIGTERM and
// SIGHUP end it at once, with the usual status for the signal, even while
// it waits inside the database engine), a failed write of its output
// reported, and a process whose dictionary was found damaged ended without
// the engine's exit-time shutdown, which would wait for it for good.

namespace sonorix {

// Call first in main(). A standard stream that is closed is opened on
// /dev/null, so no file the program opens later (the dictionary, a page)
// takes its place and receives the output; a closed standard output still
// counts as a failed write at the end.
void beginCompanion();

// The status to exit with once the program is done with `status`: 2, with
// one line on standard error, when its output could not be written in full
// (a full device, a closed or broken output).
int endCompanion(int status);

}  // namespace sonorix

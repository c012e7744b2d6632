#pragma once

namespace sonorix {

// Prepares the process environment of the embedded database engine before
// the client library first starts: a lock folder of the user's own and an
// engine configuration that lets several of our processes open one
// dictionary file at the same time. Call it first thing in main(); calling
// it again does nothing. It never changes the system's own configuration.
void prepareEngineEnvironment();

}  // namespace sonorix

#include "engine_environment.h"

namespace sonorix {

// The body is empty, so a call changes nothing.
void prepareEngineEnvironment() {}

}  // namespace sonorix

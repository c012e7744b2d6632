#pragma once

namespace sonorix {

// The application title: the main window's caption and the caption of the
// plain message boxes and the error box.
inline constexpr const char* kApplicationTitle = "Sonorix FREE Edition";

}  // namespace sonorix

#pragma once

#include <stdexcept>
#include <string>

namespace sonorix {

// The one error type of the program. It carries a message meant for the
// user: for database failures the engine's own text, for file failures a
// text that names the file. Commands catch it at the window's handler
// boundary and show it in the standard error box.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace sonorix

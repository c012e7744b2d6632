#pragma once

// Text to and from a terminal. Arguments arrive as UTF-8, unless the
// terminal is set to another character set. The dictionary's texts reach the terminal as they
// are stored, and a control character in one (an escape sequence that sets
// the window title, moves the cursor or clears the screen) would act instead
// of being read. Each control character (C0, DEL and C1) is shown as a
// visible escape instead: "\x1b", "\x7f", "\u009b". Everything else, the
// line ends the program writes itself included, is left alone; files the
// companion writes (--page) keep the bytes.

#include <string>
#include <string_view>

namespace sonorix {

// `utf8` with its control characters shown as escapes.
std::string withVisibleControls(std::string_view utf8);

// True when `text` is well-formed UTF-8 (no stray continuation bytes, no
// overlong forms, no surrogates, nothing past U+10FFFF).
bool isValidUtf8(std::string_view text);

}  // namespace sonorix

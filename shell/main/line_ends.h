#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sonorix {

// Splits 8-bit text into lines: a CR LF pair, a lone CR and a lone LF each
// end a line. A final line without an ending is a line too; text that ends
// with an ending has no empty line after it.
std::vector<std::string> splitLines(std::string_view text);

// The lines joined, each one followed by CR LF.
std::string joinLinesCrLf(const std::vector<std::string>& lines);

}  // namespace sonorix

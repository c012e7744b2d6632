/*
 * Two independent scans of UTF-8 text: one rewrites control characters as printable escapes, the
 * other decodes each sequence to check that it is well-formed.
 */
#include "tools/terminal_text.h"

#include <cstdio>

namespace sonorix {

std::string withVisibleControls(std::string_view utf8)
{
    std::string shown;
    shown.reserve(utf8.size());
    char escape[8];
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        // Newline and tab count too: a line end inside the text becomes \x0a, so callers add their
        // own afterwards.
        if (byte < 0x20 || byte == 0x7f) {
            std::snprintf(escape, sizeof escape, "\\x%02x", byte);
            shown += escape;
        } else if (byte == 0xc2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) >= 0x80
                   && static_cast<unsigned char>(utf8[i + 1]) <= 0x9f) {
            // U+0080 to U+009F, the C1 controls (CSI among them).
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned char>(utf8[++i]));
            shown += escape;
        } else {
            shown += utf8[i];
        }
    }
    return shown;
}

bool isValidUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80           ? 1
                                   : (lead >> 5) == 0x6  ? 2
                                   : (lead >> 4) == 0xe  ? 3
                                   : (lead >> 3) == 0x1e ? 4
                                                         : 0;
        // Length 0 means a stray continuation byte or a lead from 0xF8 up.
        if (length == 0 || i + length > text.size())
            return false;
        // Keeps the lead's payload bits: E2 82 AC starts as 2 and ends as 0x20AC.
        char32_t code = length == 1 ? lead : lead & (0x7f >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3f);
        }
        // Indexed by length: C0 AF decodes to 0x2F, below the two-byte minimum 0x80, and is
        // refused.
        static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kSmallest[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return false;
        i += length;
    }
    return true;
}

}  // namespace sonorix

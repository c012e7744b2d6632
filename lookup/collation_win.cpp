// The Windows collator of the idiom list: CompareStringA for the user's
// default locale, case ignored. The texts are handed over in the ANSI code
// page of that locale, as the system compares 8-bit text.

#ifdef _WIN32

#include "lookup/collation.h"

#include "lookup/error.h"

#include <windows.h>

#include <limits>

namespace sonorix {

namespace {

class WinUserLocaleCollator final : public TextCollator {
public:
    int compare(std::string_view a, std::string_view b) const override
    {
        const int result = CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, pointerOf(a), lengthOf(a),
                                          pointerOf(b), lengthOf(b));
        if (result == 0)
            throw Error("The texts cannot be compared (system error " + std::to_string(GetLastError()) + ")");
        return result - CSTR_EQUAL;
    }

private:
    // The function refuses a null text even when its length is zero.
    static const char* pointerOf(std::string_view text) { return text.data() != nullptr ? text.data() : ""; }

    static int lengthOf(std::string_view text)
    {
        if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
            throw Error("The text is too long to be compared");
        return static_cast<int>(text.size());
    }
};

}  // namespace

std::unique_ptr<TextCollator> makeUserLocaleCollator()
{
    return std::make_unique<WinUserLocaleCollator>();
}

}  // namespace sonorix

#endif  // _WIN32

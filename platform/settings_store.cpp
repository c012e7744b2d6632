/*
 * Turns flags and 32-bit integers into the text a settings backend keeps, and back again. Writes
 * go out through the backend's writeText; reads fetch the text with tryReadText and pass it to
 * parseInt32, so a missing value and one that does not convert both end in the caller's default.
 */
#include "platform/settings_store.h"

#include <limits>

namespace sonorix {

bool parseInt32(const std::string& text, std::int32_t& value)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size())
        return false;
    std::int64_t result = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return false;
        result = result * 10 + (c - '0');
        // One past the maximum may pass here, because -2147483648 has that magnitude; the range
        // check after the sign is applied turns away +2147483648. Stopping at the first excess
        // also keeps the 64-bit sum from overflowing on a long row of digits.
        if (result > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1)
            return false;
    }
    if (negative)
        result = -result;
    if (result > std::numeric_limits<std::int32_t>::max()
        || result < std::numeric_limits<std::int32_t>::min())
        return false;
    value = static_cast<std::int32_t>(result);
    return true;
}

bool SettingsStoreBase::readFlag(const std::string& section, const std::string& name, bool defaultValue) const
{
    return readInteger(section, name, defaultValue ? 1 : 0) != 0;
}

std::int32_t SettingsStoreBase::readInteger(const std::string& section, const std::string& name,
                                            std::int32_t defaultValue) const
{
    std::string text;
    if (!tryReadText(section, name, text))
        return defaultValue;
    std::int32_t value = 0;
    return parseInt32(text, value) ? value : defaultValue;
}

void SettingsStoreBase::writeFlag(const std::string& section, const std::string& name, bool value)
{
    writeText(section, name, value ? "1" : "0");
}

void SettingsStoreBase::writeInteger(const std::string& section, const std::string& name, std::int32_t value)
{
    writeText(section, name, std::to_string(value));
}

}  // namespace sonorix

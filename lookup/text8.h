#pragma once

// Small helpers on the program's 8-bit text (the database's WIN1251 bytes).

#include <optional>
#include <string>
#include <string_view>

namespace sonorix {

// Lower-cases the 26 letters A to Z only; every other byte is unchanged.
constexpr char lowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
std::string lowerAscii(std::string_view text);

// Upper-cases the 26 letters a to z only; every other byte is unchanged.
constexpr char upperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Converts UTF-8 to WIN1251 bytes. Empty optional when a character has no
// WIN1251 form or the input is not valid UTF-8.
std::optional<std::string> utf8ToCp1251(std::string_view utf8);

// Converts WIN1251 bytes to UTF-8. The one unassigned byte (0x98) becomes
// U+FFFD.
std::string cp1251ToUtf8(std::string_view bytes);

// The Unicode code point of one WIN1251 byte (0xFFFD for 0x98).
char32_t cp1251ToCodePoint(unsigned char byte);

}  // namespace sonorix

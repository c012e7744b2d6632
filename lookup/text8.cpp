/*
 * Converts text between WIN1251 and UTF-8 by way of Unicode code points, and lowers ASCII letters.
 * Both directions share one table for bytes 0x80 to 0xBF, read by index one way and searched the
 * other, while ASCII and the main Cyrillic range are computed. Decoding to UTF-8 has a result for
 * every byte; the way back can fail.
 */
#include "lookup/text8.h"

#include <array>

namespace sonorix {

namespace {

// Unicode code points of the WIN1251 bytes 0x80 to 0xBF; 0xC0 to 0xFF map
// to U+0410 to U+044F.
constexpr std::array<char32_t, 64> kHigh = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0xFFFD, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

int byteFor(char32_t cp)
{
    if (cp < 0x80)
        return static_cast<int>(cp);
    if (cp >= 0x0410 && cp <= 0x044F)
        return static_cast<int>(cp - 0x0410 + 0xC0);
    // The table's position gives the byte: U+20AC at index 8 becomes 0x88. U+FFFD only fills the
    // slot of the unassigned byte, so it must not match and ends as -1.
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == cp && cp != 0xFFFD)
            return static_cast<int>(0x80 + i);
    return -1;
}

// The lead byte tells the sequence length and each later byte carries six bits: U+0416 becomes
// 0xD0 0x96.
void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

std::string lowerAscii(std::string_view text)
{
    std::string result(text);
    // The call picks the overload for a single char, so this does not recurse.
    for (char& c : result)
        c = lowerAscii(c);
    return result;
}

char32_t cp1251ToCodePoint(unsigned char byte)
{
    if (byte < 0x80)
        return byte;
    if (byte >= 0xC0)
        return static_cast<char32_t>(0x0410 + (byte - 0xC0));
    return kHigh[byte - 0x80];
}

std::string cp1251ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes)
        appendUtf8(out, cp1251ToCodePoint(static_cast<unsigned char>(c)));
    return out;
}

std::optional<std::string> utf8ToCp1251(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        char32_t cp = 0;
        std::size_t extra = 0;
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            cp = lead & 0x1F;
            extra = 1;
        } else if ((lead & 0xF0) == 0xE0) {
            cp = lead & 0x0F;
            extra = 2;
        } else if ((lead & 0xF8) == 0xF0) {
            cp = lead & 0x07;
            extra = 3;
        } else {
            return std::nullopt;
        }
        // The last continuation byte sits at i + extra, so this check must come before the loop
        // reads it.
        if (i + extra >= utf8.size())
            return std::nullopt;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            // For 0xD0 0x96 the lead leaves 0x10, and shifting in 0x16 gives 0x416, which is byte
            // 0xC6.
            cp = (cp << 6) | (next & 0x3F);
        }
        const int byte = byteFor(cp);
        // One character without a byte fails the whole text; the part already converted is
        // dropped.
        if (byte < 0)
            return std::nullopt;
        out += static_cast<char>(byte);
        i += extra + 1;
    }
    return out;
}

}  // namespace sonorix

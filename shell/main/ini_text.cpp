#include "shell/main/ini_text.h"

namespace sonorix {

namespace {

const char kHex[] = "0123456789ABCDEF";

// A section or key name: letters, digits, '_', '-' and '.' as they are,
// '/' (a level) as '\', anything else as %XX or %UXXXX.
QByteArray escapedName(const QString& name, bool levels)
{
    QByteArray out;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '-'
            || u == '.') {
            out += static_cast<char>(u);
        } else if (u == '/' && levels) {
            out += '\\';
        } else if (u <= 0xff) {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 0xf];
        } else {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += kHex[(u >> shift) & 0xf];
        }
    }
    return out;
}

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A value, escaped as QSettings escapes it, and in quotes when it holds a
// ',' (a list otherwise), ';' or '=', or begins or ends with a blank. A
// leading '@' is doubled, as QSettings marks its typed values so.
QByteArray escapedValue(const QString& value)
{
    const QByteArray bytes = (value.startsWith(u'@') ? u'@' + value : value).toUtf8();
    QByteArray out;
    bool quotes = bytes.startsWith(' ') || bytes.endsWith(' ');
    bool afterHexEscape = false;
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        quotes = quotes || c == ',' || c == ';' || c == '=';
        // "\x41" would swallow a hex digit that follows it.
        if (u < 0x20 || u == 0x7f || (afterHexEscape && isHexDigit(c))) {
            out += "\\x";
            out += kHex[u >> 4];
            out += kHex[u & 0xf];
            afterHexEscape = true;
            continue;
        }
        afterHexEscape = false;
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return quotes ? '"' + out + '"' : out;
}

}  // namespace

QByteArray iniFileText(const std::map<QString, QString>& values)
{
    std::map<QString, std::map<QString, QString>> sections;
    for (const auto& [key, value] : values) {
        const auto slash = key.indexOf(u'/');
        if (slash < 0)
            sections[QStringLiteral("General")][key] = value;
        else
            sections[key.left(slash)][key.mid(slash + 1)] = value;
    }
    QByteArray text;
    for (const auto& [section, entries] : sections) {
        if (!text.isEmpty())
            text += '\n';
        text += '[' + escapedName(section, false) + "]\n";
        for (const auto& [name, value] : entries)
            text += escapedName(name, true) + '=' + escapedValue(value) + '\n';
    }
    return text;
}

}  // namespace sonorix

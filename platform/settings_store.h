#pragma once

// The per-user settings store: sections (paths relative to the product key,
// levels separated by a backslash, e.g. "Form State\Main") holding named
// values, every one of them written as text. Plain C++ so the Windows
// registry backend builds without Qt.

#include <cstdint>
#include <string>

namespace sonorix {

class SettingsStoreBase {
public:
    virtual ~SettingsStoreBase() = default;

    // Why the store does not use its file (a file that is not the user's
    // own, in a folder that others may change): the values then live in
    // memory for this run only. Empty when the store works normally.
    const std::string& problem() const { return m_problem; }

    // Flags are integers: "1"/"0" written, any non-zero integer reads true.
    bool readFlag(const std::string& section, const std::string& name, bool defaultValue) const;
    // A missing section or value, or a text that does not convert to a
    // signed 32-bit integer, gives the default.
    std::int32_t readInteger(const std::string& section, const std::string& name,
                             std::int32_t defaultValue) const;
    void writeFlag(const std::string& section, const std::string& name, bool value);
    void writeInteger(const std::string& section, const std::string& name, std::int32_t value);

    // A missing section or value gives the default; an existing empty value
    // reads as the empty text.
    virtual std::string readText(const std::string& section, const std::string& name,
                                 const std::string& defaultValue) const = 0;
    // Creates missing sections. Throws sonorix::Error naming the key or value
    // when it cannot be written.
    virtual void writeText(const std::string& section, const std::string& name, const std::string& value) = 0;

protected:
    std::string m_problem;

    // True and the value's text when the value exists.
    virtual bool tryReadText(const std::string& section, const std::string& name,
                             std::string& value) const = 0;
};

// Parses a signed 32-bit decimal integer as the store reads it back: an
// optional minus sign and digits, nothing else; false when it does not
// convert or overflows.
bool parseInt32(const std::string& text, std::int32_t& value);

}  // namespace sonorix

#pragma once

// Line-by-line reader of one tab-separated source file of the dictionary.
// It knows where it is, so every complaint about the input names the file
// and the line: "<file>:<line>: <problem>".

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace sonorix {

class TsvFile {
public:
    // Reads the whole file. Throws Error naming the file when it cannot.
    explicit TsvFile(std::filesystem::path path);

    // Moves to the next line; false past the last one. A final line break
    // does not start another line; a carriage return before a line break is
    // dropped.
    bool next();

    std::size_t lineNumber() const { return m_lineNumber; }
    // The fields of the current line, split at every tab. Valid until next().
    const std::vector<std::string_view>& fields() const { return m_fields; }
    // Fails unless the current line has exactly `count` fields.
    void expectFields(std::size_t count) const;

    // Throws Error("<file>:<line>: <problem>").
    [[noreturn]] void fail(std::string_view problem) const;

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
    std::string m_text;
    std::size_t m_position = 0;
    std::size_t m_lineNumber = 0;
    std::vector<std::string_view> m_fields;
};

}  // namespace sonorix

/*
 * Reads a tab-separated file into one buffer, then steps through it, each successful next()
 * replacing the current fields with views into that buffer. Errors carry the number of the line
 * last read, which is 0 before the first next().
 */
#include "data/tsv_file.h"

#include "lookup/error.h"

#include <fstream>
#include <sstream>

namespace sonorix {

TsvFile::TsvFile(std::filesystem::path path) : m_path(std::move(path))
{
    std::ifstream in(m_path, std::ios::binary);
    if (!in)
        throw Error("Cannot open " + m_path.string());
    std::ostringstream contents;
    contents << in.rdbuf();
    if (in.bad())
        throw Error("Cannot read " + m_path.string());
    m_text = std::move(contents).str();
}

bool TsvFile::next()
{
    if (m_position >= m_text.size())
        return false;
    std::size_t end = m_text.find('\n', m_position);
    if (end == std::string::npos)
        end = m_text.size();
    std::string_view line(m_text.data() + m_position, end - m_position);
    // On a last line without a line break this lands one past the size, so the test at the top
    // needs >= and not ==.
    m_position = end + 1;
    ++m_lineNumber;
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);

    m_fields.clear();
    for (;;) {
        const std::size_t tab = line.find('\t');
        // With no tab left, substr(0, npos) takes the rest, so an empty line still gives one empty
        // field.
        m_fields.push_back(line.substr(0, tab));
        if (tab == std::string_view::npos)
            break;
        line.remove_prefix(tab + 1);
    }
    return true;
}

void TsvFile::expectFields(std::size_t count) const
{
    if (m_fields.size() != count)
        fail("expected " + std::to_string(count) + " tab-separated field" + (count == 1 ? "" : "s")
             + ", found " + std::to_string(m_fields.size()));
}

void TsvFile::fail(std::string_view problem) const
{
    throw Error(m_path.string() + ":" + std::to_string(m_lineNumber) + ": " + std::string(problem));
}

}  // namespace sonorix

/*
 * Stores a result's values row after row in one cell list, their texts run together in one buffer
 * that cells refer to by offset and length, and converts each value by its kind when read.
 */
#include "lookup/result_rows.h"

#include "lookup/error.h"

#include <exception>

namespace sonorix {

void ResultRows::reset(std::size_t columns)
{
    m_columns = columns;
    m_cells.clear();
    m_texts.clear();
}

void ResultRows::addCell(Kind kind, std::int64_t integer, std::string_view text)
{
    Cell& added = m_cells.emplace_back();
    added.kind = kind;
    added.integer = integer;
    // Taken before the append below, so it marks this text's start: after "ab", "cde" gets offset
    // 2, length 3.
    added.offset = static_cast<std::uint32_t>(m_texts.size());
    added.length = static_cast<std::uint32_t>(text.size());
    m_texts.append(text);
}

void ResultRows::addNull()
{
    addCell(Kind::Null, 0, {});
}

void ResultRows::addText(std::string_view text)
{
    addCell(Kind::Text, 0, text);
}

void ResultRows::addInteger(std::int64_t value)
{
    addCell(Kind::Integer, value, {});
}

void ResultRows::addNumber(std::int64_t value, std::string_view text)
{
    addCell(Kind::Number, value, text);
}

void ResultRows::dropUnfinishedRow()
{
    // size() counts whole rows only: 7 cells in 3 columns give 2 rows, so 6 cells stay. The
    // dropped texts remain in m_texts, unreferenced, until reset.
    m_cells.resize(size() * m_columns);
}

std::string ResultRows::text(std::size_t row, std::size_t column) const
{
    const Cell& value = cell(row, column);
    // Integer cells hold no text; a null's length of 0 yields the empty string below.
    if (value.kind == Kind::Integer)
        return std::to_string(value.integer);
    return std::string(textOf(value));
}

std::int32_t ResultRows::integer(std::size_t row, std::size_t column) const
{
    const Cell& value = cell(row, column);
    if (value.kind != Kind::Text)
        return static_cast<std::int32_t>(value.integer);
    const std::string text(textOf(value));
    try {
        return static_cast<std::int32_t>(std::stoll(text));
    } catch (const std::exception&) {
        throw Error("'" + text + "' is not a valid integer value");
    }
}

}  // namespace sonorix

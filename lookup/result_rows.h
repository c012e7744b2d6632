#pragma once

// The rows of one open result as the database layer fetched them, kept for
// the cursor to move over. One allocation-free slot per column value and
// one shared buffer for the texts, so a fetched row costs no allocation of
// its own ("a" reads back 8,759 rows); an integer's decimal text is made
// only when it is read as text.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sonorix {

class ResultRows {
public:
    // Forgets every row; the next row is row 0 with `columns` values.
    void reset(std::size_t columns);

    // The values of a new row, one call per column in column order.
    void addNull();
    // A text column's value: read as an integer it converts its text.
    void addText(std::string_view text);
    // An integer column's value without a scale.
    void addInteger(std::int64_t value);
    // Any other number: its value as an integer and its text.
    void addNumber(std::int64_t value, std::string_view text);
    // Forgets the values of a row not yet given all of its columns.
    void dropUnfinishedRow();

    std::size_t size() const { return m_columns == 0 ? 0 : m_cells.size() / m_columns; }

    // A column's value in a row: a null reads as "" and 0; an integer as
    // its decimal text. A text that is no integer fails with Error.
    std::string text(std::size_t row, std::size_t column) const;
    std::int32_t integer(std::size_t row, std::size_t column) const;

private:
    enum class Kind : std::uint8_t { Null, Text, Integer, Number };
    struct Cell {
        std::int64_t integer = 0;
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
        Kind kind = Kind::Null;
    };

    void addCell(Kind kind, std::int64_t integer, std::string_view text);
    const Cell& cell(std::size_t row, std::size_t column) const { return m_cells[row * m_columns + column]; }
    std::string_view textOf(const Cell& cell) const { return {m_texts.data() + cell.offset, cell.length}; }

    std::size_t m_columns = 0;
    std::vector<Cell> m_cells;
    std::string m_texts;
};

}  // namespace sonorix

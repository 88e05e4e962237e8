#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/outcome.h"

// Comma-separated values as RFC 4180 and Excel write them, read into rows that keep every byte:
// each field as it stands in the file (quotes and all) and each row's own line end, so that a table
// written back unchanged is the file it was read from.
namespace tivorel {

struct CsvRow {
    std::vector<std::string> fields;  // as written in the file, quotes included
    std::string line_end;             // "\r\n", "\n", "\r", or "" on a last line without one
    std::size_t line = 0;             // where the row starts in the file, counted from 1
};

struct CsvTable {
    std::vector<CsvRow> rows;
};

// A quote opened on this line (counted from 1) is never closed.
struct UnclosedQuote {
    std::size_t line;
};

// The text bytes are split at commas and line ends outside quotes. They may be UTF-8 or code page
// 932: neither uses the bytes of a comma, a quote or a line end inside a character.
Outcome<CsvTable, UnclosedQuote> read_csv(std::string_view text);
std::string write_csv(const CsvTable& table);

// The value of a field as written: quotes removed, doubled quotes single.
std::string csv_value(std::string_view field);
// The field that holds the value: quoted only when it has a comma, a quote or a line break, or
// starts or ends with a blank, as Excel writes it.
std::string csv_field(std::string_view value);

}  // namespace tivorel

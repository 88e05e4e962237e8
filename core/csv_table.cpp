/*
 * Splits CSV text into rows and joins them again without changing a byte. read_csv stores each
 * field as written, quotes included, and each row's own line end, so write_csv gives back the same
 * text. csv_value and csv_field convert a single field between that stored form and its plain
 * value.
 */
#include "core/csv_table.h"

namespace tivorel {
namespace {

bool is_line_end(char c) {
    return c == '\r' || c == '\n';
}

// The line end starting at `at`: "\r\n", "\n" or "\r".
std::size_t line_end_length(std::string_view text, std::size_t at) {
    return text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
}

}  // namespace

Outcome<CsvTable, UnclosedQuote> read_csv(std::string_view text) {
    CsvTable table;
    std::size_t line = 1;
    std::size_t at = 0;
    CsvRow row;
    row.line = line;
    while (at < text.size()) {
        const std::size_t start = at;
        bool quoted = false;
        std::size_t quote_line = line;
        // Excel reads on after a closing quote up to the comma ("a"b is ab), so a field is
        // everything up to a comma or line end outside quotes.
        while (at < text.size() && (quoted || (text[at] != ',' && !is_line_end(text[at])))) {
            if (text[at] == '"') {
                if (!quoted) {
                    quote_line = line;
                }
                // A doubled quote flips this twice and so stays inside the field: "a""b",c splits
                // only at the comma after the last quote.
                quoted = !quoted;
            } else if (text[at] == '\n' || (text[at] == '\r' && line_end_length(text, at) == 1)) {
                // Inside quotes "\r\n" counts once, at its '\n'; a '\r' counts only when it stands
                // alone.
                ++line;
            }
            ++at;
        }
        if (quoted) {
            // Reports the line where the open quote began, not the end of the text where it was
            // noticed.
            return UnclosedQuote{quote_line};
        }
        row.fields.emplace_back(text.substr(start, at - start));
        if (at == text.size()) {
            break;
        }
        if (text[at] == ',') {
            ++at;
            // A comma at the very end opens one more field that the loop would not reach: "a," has
            // two fields.
            if (at == text.size()) {
                row.fields.emplace_back();
            }
            continue;
        }
        const std::size_t length = line_end_length(text, at);
        row.line_end = std::string(text.substr(at, length));
        at += length;
        ++line;
        table.rows.push_back(std::move(row));
        row = CsvRow{};
        row.line = line;
    }
    // Fields are left over only when the text ends without a line end, so "a\n" gives one row, not
    // a second empty one.
    if (!row.fields.empty()) {
        table.rows.push_back(std::move(row));
    }
    return table;
}

std::string write_csv(const CsvTable& table) {
    std::string text;
    for (const CsvRow& row : table.rows) {
        for (std::size_t i = 0; i < row.fields.size(); ++i) {
            if (i > 0) {
                text += ',';
            }
            text += row.fields[i];
        }
        text += row.line_end;
    }
    return text;
}

std::string csv_value(std::string_view field) {
    std::string value;
    bool quoted = false;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '"') {
            value += field[i];
        } else if (quoted && i + 1 < field.size() && field[i + 1] == '"') {
            // Inside quotes a doubled quote stands for one: "a""b" becomes a"b.
            value += '"';
            ++i;
        } else {
            quoted = !quoted;
        }
    }
    return value;
}

std::string csv_field(std::string_view value) {
    // Spaces at either end are quoted because some CSV readers trim them. An empty value stays
    // unquoted.
    const bool needs_quotes = value.find_first_of(",\"\r\n") != std::string_view::npos ||
                              (!value.empty() && (value.front() == ' ' || value.back() == ' '));
    if (!needs_quotes) {
        return std::string(value);
    }
    std::string field = "\"";
    for (const char c : value) {
        field += c;
        // Doubling lets csv_value restore the value: a"b is stored as "a""b".
        if (c == '"') {
            field += '"';
        }
    }
    return field + '"';
}

}  // namespace tivorel

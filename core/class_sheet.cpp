/*
 * Reads a class list from raw bytes, lets single cells be read and written as UTF-8, and gives the
 * bytes back. read settles the encoding, splits the CSV, then finds or adds the record columns and
 * lists the rows that hold pupils; fresh runs those last two steps on a header it makes itself.
 * The table keeps its fields quoted and in the file's encoding, so field and set_field convert on
 * each access. Callers count in pupils, which pupil_rows_ maps to table rows, while
 * record_columns_ maps a RecordColumn to its place in the row.
 */
#include "core/class_sheet.h"

#include <algorithm>

namespace tivorel {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kNumberHeader = "番号";

// The length of the well-formed UTF-8 character at `at`, 0 when there is none.
std::size_t utf8_length(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    // These bounds apply to the second byte alone, whose range depends on the lead byte; later
    // bytes are always 0x80 to 0xBF. For 番, E7 95 AA, the lead sets length 3 and both other bytes
    // are in range, so the result is 3.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead < 0x80) {
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // After F0 a second byte below 0x90 would be an overlong form; after F4 one above 0x8F
        // would go past U+10FFFF.
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The length is compared first, so a character cut off by the end of the text is refused
    // before byte(1) could read beyond it.
    if (at + length > text.size() || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

// The line (from 1) of the first byte that is not UTF-8, or nothing.
std::optional<std::size_t> first_line_not_utf8(std::string_view text) {
    std::size_t line = 1;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = utf8_length(text, at);
        if (length == 0) {
            return line;
        }
        line += text[at] == '\n' ? 1 : 0;
        at += length;
    }
    return std::nullopt;
}

std::optional<std::size_t> first_line_not_decoded(std::string_view text, const TextCodec& codec) {
    std::size_t line = 1;
    for (std::size_t start = 0; start < text.size(); ++line) {
        // The codec tells only that decoding failed, not where, so each line is decoded alone.
        // Cutting at '\n' cannot split a character, since the second byte of a code page 932 pair
        // is never below 0x40. A last line without '\n' ends at text.size().
        const std::size_t end = std::min(text.find('\n', start), text.size());
        if (!codec.to_utf8(text.substr(start, end - start))) {
            return line;
        }
        start = end + 1;
    }
    return std::nullopt;
}

// Control characters no spreadsheet writes in a CSV file (tab and line ends aside): a binary file.
std::optional<std::size_t> first_line_not_text(std::string_view text) {
    std::size_t line = 1;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Zero bytes count too, so UTF-16 text with commas or line ends stops here.
        if ((byte < 0x20 && c != '\t' && c != '\r' && c != '\n') || byte == 0x7F) {
            return line;
        }
        line += c == '\n' ? 1 : 0;
    }
    return std::nullopt;
}

bool is_ascii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Excel leaves rows it wrote for empty cells (",,,"), and a list may end in an empty line.
bool is_blank(const CsvRow& row) {
    // A field written as "" is empty as well, because csv_value drops the quotes.
    return std::all_of(row.fields.begin(), row.fields.end(),
                       [](const std::string& f) { return csv_value(f).empty(); });
}

}  // namespace

std::string eye_text(Eye eye) {
    return eye == Eye::right ? "右" : "左";
}

std::string correction_text(Correction correction) {
    return correction == Correction::uncorrected ? "裸眼" : "矯正";
}

std::string record_header(RecordColumn column) {
    return eye_text(column.eye) + correction_text(column.correction);
}

ClassSheet ClassSheet::fresh(const TextCodec& cp932) {
    // The sheet keeps the codec's address, so the codec must outlive the sheet and its copies.
    ClassSheet sheet(SheetEncoding::utf8_with_bom, cp932);
    sheet.table_.rows.push_back(
        CsvRow{.fields = {std::string(kNumberHeader)}, .line_end = "\r\n", .line = 1});
    // The header becomes 番号,右裸眼,右矯正,左裸眼,左矯正.
    sheet.add_missing_record_columns();
    sheet.index_pupils();
    return sheet;
}

Outcome<ClassSheet, SheetProblem> ClassSheet::read(std::string_view bytes, const TextCodec& cp932) {
    if (bytes.size() > kSheetByteLimit) {
        return SheetProblem{SheetProblemKind::too_large, 0};
    }
    const bool bom = bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark;
    const std::string_view text = bom ? bytes.substr(kByteOrderMark.size()) : bytes;
    // A file holding nothing but a BOM is empty here as well.
    if (text.empty()) {
        return fresh(cp932);
    }
    if (const auto line = first_line_not_text(text)) {
        return SheetProblem{SheetProblemKind::not_text, *line};
    }
    // UTF-8 is tried before code page 932: its byte patterns are strict, whereas UTF-8 bytes may
    // also decode as code page 932, into the wrong characters.
    const std::optional<std::size_t> not_utf8 = first_line_not_utf8(text);
    SheetEncoding encoding = SheetEncoding::utf8_with_bom;
    if (bom) {
        if (not_utf8) {
            return SheetProblem{SheetProblemKind::unknown_encoding, *not_utf8};
        }
    } else if (!not_utf8 && !is_ascii(text)) {
        encoding = SheetEncoding::utf8;
    } else {
        // Excel's own CSV without a BOM, and what Excel reads a file of ASCII alone as.
        if (const auto line = first_line_not_decoded(text, cp932)) {
            return SheetProblem{SheetProblemKind::unknown_encoding, *line};
        }
        encoding = SheetEncoding::cp932;
    }
    // Splitting can come before decoding because commas, quotes and line ends never occur inside a
    // multibyte character of either encoding.
    Outcome<CsvTable, UnclosedQuote> table = read_csv(text);
    if (!table) {
        return SheetProblem{SheetProblemKind::unclosed_quote, table.error().line};
    }
    if (table->rows.size() > kSheetRowLimit) {
        // The header counts as a row. Index kSheetRowLimit is the first row over the limit, and
        // the check above ensures it exists.
        return SheetProblem{SheetProblemKind::too_many_rows, table->rows[kSheetRowLimit].line};
    }
    ClassSheet sheet(encoding, cp932);
    sheet.table_ = *table;
    // Needs the encoding and the table in place, since it decodes the header to look for the
    // columns.
    sheet.add_missing_record_columns();
    sheet.index_pupils();
    return sheet;
}

std::string ClassSheet::bytes() const {
    return byte_order_mark() + write_csv(table_);
}

std::string ClassSheet::byte_order_mark() const {
    return encoding_ == SheetEncoding::utf8_with_bom ? std::string(kByteOrderMark) : std::string();
}

std::string ClassSheet::decoded(std::string_view field) const {
    // Quotes come off first, then the bytes are decoded; set_field goes the opposite way, encoding
    // and then quoting.
    const std::string value = csv_value(field);
    if (encoding_ != SheetEncoding::cp932) {
        return value;
    }
    // The whole file was decoded once, so each of its fields decodes too.
    return cp932_->to_utf8(value).value_or(std::string());
}

std::optional<std::string> ClassSheet::encoded(std::string_view text) const {
    if (encoding_ != SheetEncoding::cp932) {
        return std::string(text);
    }
    return cp932_->from_utf8(text);
}

std::string ClassSheet::field(std::size_t row, std::size_t column) const {
    const std::vector<std::string>& fields = table_.rows[row].fields;
    // A row may be shorter than the header; a field it lacks reads as empty.
    return column < fields.size() ? decoded(fields[column]) : std::string();
}

bool ClassSheet::set_field(std::size_t row, std::size_t column, std::string_view text) {
    // Encoding comes before any change, so a text that does not fit leaves the row as it was.
    const std::optional<std::string> bytes = encoded(text);
    if (!bytes) {
        return false;
    }
    std::vector<std::string>& fields = table_.rows[row].fields;
    if (fields.size() <= column) {
        // A row "7" given "0.5" in column 2 grows to "7,,0.5".
        fields.resize(column + 1);
    }
    // Quoting looks at commas, quotes and line ends only, which both encodings keep as ASCII.
    fields[column] = csv_field(*bytes);
    return true;
}

void ClassSheet::add_missing_record_columns() {
    // From here on the table has a first row, which label_columns, new_row and encoded_row read
    // without asking.
    if (table_.rows.empty()) {
        table_.rows.push_back(CsvRow{.fields = {}, .line_end = "\r\n", .line = 1});
    }
    CsvRow& header = table_.rows.front();
    for (std::size_t i = 0; i < kRecordColumns.size(); ++i) {
        const std::string name = record_header(kRecordColumns[i]);
        std::size_t column = 0;
        // Names must match exactly. One that is not found goes after the last column: 番号,氏名 gets
        // its record columns at 2 to 5.
        while (column < header.fields.size() && decoded(header.fields[column]) != name) {
            ++column;
        }
        if (column == header.fields.size()) {
            // A header of nothing but an empty line gets its columns from the start.
            if (header.fields.size() == 1 && header.fields.front().empty()) {
                column = 0;
            }
            set_field(0, column, name);
        }
        record_columns_[i] = column;
    }
}

void ClassSheet::index_pupils() {
    pupil_rows_.clear();
    for (std::size_t row = 1; row < table_.rows.size(); ++row) {
        // With a header in row 0, pupils in rows 1 and 3 and a blank row 2, pupil_rows_ is {1, 3}.
        // Blank rows stay in table_ and are written back.
        if (!is_blank(table_.rows[row])) {
            pupil_rows_.push_back(row);
        }
    }
}

std::vector<std::size_t> ClassSheet::label_columns() const {
    std::vector<std::size_t> columns;
    const std::size_t width = table_.rows.front().fields.size();
    for (std::size_t column = 0; column < width && columns.size() < 2; ++column) {
        // For 番号,右裸眼,氏名 the result is columns 0 and 2. A header with fewer other columns gives
        // fewer than two.
        if (std::find(record_columns_.begin(), record_columns_.end(), column) == record_columns_.end()) {
            columns.push_back(column);
        }
    }
    return columns;
}

std::vector<std::string> ClassSheet::label_headers() const {
    std::vector<std::string> headers;
    for (const std::size_t column : label_columns()) {
        headers.push_back(field(0, column));
    }
    return headers;
}

std::vector<std::string> ClassSheet::pupil_label(std::size_t pupil) const {
    std::vector<std::string> label;
    for (const std::size_t column : label_columns()) {
        // at() throws std::out_of_range for an index from pupil_count() up. Short rows yield empty
        // texts, so labels within one sheet all have the same length and compare field by field.
        label.push_back(field(pupil_rows_.at(pupil), column));
    }
    return label;
}

std::string ClassSheet::cell(std::size_t pupil, RecordColumn column) const {
    // record_columns_ follows the order of kRecordColumns, so the position in one indexes the
    // other. The four entries cover every pairing of eye and correction, so the search finds one.
    const auto at = std::find(kRecordColumns.begin(), kRecordColumns.end(), column) - kRecordColumns.begin();
    return field(pupil_rows_.at(pupil), record_columns_[static_cast<std::size_t>(at)]);
}

bool ClassSheet::set_cell(std::size_t pupil, RecordColumn column, std::string_view text) {
    const auto at = std::find(kRecordColumns.begin(), kRecordColumns.end(), column) - kRecordColumns.begin();
    return set_field(pupil_rows_.at(pupil), record_columns_[static_cast<std::size_t>(at)], text);
}

std::size_t ClassSheet::new_row() {
    // The rows before keep their own line ends; a last line without one gets the sheet's.
    const std::string line_end = table_.rows.front().line_end.empty() ? "\r\n" : table_.rows.front().line_end;
    // Without this, write_csv would run the new row on to the end of the last line.
    if (table_.rows.back().line_end.empty()) {
        table_.rows.back().line_end = line_end;
    }
    table_.rows.push_back(CsvRow{.fields = {}, .line_end = line_end, .line = 0});
    // Entered directly, because the row has no fields yet and index_pupils would pass over it as
    // blank.
    pupil_rows_.push_back(table_.rows.size() - 1);
    return pupil_rows_.size() - 1;
}

std::size_t ClassSheet::add_pupil() {
    // Counted before new_row, which lengthens pupil_rows_: after 30 pupils the new one is numbered
    // 31.
    const std::size_t number = pupil_rows_.size() + 1;
    const std::size_t pupil = new_row();
    const std::size_t row = pupil_rows_.back();
    // Gives the row as many fields, and so commas, as the header.
    table_.rows[row].fields.resize(table_.rows.front().fields.size());
    if (field(0, 0) == kNumberHeader) {
        set_field(row, 0, std::to_string(number));
    }
    return pupil;
}

std::optional<std::size_t> ClassSheet::add_pupil(const std::vector<std::string>& label) {
    std::vector<std::optional<std::string>> fields;
    for (const std::string& text : label) {
        // Every text is tried before new_row runs, so a label the encoding cannot hold adds no
        // row.
        fields.push_back(encoded(text));
        if (!fields.back()) {
            return std::nullopt;
        }
    }
    const std::size_t pupil = new_row();
    const std::size_t row = pupil_rows_.back();
    table_.rows[row].fields.resize(table_.rows.front().fields.size());
    const std::vector<std::size_t> columns = label_columns();
    // Texts beyond the sheet's label columns are dropped; label columns beyond the texts stay
    // empty.
    for (std::size_t i = 0; i < columns.size() && i < label.size(); ++i) {
        set_field(row, columns[i], label[i]);
    }
    return pupil;
}

std::optional<std::size_t> ClassSheet::find_pupil(const std::vector<std::string>& label) const {
    for (std::size_t pupil = 0; pupil < pupil_rows_.size(); ++pupil) {
        if (pupil_label(pupil) == label) {
            return pupil;
        }
    }
    return std::nullopt;
}

std::optional<std::string> ClassSheet::encoded_row(const std::vector<std::string>& values) const {
    std::string row;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::optional<std::string> bytes = encoded(values[i]);
        if (!bytes) {
            return std::nullopt;
        }
        // Each value is quoted by itself after encoding, so a comma inside one does not split it.
        row += (i > 0 ? "," : "") + csv_field(*bytes);
    }
    const std::string& line_end = table_.rows.front().line_end;
    return row + (line_end.empty() ? "\r\n" : line_end);
}

}  // namespace tivorel

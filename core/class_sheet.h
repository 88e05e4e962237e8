#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/csv_table.h"
#include "core/outcome.h"

// A class list kept as CSV: a header row, then one row per pupil. The program fills four cells of
// each pupil and keeps every other byte of the file as it was.
namespace tivorel {

enum class Eye { right, left };
enum class Correction { uncorrected, corrected };  // 裸眼, 矯正

struct RecordColumn {
    Eye eye;
    Correction correction;

    friend bool operator==(const RecordColumn&, const RecordColumn&) = default;
};

// In the order they are added to a header that lacks them.
inline constexpr std::array<RecordColumn, 4> kRecordColumns{{
    {Eye::right, Correction::uncorrected},
    {Eye::right, Correction::corrected},
    {Eye::left, Correction::uncorrected},
    {Eye::left, Correction::corrected},
}};

// "右", "左"
std::string eye_text(Eye eye);
// "裸眼", "矯正"
std::string correction_text(Correction correction);
// "右裸眼" .. "左矯正"
std::string record_header(RecordColumn column);

// Turns the sheet's own bytes into UTF-8 and back; the platform supplies code page 932.
class TextCodec {
public:
    virtual ~TextCodec() = default;
    // Nothing when the bytes are not text of the encoding.
    virtual std::optional<std::string> to_utf8(std::string_view bytes) const = 0;
    // Nothing when the text holds a character the encoding cannot hold.
    virtual std::optional<std::string> from_utf8(std::string_view text) const = 0;
};

enum class SheetEncoding {
    utf8_with_bom,  // Excel's "CSV UTF-8"
    utf8,
    cp932,  // Excel's "CSV (コンマ区切り)" on a Japanese Windows
};

inline constexpr std::size_t kSheetByteLimit = 10'000'000;
inline constexpr std::size_t kSheetRowLimit = 100'000;

enum class SheetProblemKind {
    too_large,         // over kSheetByteLimit bytes
    too_many_rows,     // over kSheetRowLimit rows
    not_text,          // control characters of a binary file
    unknown_encoding,  // neither UTF-8 nor code page 932
    unclosed_quote,
};

struct SheetProblem {
    SheetProblemKind kind;
    std::size_t line;  // counted from 1; 0 for the file as a whole
};

class ClassSheet {
public:
    // A new class list: UTF-8 with BOM, CRLF, the header 番号 and the four record columns.
    static ClassSheet fresh(const TextCodec& cp932);
    // The file's bytes read as a class list; an empty file is read as a new one. The four record
    // columns are added to its header when it lacks them.
    static Outcome<ClassSheet, SheetProblem> read(std::string_view bytes, const TextCodec& cp932);

    // The file's bytes: byte for byte what was read, but for the cells filled and columns added.
    std::string bytes() const;
    SheetEncoding encoding() const { return encoding_; }

    std::size_t pupil_count() const { return pupil_rows_.size(); }
    // The texts (UTF-8) of the sheet's first two columns besides the record columns: a pupil's
    // number and name in most lists, what tells pupils apart.
    std::vector<std::string> label_headers() const;
    std::vector<std::string> pupil_label(std::size_t pupil) const;
    std::string cell(std::size_t pupil, RecordColumn column) const;
    // False, and nothing changed, when the sheet's encoding cannot hold the text.
    bool set_cell(std::size_t pupil, RecordColumn column, std::string_view text);

    // A row added at the end: numbered one more than the pupils before it when the first column
    // is 番号, otherwise given these label texts. Returns its pupil index.
    std::size_t add_pupil();
    std::optional<std::size_t> add_pupil(const std::vector<std::string>& label);
    // The first pupil with this label.
    std::optional<std::size_t> find_pupil(const std::vector<std::string>& label) const;

    // A row of these texts (UTF-8) in the sheet's encoding and line end, for a file kept beside it.
    std::optional<std::string> encoded_row(const std::vector<std::string>& values) const;
    // What a file in the sheet's encoding starts with: the BOM, or nothing.
    std::string byte_order_mark() const;

private:
    ClassSheet(SheetEncoding encoding, const TextCodec& cp932) : encoding_(encoding), cp932_(&cp932) {}

    std::string decoded(std::string_view field) const;
    std::optional<std::string> encoded(std::string_view text) const;
    std::string field(std::size_t row, std::size_t column) const;
    bool set_field(std::size_t row, std::size_t column, std::string_view text);
    std::vector<std::size_t> label_columns() const;
    void add_missing_record_columns();
    void index_pupils();
    std::size_t new_row();

    SheetEncoding encoding_;
    const TextCodec* cp932_;
    CsvTable table_;
    std::array<std::size_t, 4> record_columns_{};  // in the order of kRecordColumns
    std::vector<std::size_t> pupil_rows_;
};

}  // namespace tivorel

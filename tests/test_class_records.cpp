#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "core/chart.h"
#include "core/class_records.h"
#include "core/class_sheet.h"
#include "core/csv_table.h"
#include "core/record_log.h"
#include "desktop/text_encoding.h"

namespace tivorel {
namespace {

std::string class_list(const std::string& name) {
    std::ifstream file(std::string(TIVOREL_CLASS_LISTS) + "/" + name, std::ios::binary);
    EXPECT_TRUE(file) << name;
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

ClassSheet read_sheet(std::string_view bytes) {
    Outcome<ClassSheet, SheetProblem> sheet = ClassSheet::read(bytes, cp932_codec());
    EXPECT_TRUE(sheet.has_value());
    return sheet.has_value() ? *sheet : ClassSheet::fresh(cp932_codec());
}

constexpr RecordColumn kRightUncorrected{Eye::right, Correction::uncorrected};
constexpr RecordColumn kRightCorrected{Eye::right, Correction::corrected};
constexpr RecordColumn kLeftUncorrected{Eye::left, Correction::uncorrected};
constexpr RecordColumn kLeftCorrected{Eye::left, Correction::corrected};

// ---- CSV as RFC 4180 and Excel write it -------------------------------------------------------

TEST(Csv, EveryByteComesBackAndFieldsReadAsExcelReadsThem) {
    struct Row {
        const char* name;
        std::string text;
        std::vector<std::vector<std::string>> values;
    };
    const Row rows[] = {
        {"CRLF with a last line end", "a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
        {"LF without a last line end", "a,b\nc", {{"a", "b"}, {"c"}}},
        {"a lone CR ends a line too", "a\rb\r", {{"a"}, {"b"}}},
        {"quoted comma, quote and line break",
         "\"x,y\",\"say \"\"hi\"\"\",\"1\r\n2\"\r\n",
         {{"x,y", "say \"hi\"", "1\r\n2"}}},
        {"empty trailing cells and an empty line", "a,,\r\n\r\n,\r\n", {{"a", "", ""}, {""}, {"", ""}}},
        {"rows of different lengths", "1\n1,2,3\n1,2\n", {{"1"}, {"1", "2", "3"}, {"1", "2"}}},
        {"a last field left empty", "a,", {{"a", ""}}},
        {"text after a closing quote, as Excel keeps it", "\"a\"b,c\n", {{"ab", "c"}}},
    };
    for (const Row& row : rows) {
        const Outcome<CsvTable, UnclosedQuote> table = read_csv(row.text);
        ASSERT_TRUE(table.has_value()) << row.name;
        EXPECT_EQ(write_csv(*table), row.text) << row.name;
        std::vector<std::vector<std::string>> values;
        for (const CsvRow& csv_row : table->rows) {
            values.emplace_back();
            for (const std::string& field : csv_row.fields) {
                values.back().push_back(csv_value(field));
            }
        }
        EXPECT_EQ(values, row.values) << row.name;
    }
}

TEST(Csv, AFieldIsQuotedOnlyWhenItMustBe) {
    EXPECT_EQ(csv_field("0.50"), "0.50");
    EXPECT_EQ(csv_field("佐藤, 花子"), "\"佐藤, 花子\"");
    EXPECT_EQ(csv_field("say \"hi\""), "\"say \"\"hi\"\"\"");
    EXPECT_EQ(csv_field("1\n2"), "\"1\n2\"");
    EXPECT_EQ(csv_field(" x"), "\" x\"");
}

// ---- The class list's own files -----------------------------------------------------------------

TEST(ClassSheet, ReadsEachEncodingAndWritesBackEveryByteItDoesNotFill) {
    struct Row {
        const char* file;
        SheetEncoding encoding;
        std::vector<std::string> first_pupil;
        std::string added_header;  // in the file's encoding
    };
    const std::string utf8_columns = ",右裸眼,右矯正,左裸眼,左矯正";
    const std::string cp932_columns =
        "\x2C\x89\x45\x97\x87\x8A\xE1\x2C\x89\x45\x8B\xB8\x90\xB3\x2C\x8D\xB6\x97\x87\x8A\xE1\x2C\x8D\xB6\x8B"
        "\xB8\x90\xB3";
    const Row rows[] = {
        {"excel_utf8.csv", SheetEncoding::utf8_with_bom, {"1", "山田 太郎"}, utf8_columns},
        {"excel_cp932.csv", SheetEncoding::cp932, {"1", "髙橋 ソラ"}, cp932_columns},
        {"script_utf8.csv", SheetEncoding::utf8, {"1", "青木 蓮"}, ""},
        {"ascii.csv", SheetEncoding::cp932, {"1", "Aoki Ren"}, cp932_columns},
    };
    for (const Row& row : rows) {
        const std::string original = class_list(row.file);
        const ClassSheet sheet = read_sheet(original);
        EXPECT_EQ(sheet.encoding(), row.encoding) << row.file;
        EXPECT_EQ(sheet.pupil_label(0), row.first_pupil) << row.file;
        std::string expected = original;
        expected.insert(original.find_first_of("\r\n"), row.added_header);
        EXPECT_EQ(sheet.bytes(), expected) << row.file;
        // Read again, the added columns are found, not added once more.
        EXPECT_EQ(read_sheet(sheet.bytes()).bytes(), expected) << row.file;
    }
}

TEST(ClassSheet, FillsItsCellsInTheFilesOwnEncodingQuotingAndLineEnds) {
    struct Fill {
        std::optional<RecordCell> chosen;  // made current on purpose first
        std::string result;
    };
    struct Row {
        const char* file;
        std::vector<Fill> fills;
    };
    const Row rows[] = {
        {"excel_utf8.csv", {{{}, "A"}, {{}, "B"}, {{}, "1.0以上"}, {RecordCell{0, kRightCorrected}, "A"}}},
        {"excel_cp932.csv",
         {{{}, "C"},
          {{}, "D"},
          {{}, "0.1未満"},
          {RecordCell{4, kRightCorrected}, "B"},
          {{}, "A"},
          {{}, "C"}}},
        {"script_utf8.csv", {{{}, "A"}, {{}, "B"}, {{}, "C"}, {{}, "D"}}},
    };
    for (const Row& row : rows) {
        ClassRecords records(read_sheet(class_list(row.file)));
        for (const Fill& fill : row.fills) {
            if (fill.chosen) {
                records.make_current(*fill.chosen);
            }
            EXPECT_TRUE(records.fill(fill.result).has_value()) << row.file << " " << fill.result;
        }
        const std::string expected_file =
            std::string(row.file).insert(std::string(row.file).size() - 4, ".filled");
        EXPECT_EQ(records.sheet().bytes(), class_list(expected_file)) << row.file;
    }
}

TEST(ClassSheet, ANewListIsUtf8WithBomCrlfAndNumbersItsPupils) {
    ClassRecords records(ClassSheet::fresh(cp932_codec()));
    for (const char* result : {"A", "B", "C", "D", "A"}) {
        records.fill(result);
    }
    EXPECT_EQ(records.sheet().bytes(),
              "\xEF\xBB\xBF番号,右裸眼,右矯正,左裸眼,左矯正\r\n1,A,,B,\r\n2,C,,D,\r\n3,A,,,\r\n");
    // An empty file is taken for a new one.
    EXPECT_EQ(read_sheet("").bytes(), "\xEF\xBB\xBF番号,右裸眼,右矯正,左裸眼,左矯正\r\n");
}

TEST(ClassSheet, ACharacterTheEncodingCannotHoldIsRefusedNotCorrupted) {
    ClassSheet sheet = read_sheet(class_list("excel_cp932.csv"));
    const std::string before = sheet.bytes();
    EXPECT_FALSE(sheet.set_cell(0, kRightUncorrected, "😀"));
    EXPECT_EQ(sheet.bytes(), before);
    EXPECT_FALSE(sheet.encoded_row({"한국어"}).has_value());
}

TEST(ClassSheet, RefusesWhatItCannotReadNamingTheLine) {
    struct Row {
        const char* name;
        std::string bytes;
        SheetProblemKind kind;
        std::size_t line;
    };
    std::string many_rows = "番号\n";
    for (std::size_t i = 1; i <= kSheetRowLimit; ++i) {
        many_rows += std::to_string(i) + "\n";
    }
    const Row rows[] = {
        {"a workbook, not text", std::string("PK\x03\x04\x14\x00", 6), SheetProblemKind::not_text, 1},
        {"UTF-16", std::string("\xFF\xFE\x6A\x75,\x00", 6), SheetProblemKind::not_text, 1},
        {"a NUL on line 3", std::string("a\nb\nc\0\n", 7), SheetProblemKind::not_text, 3},
        {"EUC-JP", "no,name\n1,\xC8\xD6\xB9\xE6\n", SheetProblemKind::unknown_encoding, 2},
        {"broken UTF-8 after a BOM", "\xEF\xBB\xBF番号\n\xE6\x97\n", SheetProblemKind::unknown_encoding, 2},
        {"a quote never closed", "番号,氏名\r\n1,\"山田\r\n2,佐藤\r\n", SheetProblemKind::unclosed_quote, 2},
        {"over 100,000 rows", many_rows, SheetProblemKind::too_many_rows, kSheetRowLimit + 1},
        {"over 10 MB", std::string(kSheetByteLimit + 1, 'a'), SheetProblemKind::too_large, 0},
    };
    for (const Row& row : rows) {
        const Outcome<ClassSheet, SheetProblem> sheet = ClassSheet::read(row.bytes, cp932_codec());
        ASSERT_FALSE(sheet.has_value()) << row.name;
        EXPECT_EQ(sheet.error().kind, row.kind) << row.name;
        EXPECT_EQ(sheet.error().line, row.line) << row.name;
    }
    // The limits themselves are still read.
    EXPECT_TRUE(ClassSheet::read(many_rows.substr(0, many_rows.size() - 7), cp932_codec()).has_value());
}

// ---- The order of the cells -------------------------------------------------------------------

std::string named(RecordCell cell) {
    return std::to_string(cell.pupil + 1) + " " + record_header(cell.column);
}

TEST(RecordOrder, Transcripts) {
    struct Row {
        const char* name;
        std::string sheet;
        // "fill", or "click N 右矯正"; each followed by the current cell
        std::vector<std::string> steps;
        std::string transcript;
    };
    const std::string filled_in_places = "番号,右裸眼,右矯正,左裸眼,左矯正\n1,A,,,\n2,,,,\n3,,,B,\n";
    const Row rows[] = {
        {"re-measure alone fills the 裸眼 of the class in order, a new pupil at the end",
         "番号,右裸眼,右矯正,左裸眼,左矯正\n1\n2\n",
         {"fill", "fill", "fill", "fill", "fill"},
         "1 右裸眼 | 1 左裸眼 | 2 右裸眼 | 2 左裸眼 | 3 右裸眼 | 3 左裸眼"},
        {"starts at the first empty 右裸眼 and passes over filled cells",
         filled_in_places,
         {"fill", "fill", "fill"},
         "2 右裸眼 | 2 左裸眼 | 3 右裸眼 | 4 右裸眼"},
        {"a left eye alone still missing comes before the next pupil",
         filled_in_places,
         {"click 1 右裸眼", "fill", "fill"},
         "2 右裸眼 | 1 右裸眼 | 1 左裸眼 | 2 右裸眼"},
        {"矯正 stays 矯正",
         filled_in_places,
         {"click 2 右矯正", "fill", "fill", "fill"},
         "2 右裸眼 | 2 右矯正 | 2 左矯正 | 3 右矯正 | 3 左矯正"},
        {"a cell chosen on purpose is replaced, the next filled one is not",
         filled_in_places,
         {"click 3 左裸眼", "fill"},
         "2 右裸眼 | 3 左裸眼 | 4 右裸眼"},
    };
    for (const Row& row : rows) {
        ClassRecords records(read_sheet(row.sheet));
        std::string transcript = named(records.current());
        for (const std::string& step : row.steps) {
            if (step == "fill") {
                ASSERT_TRUE(records.fill("X").has_value()) << row.name;
            } else {
                std::istringstream words(step.substr(6));
                std::size_t pupil = 0;
                std::string header;
                words >> pupil >> header;
                for (const RecordColumn column : kRecordColumns) {
                    if (record_header(column) == header) {
                        records.make_current({pupil - 1, column});
                    }
                }
            }
            transcript += " | " + named(records.current());
        }
        EXPECT_EQ(transcript, row.transcript) << row.name;
    }
}

// ---- What a cell and the log hold ---------------------------------------------------------------

TEST(RecordTexts, ACellHoldsTheResultAsTheResultSentenceShowsIt) {
    struct Row {
        Chart chart;
        EndTest end;
        const char* cell;
    };
    const Row rows[] = {
        {kLogmarChart, {5, TestEnding::two_wrong}, "0.20"},
        {kLogmarChart, {9, TestEnding::two_wrong}, "0.50"},
        {kLogmarChart, {11, TestEnding::two_correct}, "1.0以上"},
        {kLogmarChart, {1, TestEnding::two_wrong}, "0.1未満"},
        {kSchoolScreening, {3, TestEnding::two_correct}, "A"},
        {kSchoolScreening, {3, TestEnding::two_wrong}, "B"},
        {kSchoolScreening, {2, TestEnding::two_wrong}, "C"},
        {kSchoolScreening, {1, TestEnding::two_wrong}, "D"},
        {kSchoolScreeningTopDown, {3, TestEnding::two_correct}, "A"},
        {kSchoolScreeningTopDown, {1, TestEnding::two_wrong}, "D"},
        {kDecimalChart, {13, TestEnding::two_wrong}, "1.2"},
        {kDecimalChart, {3, TestEnding::two_wrong}, "0.15"},
        {kDecimalChart, {14, TestEnding::two_correct}, "2.0以上"},
        {kDecimalChart, {1, TestEnding::two_wrong}, "0.1未満"},
    };
    for (const Row& row : rows) {
        const std::string cell = chart_result_value(row.chart, row.end);
        EXPECT_EQ(cell, row.cell);
        // The same words as the result sentence, never a copy that could drift from it.
        const ResultTexts shown = chart_result_texts(row.chart, row.end);
        EXPECT_NE((shown.logmar + shown.decimal).find(cell), std::string::npos) << cell;
    }
}

TEST(RecordLog, IsNamedBesideTheSheetAndHoldsEveryPartOfAMeasurement) {
    EXPECT_EQ(log_file_name("3年2組.csv"), "3年2組-測定記録.csv");
    EXPECT_EQ(log_file_name("lists/3.組/名簿"), "lists/3.組/名簿-測定記録");
    const ClassSheet sheet = read_sheet(class_list("excel_cp932.csv"));
    EXPECT_EQ(log_header(sheet),
              (std::vector<std::string>{"日時", "番号", "氏名", "眼", "裸眼・矯正", "視力表", "視標", "提示",
                                        "測定距離", "結果", "小数視力"}));
    const LogEntry entry{.time = "2027-01-02 09:15:00",
                         .pupil = {"2", "渡辺 \"まこ\""},
                         .column = kLeftCorrected,
                         .names = {"370方式", "ランドルト環", "字ひとつ"},
                         .distance = "300",
                         .texts = {"判定 B", "（小数視力 0.7～1.0）"}};
    const std::optional<std::string> row = sheet.encoded_row(log_values(entry));
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(cp932_codec().to_utf8(*row),
              "2027-01-02 09:15:00,2,\"渡辺 \"\"まこ\"\"\",左,矯正,370方式,ランドルト環,字ひとつ,300,判定 B,"
              "（小数視力 0.7～1.0）\r\n");
}

// ---- Someone else saved the sheet meanwhile -------------------------------------------------------

TEST(ClassRecords, WritesItsResultsIntoTheChangedSheetAndAddsPupilsItCannotFind) {
    ClassRecords records(read_sheet(class_list("excel_utf8.csv")));
    records.fill("A");  // 山田 右
    records.fill("B");  // 山田 左
    records.fill("C");  // 佐藤 右
    // The nurse corrects 佐藤's name and adds a pupil in Excel.
    const std::string changed =
        "\xEF\xBB\xBF番号,氏名,ふりがな\r\n1,山田 太郎,やまだ たろう\r\n2,佐藤 花子,さとう はなこ\r\n"
        "3,鈴木 一郎,\r\n4,田中 光,\r\n";
    const std::vector<std::vector<std::string>> added = records.merge_into(read_sheet(changed));
    EXPECT_EQ(added, (std::vector<std::vector<std::string>>{{"2", "佐藤, 花子"}}));
    EXPECT_EQ(
        records.sheet().bytes(),
        "\xEF\xBB\xBF番号,氏名,ふりがな,右裸眼,右矯正,左裸眼,左矯正\r\n1,山田 太郎,やまだ たろう,A,,B\r\n"
        "2,佐藤 花子,さとう はなこ\r\n3,鈴木 一郎,\r\n4,田中 光,\r\n2,\"佐藤, 花子\",,C,,,\r\n");
    // The next result goes where it would have gone: the left eye of the pupil measured last.
    EXPECT_EQ(named(records.current()), "5 左裸眼");
}

}  // namespace
}  // namespace tivorel

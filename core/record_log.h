#pragma once

#include <string>
#include <vector>

#include "core/acuity.h"
#include "core/class_sheet.h"

// The measurement log kept beside a class list: one row for every result, never rewritten, so a
// result later replaced in the list is still there.
namespace tivorel {

// How the run measured, in the log's words.
struct MeasurementNames {
    std::string chart;
    std::string optotype;
    std::string presentation;
};

struct LogEntry {
    std::string time;                // "2027-01-02 03:04:05"
    std::vector<std::string> pupil;  // the sheet's label cells of the pupil
    RecordColumn column;
    MeasurementNames names;
    std::string distance;  // as typed, in centimetres
    ResultTexts texts;     // the result sentence's two texts
};

// "3年2組.csv" → "3年2組-測定記録.csv"
std::string log_file_name(const std::string& sheet_file_name);

std::vector<std::string> log_header(const ClassSheet& sheet);
std::vector<std::string> log_values(const LogEntry& entry);

}  // namespace tivorel

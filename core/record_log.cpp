/*
 * Builds the name, header row and value rows of the measurement log; header and values are put
 * together separately and match only by position.
 */
#include "core/record_log.h"

namespace tivorel {

std::string log_file_name(const std::string& sheet_file_name) {
    const std::size_t dot = sheet_file_name.rfind('.');
    const std::size_t slash = sheet_file_name.find_last_of("/\\");
    // A dot counts as an extension only inside the last path component and not as its first
    // character. In "a.b/list" the dot belongs to the folder, so the suffix goes at the very end.
    const bool has_extension =
        dot != std::string::npos && dot > 0 && (slash == std::string::npos || dot > slash + 1);
    const std::size_t stem = has_extension ? dot : sheet_file_name.size();
    return sheet_file_name.substr(0, stem) + "-測定記録" + sheet_file_name.substr(stem);
}

std::vector<std::string> log_header(const ClassSheet& sheet) {
    std::vector<std::string> header{"日時"};
    for (const std::string& label : sheet.label_headers()) {
        header.push_back(label);
    }
    for (const char* name : {"眼", "裸眼・矯正", "視力表", "視標", "提示", "測定距離", "結果", "小数視力"}) {
        header.emplace_back(name);
    }
    return header;
}

// The order must follow log_header: time, label cells, then the eight measurement columns.
// entry.pupil needs one cell per label header, or the later values shift under the wrong names.
std::vector<std::string> log_values(const LogEntry& entry) {
    std::vector<std::string> values{entry.time};
    values.insert(values.end(), entry.pupil.begin(), entry.pupil.end());
    values.push_back(eye_text(entry.column.eye));
    values.push_back(correction_text(entry.column.correction));
    values.push_back(entry.names.chart);
    values.push_back(entry.names.optotype);
    values.push_back(entry.names.presentation);
    values.push_back(entry.distance);
    values.push_back(entry.texts.logmar);
    values.push_back(entry.texts.decimal);
    return values;
}

}  // namespace tivorel

/*
 * Writes a run's results into a class list and tracks the cell the next one goes to. fill writes
 * the current cell, remembers the result under the pupil's label and advances with next_cell;
 * merge_into replays the remembered results on a newer sheet. Labels are remembered instead of
 * indexes, because a pupil's index may differ there.
 */
#include "core/class_records.h"

#include <algorithm>

namespace tivorel {
namespace {

RecordCell other_eye(RecordCell cell) {
    if (cell.column.eye == Eye::right) {
        return {cell.pupil, {Eye::left, cell.column.correction}};
    }
    return {cell.pupil + 1, {Eye::right, cell.column.correction}};
}

bool is_empty(const ClassSheet& sheet, RecordCell cell) {
    // The pupil past the end counts as empty, which ends the search loops and keeps sheet.cell
    // from being asked for a row it lacks.
    return cell.pupil >= sheet.pupil_count() || sheet.cell(cell.pupil, cell.column).empty();
}

}  // namespace

RecordCell first_cell(const ClassSheet& sheet) {
    RecordCell cell{0, kRecordColumns.front()};
    while (!is_empty(sheet, cell)) {
        ++cell.pupil;
    }
    return cell;
}

RecordCell next_cell(const ClassSheet& sheet, RecordCell filled) {
    // From the left eye of pupil 2 the search tries the right eye of pupil 3, then its left, and
    // so on.
    RecordCell cell = other_eye(filled);
    while (!is_empty(sheet, cell)) {
        cell = other_eye(cell);
    }
    return cell;
}

// sheet_ is declared before current_ and so is initialised first; first_cell has to read the
// member, as the parameter is already moved from.
ClassRecords::ClassRecords(ClassSheet sheet) : sheet_(std::move(sheet)), current_(first_cell(sheet_)) {}

void ClassRecords::make_current(RecordCell cell) {
    current_ = {std::min(cell.pupil, sheet_.pupil_count()), cell.column};
}

std::optional<RecordCell> ClassRecords::fill(std::string_view result) {
    // Works on a copy, so a failed set_cell leaves no newly added pupil behind in sheet_.
    ClassSheet filled = sheet_;
    const RecordCell cell = current_;
    if (cell.pupil == filled.pupil_count()) {
        filled.add_pupil();
    }
    if (!filled.set_cell(cell.pupil, cell.column, result)) {
        return std::nullopt;
    }
    sheet_ = std::move(filled);
    filled_.push_back({sheet_.pupil_label(cell.pupil), cell.column, std::string(result)});
    current_ = next_cell(sheet_, cell);
    return cell;
}

std::vector<std::vector<std::string>> ClassRecords::merge_into(ClassSheet changed) {
    const std::vector<std::string> current_label = current_.pupil < sheet_.pupil_count()
                                                       ? sheet_.pupil_label(current_.pupil)
                                                       : std::vector<std::string>{};
    std::vector<std::vector<std::string>> added;
    // Replayed in the order filled, so a cell written twice ends with its later result.
    for (const Filled& result : filled_) {
        std::optional<std::size_t> pupil = changed.find_pupil(result.label);
        if (!pupil) {
            pupil = changed.add_pupil(result.label);
            added.push_back(result.label);
        }
        if (pupil) {
            changed.set_cell(*pupil, result.column, result.result);
        }
    }
    sheet_ = std::move(changed);
    const std::optional<std::size_t> pupil =
        current_label.empty() ? std::nullopt : sheet_.find_pupil(current_label);
    current_ = pupil ? RecordCell{*pupil, current_.column} : first_cell(sheet_);
    if (current_label.empty()) {
        current_.pupil = sheet_.pupil_count();
    }
    return added;
}

}  // namespace tivorel

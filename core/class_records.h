#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/class_sheet.h"

// The results of a run written into a class list, one cell at a time, in the order a class is
// screened: each pupil's right eye, then left, then the next pupil.
namespace tivorel {

// A cell of a pupil; pupil == pupil_count() is the pupil the next result adds to the list.
struct RecordCell {
    std::size_t pupil;
    RecordColumn column;

    friend bool operator==(const RecordCell&, const RecordCell&) = default;
};

// The first cell a run fills: 右裸眼 of the first pupil without one.
RecordCell first_cell(const ClassSheet& sheet);
// The cell after a filled one: the left eye of the same pupil, then the right eye of the next,
// with or without glasses as before, passing over cells that already hold a result.
RecordCell next_cell(const ClassSheet& sheet, RecordCell filled);

class ClassRecords {
public:
    explicit ClassRecords(ClassSheet sheet);

    const ClassSheet& sheet() const { return sheet_; }
    RecordCell current() const { return current_; }
    // Chosen on purpose: the next result goes there, even over one already in it.
    void make_current(RecordCell cell);

    // Writes the result into the current cell and moves on. Returns the cell filled; nothing, and
    // nothing changed, when the sheet's encoding cannot hold the text.
    std::optional<RecordCell> fill(std::string_view result);

    // The sheet as someone else saved it meanwhile, with every result of this run written into it
    // again. Pupils it no longer lists are added at its end; their labels are returned.
    std::vector<std::vector<std::string>> merge_into(ClassSheet changed);

private:
    struct Filled {
        std::vector<std::string> label;
        RecordColumn column;
        std::string result;
    };

    ClassSheet sheet_;
    RecordCell current_;
    std::vector<Filled> filled_;
};

}  // namespace tivorel

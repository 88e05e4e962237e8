#pragma once

#include <array>
#include <string>

#include "core/acuity.h"
#include "core/staircase.h"
#include "core/types.h"

// The school's screening by the 370 method: single optotypes at decimal 0.3, 0.7 and 1.0, each
// line passed at three right answers of up to four, and a grade A to D for each eye.
namespace tivorel {

inline constexpr Level kSchoolLineCount = 3;

// Decimal acuity of the school's lines, level 1 first.
inline constexpr std::array<double, kSchoolLineCount> kSchoolDecimals{0.3, 0.7, 1.0};

// The steps of the school's rule. Three right answers at a line pass it and start the next line, or
// at the last line end the test (ending two_correct: the last line passed); two wrong answers fail
// the line and end the test (ending two_wrong). A line is thus decided within four answers.
StaircaseStep school_seikai(Level level, StaircaseCounters& counters);
StaircaseStep school_fuseikai(Level level, StaircaseCounters& counters);

// The same rule from 1.0 down, as the school's manual allows: three right answers pass the line and
// end the test (ending two_correct: that line passed); two wrong answers fail it and move to the
// next larger line, or at 0.3 end the test (ending two_wrong).
StaircaseStep school_top_down_seikai(Level level, StaircaseCounters& counters);
StaircaseStep school_top_down_fuseikai(Level level, StaircaseCounters& counters);

// The answers given at the current line: neither of the school's counters forgets the other.
int answers_at_line(const StaircaseCounters& counters);

enum class Grade { a, b, c, d };
inline constexpr std::array<Grade, 4> kGrades{Grade::a, Grade::b, Grade::c, Grade::d};

// The grade of a screening that ended so.
Grade grade_of(const EndTest& end);
// The grade an eye of this decimal acuity deserves: A 1.0 and better, B 0.7 up to below 1.0, C 0.3
// up to below 0.7, D below 0.3.
Grade deserved_grade(double decimal_acuity);

// "A" .. "D"
std::string grade_letter(Grade grade);
// "判定 A" with "（小数視力 1.0以上）", as the result sentence shows them.
ResultTexts grade_texts(Grade grade, std::string_view decimal_mark = kFullStop);

}  // namespace tivorel

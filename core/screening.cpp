#include "core/screening.h"

#include "core/acuity.h"

namespace tivorel {
namespace {

constexpr std::int16_t kRightToPass = 3;
constexpr std::int16_t kWrongToFail = 2;

std::int16_t count_one(std::int16_t& counter) {
    // Neither counter passes its limit before the line is decided, far from the 16-bit limit.
    counter = static_cast<std::int16_t>(counter + 1);
    return counter;
}

// The grade's range of decimal acuity, written as the school's health forms write it.
struct GradeRange {
    Grade grade;
    double from;  // the range's first number
    double to;    // its second, for a range of two
    std::string_view words;
};
constexpr GradeRange kGradeRanges[] = {
    {Grade::a, 1.0, 0, "以上"},
    {Grade::b, 0.9, 0.7, ""},
    {Grade::c, 0.6, 0.3, ""},
    {Grade::d, 0.3, 0, "未満"},
};

}  // namespace

StaircaseStep school_seikai(Level level, StaircaseCounters& counters) {
    if (count_one(counters.seikaisu) != kRightToPass) {
        return PresentAgain{};
    }
    if (level == kSchoolLineCount) {
        return EndTest{level, TestEnding::two_correct};
    }
    counters = StaircaseCounters{};
    return RaiseLevel{static_cast<Level>(level + 1)};
}

StaircaseStep school_fuseikai(Level level, StaircaseCounters& counters) {
    if (count_one(counters.fuseikaisu) != kWrongToFail) {
        return PresentAgain{};
    }
    return EndTest{level, TestEnding::two_wrong};
}

StaircaseStep school_top_down_seikai(Level level, StaircaseCounters& counters) {
    if (count_one(counters.seikaisu) != kRightToPass) {
        return PresentAgain{};
    }
    return EndTest{level, TestEnding::two_correct};
}

StaircaseStep school_top_down_fuseikai(Level level, StaircaseCounters& counters) {
    if (count_one(counters.fuseikaisu) != kWrongToFail) {
        return PresentAgain{};
    }
    if (level == kFirstLevel) {
        return EndTest{level, TestEnding::two_wrong};
    }
    counters = StaircaseCounters{};
    return LowerLevel{static_cast<Level>(level - 1)};
}

int answers_at_line(const StaircaseCounters& counters) {
    return counters.seikaisu + counters.fuseikaisu;
}

Grade grade_of(const EndTest& end) {
    // The grade is the last line passed: the line itself when the test ended on a pass, else the one
    // below the failed line (none below 0.3), whichever way the test went through the lines.
    const int passed = end.ending == TestEnding::two_correct ? end.level : end.level - 1;
    return kGrades[static_cast<std::size_t>(kSchoolLineCount - passed)];
}

Grade deserved_grade(double decimal_acuity) {
    if (decimal_acuity >= kSchoolDecimals[2]) {
        return Grade::a;
    }
    if (decimal_acuity >= kSchoolDecimals[1]) {
        return Grade::b;
    }
    if (decimal_acuity >= kSchoolDecimals[0]) {
        return Grade::c;
    }
    return Grade::d;
}

std::string grade_letter(Grade grade) {
    return std::string(1, static_cast<char>('A' + static_cast<int>(grade)));
}

ResultTexts grade_texts(Grade grade, std::string_view decimal_mark) {
    const GradeRange& range = kGradeRanges[static_cast<int>(grade)];
    std::string acuity = format_fixed(range.from, 1, decimal_mark);
    if (range.words.empty()) {
        acuity.append("～").append(format_fixed(range.to, 1, decimal_mark));
    }
    acuity.append(range.words);
    return {"判定 " + grade_letter(grade), "（小数視力 " + acuity + "）"};
}

}  // namespace tivorel

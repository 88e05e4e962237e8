#pragma once

#include <gtest/gtest.h>

#include <span>
#include <string>

#include "core/chart.h"
#include "core/presentation.h"
#include "core/random_source.h"
#include "tests/staircase_script.h"

// Checks that every chart's tests make alike: its lines' captions and sizes, and scripts of answers
// against their transcripts.
namespace tivorel::testing {

// A line as the manual screen shows it at 500 cm on the 69 mm square.
struct LineRow {
    Level level;
    const char* logmar;   // as the caption writes it
    const char* decimal;  // as the caption writes it
    float side;           // twips: 3780 / (10 × decimal)
};

inline void expect_lines(ChartLines lines, std::span<const LineRow> rows) {
    ClockedRandomSource random;
    for (const LineRow& row : rows) {
        SCOPED_TRACE(row.decimal);
        const auto presentation =
            prepare_presentation(row.level, {"500", "69", "69"}, kUp, random, kFullStop, lines);
        ASSERT_TRUE(presentation);
        EXPECT_EQ(presentation->logmar_label, row.logmar);
        EXPECT_EQ(presentation->decimal_label, row.decimal);
        EXPECT_FLOAT_EQ(presentation->geometry.height, row.side);
        EXPECT_FLOAT_EQ(presentation->geometry.width, row.side);
        EXPECT_FLOAT_EQ(presentation->geometry.left, 5700 - row.side / 2);
        EXPECT_FLOAT_EQ(presentation->geometry.top, 5100 - row.side / 2);
    }
}

// A script of answers (tests/staircase_script.h) and the transcript it gives in the decimal mark.
struct ScriptRow {
    std::string name;
    std::string script;
    std::string transcript;
    std::string mark = ".";
};

// Each script played on a fresh opening of the measurement screen measuring by the chart.
inline void expect_transcripts(const Chart& chart, std::span<const ScriptRow> rows) {
    for (const ScriptRow& row : rows) {
        SCOPED_TRACE(row.name + ": " + row.script);
        VirtualClock clock;
        StaircaseCounters counters;
        MeasurementWindow window(counters, clock, row.mark, chart);
        play(window, clock, row.script);
        EXPECT_EQ(joined(window.screen.transcript), row.transcript);
    }
}

}  // namespace tivorel::testing

#include "screens/run_names.h"

namespace tivorel {
namespace {

std::string chart_name(const Chart& chart) {
    if (chart == kSchoolScreeningTopDown) {
        return "370方式（1.0から）";
    }
    switch (chart.lines) {
        case ChartLines::school:
            return "370方式";
        case ChartLines::decimal:
            return "小数視力";
        case ChartLines::logmar:
            break;
    }
    return "logMAR";
}

}  // namespace

MeasurementNames measurement_names(const RunSetup& run) {
    MeasurementNames names;
    names.chart = chart_name(run.chart);
    names.optotype = run.optotype == Optotype::landolt_ring ? "ランドルト環" : "Ｅ";
    if (run.mirrored) {
        names.optotype += "（鏡）";
    }
    names.presentation = presentation_name(run.crowding);
    return names;
}

}  // namespace tivorel

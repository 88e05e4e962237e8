#include "screens/run_names.h"

namespace tivorel {

MeasurementNames measurement_names(const RunSetup& run) {
    MeasurementNames names;
    names.chart = run.chart.lines == ChartLines::school ? "370方式" : "logMAR";
    names.optotype = run.optotype == Optotype::landolt_ring ? "ランドルト環" : "Ｅ";
    if (run.mirrored) {
        names.optotype += "（鏡）";
    }
    // Every chart of the program shows one optotype at a time.
    names.presentation = "字ひとつ";
    return names;
}

}  // namespace tivorel

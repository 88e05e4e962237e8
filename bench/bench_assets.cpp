#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "assets/optotype.h"
#include "assets/pixel_box.h"
#include "core/geometry.h"

namespace {

// One full repaint of a large optotype; the argument is the device pixel ratio in percent.
void paint_1000(benchmark::State& state, tivorel::Optotype optotype) {
    const qreal pixel_ratio = static_cast<qreal>(state.range(0)) / 100;
    QImage image(1000, 1000, QImage::Format_RGB32);
    image.setDevicePixelRatio(pixel_ratio);
    QPainter painter(&image);
    const QRectF box(0, 0, 1000 / pixel_ratio, 1000 / pixel_ratio);
    tivorel::Orientation orientation = tivorel::kUp;
    for (auto _ : state) {
        tivorel::paint_optotype(painter, box, orientation, optotype);
        orientation = static_cast<tivorel::Orientation>((orientation + 1) % tivorel::kOrientationCount);
    }
    benchmark::DoNotOptimize(image.constBits());
}

void BM_paint_optotype_1000(benchmark::State& state) {
    paint_1000(state, tivorel::Optotype::tumbling_e);
}
BENCHMARK(BM_paint_optotype_1000)->Arg(100)->Arg(150);

void BM_paint_ring_1000(benchmark::State& state) {
    paint_1000(state, tivorel::Optotype::landolt_ring);
}
BENCHMARK(BM_paint_ring_1000)->Arg(100)->Arg(150);

// A box far larger than the device, as absurd calibrations give: only the visible part is filled.
void paint_huge_box(benchmark::State& state, tivorel::Optotype optotype) {
    QImage image(1000, 1000, QImage::Format_RGB32);
    QPainter painter(&image);
    const QRectF box(-5e8, -5e8, 1e9, 1e9);
    for (auto _ : state) {
        tivorel::paint_optotype(painter, box, tivorel::kRight, optotype);
    }
    benchmark::DoNotOptimize(image.constBits());
}

void BM_paint_optotype_huge_box(benchmark::State& state) {
    paint_huge_box(state, tivorel::Optotype::tumbling_e);
}
BENCHMARK(BM_paint_optotype_huge_box);

void BM_paint_ring_huge_box(benchmark::State& state) {
    paint_huge_box(state, tivorel::Optotype::landolt_ring);
}
BENCHMARK(BM_paint_ring_huge_box);

// The largest figure a presentation paints: level 1 at 5 m on a screen whose square measures 48 mm,
// at a desktop scale of 2, 724.5 device pixels, where the mode screen puts it. Arguments: the
// optotype (0 the E, 1 the ring) and the edge rule (0 whole pixels, 1 sub-pixel).
void BM_paint_largest_figure(benchmark::State& state) {
    const auto optotype = static_cast<tivorel::Optotype>(state.range(0));
    const auto edges = static_cast<tivorel::EdgeRule>(state.range(1));
    constexpr qreal kPixelRatio = 2;
    QImage image(1600, 1400, QImage::Format_RGB32);
    image.setDevicePixelRatio(kPixelRatio);
    QPainter painter(&image);
    const QRectF box =
        tivorel::image_box(tivorel::optotype_geometry("0.10", 500, 48, 48), kPixelRatio, edges);
    tivorel::Orientation orientation = tivorel::kUp;
    for (auto _ : state) {
        tivorel::paint_optotype(painter, box, orientation, optotype, edges);
        orientation = static_cast<tivorel::Orientation>((orientation + 1) % tivorel::kOrientationCount);
    }
    state.counters["device_px"] = box.width() * kPixelRatio;
    benchmark::DoNotOptimize(image.constBits());
}
BENCHMARK(BM_paint_largest_figure)
    ->ArgNames({"ring", "subpixel"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

void BM_band_edges(benchmark::State& state) {
    double start = 0.25;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tivorel::band_edges(start, 886.3));
        start += 0.125;
    }
}
BENCHMARK(BM_band_edges);

}  // namespace

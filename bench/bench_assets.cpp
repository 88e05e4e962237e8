#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "assets/optotype.h"

namespace {

// One full repaint of a large E; the argument is the device pixel ratio in percent.
void BM_paint_optotype_1000(benchmark::State& state) {
    const qreal pixel_ratio = static_cast<qreal>(state.range(0)) / 100;
    QImage image(1000, 1000, QImage::Format_RGB32);
    image.setDevicePixelRatio(pixel_ratio);
    QPainter painter(&image);
    const QRectF box(0, 0, 1000 / pixel_ratio, 1000 / pixel_ratio);
    tivorel::Orientation orientation = tivorel::kUp;
    for (auto _ : state) {
        tivorel::paint_optotype(painter, box, orientation);
        orientation = static_cast<tivorel::Orientation>((orientation + 1) % tivorel::kOrientationCount);
    }
    benchmark::DoNotOptimize(image.constBits());
}
BENCHMARK(BM_paint_optotype_1000)->Arg(100)->Arg(150);

// A box far larger than the device, as absurd calibrations give: only the visible part is filled.
void BM_paint_optotype_huge_box(benchmark::State& state) {
    QImage image(1000, 1000, QImage::Format_RGB32);
    QPainter painter(&image);
    const QRectF box(-5e8, -5e8, 1e9, 1e9);
    for (auto _ : state) {
        tivorel::paint_optotype(painter, box, tivorel::kRight);
    }
    benchmark::DoNotOptimize(image.constBits());
}
BENCHMARK(BM_paint_optotype_huge_box);

void BM_band_edges(benchmark::State& state) {
    double start = 0.25;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tivorel::band_edges(start, 886.3));
        start += 0.125;
    }
}
BENCHMARK(BM_band_edges);

}  // namespace

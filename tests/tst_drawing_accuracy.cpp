#include <algorithm>
#include <cmath>

#include <QImage>
#include <QPalette>
#include <QTest>
#include <QWidget>

#include "assets/drawing_accuracy.h"
#include "core/acuity.h"
#include "core/geometry.h"
#include "screens/optotype_image.h"
#include "tests/figure_reading.h"

Q_DECLARE_METATYPE(tivorel::Calibration)

namespace tivorel::testing {
namespace {

constexpr QRgb kBlack = 0xff000000;
constexpr QRgb kWhite = 0xffffffff;

const Calibration kInitial{300, 61, 61};

// Lengths of the runs of one colour along a line of pixels, from start, count pixels.
QList<int> runs(const QImage& image, QPoint start, QPoint step, int count) {
    QList<int> lengths;
    QRgb previous = 0;
    for (int i = 0; i < count; ++i) {
        const QRgb pixel = image.pixel(start + i * step);
        if (i == 0 || pixel != previous) {
            lengths.append(0);
        }
        ++lengths.back();
        previous = pixel;
    }
    return lengths;
}

// The smallest rectangle holding every black pixel.
QRect black_bounds(const QImage& image) {
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] == kBlack) {
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return bounds;
}

// The smallest rectangle holding every pixel that is not white.
QRect figure_bounds(const QImage& image) {
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != kWhite) {
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return bounds;
}

// The optotype of a level as a mode screen shows it: Image1(k) in a white window, sized and placed
// in twips as the presentation step does, grabbed in device pixels.
QImage shown_figure(Orientation orientation, Level level, const Calibration& calibration, Optotype optotype,
                    EdgeRule edges = EdgeRule::whole_pixels) {
    QWidget window;
    window.resize(760, 680);
    window.setAutoFillBackground(true);
    window.setPalette(QPalette(Qt::white));
    OptotypeImage image(orientation, {0, 0, 0, 0}, &window, optotype, edges);
    const OptotypeGeometry twips = optotype_geometry(decimal_text(level), calibration.distance_cm,
                                                     calibration.vertical_mm, calibration.horizontal_mm);
    image.set_twips_height(twips.height);
    image.set_twips_width(twips.width);
    image.set_twips_left(twips.left);
    image.set_twips_top(twips.top);
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage shown_e(Orientation orientation, Level level, const Calibration& calibration) {
    return shown_figure(orientation, level, calibration, Optotype::tumbling_e);
}

// The white run through `middle` along a line of pixels: the ring's gap, where the line crosses it.
int white_run_through(const QImage& image, QPoint middle, QPoint step) {
    if (image.pixel(middle) != kWhite) {
        return 0;
    }
    int run = 1;
    for (const QPoint direction : {step, -step}) {
        for (QPoint at = middle + direction; image.valid(at) && image.pixel(at) == kWhite; at += direction) {
            ++run;
        }
    }
    return run;
}

struct MeasuredBands {
    QList<int> bands;
    double worst_error = 0;
};

MeasuredBands measured(const QList<int>& bands, double computed_size) {
    const double computed_band = computed_size / 5;
    double worst = 0;
    for (const int band : bands) {
        worst = std::max(worst, std::abs(band - computed_band) / computed_band);
    }
    return {bands, worst};
}

}  // namespace

// The report's numbers against the pixels the mode screens paint, at the desktop scale this run
// is given (QT_SCALE_FACTOR), and its rules for the smallest true level and the distances.
class TestDrawingAccuracy : public QObject {
    Q_OBJECT

public:
    // Only the scale the run is given counts, not what the screen reports; run by hand it is 1.
    static void initMain() {
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
        if (!qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
            qputenv("QT_SCALE_FACTOR", "1");
        }
    }

private slots:
    void initTestCase();
    void tableMatchesPaintedE_data();
    void tableMatchesPaintedE();
    void tableMatchesPaintedRing_data() { tableMatchesPaintedE_data(); }
    void tableMatchesPaintedRing();
    void subpixelTableMatchesPaintedFigure_data();
    void subpixelTableMatchesPaintedFigure();
    void rowsOfKnownCalibrations_data();
    void rowsOfKnownCalibrations();
    void smallestLevelWithinTolerance();
    void distancesForBands_data();
    void distancesForBands();
    void beyondTheTrueDistanceEveryLevelIsWithinTolerance();

private:
    double pixel_ratio_ = 1;
};

void TestDrawingAccuracy::initTestCase() {
    QWidget window;
    pixel_ratio_ = window.devicePixelRatioF();
    // The run must really be at the scale it was registered for, or it proves nothing new.
    QCOMPARE(pixel_ratio_, qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble());
}

void TestDrawingAccuracy::tableMatchesPaintedE_data() {
    QTest::addColumn<Calibration>("calibration");
    QTest::addColumn<Level>("level");
    // Every E here fits the window and is at least 5 device pixels, one per band.
    const struct {
        const char* name;
        Calibration calibration;
    } calibrations[] = {
        {"initial 300 cm, 61 mm", kInitial},        {"unequal sides 300 cm, 61 x 55 mm", {300, 61, 55}},
        {"reference 500 cm, 69 mm", {500, 69, 69}}, {"fractions 137.5 cm, 47.5 x 52 mm", {137.5, 47.5, 52}},
        {"near 100 cm, 30 x 31 mm", {100, 30, 31}}, {"far 800 cm, 61 mm", {800, 61, 61}},
    };
    for (const auto& [name, calibration] : calibrations) {
        for (Level level = kFirstLevel; level <= kLastLevel; ++level) {
            QTest::addRow("%s, level %d", name, level) << calibration << level;
        }
    }
}

void TestDrawingAccuracy::tableMatchesPaintedE() {
    QFETCH(Calibration, calibration);
    QFETCH(Level, level);
    const LevelDrawing row = level_drawing(level, calibration, pixel_ratio_, kFullStop);

    // Opening up, the top row crosses the five bands across; opening right, the right column
    // crosses the five bands down.
    const QImage up = shown_e(kUp, level, calibration);
    const QImage right = shown_e(kRight, level, calibration);
    const QRect e = black_bounds(up);
    QCOMPARE(black_bounds(right), e);
    QCOMPARE(e.width(), row.drawn_width);
    QCOMPARE(e.height(), row.drawn_height);
    const MeasuredBands across = measured(runs(up, e.topLeft(), {1, 0}, e.width()), row.computed_width);
    const MeasuredBands down = measured(runs(right, e.topRight(), {0, 1}, e.height()), row.computed_height);
    QCOMPARE(across.bands.size(), 5);
    QCOMPARE(down.bands.size(), 5);

    const QList<int> all = across.bands + down.bands;
    QCOMPARE(*std::min_element(all.begin(), all.end()), row.narrowest_band);
    QCOMPARE(*std::max_element(all.begin(), all.end()), row.widest_band);
    QCOMPARE(std::max(across.worst_error, down.worst_error), row.worst_band_error);
}

// The ring's row judges its gap: across as it opens up, down as it opens right.
void TestDrawingAccuracy::tableMatchesPaintedRing() {
    QFETCH(Calibration, calibration);
    QFETCH(Level, level);
    const LevelDrawing row =
        level_drawing(level, calibration, pixel_ratio_, kFullStop, Optotype::landolt_ring);

    const QImage up = shown_figure(kUp, level, calibration, Optotype::landolt_ring);
    const QImage right = shown_figure(kRight, level, calibration, Optotype::landolt_ring);
    // A gap takes the ring's outermost pixels on its side, so each ring shows the box on the others.
    const QRect ring = figure_bounds(up).united(figure_bounds(right));
    QCOMPARE(ring.width(), row.drawn_width);
    QCOMPARE(ring.height(), row.drawn_height);

    // Through the middle of the stroke on the gap's side, a tenth of the ring in from its edge.
    const QPointF centre = QRectF(ring).center();
    const int across =
        white_run_through(up, QPoint(static_cast<int>(centre.x()), ring.top() + ring.height() / 10), {1, 0});
    const int down = white_run_through(
        right, QPoint(ring.right() - ring.width() / 10, static_cast<int>(centre.y())), {0, 1});
    QCOMPARE(std::min(across, down), row.narrowest_band);
    QCOMPARE(std::max(across, down), row.widest_band);
    const double error = std::max(measured({across}, row.computed_width).worst_error,
                                  measured({down}, row.computed_height).worst_error);
    QCOMPARE(error, row.worst_band_error);
}

void TestDrawingAccuracy::subpixelTableMatchesPaintedFigure_data() {
    QTest::addColumn<Calibration>("calibration");
    QTest::addColumn<Level>("level");
    QTest::addColumn<bool>("ring");
    const Calibration calibrations[] = {kInitial, {300, 61, 55}, {500, 134, 134}, {137.5, 47.5, 52}};
    for (const Calibration& calibration : calibrations) {
        for (Level level = kFirstLevel; level <= kLastLevel; ++level) {
            for (const bool ring : {false, true}) {
                QTest::addRow("%g cm, %g x %g mm, level %d, %s", calibration.distance_cm,
                              calibration.vertical_mm, calibration.horizontal_mm, level, ring ? "ring" : "E")
                    << calibration << level << ring;
            }
        }
    }
}

// With sub-pixel edges the row is the figure the image box paints, read in linear light with the
// tests' own reader: the same worst error within half a point, the same size within a tenth of a
// pixel.
void TestDrawingAccuracy::subpixelTableMatchesPaintedFigure() {
    QFETCH(Calibration, calibration);
    QFETCH(Level, level);
    QFETCH(bool, ring);
    const Optotype optotype = ring ? Optotype::landolt_ring : Optotype::tumbling_e;
    const LevelDrawing row = level_drawing(level, calibration, pixel_ratio_, kFullStop, optotype,
                                           ChartLines::logmar, EdgeRule::subpixel);
    const OptotypeGeometry twips = optotype_geometry(decimal_text(level), calibration.distance_cm,
                                                     calibration.vertical_mm, calibration.horizontal_mm);
    const QRectF box(twips.left / 15 * pixel_ratio_, twips.top / 15 * pixel_ratio_, row.computed_width,
                     row.computed_height);
    double worst = 0;
    for (const Orientation orientation : {kUp, kRight}) {
        const QImage shown = shown_figure(orientation, level, calibration, optotype, EdgeRule::subpixel);
        double start = 0;
        double end = 0;
        for (const Judged& feature : read_figure(shown, box, orientation, ring)) {
            worst = feature.detail ? std::max(worst, feature.error()) : worst;
            if (feature.tolerance == 0) {  // an outer edge
                (QByteArray(feature.what) == "start" ? start : end) = feature.read;
            }
        }
        // Opening up the figure is read across, opening right down.
        const double reported = orientation == kUp ? row.effective_width : row.effective_height;
        QVERIFY2(std::abs(end - start - reported) <= 0.1,
                 QByteArray::number(end - start) + " px read, " + QByteArray::number(reported) + " reported");
    }
    QVERIFY2(std::abs(worst - row.worst_band_error) <= 0.005,
             QByteArray::number(worst * 100) + " % read, " + QByteArray::number(row.worst_band_error * 100) +
                 " % reported");
    QVERIFY(row.within_tolerance());
}

void TestDrawingAccuracy::rowsOfKnownCalibrations_data() {
    QTest::addColumn<Calibration>("calibration");
    QTest::addColumn<double>("pixel_ratio");
    QTest::addColumn<Level>("level");
    QTest::addColumn<double>("computed_width");
    QTest::addColumn<double>("computed_height");
    QTest::addColumn<int>("drawn_width");
    QTest::addColumn<int>("drawn_height");
    QTest::addColumn<int>("narrowest");
    QTest::addColumn<int>("widest");
    QTest::addColumn<double>("worst_error");

    // 256.5443 twips is 17.103 pixels: bands of 3.42 drawn 3, 4, 3, 4, 3.
    QTest::newRow("initial, level 11") << kInitial << 1.0 << Level{11} << 17.10295 << 17.10295 << 17 << 17
                                       << 3 << 4 << (4 - 3.42059) / 3.42059;
    // 171.03 pixels drawn 171: bands of 34.2 drawn 34, 34, 35, 34, 34.
    QTest::newRow("initial, level 1") << kInitial << 1.0 << Level{1} << 171.0295 << 171.0295 << 171 << 171
                                      << 34 << 35 << (35 - 34.2059) / 34.2059;
    // Twice the device pixels: 34.21 drawn 34, bands of 6.84 drawn 7, 7, 6, 7, 7.
    QTest::newRow("initial at 2, level 11") << kInitial << 2.0 << Level{11} << 34.2059 << 34.2059 << 34 << 34
                                            << 6 << 7 << (6.84118 - 6) / 6.84118;
    // Each direction against its own band: 28.45 by 25.65 device pixels at 1.5, bands of 5.69
    // across drawn 6, 5, 6, 5, 6 (12.1 % off) and of 5.13 down drawn 5, 5, 6, 5, 5 (16.9 % off).
    QTest::newRow("unequal at 1.5, level 11") << Calibration{300, 61, 55} << 1.5 << Level{11} << 28.45309
                                              << 25.65443 << 28 << 26 << 5 << 6 << (6 - 5.130886) / 5.130886;
    QTest::newRow("distance 0: nothing drawn")
        << Calibration{0, 61, 61} << 1.0 << Level{1} << 0.0 << 0.0 << 0 << 0 << 0 << 0 << 1.0;
    // Half a device pixel rounds to none.
    QTest::newRow("smaller than a pixel") << Calibration{10, 61, 61} << 1.0 << Level{11} << 0.570098
                                          << 0.570098 << 1 << 1 << 0 << 1 << (1 - 0.1140196) / 0.1140196;
}

void TestDrawingAccuracy::rowsOfKnownCalibrations() {
    QFETCH(Calibration, calibration);
    QFETCH(double, pixel_ratio);
    QFETCH(Level, level);
    QFETCH(double, computed_width);
    QFETCH(double, computed_height);
    QFETCH(int, drawn_width);
    QFETCH(int, drawn_height);
    QFETCH(int, narrowest);
    QFETCH(int, widest);
    QFETCH(double, worst_error);

    const LevelDrawing row = level_drawing(level, calibration, pixel_ratio, ",");
    QCOMPARE(row.logmar, logmar_text(level, ","));
    QCOMPARE(row.decimal, decimal_text(level, ","));
    QVERIFY(std::abs(row.computed_width - computed_width) < 1e-4);
    QVERIFY(std::abs(row.computed_height - computed_height) < 1e-4);
    QCOMPARE(row.drawn_width, drawn_width);
    QCOMPARE(row.drawn_height, drawn_height);
    QCOMPARE(row.narrowest_band, narrowest);
    QCOMPARE(row.widest_band, widest);
    QVERIFY2(std::abs(row.worst_band_error - worst_error) < 1e-4,
             qPrintable(QString::number(row.worst_band_error)));
    QCOMPARE(row.within_tolerance(), worst_error <= 0.05);
}

void TestDrawingAccuracy::smallestLevelWithinTolerance() {
    // At the initial calibration level 5 is within 5 % (13.6 drawn 13 or 14 against 13.68), while
    // level 4 above it is not (17.1 drawn 18): the smallest is not the end of an unbroken run.
    const ChartDrawing initial = chart_drawing(kInitial, 1, kFullStop);
    QCOMPARE(smallest_level_within_tolerance(initial), std::optional<Level>(5));
    QVERIFY(!initial[3].within_tolerance());
    QVERIFY(initial[0].within_tolerance());

    QCOMPARE(smallest_level_within_tolerance(chart_drawing({0, 61, 61}, 1, kFullStop)), std::nullopt);
    QCOMPARE(smallest_level_within_tolerance(chart_drawing({2000, 61, 61}, 1, kFullStop)),
             std::optional<Level>(11));
}

void TestDrawingAccuracy::distancesForBands_data() {
    QTest::addColumn<Calibration>("calibration");
    QTest::addColumn<double>("pixel_ratio");
    QTest::addColumn<double>("band");
    QTest::addColumn<double>("distance");

    // Level 11 is 3.42059 pixels a band per 300 cm: 877.04 cm for 10 pixels, 1578.67 for 18.
    QTest::newRow("initial, 10 pixels") << kInitial << 1.0 << 10.0 << 878.0;
    QTest::newRow("initial, 18 pixels") << kInitial << 1.0 << 18.0 << 1579.0;
    QTest::newRow("initial at 2, 18 pixels") << kInitial << 2.0 << 18.0 << 790.0;
    // The narrower direction decides: 55 mm makes the width larger, 61 mm keeps the height.
    QTest::newRow("unequal, 10 pixels") << Calibration{300, 61, 55} << 1.0 << 10.0 << 878.0;
    QTest::newRow("distance given is not used") << Calibration{0, 61, 61} << 1.0 << 10.0 << 878.0;
}

void TestDrawingAccuracy::distancesForBands() {
    QFETCH(Calibration, calibration);
    QFETCH(double, pixel_ratio);
    QFETCH(double, band);
    QFETCH(double, distance);

    QCOMPARE(distance_for_bands(calibration, pixel_ratio, band), std::optional<double>(distance));
    const auto narrowest_at = [&](double distance_cm) {
        const LevelDrawing smallest =
            level_drawing(kLastLevel, {distance_cm, calibration.vertical_mm, calibration.horizontal_mm},
                          pixel_ratio, kFullStop);
        return std::min(smallest.computed_width, smallest.computed_height) / 5;
    };
    QVERIFY(narrowest_at(distance) >= band);
    QVERIFY(narrowest_at(distance - 1) < band);
}

void TestDrawingAccuracy::beyondTheTrueDistanceEveryLevelIsWithinTolerance() {
    for (const Calibration& measurements : {kInitial, Calibration{0, 47.5, 52}}) {
        const double from = distance_for_bands(measurements, pixel_ratio_, kAlwaysTrueBand).value();
        for (double distance = from; distance < from + 1500; distance += 1) {
            const Calibration calibration{distance, measurements.vertical_mm, measurements.horizontal_mm};
            for (const LevelDrawing& row : chart_drawing(calibration, pixel_ratio_, kFullStop)) {
                QVERIFY2(row.within_tolerance(),
                         qPrintable(QStringLiteral("%1 cm, level %2").arg(distance).arg(row.level)));
            }
        }
    }
    // Bands of 10 pixels are not enough: at 895 cm level 11 is 51.02 pixels, drawn 51 with bands
    // of 10 or 11 against 10.20, 7.8 % off.
    const LevelDrawing level_11 = level_drawing(kLastLevel, {895, 61, 61}, 1, kFullStop);
    QCOMPARE(level_11.narrowest_band, 10);
    QVERIFY(!level_11.within_tolerance());
}

}  // namespace tivorel::testing

QTEST_MAIN(tivorel::testing::TestDrawingAccuracy)
#include "tst_drawing_accuracy.moc"

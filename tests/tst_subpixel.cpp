#include <cmath>
#include <limits>
#include <vector>

#include <QImage>
#include <QPainter>
#include <QTest>

#include "assets/coverage.h"
#include "assets/optotype.h"
#include "tests/figure_reading.h"

// The sub-pixel rule as the eye sums it: the figure painted into pictures at fractional sizes and
// places and desktop scales, read back in linear light, bar by bar, gap by gap and stroke by stroke.
namespace tivorel::testing {
namespace {

constexpr QRgb kUnpainted = qRgb(255, 0, 255);
constexpr Optotype kE = Optotype::tumbling_e;
constexpr Optotype kRing = Optotype::landolt_ring;

// What ISO 8596 and 10938 allow, and what a true drawing reads within, as a share of the width.
constexpr double kAllowed = 0.05;
constexpr double kGoal = 0.01;

const char* const kDirections[] = {"up", "right", "down", "left"};

// The figure at a place and size given in device pixels, on white.
QImage painted(const QRectF& device_box, qreal pixel_ratio, Orientation orientation, Optotype optotype,
               QRgb background = qRgb(255, 255, 255)) {
    QImage image(static_cast<int>(std::ceil(device_box.right())) + 6,
                 static_cast<int>(std::ceil(device_box.bottom())) + 6, QImage::Format_RGB32);
    image.fill(background);
    image.setDevicePixelRatio(pixel_ratio);
    QPainter painter(&image);
    const QRectF logical(device_box.x() / pixel_ratio, device_box.y() / pixel_ratio,
                         device_box.width() / pixel_ratio, device_box.height() / pixel_ratio);
    paint_optotype(painter, logical, orientation, optotype, EdgeRule::subpixel);
    return image;
}

// A line across the whole picture through the pixel holding `at`: a row when across, else a column.
LightLine line_through(const QImage& image, bool across, double at) {
    const int index = static_cast<int>(std::floor(at));
    return across ? LightLine{{0, index}, {1, 0}, image.width()}
                  : LightLine{{index, 0}, {0, 1}, image.height()};
}

std::vector<double> at_fifths(double start, double length, std::initializer_list<double> fifths) {
    std::vector<double> edges;
    for (const double fifth : fifths) {
        edges.push_back(start + length * fifth / 5);
    }
    return edges;
}

// One feature read against its true width.
struct Judged {
    const char* what;
    double read;
    double ideal;
    double tolerance;
};

QByteArray judged_text(const Judged& judged) {
    return QByteArray(judged.what) + " reads " + QByteArray::number(judged.read, 'f', 3) + " px, true " +
           QByteArray::number(judged.ideal, 'f', 3);
}

// Everything one figure shows in one direction: the bands crossed by the line through its detail,
// and its outer edges within half a pixel of the box.
std::vector<Judged> read_e(const QImage& image, const QRectF& box, Orientation orientation) {
    const bool across = orientation == kUp || orientation == kDown;
    const double start = across ? box.left() : box.top();
    const double length = across ? box.width() : box.height();
    const double other_start = across ? box.top() : box.left();
    const double other_length = across ? box.height() : box.width();
    // The bars reach from the spine to the open side: a line through their middle crosses all five
    // bands; one along the first gap crosses the spine alone.
    const bool spine_first = orientation == kDown || orientation == kLeft;
    const double bars_middle = other_start + other_length * (spine_first ? 3 : 2) / 5;
    const LightReading bands = read_in_linear_light(image, line_through(image, across, bars_middle),
                                                    at_fifths(start, length, {0, 1, 2, 3, 4, 5}));
    const LightReading spine = read_in_linear_light(
        image, line_through(image, !across, start + length * 1.5 / 5),
        at_fifths(other_start, other_length,
                  spine_first ? std::initializer_list<double>{0, 1} : std::initializer_list<double>{4, 5}));
    std::vector<Judged> judged;
    const char* names[] = {"bar 1", "gap 1", "bar 2", "gap 2", "bar 3"};
    for (std::size_t i = 0; i < bands.widths.size(); ++i) {
        judged.push_back({names[i], bands.widths[i], length / 5, kGoal});
    }
    judged.push_back({"spine", spine.widths[0], other_length / 5, kGoal});
    judged.push_back({"start", bands.outer_start, start, 0});
    judged.push_back({"end", bands.outer_end, start + length, 0});
    return judged;
}

std::vector<Judged> read_ring(const QImage& image, const QRectF& box, Orientation orientation) {
    const bool across = orientation == kUp || orientation == kDown;
    const double start = across ? box.left() : box.top();
    const double length = across ? box.width() : box.height();
    const double other_start = across ? box.top() : box.left();
    const double other_length = across ? box.height() : box.width();
    // The gap's stroke is crossed where it is black from half a band before the gap's side to the
    // side, about 0.13 of the box in (the outer circle then spans about three fifths); the line
    // through the middle meets the two strokes beside the hole.
    const bool gap_first = orientation == kUp || orientation == kLeft;
    const double gap_line = other_start + other_length * (gap_first ? 0.13 : 0.87);
    const LightReading gap = read_in_linear_light(image, line_through(image, across, gap_line),
                                                  at_fifths(start, length, {1, 2, 3, 4}));
    const LightReading strokes =
        read_in_linear_light(image, line_through(image, across, other_start + other_length / 2),
                             at_fifths(start, length, {0, 1, 4, 5}));
    // The strokes are read on a row of pixels, not the circle's middle line: a pixel off the middle
    // shortens a small ring's chord by a few hundredths of a pixel.
    // Below 12 pixels no row of pixels is black all along half a band beside the gap: its edges
    // lend the reading a little light.
    const double gap_tolerance = length < 12 ? 2 * kGoal : kGoal;
    return {{"gap", gap.widths[1], length / 5, gap_tolerance},
            {"first stroke", strokes.widths[0], length / 5, kAllowed},
            {"last stroke", strokes.widths[2], length / 5, kAllowed},
            {"start", strokes.outer_start, start, 0},
            {"end", strokes.outer_end, start + length, 0}};
}

}  // namespace

class TestSubpixel : public QObject {
    Q_OBJECT

private slots:
    void greysOfLuminance();
    void coverageOfSpans();
    void everyFeatureHasItsTrueWidth_data();
    void everyFeatureHasItsTrueWidth();
    void paintsOnlyThePixelsTheFigureTouches();
    void boxesNoDeviceCanShowPaintNothing_data();
    void boxesNoDeviceCanShowPaintNothing();
};

void TestSubpixel::greysOfLuminance() {
    QCOMPARE(srgb_grey(0), std::uint8_t{0});
    QCOMPARE(srgb_grey(1), std::uint8_t{255});
    // Half covered is half the light, not half the sRGB value.
    QCOMPARE(srgb_grey(0.5), std::uint8_t{188});
    QCOMPARE(srgb_grey(-1), std::uint8_t{0});
    QCOMPARE(srgb_grey(2), std::uint8_t{255});
    for (int grey = 0; grey <= 255; ++grey) {
        QCOMPARE(int(srgb_grey(grey_luminance(grey))), grey);
    }
    QVERIFY(std::abs(grey_luminance(188) - 0.5) < 0.005);
}

void TestSubpixel::coverageOfSpans() {
    QCOMPARE(span_in_pixel(2.25, 2.75, 2), 0.5);
    QCOMPARE(span_in_pixel(1.5, 4.25, 2), 1.0);
    QCOMPARE(span_in_pixel(1.5, 4.25, 4), 0.25);
    QCOMPARE(span_in_pixel(1.5, 4.25, 5), 0.0);

    CoverageLine line(10, 6);  // pixels 10 to 15
    line.add_span(10.5, 13.25, 1);
    line.add_span(14.25, 14.75, 0.5);
    line.add_span(-1e300, 10.25, 1);  // reaches far before the line
    const std::vector<double> shares = line.take_shares();
    const std::vector<double> expected{0.75, 1, 1, 0.25, 0.25, 0};
    QCOMPARE(shares, expected);
    QCOMPARE(line.take_shares(), std::vector<double>(6, 0.0));
}

void TestSubpixel::everyFeatureHasItsTrueWidth_data() {
    QTest::addColumn<int>("optotype");
    QTest::addColumn<qreal>("pixel_ratio");
    QTest::addColumn<QRectF>("box");
    // Device pixels: from the smallest line of a TV at 5 m to the largest of a 4K monitor, with the
    // sizes of the set-ups the pages name (17.10 and 28.50: the school's 1.0 at 300 and 500 cm).
    const double sides[] = {10, 12.98, 17.10, 24.43, 28.50, 57.01, 129.76, 350};
    const double places[] = {0, 0.25, 0.5, 0.77};
    for (const int optotype : {int(kE), int(kRing)}) {
        for (const qreal ratio : {1.0, 1.25, 1.5, 2.0}) {
            for (const double side : sides) {
                for (const double place : places) {
                    const QRectF box(20 + place, 31 + std::fmod(place + 0.37, 1), side,
                                     side * (place == 0.5 ? 1.13 : 1));
                    QTest::addRow("%s %.2f px at +%.2f, scale %.2f", optotype == int(kE) ? "E" : "ring", side,
                                  place, ratio)
                        << optotype << ratio << box;
                }
            }
        }
    }
}

void TestSubpixel::everyFeatureHasItsTrueWidth() {
    QFETCH(int, optotype);
    QFETCH(qreal, pixel_ratio);
    QFETCH(QRectF, box);
    for (Orientation orientation = 0; orientation < kOrientationCount; ++orientation) {
        const QImage image = painted(box, pixel_ratio, orientation, Optotype(optotype));
        const std::vector<Judged> features =
            Optotype(optotype) == kE ? read_e(image, box, orientation) : read_ring(image, box, orientation);
        for (const Judged& feature : features) {
            const QByteArray text = QByteArray(kDirections[orientation]) + ": " + judged_text(feature);
            if (feature.tolerance == 0) {
                // The figure's outer edges, and so its centre and size, within half a pixel.
                QVERIFY2(std::abs(feature.read - feature.ideal) <= 0.5, text.constData());
            } else {
                QVERIFY2(std::abs(feature.read - feature.ideal) <= feature.tolerance * feature.ideal,
                         text.constData());
            }
        }
    }
}

void TestSubpixel::paintsOnlyThePixelsTheFigureTouches() {
    const QRectF box(10.3, 12.6, 40.45, 40.45);
    for (const Optotype optotype : {kE, kRing}) {
        const QImage image = painted(box, 1.5, kLeft, optotype, kUnpainted);
        const QRect touched = box.toAlignedRect();
        int shades = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                if (!touched.contains(x, y)) {
                    QCOMPARE(pixel, kUnpainted);
                    continue;
                }
                QVERIFY(qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel));
                shades += qGreen(pixel) != 0 && qGreen(pixel) != 255 ? 1 : 0;
            }
        }
        QVERIFY(shades > 0);
    }
}

void TestSubpixel::boxesNoDeviceCanShowPaintNothing_data() {
    QTest::addColumn<QRectF>("box");
    const double huge = 1e300;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("far too large") << QRectF(-huge / 2, -huge / 2, huge, huge);
    QTest::newRow("off the device") << QRectF(500, 500, 40, 40);
    QTest::newRow("undefined") << QRectF(nan, 0, 40, 40);
    QTest::newRow("no size") << QRectF(5, 5, 0, 40);
}

void TestSubpixel::boxesNoDeviceCanShowPaintNothing() {
    QFETCH(QRectF, box);
    for (const Optotype optotype : {kE, kRing}) {
        QImage image(40, 40, QImage::Format_RGB32);
        image.fill(kUnpainted);
        QPainter painter(&image);
        paint_optotype(painter, box, kUp, optotype, EdgeRule::subpixel);
        painter.end();
        const bool untouched = image.pixel(20, 20) == kUnpainted && image.pixel(0, 0) == kUnpainted;
        // A box larger than the device covers it all: the pixels are the figure's black or white.
        QVERIFY(untouched || QTest::currentDataTag() == QByteArray("far too large"));
    }
}

}  // namespace tivorel::testing

QTEST_MAIN(tivorel::testing::TestSubpixel)
#include "tst_subpixel.moc"

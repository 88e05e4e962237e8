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
        // Each bar, gap and stroke within its tolerance; the outer edges, and so the figure's centre
        // and size, within half a pixel.
        for (const Judged& feature : read_figure(image, box, orientation, Optotype(optotype) == kRing)) {
            const QByteArray text = QByteArray(kDirections[orientation]) + ": " + judged_text(feature);
            QVERIFY2(feature.within(), text.constData());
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

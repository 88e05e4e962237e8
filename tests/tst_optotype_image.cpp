#include <cmath>
#include <limits>

#include <QPalette>
#include <QTest>
#include <QWidget>

#include "screens/optotype_image.h"
#include "tests/screen_harness.h"

namespace tivorel::testing {
namespace {

constexpr QRgb kBlack = 0xff000000;
constexpr QRgb kWhite = 0xffffffff;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

bool same(float a, float b) {
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

bool has_black(const QImage& picture) {
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if ((picture.pixel(x, y) | kBlack) == kBlack) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

// Image1(k) as the presentation step drives it: whatever four numbers it is given.
class TestOptotypeImage : public ScreenTest {
    Q_OBJECT

private slots:
    void boxIsKeptAndMappedToWholePixels_data();
    void boxIsKeptAndMappedToWholePixels();
    void hiddenImageDrawsNothingAndIsShownAtItsNewBox();
    void subpixelBoxIsWhereTheTwipsPutIt_data() { boxIsKeptAndMappedToWholePixels_data(); }
    void subpixelBoxIsWhereTheTwipsPutIt();

private:
    void checkBoxDrawnBy(EdgeRule edges);
};

void TestOptotypeImage::boxIsKeptAndMappedToWholePixels_data() {
    QTest::addColumn<float>("height");
    QTest::addColumn<float>("width");
    QTest::addColumn<float>("left");
    QTest::addColumn<float>("top");
    QTest::addColumn<QRectF>("pixel_box");  // null: too large to state, or nothing shown
    QTest::addColumn<QRgb>("at_centre");    // of the E area, (5700, 5100) twips
    QTest::addColumn<QRgb>("far_corner");   // (150, 9000) twips

    QTest::newRow("level 1 at 300 cm, 61 mm") << 2565.4426f << 2565.4426f << 4417.2788f << 3817.2788f
                                              << QRectF(294, 254, 171, 171) << kBlack << kWhite;
    QTest::newRow("unequal sides") << 2565.4426f << 2845.3091f << 4277.3452f << 3817.2788f
                                   << QRectF(285, 254, 190, 171) << kBlack << kWhite;
    QTest::newRow("level 11 at 300 cm, 61 mm")
        << 256.5443f << 256.5443f << 5571.728f << 4971.728f << QRectF(371, 331, 17, 17) << kBlack << kWhite;
    QTest::newRow("2000 cm: beyond the window's top left")
        << 17102.951f << 17102.951f << -2851.4753f << -3451.4753f << QRectF(-190, -230, 1140, 1140) << kBlack
        << kBlack;
    QTest::newRow("distance 0: no size") << 0.f << 0.f << 5700.f << 5100.f << QRectF() << kWhite << kWhite;
    QTest::newRow("negative size") << -40.f << -40.f << 5720.f << 5120.f << QRectF() << kWhite << kWhite;
    QTest::newRow("height not a number") << kNaN << 300.f << 5550.f << 4950.f << QRectF() << kWhite << kWhite;
    QTest::newRow("infinite width") << 300.f << kInfinity << -kInfinity << 4950.f << QRectF() << kWhite
                                    << kWhite;
    QTest::newRow("far off to the left")
        << 300.f << 300.f << -1e30f << 4950.f << QRectF() << kWhite << kWhite;
    QTest::newRow("larger than any screen")
        << 1e12f << 1e12f << 5700.f - 5e11f << 5100.f - 5e11f << QRectF() << kBlack << kBlack;
    QTest::newRow("largest finite size")
        << std::numeric_limits<float>::max() << std::numeric_limits<float>::max()
        << -std::numeric_limits<float>::max() / 2 << -std::numeric_limits<float>::max() / 2 << QRectF()
        << kBlack << kBlack;
}

void TestOptotypeImage::boxIsKeptAndMappedToWholePixels() {
    checkBoxDrawnBy(EdgeRule::whole_pixels);
}

// With sub-pixel edges the same numbers give the box unrounded, and the same pixels inside and out.
void TestOptotypeImage::subpixelBoxIsWhereTheTwipsPutIt() {
    checkBoxDrawnBy(EdgeRule::subpixel);
}

// The row's four numbers kept as given, the box by the edge rule, and the pixels at the E's
// centre and far from it.
void TestOptotypeImage::checkBoxDrawnBy(EdgeRule edges) {
    QFETCH(float, height);
    QFETCH(float, width);
    QFETCH(float, left);
    QFETCH(float, top);
    QFETCH(QRectF, pixel_box);
    QFETCH(QRgb, at_centre);
    QFETCH(QRgb, far_corner);

    QWidget window;
    window.resize(1060, 654);
    window.setAutoFillBackground(true);
    window.setPalette(QPalette(Qt::white));
    OptotypeImage image(kUp, {4200, 3000, 3780, 3780}, &window, Optotype::tumbling_e, edges);
    image.set_twips_height(height);
    image.set_twips_width(width);
    image.set_twips_left(left);
    image.set_twips_top(top);

    QVERIFY(same(image.twips_height(), height));
    QVERIFY(same(image.twips_width(), width));
    QVERIFY(same(image.twips_left(), left));
    QVERIFY(same(image.twips_top(), top));
    if (!pixel_box.isNull()) {
        const QRectF unrounded(double(left) / 15, double(top) / 15, double(width) / 15, double(height) / 15);
        QCOMPARE(image.pixel_box(), edges == EdgeRule::subpixel ? unrounded : pixel_box);
    }
    const QImage shown = window.grab().toImage();
    QCOMPARE(shown.pixel(380, 340), at_centre);
    QCOMPARE(shown.pixel(10, 600), far_corner);
}

// As a presentation drives it: hidden, given the next box while hidden, then shown.
void TestOptotypeImage::hiddenImageDrawsNothingAndIsShownAtItsNewBox() {
    QWidget window;
    window.resize(1060, 654);
    window.setAutoFillBackground(true);
    window.setPalette(QPalette(Qt::white));
    OptotypeImage image(kUp, {4200, 3000, 3780, 3780}, &window);
    QVERIFY(has_black(window.grab().toImage()));

    image.set_shown(false);
    QVERIFY(!has_black(window.grab().toImage()));
    image.set_twips_height(2565.4426f);
    image.set_twips_width(2565.4426f);
    image.set_twips_left(4417.2788f);
    image.set_twips_top(3817.2788f);
    QVERIFY(!has_black(window.grab().toImage()));

    image.set_shown(true);
    QCOMPARE(image.geometry(), QRect(294, 254, 171, 171));
    const QImage shown = window.grab().toImage();
    QCOMPARE(shown.pixel(380, 340), kBlack);
    QVERIFY(!has_black(shown.copy(0, 0, 294, 654)));  // nothing left of the new box
}

}  // namespace tivorel::testing

QTEST_MAIN(tivorel::testing::TestOptotypeImage)
#include "tst_optotype_image.moc"

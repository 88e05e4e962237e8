#include <cmath>
#include <limits>

#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QStringList>
#include <QTest>

#include "assets/answer_picture.h"
#include "assets/optotype.h"

namespace tivorel::testing {
namespace {

// Never painted by the code under test, so it marks what was left alone.
constexpr QRgb kUnpainted = qRgb(255, 0, 255);
constexpr QRgb kBlack = qRgb(0, 0, 0);
constexpr QRgb kWhite = qRgb(255, 255, 255);

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

using Edges = QList<int>;
using Probes = QList<QPair<QPoint, QRgb>>;

// The figure of each orientation cell by cell, top row first: X black, . white.
QStringList expected_figure(Orientation orientation) {
    switch (orientation) {
        case tivorel::kUp:
            return {QStringLiteral("X.X.X"), QStringLiteral("X.X.X"), QStringLiteral("X.X.X"),
                    QStringLiteral("X.X.X"), QStringLiteral("XXXXX")};
        case tivorel::kRight:
            return {QStringLiteral("XXXXX"), QStringLiteral("X...."), QStringLiteral("XXXXX"),
                    QStringLiteral("X...."), QStringLiteral("XXXXX")};
        case tivorel::kDown:
            return {QStringLiteral("XXXXX"), QStringLiteral("X.X.X"), QStringLiteral("X.X.X"),
                    QStringLiteral("X.X.X"), QStringLiteral("X.X.X")};
        case tivorel::kLeft:
            return {QStringLiteral("XXXXX"), QStringLiteral("....X"), QStringLiteral("XXXXX"),
                    QStringLiteral("....X"), QStringLiteral("XXXXX")};
    }
    return {};
}

QString orientation_name(Orientation orientation) {
    static const QStringList names = {QStringLiteral("up"), QStringLiteral("right"), QStringLiteral("down"),
                                      QStringLiteral("left")};
    return names.value(orientation);
}

QImage unpainted_image(int width, int height, qreal pixel_ratio = 1) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kUnpainted);
    image.setDevicePixelRatio(pixel_ratio);
    return image;
}

QImage painted(QImage image, const QRectF& box, Orientation orientation, QPointF shift = {}) {
    QPainter painter(&image);
    painter.translate(shift);
    tivorel::paint_optotype(painter, box, orientation);
    return image;
}

// Positions along one row (across) or one column (down) where a pixel differs from the one before.
Edges colour_changes(const QImage& image, Qt::Orientation direction, int line) {
    Edges changes;
    const int count = direction == Qt::Horizontal ? image.width() : image.height();
    const auto pixel = [&](int i) {
        return direction == Qt::Horizontal ? image.pixel(i, line) : image.pixel(line, i);
    };
    for (int i = 1; i < count; ++i) {
        if (pixel(i) != pixel(i - 1)) {
            changes.append(i);
        }
    }
    return changes;
}

QString figure_at(const QImage& image, const QList<int>& cell_centres) {
    QString cells;
    for (int y : cell_centres) {
        for (int x : cell_centres) {
            const QRgb colour = image.pixel(x, y);
            cells += colour == kBlack   ? QLatin1Char('X')
                     : colour == kWhite ? QLatin1Char('.')
                                        : QLatin1Char('?');
        }
        cells += QLatin1Char('/');
    }
    return cells;
}

// The first pixel that breaks the rule: black or white inside `inside`, untouched outside.
QString first_misplaced_pixel(const QImage& image, const QRect& inside) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb colour = image.pixel(x, y);
            const bool ok =
                inside.contains(x, y) ? (colour == kBlack || colour == kWhite) : colour == kUnpainted;
            if (!ok) {
                return QStringLiteral("pixel (%1, %2) is #%3")
                    .arg(x)
                    .arg(y)
                    .arg(colour, 6, 16, QLatin1Char('0'));
            }
        }
    }
    return {};
}

QRect box_between(const Edges& columns, const Edges& rows) {
    return QRect(QPoint(columns.first(), rows.first()), QPoint(columns.last() - 1, rows.last() - 1));
}

}  // namespace

class TestAssets : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void figure_data();
    void figure();
    void pictureBandEdges_data();
    void pictureBandEdges();
    void answerPictureMargin_data();
    void answerPictureMargin();
    void bandEdgesOfABox_data();
    void bandEdgesOfABox();
    void noFigureWithoutAFinitePositiveLength_data();
    void noFigureWithoutAFinitePositiveLength();
    void paintedBoxSnapsToDevicePixels_data();
    void paintedBoxSnapsToDevicePixels();
    void paintsOnlyInsideTheDevice_data();
    void paintsOnlyInsideTheDevice();
    void followsATurnedOrMirroredPainter_data();
    void followsATurnedOrMirroredPainter();
    void leavesThePainterAsItWas();
    void unknownOrientationHasNoFigure();
};

void TestAssets::figure_data() {
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<QList<int>>("cell_centres");
    QTest::addColumn<Orientation>("orientation");

    const QList<int> reference_centres = {88, 265, 443, 620, 797};
    const QList<int> answer_centres = {13, 21, 28, 36, 43};
    const QList<int> odd_box_centres = {3, 9, 15, 21, 27};  // a 31 px box at (1, 1)
    for (Orientation orientation = 0; orientation < tivorel::kOrientationCount; ++orientation) {
        const QByteArray name = orientation_name(orientation).toLatin1();
        QTest::addRow("reference %s", name.constData())
            << tivorel::reference_picture(orientation) << reference_centres << orientation;
        QTest::addRow("answer button %s", name.constData())
            << tivorel::answer_button_picture(orientation) << answer_centres << orientation;
        QTest::addRow("31 px box %s", name.constData())
            << painted(unpainted_image(40, 40), QRectF(1, 1, 31, 31), orientation) << odd_box_centres
            << orientation;
    }
}

void TestAssets::figure() {
    QFETCH(QImage, picture);
    QFETCH(QList<int>, cell_centres);
    QFETCH(Orientation, orientation);

    QCOMPARE(figure_at(picture, cell_centres),
             expected_figure(orientation).join(QLatin1Char('/')) + QLatin1Char('/'));
}

void TestAssets::pictureBandEdges_data() {
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<Qt::Orientation>("direction");
    QTest::addColumn<int>("line");
    QTest::addColumn<Edges>("changes");

    using namespace tivorel;
    const Edges reference = {177, 354, 532, 709};
    QTest::newRow("reference up, across the bars")
        << reference_picture(kUp) << Qt::Horizontal << 88 << reference;
    QTest::newRow("reference right, down the bars")
        << reference_picture(kRight) << Qt::Vertical << 797 << reference;
    QTest::newRow("reference down, across the bars")
        << reference_picture(kDown) << Qt::Horizontal << 797 << reference;
    QTest::newRow("reference left, down the bars")
        << reference_picture(kLeft) << Qt::Vertical << 88 << reference;
    QTest::newRow("reference up, down a gap to the spine")
        << reference_picture(kUp) << Qt::Vertical << 265 << Edges{709};
    QTest::newRow("reference right, across a gap from the spine")
        << reference_picture(kRight) << Qt::Horizontal << 265 << Edges{177};

    const Edges answer = {9, 17, 25, 32, 40, 47};
    QTest::newRow("answer up, across the bars")
        << answer_button_picture(kUp) << Qt::Horizontal << 13 << answer;
    QTest::newRow("answer right, down the bars")
        << answer_button_picture(kRight) << Qt::Vertical << 43 << answer;
    QTest::newRow("answer down, across the bars")
        << answer_button_picture(kDown) << Qt::Horizontal << 43 << answer;
    QTest::newRow("answer left, down the bars")
        << answer_button_picture(kLeft) << Qt::Vertical << 13 << answer;
    QTest::newRow("answer up, down a gap to the spine")
        << answer_button_picture(kUp) << Qt::Vertical << 21 << Edges{40, 47};
    QTest::newRow("answer left, across a gap to the spine")
        << answer_button_picture(kLeft) << Qt::Horizontal << 21 << Edges{40, 47};
}

void TestAssets::pictureBandEdges() {
    QFETCH(QImage, picture);
    QFETCH(Qt::Orientation, direction);
    QFETCH(int, line);
    QFETCH(Edges, changes);

    QCOMPARE(colour_changes(picture, direction, line), changes);
}

void TestAssets::answerPictureMargin_data() {
    QTest::addColumn<Orientation>("orientation");
    for (Orientation orientation = 0; orientation < tivorel::kOrientationCount; ++orientation) {
        QTest::newRow(orientation_name(orientation).toLatin1().constData()) << orientation;
    }
}

void TestAssets::answerPictureMargin() {
    QFETCH(Orientation, orientation);

    const QImage picture = tivorel::answer_button_picture(orientation);
    QCOMPARE(picture.size(), QSize(57, 57));
    const QRect figure(9, 9, 38, 38);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb colour = picture.pixel(x, y);
            if (figure.contains(x, y)) {
                QVERIFY2(colour == kBlack || colour == kWhite,
                         qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
            } else {
                QVERIFY2(colour == kWhite, qPrintable(QStringLiteral("margin (%1, %2)").arg(x).arg(y)));
            }
        }
    }
}

void TestAssets::bandEdgesOfABox_data() {
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("length");
    QTest::addColumn<Edges>("edges");

    QTest::newRow("reference 886") << 0.0 << 886.0 << Edges{0, 177, 354, 532, 709, 886};
    QTest::newRow("7 px") << 0.0 << 7.0 << Edges{0, 1, 3, 4, 6, 7};
    QTest::newRow("13 px shifted") << 2.0 << 13.0 << Edges{2, 5, 7, 10, 12, 15};
    QTest::newRow("101 px") << 0.0 << 101.0 << Edges{0, 20, 40, 61, 81, 101};
    QTest::newRow("fractional start and length") << 10.4 << 31.3 << Edges{10, 16, 23, 29, 35, 41};
    QTest::newRow("half a pixel goes up") << 0.5 << 7.5 << Edges{1, 3, 4, 6, 7, 9};
    QTest::newRow("negative half goes up") << -2.5 << 10.0 << Edges{-2, 0, 2, 4, 6, 8};
    QTest::newRow("shape does not follow the fraction") << 10.6 << 31.3 << Edges{11, 17, 24, 30, 36, 42};
    QTest::newRow("thinner than a pixel") << 3.2 << 0.4 << Edges{3, 3, 3, 3, 3, 3};
    QTest::newRow("billion px centred on 0")
        << -5e8 << 1e9 << Edges{-500000000, -300000000, -100000000, 100000000, 300000000, 500000000};
}

void TestAssets::bandEdgesOfABox() {
    QFETCH(double, start);
    QFETCH(double, length);
    QFETCH(Edges, edges);

    const tivorel::BandEdges actual = tivorel::band_edges(start, length);
    QCOMPARE(Edges(actual.begin(), actual.end()), edges);
}

void TestAssets::noFigureWithoutAFinitePositiveLength_data() {
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("length");

    QTest::newRow("zero length") << 4.0 << 0.0;
    QTest::newRow("negative length") << 4.0 << -10.0;
    QTest::newRow("NaN length") << 4.0 << kNaN;
    QTest::newRow("infinite length") << 4.0 << kInfinity;
    QTest::newRow("NaN start") << kNaN << 10.0;
    QTest::newRow("infinite start") << -kInfinity << 10.0;
}

void TestAssets::noFigureWithoutAFinitePositiveLength() {
    QFETCH(double, start);
    QFETCH(double, length);

    const tivorel::BandEdges edges = tivorel::band_edges(start, length);
    for (int edge : edges) {
        QCOMPARE(edge, edges[0]);
    }
}

void TestAssets::paintedBoxSnapsToDevicePixels_data() {
    QTest::addColumn<qreal>("pixel_ratio");
    QTest::addColumn<QPointF>("shift");
    QTest::addColumn<QRectF>("box");
    QTest::addColumn<Edges>("columns");
    QTest::addColumn<Edges>("rows");

    QTest::newRow("7 px") << 1.0 << QPointF() << QRectF(1, 1, 7, 7) << Edges{1, 2, 4, 5, 7, 8}
                          << Edges{1, 2, 4, 5, 7, 8};
    QTest::newRow("13 px") << 1.0 << QPointF() << QRectF(2, 3, 13, 13) << Edges{2, 5, 7, 10, 12, 15}
                           << Edges{3, 6, 8, 11, 13, 16};
    QTest::newRow("101 px") << 1.0 << QPointF() << QRectF(3, 3, 101, 101) << Edges{3, 23, 43, 64, 84, 104}
                            << Edges{3, 23, 43, 64, 84, 104};
    QTest::newRow("fractional, not square") << 1.0 << QPointF() << QRectF(10.4, 5.6, 31.3, 17.2)
                                            << Edges{10, 16, 23, 29, 35, 41} << Edges{6, 9, 13, 16, 20, 23};
    QTest::newRow("translated painter") << 1.0 << QPointF(0.3, 0.3) << QRectF(4, 4, 13, 13)
                                        << Edges{4, 7, 9, 12, 14, 17} << Edges{4, 7, 9, 12, 14, 17};
    QTest::newRow("ratio 1.25") << 1.25 << QPointF() << QRectF(0.5, 0.5, 80, 80)
                                << Edges{1, 21, 41, 61, 81, 101} << Edges{1, 21, 41, 61, 81, 101};
    QTest::newRow("ratio 1.5") << 1.5 << QPointF() << QRectF(2.3, 1.1, 61.7, 40.9)
                               << Edges{3, 22, 40, 59, 77, 96} << Edges{2, 14, 27, 39, 51, 63};
    QTest::newRow("ratio 2, start on a half pixel")
        << 2.0 << QPointF() << QRectF(1.25, 0.75, 10.1, 10.1) << Edges{3, 7, 11, 15, 19, 23}
        << Edges{2, 6, 10, 14, 18, 22};
}

// Bars across show the column edges when the E opens up, and the row edges when it opens right.
void TestAssets::paintedBoxSnapsToDevicePixels() {
    QFETCH(qreal, pixel_ratio);
    QFETCH(QPointF, shift);
    QFETCH(QRectF, box);
    QFETCH(Edges, columns);
    QFETCH(Edges, rows);

    const QImage blank = unpainted_image(130, 130, pixel_ratio);
    const QRect expected_box = box_between(columns, rows);

    const QImage opening_up = painted(blank, box, tivorel::kUp, shift);
    QCOMPARE(first_misplaced_pixel(opening_up, expected_box), QString());
    QCOMPARE(colour_changes(opening_up, Qt::Horizontal, rows[0]), columns);

    const QImage opening_right = painted(blank, box, tivorel::kRight, shift);
    QCOMPARE(first_misplaced_pixel(opening_right, expected_box), QString());
    QCOMPARE(colour_changes(opening_right, Qt::Vertical, columns[4]), rows);
}

void TestAssets::paintsOnlyInsideTheDevice_data() {
    QTest::addColumn<qreal>("pixel_ratio");
    QTest::addColumn<QRectF>("box");
    QTest::addColumn<QRect>("painted_pixels");
    QTest::addColumn<Probes>("probes");

    // The image is 40 by 30 device pixels; every E opens up.
    const QRect nothing;
    const QRect everything(0, 0, 40, 30);
    const Probes all_black = {{{0, 0}, kBlack}, {{39, 0}, kBlack}, {{0, 29}, kBlack}, {{39, 29}, kBlack}};

    QTest::newRow("partly above and left") << 1.0 << QRectF(-10, -10, 30, 30) << QRect(0, 0, 20, 20)
                                           << Probes{{{1, 5}, kWhite},  {{2, 5}, kBlack},  {{8, 5}, kWhite},
                                                     {{14, 5}, kBlack}, {{19, 5}, kBlack}, {{5, 19}, kBlack}};
    QTest::newRow("partly below and right")
        << 1.0 << QRectF(30, 20, 30, 30) << QRect(30, 20, 10, 10)
        << Probes{{{30, 20}, kBlack}, {{36, 20}, kWhite}, {{39, 29}, kWhite}};
    QTest::newRow("wholly outside") << 1.0 << QRectF(50, 50, 10, 10) << nothing << Probes{};
    QTest::newRow("size 0") << 1.0 << QRectF(5, 5, 0, 0) << nothing << Probes{};
    QTest::newRow("width 0") << 1.0 << QRectF(5, 5, 0, 10) << nothing << Probes{};
    QTest::newRow("negative width") << 1.0 << QRectF(5, 5, -10, 10) << nothing << Probes{};
    QTest::newRow("billion px, middle bar") << 1.0 << QRectF(-5e8, -5e8, 1e9, 1e9) << everything << all_black;
    QTest::newRow("billion px, ratio 1.5") << 1.5 << QRectF(-5e8, -5e8, 1e9, 1e9) << everything << all_black;
    QTest::newRow("billion px ending inside") << 1.0 << QRectF(20 - 1e9, 0, 1e9, 1e9) << QRect(0, 0, 20, 30)
                                              << Probes{{{0, 0}, kBlack}, {{19, 29}, kBlack}};
    QTest::newRow("1e300 px, middle bar")
        << 1.0 << QRectF(-5e299, -5e299, 1e300, 1e300) << everything << all_black;
    QTest::newRow("near the largest double")
        << 1.0 << QRectF(-1e308, -1e308, 1.7e308, 1.7e308) << everything << all_black;
    QTest::newRow("infinite") << 1.0 << QRectF(-kInfinity, -kInfinity, kInfinity, kInfinity) << nothing
                              << Probes{};
    QTest::newRow("NaN") << 1.0 << QRectF(kNaN, 0, 10, 10) << nothing << Probes{};
}

void TestAssets::paintsOnlyInsideTheDevice() {
    QFETCH(qreal, pixel_ratio);
    QFETCH(QRectF, box);
    QFETCH(QRect, painted_pixels);
    QFETCH(Probes, probes);

    const QImage image = painted(unpainted_image(40, 30, pixel_ratio), box, tivorel::kUp);
    QCOMPARE(first_misplaced_pixel(image, painted_pixels), QString());
    for (const auto& [point, colour] : probes) {
        QCOMPARE(image.pixel(point), colour);
    }
}

void TestAssets::followsATurnedOrMirroredPainter_data() {
    QTest::addColumn<QTransform>("transform");
    QTest::addColumn<Orientation>("painted");
    QTest::addColumn<Orientation>("seen");

    // Every transform keeps the 40 px image's centre in place.
    const auto about_centre = [](const QTransform& transform) {
        return QTransform::fromTranslate(-20, -20) * transform * QTransform::fromTranslate(20, 20);
    };
    using namespace tivorel;
    QTest::newRow("mirrored across") << about_centre(QTransform::fromScale(-1, 1)) << kRight << kLeft;
    QTest::newRow("mirrored down") << about_centre(QTransform::fromScale(1, -1)) << kUp << kDown;
    QTest::newRow("quarter turn") << about_centre(QTransform().rotate(90)) << kUp << kRight;
    QTest::newRow("half turn") << about_centre(QTransform().rotate(180)) << kRight << kLeft;
}

void TestAssets::followsATurnedOrMirroredPainter() {
    QFETCH(QTransform, transform);
    QFETCH(Orientation, painted);
    QFETCH(Orientation, seen);

    QImage image = unpainted_image(40, 40);
    {
        QPainter painter(&image);
        painter.setTransform(transform);
        tivorel::paint_optotype(painter, QRectF(5, 5, 30, 30), painted);
    }
    QCOMPARE(figure_at(image, {8, 14, 20, 26, 32}),
             expected_figure(seen).join(QLatin1Char('/')) + QLatin1Char('/'));
}

void TestAssets::leavesThePainterAsItWas() {
    QImage image = unpainted_image(20, 20);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(1.5, 2.5);
    const QBrush brush(Qt::red);
    painter.setBrush(brush);

    tivorel::paint_optotype(painter, QRectF(0, 0, 10, 10), tivorel::kLeft);

    QVERIFY(painter.testRenderHint(QPainter::Antialiasing));
    QCOMPARE(painter.transform(), QTransform::fromTranslate(1.5, 2.5));
    QCOMPARE(painter.brush(), brush);
}

void TestAssets::unknownOrientationHasNoFigure() {
    const QImage image = painted(unpainted_image(10, 10), QRectF(0, 0, 10, 10), 4);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            QCOMPARE(image.pixel(x, y), kWhite);
        }
    }
}

}  // namespace tivorel::testing

QTEST_MAIN(tivorel::testing::TestAssets)
#include "tst_assets.moc"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <QImage>
#include <QLineF>
#include <QRect>
#include <QTest>

#include "assets/pixel_box.h"
#include "core/calibration.h"
#include "core/chart.h"
#include "core/geometry.h"
#include "tests/form2_test_support.h"
#include "tests/form4_test_support.h"

// The crowded presentation (字づまり): four flankers of the optotype's kind and size around it, half
// a side away, each in its own direction, on both mode screens; only the optotype is answered.
namespace tivorel::testing {
namespace {

using namespace Qt::StringLiterals;

const RunSetup kCrowded{.crowding = Crowding::crowded};

const char* const kFlankerNames[] = {"Flanker(left)", "Flanker(right)", "Flanker(above)", "Flanker(below)"};

OptotypeImage& flanker(const QWidget& window, int flank) {
    return control<OptotypeImage>(window, kFlankerNames[flank]);
}

OptotypeImage& optotype_shown(const QWidget& window) {
    return control<OptotypeImage>(window, image_name(shown_image(window)));
}

// A box in whole device pixels.
QRect device_box(const QRectF& logical, double pixel_ratio) {
    return QRectF(logical.topLeft() * pixel_ratio, logical.size() * pixel_ratio).toRect();
}

// The gap between the optotype's box and a flanker's, along the flank's direction, and whether the
// flanker lies square beside it (the same top for left and right, the same left above and below).
struct Beside {
    int gap = 0;
    bool square = false;
};

Beside beside(const QRect& optotype, const QRect& flanker, Flank flank) {
    switch (flank) {
        case Flank::left:
            return {optotype.left() - (flanker.right() + 1), flanker.top() == optotype.top()};
        case Flank::right:
            return {flanker.left() - (optotype.right() + 1), flanker.top() == optotype.top()};
        case Flank::above:
            return {optotype.top() - (flanker.bottom() + 1), flanker.left() == optotype.left()};
        case Flank::below:
            return {flanker.top() - (optotype.bottom() + 1), flanker.left() == optotype.left()};
    }
    return {};
}

// The levels and calibrations of the table, with the drawn side and gap worked out by hand:
// the side is the nearest whole device pixel to the computed one, the gap the nearest to half the
// drawn side, halves upward (17 gives 9).
void flanker_rows() {
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("distance");
    QTest::addColumn<QString>("vertical");
    QTest::addColumn<QString>("horizontal");
    QTest::addColumn<double>("pixel_ratio");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("gap_across");
    QTest::addColumn<int>("gap_down");
    QTest::newRow("level 1, 300 cm, 61 mm")
        << 1 << u"300"_s << u"61"_s << u"61"_s << 1.0 << 171 << 171 << 86 << 86;
    QTest::newRow("level 11, 300 cm, 61 mm: 17 px, a gap of 9")
        << 11 << u"300"_s << u"61"_s << u"61"_s << 1.0 << 17 << 17 << 9 << 9;
    QTest::newRow("unequal sides, 61 by 55 mm")
        << 1 << u"300"_s << u"61"_s << u"55"_s << 1.0 << 190 << 171 << 95 << 86;
    QTest::newRow("level 10 (0.79) at a scale of 1.5")
        << 10 << u"300"_s << u"61"_s << u"61"_s << 1.5 << 32 << 32 << 16 << 16;
    QTest::newRow("level 8, 500 cm, 69 mm, at a scale of 2")
        << 8 << u"500"_s << u"69"_s << u"69"_s << 2.0 << 101 << 101 << 51 << 51;
    QTest::newRow("level 4, 600 cm, at a scale of 1.25")
        << 4 << u"600"_s << u"61"_s << u"61"_s << 1.25 << 214 << 214 << 107 << 107;
}

// What one presentation of the manual screen shows: the optotype's box and its flankers' boxes
// and directions, read from the window's pixels.
struct Picture {
    QImage look;
    QRect optotype;
    std::vector<QRect> flankers;
};

class TestCrowded : public ScreenTest {
    Q_OBJECT

private slots:
    // The rule itself, at the desktop scales people use.
    void flankersStandHalfASideAway_data() { flanker_rows(); }
    void flankersStandHalfASideAway() {
        QFETCH(int, level);
        QFETCH(QString, distance);
        QFETCH(QString, vertical);
        QFETCH(QString, horizontal);
        QFETCH(double, pixel_ratio);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, gap_across);
        QFETCH(int, gap_down);
        const auto calibration = read_calibration(
            {distance.toStdString(), vertical.toStdString(), horizontal.toStdString()}, kFullStop);
        QVERIFY(calibration.has_value());
        const OptotypeGeometry twips =
            optotype_geometry(line_decimal_text(ChartLines::logmar, static_cast<Level>(level)),
                              calibration->distance_cm, calibration->vertical_mm, calibration->horizontal_mm);
        const QRectF optotype = image_pixel_box(twips, pixel_ratio);
        const QRect drawn = device_box(optotype, pixel_ratio);
        QCOMPARE(drawn.size(), QSize(width, height));
        for (int i = 0; i < kFlankCount; ++i) {
            const QRect box = device_box(
                flanker_pixel_box(optotype, kFlanks[i], pixel_ratio, EdgeRule::whole_pixels), pixel_ratio);
            QCOMPARE(box.size(), drawn.size());
            const Beside placed = beside(drawn, box, kFlanks[i]);
            QVERIFY2(placed.square, kFlankerNames[i]);
            const bool across = kFlanks[i] == Flank::left || kFlanks[i] == Flank::right;
            QCOMPARE(placed.gap, across ? gap_across : gap_down);
            // Half the side as computed, not only as drawn: within three quarters of a pixel.
            const double side = (across ? twips.width : twips.height) / kTwipsPerPixel * pixel_ratio;
            QVERIFY2(std::abs(placed.gap - side / 2) <= 0.75, kFlankerNames[i]);
            // Sub-pixel edges keep the computed place: a side and a half between the centres.
            const QRectF exact = image_box(twips, pixel_ratio, EdgeRule::subpixel);
            const QRectF exact_flanker =
                flanker_pixel_box(exact, kFlanks[i], pixel_ratio, EdgeRule::subpixel);
            QCOMPARE(exact_flanker.size(), exact.size());
            const double centres = QLineF(exact.center(), exact_flanker.center()).length();
            QVERIFY2(std::abs(centres - 1.5 * (across ? exact.width() : exact.height())) < 1e-9,
                     kFlankerNames[i]);
        }
    }

    // The same boxes on the manual screen, level after level.
    void manualScreenPlacesTheFlankersOfEachLevel_data() { flanker_rows(); }
    void manualScreenPlacesTheFlankersOfEachLevel() {
        QFETCH(int, level);
        QFETCH(QString, distance);
        QFETCH(QString, vertical);
        QFETCH(QString, horizontal);
        QFETCH(double, pixel_ratio);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, gap_across);
        QFETCH(int, gap_down);
        if (pixel_ratio != 1.0) {
            QSKIP("the screen tests run at one pixel per device pixel; the rule is tested above");
        }
        Form2Fields fields;
        ManualScreen screen(fields, {.calibration = {distance.toStdString(), vertical.toStdString(),
                                                     horizontal.toStdString()},
                                     .run = kCrowded});
        QVERIFY(screen.open());
        control<QScrollBar>(screen.window, "VScroll1").setValue(level);
        QCOMPARE(screen.level(), level);
        const QRect optotype = optotype_shown(screen.window).pixel_box().toRect();
        QCOMPARE(optotype.size(), QSize(width, height));
        for (int i = 0; i < kFlankCount; ++i) {
            const OptotypeImage& image = flanker(screen.window, i);
            QVERIFY(is_shown(image));
            QCOMPARE(image.optotype(), Optotype::tumbling_e);
            const QRect box = image.pixel_box().toRect();
            QCOMPARE(box.size(), optotype.size());
            const Beside placed = beside(optotype, box, kFlanks[i]);
            QVERIFY(placed.square);
            QCOMPARE(placed.gap, i < 2 ? gap_across : gap_down);
        }
    }

    // Each flanker opens the way its own draw says, read from the pixels as a person reads it.
    void flankersShowTheirOwnDirections_data() {
        QTest::addColumn<Optotype>("optotype");
        QTest::newRow("E") << Optotype::tumbling_e;
        QTest::newRow("Landolt ring") << Optotype::landolt_ring;
    }
    void flankersShowTheirOwnDirections() {
        QFETCH(Optotype, optotype);
        Form2Fields fields;
        RunSetup run = kCrowded;
        run.optotype = optotype;
        // The optotype opens right; the flankers left, right, above and below open up, left, down
        // and right.
        ManualScreen screen(
            fields, {.calibration = {"200", "61", "61"}, .draws = {0.3, 0.0, 0.8, 0.6, 0.3}, .run = run});
        QVERIFY(screen.open());
        const QImage look = screen.window.grab().toImage();
        const auto seen = [&](const QRect& area) {
            return optotype == Optotype::tumbling_e ? opening_seen(look, area) : gap_seen(look, area);
        };
        QCOMPARE(shown_image(screen.window), int(kRight));
        QCOMPARE(seen(optotype_shown(screen.window).geometry()), int(kRight));
        const int expected[] = {kUp, kLeft, kDown, kRight};
        for (int i = 0; i < kFlankCount; ++i) {
            QCOMPARE(flanker(screen.window, i).optotype(), optotype);
            QCOMPARE(seen(flanker(screen.window, i).geometry()), expected[i]);
        }
    }

    // Every flanker shows the way the person answers, the optotype another: the answer is wrong.
    void onlyTheOptotypeIsAnswered() {
        ScriptedRandom draws({
            0.3, 0.6, 0.6, 0.6, 0.6,  // the optotype opens right, every flanker down
            0.8, 0.1, 0.1, 0.1, 0.1,  // after the wrong answer: the optotype left, the flankers up
            0.1, 0.1, 0.1, 0.1, 0.1,  // after the right one
        });
        Form4Run run;
        run.calibration = {"200", "61", "61"};
        run.crowding = Crowding::crowded;
        run.scripted_random = &draws;
        OpenForm4 form4(run);
        QVERIFY(QTest::qWaitForWindowExposed(&form4.window));
        QCOMPARE(shown_image(form4), int(kRight));
        const QImage look = form4.window.grab().toImage();
        QCOMPARE(opening_seen(look, optotype_shown(form4).geometry()), int(kRight));
        for (int i = 0; i < kFlankCount; ++i) {
            QCOMPARE(opening_seen(look, flanker(form4, i).geometry()), int(kDown));
        }

        QVERIFY(click(form4, answer_button(kDown)));
        run.clock.run_for(kAnswerDelayMs);
        QCOMPARE(run.fields.counters, (StaircaseCounters{0, 1}));
        QCOMPARE(shown_image(form4), int(kLeft));

        QVERIFY(click(form4, answer_button(kLeft)));
        run.clock.run_for(kAnswerDelayMs);
        QCOMPARE(run.fields.counters, (StaircaseCounters{1, 0}));
        QCOMPARE(level(form4), 1);
    }

    // Buttons and fields lie over the flankers as over the optotype, and every label that lies
    // over or under the optotype lies so over or under them too.
    void flankersLieWhereTheOptotypeLies_data() {
        QTest::addColumn<bool>("manual");
        QTest::newRow("manual screen") << true;
        QTest::newRow("measurement screen") << false;
    }
    void flankersLieWhereTheOptotypeLies() {
        QFETCH(bool, manual);
        Form2Fields form2_fields;
        Form4Run run;
        run.crowding = Crowding::crowded;
        std::optional<ManualScreen> form2;
        std::optional<OpenForm4> form4;
        QWidget* window = nullptr;
        if (manual) {
            form2.emplace(form2_fields, Options{.run = kCrowded});
            QVERIFY(form2->open());
            window = &form2->window;
        } else {
            form4.emplace(run);
            window = &form4->window;
        }
        const QObjectList& stack = window->children();
        const auto height_of = [&](const QWidget& widget) { return stack.indexOf(&widget); };
        for (QObject* child : stack) {
            auto* other = qobject_cast<QWidget*>(child);
            if (other == nullptr || dynamic_cast<OptotypeImage*>(other) != nullptr) {
                continue;
            }
            for (int k = 0; k < kOrientationCount; ++k) {
                const bool over_optotype =
                    height_of(*other) > height_of(control<QWidget>(*window, image_name(k)));
                for (int i = 0; i < kFlankCount; ++i) {
                    QVERIFY2(
                        (height_of(*other) > height_of(flanker(*window, i))) == over_optotype,
                        qPrintable(other->objectName() + u" and "_s + QLatin1StringView(kFlankerNames[i])));
                }
            }
        }
    }

    // At 500 cm the largest flankers reach past the window's top and bottom and into the right-hand
    // column: cut there, the one on the right where the column begins, so that the stepping
    // buttons, the distance and the captions show as without; the optotype and all else as the
    // single presentation has them.
    void pictureIsCutAtTheWindowsEdgeWithoutMovingTheOptotype() {
        const auto picture = [](const RunSetup& run, const std::vector<double>& draws) {
            Form2Fields fields;
            ManualScreen screen(fields, {.calibration = {"500", "61", "61"}, .draws = draws, .run = run});
            Picture taken;
            if (!screen.open()) {
                return taken;
            }
            taken.look = screen.window.grab().toImage();
            taken.optotype = optotype_shown(screen.window).pixel_box().toRect();
            if (run.crowding == Crowding::crowded) {
                for (int i = 0; i < kFlankCount; ++i) {
                    taken.flankers.push_back(flanker(screen.window, i).pixel_box().toRect());
                }
            }
            return taken;
        };
        const Picture single = picture({}, {0.3});
        // Every flanker opens up: the E's middle bar runs the whole height of its box.
        const Picture crowded = picture(kCrowded, {0.3, 0.0, 0.0, 0.0, 0.0});
        QVERIFY(!single.look.isNull() && !crowded.look.isNull());
        QCOMPARE(crowded.optotype, single.optotype);
        QCOMPARE(crowded.flankers.size(), std::size_t{kFlankCount});
        const QRect window = crowded.look.rect();
        constexpr int kRightColumn = 800;                         // 12000 twips
        QVERIFY(crowded.flankers[0].left() < 0);                  // left: past the left edge
        QVERIFY(crowded.flankers[2].top() < 0);                   // above: past the top
        QVERIFY(crowded.flankers[3].bottom() > window.bottom());  // below: past the bottom
        QVERIFY(crowded.flankers[1].right() >= kRightColumn + 100);
        // Only the flankers' boxes differ, and nothing in the right-hand column.
        int differing_elsewhere = 0;
        int differing_flanker_pixels = 0;
        for (int y = 0; y < window.height(); ++y) {
            for (int x = 0; x < window.width(); ++x) {
                const bool differs = crowded.look.pixel(x, y) != single.look.pixel(x, y);
                const bool in_flanker =
                    x < kRightColumn && std::any_of(crowded.flankers.begin(), crowded.flankers.end(),
                                                    [&](const QRect& box) { return box.contains(x, y); });
                differing_elsewhere += differs && !in_flanker ? 1 : 0;
                differing_flanker_pixels += differs && in_flanker ? 1 : 0;
            }
        }
        QCOMPARE(differing_elsewhere, 0);
        QVERIFY(differing_flanker_pixels > 0);
        // Cut, not shrunk: the black of the flankers reaches the window's top row, its left column
        // and the last column before the right-hand one.
        const QRect above = crowded.flankers[2];
        const QRect left = crowded.flankers[0];
        const QRect right = crowded.flankers[1];
        QVERIFY(!colour_bounds(crowded.look, QColor(kBlack), 0, QRect(above.left(), 0, above.width(), 1))
                     .isEmpty());
        QVERIFY(!colour_bounds(crowded.look, QColor(kBlack), 0, QRect(0, left.top(), 1, left.height()))
                     .isEmpty());
        QCOMPARE(colour_bounds(crowded.look, QColor(kBlack), 0,
                               QRect(kRightColumn - 1, right.top(), 1, right.height())),
                 QRect(kRightColumn - 1, right.top(), 1, right.height()));
    }
};

}  // namespace
}  // namespace tivorel::testing

QTEST_MAIN(tivorel::testing::TestCrowded)
#include "tst_crowded.moc"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "tests/form2_test_support.h"
#include "tests/screen_harness.h"

namespace tivorel::testing {
namespace {

using namespace Qt::StringLiterals;

QString accessible_name(QWidget& widget) {
    return QAccessible::queryAccessibleInterface(&widget)->text(QAccessible::Name);
}

// Columns of a picture that hold a pixel clearly darker than the background.
QList<int> inked_columns(const QImage& picture) {
    QList<int> columns;
    for (int x = 0; x < picture.width(); ++x) {
        for (int y = 0; y < picture.height(); ++y) {
            if (qGray(picture.pixel(x, y)) < 128) {
                columns << x;
                break;
            }
        }
    }
    return columns;
}

// Whether the pixels of a control's box that no button or text field covers are all pure black or
// pure white, as an E drawn over the box leaves them.
bool only_black_and_white(const QImage& window_picture, const QWidget& window, std::string_view name) {
    const QRect box = control<QWidget>(window, name).geometry();
    QList<QRect> inputs;
    for (const QWidget* child : window.findChildren<QWidget*>()) {
        if (child->isVisible() &&
            (qobject_cast<const QPushButton*>(child) || qobject_cast<const QLineEdit*>(child))) {
            inputs << child->geometry();
        }
    }
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            const QPoint point(x, y);
            const bool covered = std::any_of(inputs.begin(), inputs.end(),
                                             [&](const QRect& input) { return input.contains(point); });
            const QRgb pixel = window_picture.pixel(point) | 0xff000000;
            if (!covered && pixel != 0xff000000 && pixel != 0xffffffff) {
                return false;
            }
        }
    }
    return true;
}

// Whether the inside of a control looks in the window as it looks on its own: nothing lies over it.
bool drawn_on_top(const QImage& window_picture, QWidget& control) {
    const QRect inside = control.rect().adjusted(3, 3, -3, -3);
    const QImage alone = control.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage in_window = window_picture.convertToFormat(QImage::Format_RGB32);
    return in_window.copy(inside.translated(control.pos())) == alone.copy(inside);
}

}  // namespace

class TestForm2 : public ScreenTest {
    Q_OBJECT

private slots:
    void cleanup() { pin_locale(); }

    void openingPresentsLevelOneOnce_data();
    void openingPresentsLevelOneOnce();
    void firstEAfterEveryOpeningIsNotUpward();
    void stepButtons_data();
    void stepButtons();
    void tenStepsSmallerReachLogmarZero();
    void screeningStepsAmongTheSchoolsThreeLines();
    void decimalChartStepsAmongItsFourteenLines();
    void visibleImageHasTheGeometryOfItsLevel_data();
    void visibleImageHasTheGeometryOfItsLevel();
    void typingIntoTheDistanceChangesNothing();
    void longDistanceReadsFromItsFirstDigit_data();
    void longDistanceReadsFromItsFirstDigit();
    void captionsReachAssistiveTechnology_data();
    void captionsReachAssistiveTechnology();
    void seriesLinesReadWordFieldUnit_data();
    void seriesLinesReadWordFieldUnit();
    void largeEIsDrawnOverLabelsAndBeneathButtons();
    void nothingMovesWhenTheWindowIsResized();
    void tabOrderSkipsHiddenControls_data();
    void tabOrderSkipsHiddenControls();
    void enterOrSpaceOnFocusedButtonOnly_data();
    void enterOrSpaceOnFocusedButtonOnly();
    void navigation_data();
    void navigation();
};

void TestForm2::openingPresentsLevelOneOnce_data() {
    QTest::addColumn<QString>("distance");
    QTest::addColumn<std::vector<double>>("draws");
    QTest::addColumn<int>("first_image");  // -1: any but the upward E

    QTest::newRow("designed distance") << u"300"_s << std::vector<double>{} << -1;
    QTest::newRow("distance kept as typed") << u"300.0"_s << std::vector<double>{} << -1;
    QTest::newRow("distance 500") << u"500"_s << std::vector<double>{} << -1;
    QTest::newRow("upward drawn twice, then down") << u"300"_s << std::vector<double>{0.1, 0.2, 0.6} << 2;
}

void TestForm2::openingPresentsLevelOneOnce() {
    QFETCH(QString, distance);
    QFETCH(std::vector<double>, draws);
    QFETCH(int, first_image);

    Form2Fields fields;
    ManualScreen screen(fields, {.calibration = {distance.toStdString(), "61", "61"}, .draws = draws});
    screen.window.load();
    QCOMPARE(screen.shown.size(), std::size_t{1});  // before the window is shown
    screen.window.show_modal(QGuiApplication::primaryScreen());
    QVERIFY(QTest::qWaitForWindowExposed(&screen.window));

    QCOMPARE(screen.window.windowTitle(), u"Form2"_s);
    QCOMPARE(screen.window.size(), QSize(1060, 654));
    QCOMPARE(screen.shown.size(), std::size_t{1});
    const Shown& first = screen.last();
    QCOMPARE(first.level, 1);
    QCOMPARE(first.logmar, u"logMAR 1.0"_s);
    QCOMPARE(first.decimal, u"（小数視力 0.10）"_s);
    QVERIFY(first.captions_visible);
    QCOMPARE(first.distance, distance);
    QCOMPARE(first.images_visible, 1);
    QVERIFY(first.image != kUp);
    if (first_image >= 0) {
        QCOMPARE(first.image, first_image);
    }
    QCOMPARE(int{fields.presentation.zenkai}, first.image);
    QVERIFY(!screen.timer1->is_active());
}

void TestForm2::firstEAfterEveryOpeningIsNotUpward() {
    Form2Fields fields;
    ClockedRandomSource random = seeded_random();
    CountingBell bell;
    TestPrinter printer(TestPrinter::Kind::declined);
    const ModeContext context{{bell, random, make_precise_timer, printer, {}},
                              [] {
                                  return CalibrationTexts{"300", "61", "61"};
                              },
                              [] {}};
    for (int opening = 0; opening < 30; ++opening) {
        Form2 window(fields, context);
        window.load();
        QVERIFY(fields.presentation.zenkai != kUp);
        // Leave the window with some E on screen, the upward one now and then.
        for (int press = 0; press < opening % 4; ++press) {
            control<QPushButton>(window, "Command5").click();
        }
    }
}

void TestForm2::stepButtons_data() {
    QTest::addColumn<int>("from_level");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("to_level");
    QTest::addColumn<int>("presentations");
    QTest::addColumn<QString>("logmar");
    QTest::addColumn<QString>("decimal");

    QTest::newRow("V at level 1 steps smaller, presents twice")
        << 1 << u"Command6"_s << 2 << 2 << u"logMAR 0.9"_s << u"（小数視力 0.13）"_s;
    QTest::newRow("Λ at level 1 stays, presents once")
        << 1 << u"Command4"_s << 1 << 1 << u"logMAR 1.0"_s << u"（小数視力 0.10）"_s;
    QTest::newRow("Λ at level 2 steps larger, presents twice")
        << 2 << u"Command4"_s << 1 << 2 << u"logMAR 1.0"_s << u"（小数視力 0.10）"_s;
    QTest::newRow("・ at level 5 presents once at 5")
        << 5 << u"Command5"_s << 5 << 1 << u"logMAR 0.6"_s << u"（小数視力 0.25）"_s;
    QTest::newRow("Λ at level 11 steps larger, presents twice")
        << 11 << u"Command4"_s << 10 << 2 << u"logMAR 0.1"_s << u"（小数視力 0.79）"_s;
    QTest::newRow("V at level 11 stays, presents once")
        << 11 << u"Command6"_s << 11 << 1 << u"logMAR 0.0"_s << u"（小数視力 1.00）"_s;
}

void TestForm2::stepButtons() {
    QFETCH(int, from_level);
    QFETCH(QString, button);
    QFETCH(int, to_level);
    QFETCH(int, presentations);
    QFETCH(QString, logmar);
    QFETCH(QString, decimal);

    Form2Fields fields;
    ManualScreen screen(fields);
    QVERIFY(screen.open());
    while (screen.level() < from_level) {
        QVERIFY(screen.click("Command6"));
    }
    const std::size_t before = screen.shown.size();

    QVERIFY(screen.click(button.toStdString()));

    QCOMPARE(screen.level(), to_level);
    QCOMPARE(screen.shown.size() - before, std::size_t(presentations));
    for (std::size_t i = before; i < screen.shown.size(); ++i) {
        QCOMPARE(screen.shown[i].level, to_level);
        QCOMPARE(screen.shown[i].logmar, logmar);
        QCOMPARE(screen.shown[i].decimal, decimal);
    }
    // The E drawn last is the one that stays.
    QCOMPARE(look_at(screen.window, 0).image, screen.last().image);
    QCOMPARE(int{fields.presentation.zenkai}, screen.last().image);
    QVERIFY(one_new_e_each_time(screen.shown));
}

void TestForm2::tenStepsSmallerReachLogmarZero() {
    Form2Fields fields;
    ManualScreen screen(fields);
    QVERIFY(screen.open());
    for (int press = 0; press < 10; ++press) {
        QVERIFY(screen.click("Command6"));
    }
    QCOMPARE(screen.level(), 11);
    QCOMPARE(screen.shown.size(), std::size_t{21});
    QCOMPARE(screen.last().logmar, u"logMAR 0.0"_s);
    QCOMPARE(screen.last().decimal, u"（小数視力 1.00）"_s);

    for (int press = 0; press < 3; ++press) {
        QVERIFY(screen.click("Command6"));
    }
    QCOMPARE(screen.level(), 11);
    QCOMPARE(screen.shown.size(), std::size_t{24});
    QVERIFY(one_new_e_each_time(screen.shown));
}

// The school's screening: "V" and "Λ" step among 0.3, 0.7 and 1.0 only, each at its own true size,
// and stop at both ends as on the eleven lines.
void TestForm2::screeningStepsAmongTheSchoolsThreeLines() {
    Form2Fields fields;
    ManualScreen screen(fields, {.calibration = {"500", "69", "69"}, .run = {.chart = kSchoolScreening}});
    QVERIFY(screen.open());
    QCOMPARE(control<QLabel>(screen.window, "Label3").text(), u"（小数視力 0.3・0.7・1.0）"_s);
    const auto seen = [&] { return screen.last().logmar + screen.last().decimal; };
    QStringList captions{seen()};
    QList<float> sides{screen.last().geometry.width};
    for (const char* button : {"Command6", "Command6", "Command6", "Command4", "Command4", "Command4"}) {
        QVERIFY(screen.click(button));
        captions << seen();
        sides << screen.last().geometry.width;
    }
    const QString at_03 = u"logMAR 0.52（小数視力 0.3）"_s;
    const QString at_07 = u"logMAR 0.15（小数視力 0.7）"_s;
    const QString at_10 = u"logMAR 0.00（小数視力 1.0）"_s;
    QCOMPARE(captions, (QStringList{at_03, at_07, at_10, at_10, at_07, at_03, at_03}));
    // 3780 twips ÷ (10 × decimal) at the reference calibration.
    QCOMPARE(sides, (QList<float>{1260, 540, 378, 378, 540, 1260, 1260}));
    // Two presentations at each step, one at each stop.
    QCOMPARE(screen.shown.size(), std::size_t{1 + 2 + 2 + 1 + 2 + 2 + 1});
    QVERIFY(one_new_e_each_time(screen.shown));
}

// The note of the lines and the line's two captions.
constexpr const char* kCaptions[] = {"Label3", "Label7", "Label11"};

// The decimal chart: "V" steps from 0.1 to 2.0 in its fourteen lines, each at its own true size, and
// stops there; its captions and note name the decimal values.
void TestForm2::decimalChartStepsAmongItsFourteenLines() {
    Form2Fields fields;
    ManualScreen screen(fields, {.calibration = {"500", "69", "69"}, .run = {.chart = kDecimalChart}});
    QVERIFY(screen.open());
    QCOMPARE(control<QLabel>(screen.window, "Label3").text(), u"（小数視力 0.1 から 2.0 まで）"_s);
    // Each caption whole within its box, on one line as the label lays it out: "logMAR -0.30" too.
    const auto fits = [&] {
        return std::all_of(std::begin(kCaptions), std::end(kCaptions), [&](const char* name) {
            const auto& box = control<QLabel>(screen.window, name);
            return box.heightForWidth(box.width()) <= box.height();
        });
    };
    QStringList captions{screen.last().logmar + screen.last().decimal};
    QList<float> sides{screen.last().geometry.width};
    QVERIFY(fits());
    for (int step = 0; step < 14; ++step) {
        QVERIFY(screen.click("Command6"));
        captions << screen.last().logmar + screen.last().decimal;
        sides << screen.last().geometry.width;
        QVERIFY2(fits(), qPrintable(captions.constLast()));
    }
    QCOMPARE(screen.level(), 14);
    QCOMPARE(captions.constFirst(), u"logMAR 1.00（小数視力 0.1）"_s);
    QCOMPARE(captions.at(10), u"logMAR 0.00（小数視力 1.0）"_s);
    QCOMPARE(captions.at(11), u"logMAR -0.08（小数視力 1.2）"_s);
    QCOMPARE(captions.at(12), u"logMAR -0.18（小数視力 1.5）"_s);
    QCOMPARE(captions.at(13), u"logMAR -0.30（小数視力 2.0）"_s);
    QCOMPARE(captions.constLast(), captions.at(13));
    // 3780 twips ÷ (10 × decimal) at the reference calibration.
    QCOMPARE(sides,
             (QList<float>{3780, 2520, 1890, 1260, 945, 756, 630, 540, 472.5, 420, 378, 315, 252, 189, 189}));
    QVERIFY(one_new_e_each_time(screen.shown));
}

void TestForm2::visibleImageHasTheGeometryOfItsLevel_data() {
    QTest::addColumn<QStringList>("calibration");
    QTest::addColumn<int>("level");
    QTest::addColumn<QList<double>>("height_width_left_top");

    QTest::newRow("designed inputs, logMAR 1.0") << QStringList{u"300"_s, u"61"_s, u"61"_s} << 1
                                                 << QList<double>{2565.4426, 2565.4426, 4417.2788, 3817.2788};
    QTest::newRow("69 mm at 500 cm: 3780 twips for decimal 0.10")
        << QStringList{u"500"_s, u"69"_s, u"69"_s} << 1 << QList<double>{3780, 3780, 3810, 3210};
    QTest::newRow("height and width follow their own measurement, E past the left edge")
        << QStringList{u"1000"_s, u"69"_s, u"34.5"_s} << 1 << QList<double>{7560, 15120, -1860, 1320};
    QTest::newRow("decimal 1.00 is a tenth of decimal 0.10")
        << QStringList{u"500"_s, u"69"_s, u"69"_s} << 11 << QList<double>{378, 378, 5511, 4911};
}

void TestForm2::visibleImageHasTheGeometryOfItsLevel() {
    QFETCH(QStringList, calibration);
    QFETCH(int, level);
    QFETCH(QList<double>, height_width_left_top);

    Form2Fields fields;
    ManualScreen screen(fields, {.calibration = {calibration[0].toStdString(), calibration[1].toStdString(),
                                                 calibration[2].toStdString()}});
    QVERIFY(screen.open());
    while (screen.level() < level) {
        QVERIFY(screen.click("Command6"));
    }
    QVERIFY(screen.click("Command5"));

    const OptotypeGeometry& geometry = screen.last().geometry;
    const double tolerance = 0.001;
    QVERIFY(std::abs(geometry.height - height_width_left_top[0]) < tolerance);
    QVERIFY(std::abs(geometry.width - height_width_left_top[1]) < tolerance);
    QVERIFY(std::abs(geometry.left - height_width_left_top[2]) < tolerance);
    QVERIFY(std::abs(geometry.top - height_width_left_top[3]) < tolerance);
}

void TestForm2::typingIntoTheDistanceChangesNothing() {
    Form2Fields fields;
    ManualScreen screen(fields);
    QVERIFY(screen.open());
    screen.retype("Text1", u"999"_s);
    QCOMPARE(screen.shown.size(), std::size_t{1});
    QCOMPARE(screen.level(), 1);
    QVERIFY(screen.click("Command5"));
    QCOMPARE(screen.field("Text1").text(), u"300"_s);
}

void TestForm2::longDistanceReadsFromItsFirstDigit_data() {
    QTest::addColumn<QString>("distance");
    QTest::addColumn<bool>("designed_size");

    QTest::newRow("three digits") << u"300"_s << true;
    QTest::newRow("a fraction") << u"300.5"_s << false;
    QTest::newRow("full-width, as an input method types it") << u"２５０．５"_s << false;
    QTest::newRow("ten metres and more") << u"1500.5"_s << false;
}

void TestForm2::longDistanceReadsFromItsFirstDigit() {
    QFETCH(QString, distance);
    QFETCH(bool, designed_size);

    Form2Fields fields;
    ManualScreen screen(fields, {.calibration = {distance.toStdString(), "61", "61"}});
    QVERIFY(screen.open());
    QVERIFY(screen.click("Command5"));
    QLineEdit& shown = screen.field("Text1");
    QCOMPARE(shown.text(), distance);
    // A text too wide for the designed box is set smaller, never cut.
    QCOMPARE(shown.font().pixelSize() == 27, designed_size);  // 20.25 points
    QVERIFY(shows_whole_text(shown));
}

void TestForm2::captionsReachAssistiveTechnology_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");

    QTest::newRow("Roman numeral one") << u"Label1"_s << u"\u2160 マニュアルモード"_s;
    QTest::newRow("Roman numeral two") << u"Command1"_s << u"\u2161 視力測定モードへ"_s;
    QTest::newRow("END in ASCII letters") << u"Command3"_s << u"END"_s;
    QTest::newRow("full-width brackets") << u"Label3"_s << u"\uff08logMAR 1.0 から 0.0 まで\uff09"_s;
    QTest::newRow("Greek capital lambda") << u"Command4"_s << u"\u039b"_s;
    QTest::newRow("katakana middle dot") << u"Command5"_s << u"\u30fb"_s;
    QTest::newRow("Latin V") << u"Command6"_s << u"V"_s;
    QTest::newRow("count line with eight ideographic spaces")
        << u"Label8"_s << u"提示回数"_s + QString(8, QChar(0x3000)) + u"回"_s;
    QTest::newRow("interval line with eight ideographic spaces")
        << u"Label12"_s << u"提示間隔"_s + QString(8, QChar(0x3000)) + u"秒"_s;
}

void TestForm2::captionsReachAssistiveTechnology() {
    QFETCH(QString, name);
    QFETCH(QString, caption);

    Form2Fields fields;
    ManualScreen screen(fields);
    QVERIFY(screen.open());
    QVERIFY(screen.click("Command8"));
    QCOMPARE(accessible_name(control<QWidget>(screen.window, name.toStdString())), caption);
}

void TestForm2::seriesLinesReadWordFieldUnit_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("field");

    QTest::newRow("count") << u"Label8"_s << u"Text2"_s;
    QTest::newRow("interval") << u"Label12"_s << u"Text3"_s;
}

void TestForm2::seriesLinesReadWordFieldUnit() {
    QFETCH(QString, label);
    QFETCH(QString, field);

    Form2Fields fields;
    ManualScreen screen(fields);
    QVERIFY(screen.open());
    QVERIFY(screen.click("Command8"));
    QWidget& caption = control<QWidget>(screen.window, label.toStdString());
    const QRect over = screen.field(field.toStdString()).geometry().translated(-caption.pos());

    // Every inked column of the caption lies left or right of the field, and some on each side.
    const QList<int> columns = inked_columns(caption.grab().toImage());
    QVERIFY(!columns.isEmpty());
    for (int x : columns) {
        QVERIFY2(x < over.left() || x > over.right(), qPrintable(u"ink at %1 under the field"_s.arg(x)));
    }
    QVERIFY(columns.front() < over.left());
    QVERIFY(columns.back() > over.right());
}

void TestForm2::largeEIsDrawnOverLabelsAndBeneathButtons() {
    Form2Fields fields;
    // An E opening down, 2280 pixels wide at 4000 cm: it covers the whole window, and its white
    // second column from the right, which every downward E has, runs over the whole right-hand
    // column of the window.
    ManualScreen screen(fields, {.calibration = {"4000", "61", "61"}, .draws = {0.6}});
    QVERIFY(screen.open());
    QCOMPARE(screen.last().image, int{kDown});
    QVERIFY(screen.click("Command8"));
    const QImage window = screen.window.grab().toImage();

    for (std::string_view name : {"Label1", "Label2", "Label3", "Label4(0)", "Label5", "Label6", "Label7"}) {
        QVERIFY2(only_black_and_white(window, screen.window, name), name.data());
    }
    // The rectangle's left side, where nothing else lies, is covered too.
    const QRect frame = control<QWidget>(screen.window, "Shape1").geometry();
    QCOMPARE(window.pixel(frame.left(), frame.center().y()) | 0xff000000, QRgb{0xffffffff});
    for (std::string_view name : {"Label9", "Label10", "Label11", "Label8", "Label12"}) {
        QVERIFY2(!only_black_and_white(window, screen.window, name), name.data());
    }
    for (std::string_view name : {"Command1", "Command2", "Command3", "Command4", "Command5", "Command6",
                                  "Command8", "Text1", "Text2", "Text3"}) {
        QVERIFY2(drawn_on_top(window, control<QWidget>(screen.window, name)), name.data());
    }
}

void TestForm2::nothingMovesWhenTheWindowIsResized() {
    Form2Fields fields;
    ManualScreen screen(fields);
    QVERIFY(screen.open());
    QVERIFY(screen.prepare_series(u"1"_s, u"1"_s));
    const QList<QRect> designed = control_places(screen.window);

    for (const QSize size : {QSize(1500, 1000), QSize(500, 300)}) {
        screen.window.resize(size);
        QCOMPARE(control_places(screen.window), designed);
    }
    screen.window.showMaximized();
    QCOMPARE(control_places(screen.window), designed);
}

void TestForm2::tabOrderSkipsHiddenControls_data() {
    QTest::addColumn<bool>("series_shown");
    QTest::addColumn<QStringList>("order");

    const QStringList always{u"Command1"_s, u"Command2"_s, u"Command3"_s, u"Command4"_s,
                             u"Command5"_s, u"Command6"_s, u"Text1"_s,    u"Command8"_s};
    QTest::newRow("series controls hidden") << false << always;
    QTest::newRow("series controls shown")
        << true << always + QStringList{u"Text2"_s, u"Command9"_s, u"Command10"_s, u"Text3"_s};
}

void TestForm2::tabOrderSkipsHiddenControls() {
    QFETCH(bool, series_shown);
    QFETCH(QStringList, order);

    Form2Fields fields;
    ManualScreen screen(fields);
    QVERIFY(screen.open());
    QVERIFY(QTest::qWaitForWindowActive(&screen.window));
    QCOMPARE(QApplication::focusWidget()->objectName(), u"Command1"_s);
    if (series_shown) {
        QVERIFY(screen.prepare_series(u"1"_s, u"1"_s));
        control<QWidget>(screen.window, "Command1").setFocus();
    }

    QStringList visited{QApplication::focusWidget()->objectName()};
    for (qsizetype i = 0; i < order.size(); ++i) {
        QTest::keyClick(screen.window.windowHandle(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, order + QStringList{order.front()});
}

void TestForm2::enterOrSpaceOnFocusedButtonOnly_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("switches");

    QTest::newRow("Return on Command1 right after opening") << QString() << int(Qt::Key_Return) << true;
    QTest::newRow("Enter on Command1 right after opening") << QString() << int(Qt::Key_Enter) << true;
    QTest::newRow("space on Command1 right after opening") << QString() << int(Qt::Key_Space) << true;
    QTest::newRow("Return in the distance field") << u"Text1"_s << int(Qt::Key_Return) << false;
    QTest::newRow("Return in the count field") << u"Text2"_s << int(Qt::Key_Return) << false;
    QTest::newRow("Return in the interval field") << u"Text3"_s << int(Qt::Key_Return) << false;
}

void TestForm2::enterOrSpaceOnFocusedButtonOnly() {
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(bool, switches);

    Form2Fields fields;
    ManualScreen screen(fields);
    QVERIFY(screen.open());
    QVERIFY(QTest::qWaitForWindowActive(&screen.window));
    if (!focus.isEmpty()) {
        QVERIFY(screen.prepare_series(u"2"_s, u"1"_s));
        screen.field(focus.toStdString()).setFocus();
    }
    const std::size_t presentations = screen.shown.size();
    QSignalSpy closed(&screen.window, &ModeWindow::closed);

    QTest::keyClick(screen.window.windowHandle(), Qt::Key(key));

    QCOMPARE(closed.count(), switches ? 1 : 0);
    QCOMPARE(screen.window.next_screen() == ModeScreen::measurement, switches);
    QCOMPARE(screen.shown.size(), presentations);
    QVERIFY(!screen.timer1->is_active());
}

void TestForm2::navigation_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("to_measurement");
    QTest::addColumn<int>("ends");

    QTest::newRow("トップ画面へ returns") << u"Command2"_s << true << false << 0;
    QTest::newRow("close box returns") << QString() << true << false << 0;
    QTest::newRow("Ⅱ 視力測定モードへ switches") << u"Command1"_s << true << true << 0;
    QTest::newRow("END ends the program") << u"Command3"_s << false << false << 1;
}

void TestForm2::navigation() {
    QFETCH(QString, button);
    QFETCH(bool, closes);
    QFETCH(bool, to_measurement);
    QFETCH(int, ends);

    Form2Fields fields;
    ManualScreen screen(fields);
    QVERIFY(screen.open());
    QSignalSpy closed(&screen.window, &ModeWindow::closed);
    if (button.isEmpty()) {
        screen.window.close();
    } else {
        QVERIFY(screen.click(button.toStdString()));
    }
    QCOMPARE(closed.count(), closes ? 1 : 0);
    QCOMPARE(screen.window.next_screen() == ModeScreen::measurement, to_measurement);
    QCOMPARE(screen.ends, ends);
    QCOMPARE(screen.shown.size(), std::size_t{1});
}

}  // namespace tivorel::testing

QTEST_MAIN(tivorel::testing::TestForm2)
#include "tst_form2.moc"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "core/random_source.h"
#include "screens/control_table.h"
#include "screens/field_mark.h"
#include "screens/fonts.h"
#include "screens/form2.h"
#include "screens/optotype_image.h"
#include "virtual_clock.h"

namespace tivorel::testing {
namespace {

using namespace Qt::StringLiterals;

using Times = QList<qint64>;

// Timer1 in virtual time: the test moves the clock, the window's handlers run at each tick.
class VirtualWindowTimer final : public WindowTimer {
public:
    VirtualWindowTimer(VirtualClock& clock, std::function<void()> on_tick)
        : timer_(clock, std::move(on_tick)) {}

    void start(std::int32_t period_ms) override { timer_.start(period_ms); }
    void stop() override { timer_.stop(); }
    bool is_active() const override { return timer_.active(); }
    std::int32_t period() const { return timer_.period(); }

private:
    VirtualTimer timer_;
};

// Gives the listed draws, over and over.
class ScriptedRandom final : public RandomSource {
public:
    explicit ScriptedRandom(std::vector<double> draws) : draws_(std::move(draws)) {}
    void stir() override {}
    double next_uniform() override { return draws_[next_++ % draws_.size()]; }

private:
    std::vector<double> draws_;
    std::size_t next_ = 0;
};

// A bell that lets the test look at the window each time it sounds.
class ProbeBell final : public Bell {
public:
    void ring() override {
        ++rings;
        if (on_ring) {
            on_ring();
        }
    }
    int rings = 0;
    std::function<void()> on_ring;
};

OptotypeImage& image(const QWidget& window, int k) {
    return dynamic_cast<OptotypeImage&>(control<QWidget>(window, "Image1(" + std::to_string(k) + ")"));
}

// What the window shows when a presentation beeps.
struct Shown {
    qint64 at_ms = 0;
    int level = 0;
    int images_visible = 0;
    int image = -1;  // the visible one
    OptotypeGeometry geometry;
    QString logmar;
    QString decimal;
    bool captions_visible = false;
    QString distance;
};

Shown look_at(const QWidget& window, qint64 now) {
    Shown shown;
    shown.at_ms = now;
    shown.level = control<QScrollBar>(window, "VScroll1").value();
    for (int k = 0; k < kOrientationCount; ++k) {
        const OptotypeImage& candidate = image(window, k);
        if (!candidate.isHidden()) {
            ++shown.images_visible;
            shown.image = k;
            shown.geometry = {candidate.twips_height(), candidate.twips_width(), candidate.twips_left(),
                              candidate.twips_top()};
        }
    }
    const auto& logmar = control<QLabel>(window, "Label7");
    const auto& decimal = control<QLabel>(window, "Label11");
    shown.logmar = logmar.text();
    shown.decimal = decimal.text();
    shown.captions_visible = !logmar.isHidden() && !decimal.isHidden();
    shown.distance = control<QLineEdit>(window, "Text1").text();
    return shown;
}

struct Options {
    CalibrationTexts calibration{"300", "61", "61"};
    std::vector<double> draws{};  // none: a seeded generator
    bool virtual_time = true;     // false: the window system's timer
};

// Form2 opened alone, as the top screen opens it, with a bell that records every presentation and,
// unless asked otherwise, Timer1 in virtual time.
class ManualScreen {
public:
    explicit ManualScreen(Form2Fields& fields, Options options = {})
        : options_(std::move(options)),
          random_(make_random(options_.draws)),
          context_{bell_, *random_, [this] { return options_.calibration; }, [this] { ++ends; }},
          window(fields, context_,
                 options_.virtual_time ? TimerFactory(virtual_timer()) : make_precise_timer) {
        bell_.on_ring = [this] { shown.push_back(look_at(window, clock.now())); };
    }

    // The Load step, then the window is shown.
    void open() {
        window.load();
        window.show_modal();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    void click(std::string_view button) {
        auto& target = control<QPushButton>(window, button);
        QVERIFY2(target.isVisible(), button.data());
        QTest::mouseClick(&target, Qt::LeftButton);
    }

    QLineEdit& field(std::string_view name) { return control<QLineEdit>(window, name); }

    // Replaces the text of a field key by key, as the user would: select all, delete, type.
    void retype(std::string_view name, const QString& text) {
        QLineEdit& target = field(name);
        target.setFocus();
        target.selectAll();
        if (!target.text().isEmpty()) {
            QTest::keyClick(&target, Qt::Key_Backspace);
        }
        for (const QChar character : text) {
            if (character.unicode() < 0x80) {
                QTest::keyClick(&target, character.toLatin1());
            } else {
                // Japanese text arrives from the input method, one committed character at a time.
                QInputMethodEvent commit;
                commit.setCommitString(character);
                QApplication::sendEvent(&target, &commit);
            }
        }
    }

    // Replaces the text of a field in one change, as a paste does; an empty text deletes it.
    void paste(std::string_view name, const QString& text) {
        QLineEdit& target = field(name);
        target.setFocus();
        target.selectAll();
        if (text.isEmpty()) {
            QTest::keyClick(&target, Qt::Key_Delete);
        } else {
            QApplication::clipboard()->setText(text);
            QTest::keyClick(&target, Qt::Key_V, Qt::ControlModifier);
        }
    }

    // Command8, then the count and the interval typed in.
    void prepare_series(const QString& count, const QString& interval) {
        click("Command8");
        retype("Text2", count);
        retype("Text3", interval);
    }

    int level() const { return control<QScrollBar>(window, "VScroll1").value(); }
    bool shows(std::string_view name) const { return control<QWidget>(window, name).isVisible(); }
    const Shown& last() const { return shown.back(); }
    Times times_since(std::size_t first) const {
        Times times;
        for (std::size_t i = first; i < shown.size(); ++i) {
            times << shown[i].at_ms;
        }
        return times;
    }

    VirtualClock clock;
    VirtualWindowTimer* timer1 = nullptr;
    std::vector<Shown> shown;
    int ends = 0;

private:
    static std::unique_ptr<RandomSource> make_random(const std::vector<double>& draws) {
        if (draws.empty()) {
            return std::make_unique<ClockedRandomSource>(20240611, [] { return std::uint64_t{0}; });
        }
        return std::make_unique<ScriptedRandom>(draws);
    }

    TimerFactory virtual_timer() {
        return [this](QWidget&, const QString&, std::function<void()> on_tick) {
            auto timer = std::make_unique<VirtualWindowTimer>(clock, std::move(on_tick));
            timer1 = timer.get();
            return timer;
        };
    }

    Options options_;
    ProbeBell bell_;
    std::unique_ptr<RandomSource> random_;
    ModeContext context_;

public:
    Form2 window;
};

// Every presentation showed exactly one E, each in another orientation than the one before.
void check_one_new_e_each_time(const std::vector<Shown>& shown) {
    for (std::size_t i = 0; i < shown.size(); ++i) {
        QCOMPARE(shown[i].images_visible, 1);
        if (i > 0) {
            QVERIFY(shown[i].image != shown[i - 1].image);
        }
    }
}

bool tinted(const QLineEdit& field) {
    return field.palette().color(QPalette::Base) == FieldMark::tint();
}

QString accessible_name(QWidget& widget) {
    return QAccessible::queryAccessibleInterface(&widget)->text(QAccessible::Name);
}

QList<QRect> control_places(const QWidget& window) {
    QList<QRect> places;
    for (const QWidget* child : window.findChildren<QWidget*>()) {
        places << child->geometry();
    }
    return places;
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

class TestForm2 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void openingPresentsLevelOneOnce_data();
    void openingPresentsLevelOneOnce();
    void firstEAfterEveryOpeningIsNotUpward();
    void stepButtons_data();
    void stepButtons();
    void tenStepsSmallerReachLogmarZero();
    void visibleImageHasTheGeometryOfItsLevel_data();
    void visibleImageHasTheGeometryOfItsLevel();
    void typingIntoTheDistanceChangesNothing();

    void seriesCourse_data();
    void seriesCourse();
    void startAndStopAppearAtTheFirstChangeOfTheInterval();
    void countFromAnEarlierOpeningIsUsedAfterReopening();
    void hostileSeriesText_data();
    void hostileSeriesText();
    void refusedStartLeavesRunningSeriesAsItWas_data();
    void refusedStartLeavesRunningSeriesAsItWas();
    void changesWhileRunning_data();
    void changesWhileRunning();
    void stepsDuringSeriesPresentAtOnceAndDoNotCount();
    void closingEndsTheSeries_data();
    void closingEndsTheSeries();
    void seriesRunsOnThePreciseWindowTimer();
    void decimalMarkOfTheRegionalSettings_data();
    void decimalMarkOfTheRegionalSettings();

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

void TestForm2::initTestCase() {
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    install_japanese_font_fallbacks();
}

void TestForm2::cleanup() {
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
}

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
    screen.window.show_modal();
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
    ClockedRandomSource random(7, [] { return std::uint64_t{0}; });
    ProbeBell bell;
    const ModeContext context{bell, random, [] { return CalibrationTexts{"300", "61", "61"}; }, [] {}};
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
    screen.open();
    while (screen.level() < from_level) {
        screen.click("Command6");
    }
    const std::size_t before = screen.shown.size();

    screen.click(button.toStdString());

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
    check_one_new_e_each_time(screen.shown);
}

void TestForm2::tenStepsSmallerReachLogmarZero() {
    Form2Fields fields;
    ManualScreen screen(fields);
    screen.open();
    for (int press = 0; press < 10; ++press) {
        screen.click("Command6");
    }
    QCOMPARE(screen.level(), 11);
    QCOMPARE(screen.shown.size(), std::size_t{21});
    QCOMPARE(screen.last().logmar, u"logMAR 0.0"_s);
    QCOMPARE(screen.last().decimal, u"（小数視力 1.00）"_s);

    for (int press = 0; press < 3; ++press) {
        screen.click("Command6");
    }
    QCOMPARE(screen.level(), 11);
    QCOMPARE(screen.shown.size(), std::size_t{24});
    check_one_new_e_each_time(screen.shown);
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
    screen.open();
    while (screen.level() < level) {
        screen.click("Command6");
    }
    screen.click("Command5");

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
    screen.open();
    screen.retype("Text1", u"999"_s);
    QCOMPARE(screen.shown.size(), std::size_t{1});
    QCOMPARE(screen.level(), 1);
    screen.click("Command5");
    QCOMPARE(screen.field("Text1").text(), u"300"_s);
}

void TestForm2::seriesCourse_data() {
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("interval");
    QTest::addColumn<Times>("presentations");
    QTest::addColumn<qint64>("switched_off_at");

    QTest::newRow("count 3, interval 2") << u"3"_s << u"2"_s << Times{2000, 4000, 6000} << qint64(8000);
    QTest::newRow("count 1, interval 1") << u"1"_s << u"1"_s << Times{1000} << qint64(2000);
    QTest::newRow("count 0 presents nothing") << u"0"_s << u"1"_s << Times{} << qint64(1000);
    QTest::newRow("count -1 presents nothing") << u"-1"_s << u"3"_s << Times{} << qint64(3000);
    QTest::newRow("count 2.5 gives 2") << u"2.5"_s << u"3"_s << Times{3000, 6000} << qint64(9000);
    QTest::newRow("interval 2.5 gives 2 s") << u"1"_s << u"2.5"_s << Times{2000} << qint64(4000);
    QTest::newRow("interval 3.5 gives 4 s") << u"1"_s << u"3.5"_s << Times{4000} << qint64(8000);
    QTest::newRow("interval 32 s") << u"1"_s << u"32"_s << Times{32000} << qint64(64000);
    QTest::newRow("full-width digits") << u"２"_s << u"１"_s << Times{1000, 2000} << qint64(3000);
}

void TestForm2::seriesCourse() {
    QFETCH(QString, count);
    QFETCH(QString, interval);
    QFETCH(Times, presentations);
    QFETCH(qint64, switched_off_at);

    Form2Fields fields;
    ManualScreen screen(fields);
    screen.open();
    screen.prepare_series(count, interval);
    const std::size_t before = screen.shown.size();
    QCOMPARE(before, std::size_t{1});  // typing presents nothing

    screen.click("Command9");
    QCOMPARE(screen.shown.size(), before);  // START itself presents nothing
    screen.clock.run_until(switched_off_at - 1);
    QVERIFY(screen.timer1->is_active());
    screen.clock.run_until(switched_off_at);
    QVERIFY(!screen.timer1->is_active());
    screen.clock.run_for(100000);

    QCOMPARE(screen.times_since(before), presentations);
    for (std::size_t i = before; i < screen.shown.size(); ++i) {
        QCOMPARE(screen.shown[i].level, 1);  // a series never changes the level
    }
    QCOMPARE(screen.level(), 1);
    check_one_new_e_each_time(screen.shown);
}

void TestForm2::startAndStopAppearAtTheFirstChangeOfTheInterval() {
    Form2Fields fields;
    ManualScreen screen(fields);
    screen.open();
    const std::vector<std::string_view> inputs{"Label8", "Text2", "Label12", "Text3"};
    const auto shown = [&](const std::vector<std::string_view>& names) {
        return std::all_of(names.begin(), names.end(),
                           [&](std::string_view name) { return screen.shows(name); });
    };
    const auto hidden = [&](const std::vector<std::string_view>& names) {
        return std::none_of(names.begin(), names.end(),
                            [&](std::string_view name) { return screen.shows(name); });
    };
    QVERIFY(screen.shows("Command8"));
    QVERIFY(hidden(inputs));
    QVERIFY(hidden({"Command9", "Command10"}));

    screen.click("Command8");
    QVERIFY(shown(inputs));
    QVERIFY(hidden({"Command9", "Command10"}));

    screen.retype("Text2", u"4"_s);
    QVERIFY(hidden({"Command9", "Command10"}));

    // A second press keeps what was typed.
    screen.click("Command8");
    QCOMPARE(screen.field("Text2").text(), u"4"_s);
    QVERIFY(hidden({"Command9", "Command10"}));

    QTest::keyClick(&screen.field("Text3"), Qt::Key_7);
    QVERIFY(shown({"Command9", "Command10"}));
    QVERIFY(shown(inputs));
    QCOMPARE(screen.shown.size(), std::size_t{1});
}

void TestForm2::countFromAnEarlierOpeningIsUsedAfterReopening() {
    Form2Fields fields;
    {
        ManualScreen earlier(fields);
        earlier.open();
        earlier.prepare_series(u"2"_s, u"3"_s);
        earlier.click("Command6");
        earlier.click("Command2");
    }
    ManualScreen screen(fields);
    screen.open();
    QCOMPARE(screen.level(), 1);
    for (std::string_view name : {"Label8", "Text2", "Label12", "Text3", "Command9", "Command10"}) {
        QVERIFY2(!screen.shows(name), name.data());
    }
    QVERIFY(screen.field("Text2").text().isEmpty());
    QVERIFY(screen.field("Text3").text().isEmpty());
    QCOMPARE(int{fields.series.teijikaisu}, 2);
    QCOMPARE(int{fields.series.kankaku}, 3);
    QCOMPARE(int{fields.series.kaisu}, 0);

    screen.click("Command8");
    screen.retype("Text3", u"1"_s);
    const std::size_t before = screen.shown.size();
    screen.click("Command9");
    screen.clock.run_for(10000);
    QCOMPARE(screen.times_since(before), (Times{1000, 2000}));
}

void TestForm2::hostileSeriesText_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("marked");
    QTest::addColumn<int>("value");  // teijikaisu or kankaku afterwards; before: 3 and 5
    QTest::addColumn<bool>("start_runs");
    QTest::addColumn<bool>("key_by_key");  // otherwise pasted

    const QString count = u"Text2"_s;
    const QString interval = u"Text3"_s;
    QTest::newRow("count: letters") << count << u"abc"_s << true << 3 << true << false;
    QTest::newRow("count: emptied") << count << u""_s << true << 3 << true << false;
    QTest::newRow("count: beyond 16 bits") << count << u"40000"_s << true << 3 << true << false;
    QTest::newRow("count: 0") << count << u"0"_s << false << 0 << true << false;
    QTest::newRow("count: 33") << count << u"33"_s << false << 33 << true << false;
    QTest::newRow("count: -1") << count << u"-1"_s << false << -1 << true << false;
    QTest::newRow("count: 2.5") << count << u"2.5"_s << false << 2 << true << false;
    QTest::newRow("interval: letters") << interval << u"abc"_s << true << 5 << false << false;
    QTest::newRow("interval: emptied") << interval << u""_s << true << 5 << false << false;
    QTest::newRow("interval: beyond 16 bits") << interval << u"40000"_s << true << 5 << false << false;
    QTest::newRow("interval: 0") << interval << u"0"_s << true << 0 << false << false;
    QTest::newRow("interval: 33") << interval << u"33"_s << true << 33 << false << false;
    QTest::newRow("interval: -1") << interval << u"-1"_s << true << -1 << false << false;
    QTest::newRow("interval: 2.5") << interval << u"2.5"_s << false << 2 << true << false;
    QTest::newRow("count: 40000 key by key keeps 4000, the last usable value")
        << count << u"40000"_s << true << 4000 << true << true;
}

void TestForm2::hostileSeriesText() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(bool, marked);
    QFETCH(int, value);
    QFETCH(bool, start_runs);
    QFETCH(bool, key_by_key);

    Form2Fields fields;
    ManualScreen screen(fields);
    screen.open();
    QVERIFY(QTest::qWaitForWindowActive(&screen.window));
    screen.prepare_series(u"3"_s, u"5"_s);
    QLineEdit& typed_into = screen.field(field.toStdString());
    const bool is_count = field == u"Text2"_s;

    if (key_by_key) {
        screen.retype(field.toStdString(), text);
    } else {
        screen.paste(field.toStdString(), text);
    }

    QCOMPARE(typed_into.text(), text);
    QCOMPARE(int{is_count ? fields.series.teijikaisu : fields.series.kankaku}, value);
    QCOMPARE(tinted(typed_into), marked);
    QCOMPARE(typed_into.toolTip(),
             marked ? (is_count ? Form2::count_hint() : Form2::interval_hint()) : QString());
    // Marking while the user types takes nothing from them.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(&typed_into));
    QVERIFY(!typed_into.hasSelectedText());
    QCOMPARE(typed_into.cursorPosition(), text.size());
    QVERIFY(screen.shows("Command9"));

    screen.click("Command9");
    QCOMPARE(screen.timer1->is_active(), start_runs);
    if (start_runs) {
        QCOMPARE(screen.timer1->period(), 1000 * fields.series.kankaku);
    } else {
        // The refused START sends the user to the interval.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(&typed_into));
        QCOMPARE(typed_into.selectedText(), text);
    }
    QCOMPARE(typed_into.text(), text);

    // The mark goes once the text can be used again.
    screen.retype(field.toStdString(), u"4"_s);
    QVERIFY(!tinted(typed_into));
    QVERIFY(typed_into.toolTip().isEmpty());
}

void TestForm2::refusedStartLeavesRunningSeriesAsItWas_data() {
    QTest::addColumn<QString>("interval");

    for (const QString& text : {u"abc"_s, u""_s, u"40000"_s, u"0"_s, u"33"_s, u"-1"_s}) {
        QTest::newRow(qPrintable(u"interval \"%1\""_s.arg(text))) << text;
    }
}

void TestForm2::refusedStartLeavesRunningSeriesAsItWas() {
    QFETCH(QString, interval);

    Form2Fields fields;
    ManualScreen screen(fields);
    screen.open();
    screen.prepare_series(u"4"_s, u"1"_s);
    const std::size_t before = screen.shown.size();
    screen.click("Command9");
    screen.clock.run_until(1500);

    screen.retype("Text3", interval);
    screen.click("Command9");

    QVERIFY(screen.timer1->is_active());
    QCOMPARE(screen.timer1->period(), 1000);
    QCOMPARE(int{fields.series.kaisu}, 1);
    screen.clock.run_for(10000);
    QCOMPARE(screen.times_since(before), (Times{1000, 2000, 3000, 4000}));
    QVERIFY(!screen.timer1->is_active());
}

void TestForm2::changesWhileRunning_data() {
    QTest::addColumn<QString>("count");
    QTest::addColumn<qint64>("change_at");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Times>("presentations");

    QTest::newRow("count raised lengthens the series")
        << u"1"_s << qint64(500) << u"Text2"_s << u"3"_s << Times{1000, 2000, 3000};
    QTest::newRow("count lowered to what was made ends it at the next tick")
        << u"5"_s << qint64(2500) << u"Text2"_s << u"2"_s << Times{1000, 2000};
    QTest::newRow("unusable count keeps the planned one")
        << u"3"_s << qint64(1500) << u"Text2"_s << u"x"_s << Times{1000, 2000, 3000};
    QTest::newRow("new interval waits for the next START")
        << u"3"_s << qint64(1500) << u"Text3"_s << u"5"_s << Times{1000, 2000, 3000};
    QTest::newRow("START again restarts a full series one period later")
        << u"2"_s << qint64(1500) << u"Command9"_s << QString() << Times{1000, 2500, 3500};
    QTest::newRow("STOP keeps the count made; nothing more comes")
        << u"3"_s << qint64(1500) << u"Command10"_s << QString() << Times{1000};
}

void TestForm2::changesWhileRunning() {
    QFETCH(QString, count);
    QFETCH(qint64, change_at);
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(Times, presentations);

    Form2Fields fields;
    ManualScreen screen(fields);
    screen.open();
    screen.prepare_series(count, u"1"_s);
    const std::size_t before = screen.shown.size();
    screen.click("Command9");
    screen.clock.run_until(change_at);
    const std::int16_t made = fields.series.kaisu;

    if (field.startsWith(u"Command"_s)) {
        screen.click(field.toStdString());
    } else {
        screen.retype(field.toStdString(), text);
    }
    if (field == u"Command10"_s) {
        QCOMPARE(fields.series.kaisu, made);
    }
    screen.clock.run_for(20000);

    QCOMPARE(screen.times_since(before), presentations);
    QVERIFY(!screen.timer1->is_active());
}

void TestForm2::stepsDuringSeriesPresentAtOnceAndDoNotCount() {
    Form2Fields fields;
    ManualScreen screen(fields);
    screen.open();
    screen.prepare_series(u"3"_s, u"2"_s);
    const std::size_t before = screen.shown.size();
    screen.click("Command9");
    screen.clock.run_until(3000);
    screen.click("Command6");
    screen.clock.run_until(5000);
    screen.click("Command5");
    screen.clock.run_for(20000);

    QCOMPARE(screen.times_since(before), (Times{2000, 3000, 3000, 4000, 5000, 6000}));
    std::vector<int> levels;
    for (std::size_t i = before; i < screen.shown.size(); ++i) {
        levels.push_back(screen.shown[i].level);
    }
    QCOMPARE(levels, (std::vector<int>{1, 2, 2, 2, 2, 2}));
    QCOMPARE(int{fields.series.kaisu}, 3);
    QVERIFY(!screen.timer1->is_active());
    check_one_new_e_each_time(screen.shown);
}

void TestForm2::closingEndsTheSeries_data() {
    QTest::addColumn<QString>("how");

    QTest::newRow("トップ画面へ") << u"Command2"_s;
    QTest::newRow("Ⅱ 視力測定モードへ") << u"Command1"_s;
    QTest::newRow("close box") << QString();
}

void TestForm2::closingEndsTheSeries() {
    QFETCH(QString, how);

    Form2Fields fields;
    ManualScreen screen(fields);
    screen.open();
    screen.prepare_series(u"5"_s, u"1"_s);
    screen.click("Command9");
    screen.clock.run_until(1500);
    const std::size_t before = screen.shown.size();

    if (how.isEmpty()) {
        screen.window.close();
    } else {
        screen.click(how.toStdString());
    }
    QVERIFY(!screen.window.isVisible());
    QVERIFY(!screen.timer1->is_active());
    screen.clock.run_for(10000);
    QCOMPARE(screen.shown.size(), before);
    QCOMPARE(int{fields.series.teijikaisu}, 5);
    QCOMPARE(int{fields.series.kankaku}, 1);
}

void TestForm2::seriesRunsOnThePreciseWindowTimer() {
    Form2Fields fields;
    ManualScreen screen(fields, {.virtual_time = false});
    screen.open();
    auto* timer = screen.window.findChild<QTimer*>(u"Timer1"_s);
    QVERIFY(timer != nullptr);
    QVERIFY(!timer->isActive());
    QCOMPARE(timer->timerType(), Qt::PreciseTimer);

    screen.prepare_series(u"2"_s, u"32"_s);
    screen.click("Command9");
    QVERIFY(timer->isActive());
    QVERIFY(!timer->isSingleShot());
    QCOMPARE(timer->interval(), 32000);
    screen.click("Command10");
    QVERIFY(!timer->isActive());

    // Two presentations one second apart, then the timer switches itself off.
    screen.retype("Text3", u"1"_s);
    screen.click("Command9");
    QCOMPARE(timer->interval(), 1000);
    QTRY_VERIFY_WITH_TIMEOUT(!timer->isActive(), 10000);
    QCOMPARE(screen.shown.size(), std::size_t{3});
    check_one_new_e_each_time(screen.shown);

    screen.click("Command9");
    screen.window.close();
    QVERIFY(!timer->isActive());
}

void TestForm2::decimalMarkOfTheRegionalSettings_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("marked");
    QTest::addColumn<int>("count");

    const QLocale german(QLocale::German, QLocale::Germany);
    QTest::newRow("comma under a comma locale") << german << u"2,5"_s << false << 2;
    QTest::newRow("full stop under a comma locale") << german << u"3.5"_s << true << 7;
    QTest::newRow("comma under the Japanese locale") << QLocale(QLocale::Japanese) << u"3,5"_s << true << 7;
}

void TestForm2::decimalMarkOfTheRegionalSettings() {
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QFETCH(bool, marked);
    QFETCH(int, count);

    QLocale::setDefault(locale);
    Form2Fields fields;
    ManualScreen screen(fields);
    screen.open();
    screen.prepare_series(u"7"_s, u"1"_s);
    screen.paste("Text2", text);
    QCOMPARE(tinted(screen.field("Text2")), marked);
    QCOMPARE(int{fields.series.teijikaisu}, count);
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
    screen.open();
    screen.click("Command8");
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
    screen.open();
    screen.click("Command8");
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
    screen.open();
    QCOMPARE(screen.last().image, int{kDown});
    screen.click("Command8");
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
    screen.open();
    screen.prepare_series(u"1"_s, u"1"_s);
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
    screen.open();
    QVERIFY(QTest::qWaitForWindowActive(&screen.window));
    QCOMPARE(QApplication::focusWidget()->objectName(), u"Command1"_s);
    if (series_shown) {
        screen.prepare_series(u"1"_s, u"1"_s);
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
    screen.open();
    QVERIFY(QTest::qWaitForWindowActive(&screen.window));
    if (!focus.isEmpty()) {
        screen.prepare_series(u"2"_s, u"1"_s);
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
    screen.open();
    QSignalSpy closed(&screen.window, &ModeWindow::closed);
    if (button.isEmpty()) {
        screen.window.close();
    } else {
        screen.click(button.toStdString());
    }
    QCOMPARE(closed.count(), closes ? 1 : 0);
    QCOMPARE(screen.window.next_screen() == ModeScreen::measurement, to_measurement);
    QCOMPARE(screen.ends, ends);
    QCOMPARE(screen.shown.size(), std::size_t{1});
}

}  // namespace tivorel::testing

QTEST_MAIN(tivorel::testing::TestForm2)
#include "tst_form2.moc"

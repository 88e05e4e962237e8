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

using namespace Qt::StringLiterals;

class TestForm2Series : public ScreenTest {
    Q_OBJECT

private slots:
    void cleanup() { pin_locale(); }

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
};

void TestForm2Series::seriesCourse_data() {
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

void TestForm2Series::seriesCourse() {
    QFETCH(QString, count);
    QFETCH(QString, interval);
    QFETCH(Times, presentations);
    QFETCH(qint64, switched_off_at);

    Form2Fields fields;
    ManualScreen screen(fields);
    QVERIFY(screen.open());
    QVERIFY(screen.prepare_series(count, interval));
    const std::size_t before = screen.shown.size();
    QCOMPARE(before, std::size_t{1});  // typing presents nothing

    QVERIFY(screen.click("Command9"));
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
    QVERIFY(one_new_e_each_time(screen.shown));
}

void TestForm2Series::startAndStopAppearAtTheFirstChangeOfTheInterval() {
    Form2Fields fields;
    ManualScreen screen(fields);
    QVERIFY(screen.open());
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

    QVERIFY(screen.click("Command8"));
    QVERIFY(shown(inputs));
    QVERIFY(hidden({"Command9", "Command10"}));

    screen.retype("Text2", u"4"_s);
    QVERIFY(hidden({"Command9", "Command10"}));

    // A second press keeps what was typed.
    QVERIFY(screen.click("Command8"));
    QCOMPARE(screen.field("Text2").text(), u"4"_s);
    QVERIFY(hidden({"Command9", "Command10"}));

    QTest::keyClick(&screen.field("Text3"), Qt::Key_7);
    QVERIFY(shown({"Command9", "Command10"}));
    QVERIFY(shown(inputs));
    QCOMPARE(screen.shown.size(), std::size_t{1});
}

void TestForm2Series::countFromAnEarlierOpeningIsUsedAfterReopening() {
    Form2Fields fields;
    {
        ManualScreen earlier(fields);
        QVERIFY(earlier.open());
        QVERIFY(earlier.prepare_series(u"2"_s, u"3"_s));
        QVERIFY(earlier.click("Command6"));
        QVERIFY(earlier.click("Command2"));
    }
    ManualScreen screen(fields);
    QVERIFY(screen.open());
    QCOMPARE(screen.level(), 1);
    for (std::string_view name : {"Label8", "Text2", "Label12", "Text3", "Command9", "Command10"}) {
        QVERIFY2(!screen.shows(name), name.data());
    }
    QVERIFY(screen.field("Text2").text().isEmpty());
    QVERIFY(screen.field("Text3").text().isEmpty());
    QCOMPARE(int{fields.series.teijikaisu}, 2);
    QCOMPARE(int{fields.series.kankaku}, 3);
    QCOMPARE(int{fields.series.kaisu}, 0);

    QVERIFY(screen.click("Command8"));
    screen.retype("Text3", u"1"_s);
    const std::size_t before = screen.shown.size();
    QVERIFY(screen.click("Command9"));
    screen.clock.run_for(10000);
    QCOMPARE(screen.times_since(before), (Times{1000, 2000}));
}

void TestForm2Series::hostileSeriesText_data() {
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

void TestForm2Series::hostileSeriesText() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(bool, marked);
    QFETCH(int, value);
    QFETCH(bool, start_runs);
    QFETCH(bool, key_by_key);

    Form2Fields fields;
    ManualScreen screen(fields);
    QVERIFY(screen.open());
    QVERIFY(QTest::qWaitForWindowActive(&screen.window));
    QVERIFY(screen.prepare_series(u"3"_s, u"5"_s));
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

    QVERIFY(screen.click("Command9"));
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

void TestForm2Series::refusedStartLeavesRunningSeriesAsItWas_data() {
    QTest::addColumn<QString>("interval");

    for (const QString& text : {u"abc"_s, u""_s, u"40000"_s, u"0"_s, u"33"_s, u"-1"_s}) {
        QTest::newRow(qPrintable(u"interval \"%1\""_s.arg(text))) << text;
    }
}

void TestForm2Series::refusedStartLeavesRunningSeriesAsItWas() {
    QFETCH(QString, interval);

    Form2Fields fields;
    ManualScreen screen(fields);
    QVERIFY(screen.open());
    QVERIFY(screen.prepare_series(u"4"_s, u"1"_s));
    const std::size_t before = screen.shown.size();
    QVERIFY(screen.click("Command9"));
    screen.clock.run_until(1500);

    screen.retype("Text3", interval);
    QVERIFY(screen.click("Command9"));

    QVERIFY(screen.timer1->is_active());
    QCOMPARE(screen.timer1->period(), 1000);
    QCOMPARE(int{fields.series.kaisu}, 1);
    screen.clock.run_for(10000);
    QCOMPARE(screen.times_since(before), (Times{1000, 2000, 3000, 4000}));
    QVERIFY(!screen.timer1->is_active());
}

void TestForm2Series::changesWhileRunning_data() {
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

void TestForm2Series::changesWhileRunning() {
    QFETCH(QString, count);
    QFETCH(qint64, change_at);
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(Times, presentations);

    Form2Fields fields;
    ManualScreen screen(fields);
    QVERIFY(screen.open());
    QVERIFY(screen.prepare_series(count, u"1"_s));
    const std::size_t before = screen.shown.size();
    QVERIFY(screen.click("Command9"));
    screen.clock.run_until(change_at);
    const std::int16_t made = fields.series.kaisu;

    if (field.startsWith(u"Command"_s)) {
        QVERIFY(screen.click(field.toStdString()));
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

void TestForm2Series::stepsDuringSeriesPresentAtOnceAndDoNotCount() {
    Form2Fields fields;
    ManualScreen screen(fields);
    QVERIFY(screen.open());
    QVERIFY(screen.prepare_series(u"3"_s, u"2"_s));
    const std::size_t before = screen.shown.size();
    QVERIFY(screen.click("Command9"));
    screen.clock.run_until(3000);
    QVERIFY(screen.click("Command6"));
    screen.clock.run_until(5000);
    QVERIFY(screen.click("Command5"));
    screen.clock.run_for(20000);

    QCOMPARE(screen.times_since(before), (Times{2000, 3000, 3000, 4000, 5000, 6000}));
    std::vector<int> levels;
    for (std::size_t i = before; i < screen.shown.size(); ++i) {
        levels.push_back(screen.shown[i].level);
    }
    QCOMPARE(levels, (std::vector<int>{1, 2, 2, 2, 2, 2}));
    QCOMPARE(int{fields.series.kaisu}, 3);
    QVERIFY(!screen.timer1->is_active());
    QVERIFY(one_new_e_each_time(screen.shown));
}

void TestForm2Series::closingEndsTheSeries_data() {
    QTest::addColumn<QString>("how");

    QTest::newRow("トップ画面へ") << u"Command2"_s;
    QTest::newRow("Ⅱ 視力測定モードへ") << u"Command1"_s;
    QTest::newRow("close box") << QString();
}

void TestForm2Series::closingEndsTheSeries() {
    QFETCH(QString, how);

    Form2Fields fields;
    ManualScreen screen(fields);
    QVERIFY(screen.open());
    QVERIFY(screen.prepare_series(u"5"_s, u"1"_s));
    QVERIFY(screen.click("Command9"));
    screen.clock.run_until(1500);
    const std::size_t before = screen.shown.size();

    if (how.isEmpty()) {
        screen.window.close();
    } else {
        QVERIFY(screen.click(how.toStdString()));
    }
    QVERIFY(!screen.window.isVisible());
    QVERIFY(!screen.timer1->is_active());
    screen.clock.run_for(10000);
    QCOMPARE(screen.shown.size(), before);
    QCOMPARE(int{fields.series.teijikaisu}, 5);
    QCOMPARE(int{fields.series.kankaku}, 1);
}

void TestForm2Series::seriesRunsOnThePreciseWindowTimer() {
    Form2Fields fields;
    ManualScreen screen(fields, {.virtual_time = false});
    QVERIFY(screen.open());
    auto* timer = screen.window.findChild<QTimer*>(u"Timer1"_s);
    QVERIFY(timer != nullptr);
    QVERIFY(!timer->isActive());
    QCOMPARE(timer->timerType(), Qt::PreciseTimer);

    QVERIFY(screen.prepare_series(u"2"_s, u"32"_s));
    QVERIFY(screen.click("Command9"));
    QVERIFY(timer->isActive());
    QVERIFY(!timer->isSingleShot());
    QCOMPARE(timer->interval(), 32000);
    QVERIFY(screen.click("Command10"));
    QVERIFY(!timer->isActive());

    // Two presentations one second apart, then the timer switches itself off.
    screen.retype("Text3", u"1"_s);
    QVERIFY(screen.click("Command9"));
    QCOMPARE(timer->interval(), 1000);
    QTRY_VERIFY_WITH_TIMEOUT(!timer->isActive(), 10000);
    QCOMPARE(screen.shown.size(), std::size_t{3});
    QVERIFY(one_new_e_each_time(screen.shown));

    QVERIFY(screen.click("Command9"));
    screen.window.close();
    QVERIFY(!timer->isActive());
}

void TestForm2Series::decimalMarkOfTheRegionalSettings_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("marked");
    QTest::addColumn<int>("count");

    const QLocale german(QLocale::German, QLocale::Germany);
    QTest::newRow("comma under a comma locale") << german << u"2,5"_s << false << 2;
    QTest::newRow("full stop under a comma locale") << german << u"3.5"_s << true << 7;
    QTest::newRow("comma under the Japanese locale") << QLocale(QLocale::Japanese) << u"3,5"_s << true << 7;
}

void TestForm2Series::decimalMarkOfTheRegionalSettings() {
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QFETCH(bool, marked);
    QFETCH(int, count);

    QLocale::setDefault(locale);
    Form2Fields fields;
    ManualScreen screen(fields);
    QVERIFY(screen.open());
    QVERIFY(screen.prepare_series(u"7"_s, u"1"_s));
    screen.paste("Text2", text);
    QCOMPARE(tinted(screen.field("Text2")), marked);
    QCOMPARE(int{fields.series.teijikaisu}, count);
}

}  // namespace tivorel::testing

QTEST_MAIN(tivorel::testing::TestForm2Series)
#include "tst_form2_series.moc"

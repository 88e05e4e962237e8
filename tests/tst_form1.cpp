#include <QAccessible>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include "screens/control_table.h"
#include "tests/screen_harness.h"

namespace tivorel::testing {
namespace {

using namespace Qt::StringLiterals;

constexpr QRgb kBlack = 0xff000000;
constexpr QRgb kWhite = 0xffffffff;

QWidget& widget(const QWidget& window, const QString& name) {
    return control<QWidget>(window, name.toStdString());
}

QLineEdit& field(const QWidget& window, const QString& name) {
    return control<QLineEdit>(window, name.toStdString());
}

// The stretch of `length` pixels from `from` along `step`, measured from its first black pixel to
// its last.
int black_extent(const QImage& image, QPoint from, QPoint step, int length) {
    int first = -1;
    int last = -1;
    for (int i = 0; i < length; ++i) {
        if (image.pixel(from + i * step) == kBlack) {
            first = first < 0 ? i : first;
            last = i;
        }
    }
    return first < 0 ? 0 : last - first + 1;
}

}  // namespace

class TestForm1 : public ScreenTest {
    Q_OBJECT

private slots:
    void startsWithDesignedValuesAndNoBeep();
    void calibrationSquareMeasures233PixelsAndNothingMoves();
    void startsWithTheCalibrationGiven_data();
    void startsWithTheCalibrationGiven();
    void lineUnderTheTitleSaysWhatTheRunMeasures_data();
    void lineUnderTheTitleSaysWhatTheRunMeasures();
    void captionsKeepTheirBlanksAndFullWidthLetters_data();
    void captionsKeepTheirBlanksAndFullWidthLetters();
    void fontsResolveToJapaneseFamilies_data();
    void fontsResolveToJapaneseFamilies();
    void tabGoesThroughFieldsThenButtons();
    void enterInAFieldClicksNothing();
    void unusableValueKeepsModeScreenClosed_data();
    void unusableValueKeepsModeScreenClosed();
    void markGoesOnceTheValueIsUsable();
    void usableSpellingsOpenTheModeScreen_data();
    void usableSpellingsOpenTheModeScreen();
};

void TestForm1::startsWithDesignedValuesAndNoBeep() {
    ProgramUnderTest run;
    QVERIFY(run.start_shown());
    Form1& form1 = run.form1();

    QCOMPARE(form1.windowTitle(), u"Form1"_s);
    QCOMPARE(form1.size(), QSize(700, 540));
    QCOMPARE(field(form1, u"Text1"_s).text(), u"300"_s);
    QCOMPARE(field(form1, u"Text2"_s).text(), u"61"_s);
    QCOMPARE(field(form1, u"Text3"_s).text(), u"61"_s);
    QCOMPARE(run.bell.rings, 0);
    QCOMPARE(mode_screens_alive(), 0);
}

void TestForm1::calibrationSquareMeasures233PixelsAndNothingMoves() {
    ProgramUnderTest run;
    QVERIFY(run.start_shown());
    Form1& form1 = run.form1();
    const QList<QRect> designed = control_places(form1);

    for (const QSize size : {QSize(1200, 900), QSize(400, 300)}) {
        form1.resize(size);
        QCOMPARE(control_places(form1), designed);
    }
    form1.showMaximized();
    QCOMPARE(control_places(form1), designed);
    form1.showNormal();
    form1.resize(700, 540);
    // Along a row and a column that cross nothing black but the square's outline.
    const QImage image = form1.grab().toImage();
    QCOMPARE(black_extent(image, QPoint(365, 100), QPoint(1, 0), 260), 233);
    QCOMPARE(black_extent(image, QPoint(600, 80), QPoint(0, 1), 260), 233);
}

void TestForm1::startsWithTheCalibrationGiven_data() {
    QTest::addColumn<QStringList>("given");     // as the command line gives them, "" for not given
    QTest::addColumn<QStringList>("expected");  // the three fields at start
    QTest::newRow("none: as designed")
        << QStringList{u""_s, u""_s, u""_s} << QStringList{u"300"_s, u"61"_s, u"61"_s};
    QTest::newRow("all three") << QStringList{u"500"_s, u"58"_s, u"57.5"_s}
                               << QStringList{u"500"_s, u"58"_s, u"57.5"_s};
    QTest::newRow("the distance alone")
        << QStringList{u"500"_s, u""_s, u""_s} << QStringList{u"500"_s, u"61"_s, u"61"_s};
    QTest::newRow("full-width, as typed")
        << QStringList{u""_s, u"５８"_s, u""_s} << QStringList{u"300"_s, u"５８"_s, u"61"_s};
}

// The calibration of the command line is in the fields as if typed, and stays theirs to edit.
void TestForm1::startsWithTheCalibrationGiven() {
    QFETCH(QStringList, given);
    QFETCH(QStringList, expected);
    RunSetup setup;
    setup.calibration = {given[0].toStdString(), given[1].toStdString(), given[2].toStdString()};
    ProgramUnderTest run(setup);
    QVERIFY(run.start_shown());
    Form1& form1 = run.form1();
    const QStringList names{u"Text1"_s, u"Text2"_s, u"Text3"_s};
    for (int i = 0; i < names.size(); ++i) {
        QCOMPARE(field(form1, names[i]).text(), expected[i]);
        QVERIFY(!field(form1, names[i]).isReadOnly());
    }
    const CalibrationTexts texts = form1.calibration_texts();
    QCOMPARE(QString::fromStdString(texts.distance), expected[0]);
    QCOMPARE(QString::fromStdString(texts.horizontal), expected[2]);
    QLineEdit& distance = field(form1, u"Text1"_s);
    distance.selectAll();
    QTest::keyClicks(&distance, u"250"_s);
    QCOMPARE(QString::fromStdString(form1.calibration_texts().distance), u"250"_s);
    QCOMPARE(run.bell.rings, 0);
}

void TestForm1::lineUnderTheTitleSaysWhatTheRunMeasures_data() {
    QTest::addColumn<int>("chart");
    QTest::addColumn<QString>("line");
    QTest::newRow("logMAR chart") << 0 << u"あなたの視力をlogMAR配列で測ります"_s;
    QTest::newRow("screening") << 1 << u"あなたの視力を学校の370方式で判定します"_s;
    QTest::newRow("screening from 1.0 down") << 2 << u"あなたの視力を学校の370方式で判定します"_s;
}

void TestForm1::lineUnderTheTitleSaysWhatTheRunMeasures() {
    QFETCH(int, chart);
    QFETCH(QString, line);
    const Chart charts[] = {kLogmarChart, kSchoolScreening, kSchoolScreeningTopDown};
    RunSetup setup;
    setup.chart = charts[chart];
    ProgramUnderTest run(setup);
    QCOMPARE(control<QLabel>(run.form1(), "Label2(0)").text(), line);
}

void TestForm1::captionsKeepTheirBlanksAndFullWidthLetters_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");

    QTest::newRow("title ends in a blank") << u"Label1(0)"_s << u"Tivorel "_s;
    QTest::newRow("preparation ends in a blank") << u"Label1(1)"_s << u"事前準備 "_s;
    QTest::newRow("manual mode button ends in a blank") << u"Command1"_s << u"\u2160 マニュアルモードへ "_s;
    QTest::newRow("measurement mode button ends in a blank")
        << u"Command2"_s << u"\u2161 視力測定モードへ "_s;
    QTest::newRow("END in full-width letters") << u"Command3"_s << u"\uff25\uff2e\uff24"_s;
    QTest::newRow("circled one and full-width TV")
        << u"Label2(3)"_s << u"\u2460 \uff34\uff36画面までの距離の入力"_s;
    QTest::newRow("circled two") << u"Label2(7)"_s << u"\u2461 図形の大きさの入力"_s;
    QTest::newRow("full-width cm") << u"Label2(6)"_s << u"\uff43\uff4d"_s;
    QTest::newRow("full-width mm, vertical") << u"Label2(11)"_s << u"\uff4d\uff4d"_s;
    QTest::newRow("full-width mm, horizontal") << u"Label2(12)"_s << u"\uff4d\uff4d"_s;
    QTest::newRow("advice with full-width brackets")
        << u"Label2(5)"_s << u"\uff08100 cm 以上が望ましい。 cm 単位\uff09"_s;
}

void TestForm1::captionsKeepTheirBlanksAndFullWidthLetters() {
    QFETCH(QString, name);
    QFETCH(QString, caption);

    ProgramUnderTest run;
    const QWidget& control = widget(run.form1(), name);
    QCOMPARE(control.property("text").toString(), caption);
    // What a screen reader is told.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(&control));
    QVERIFY(accessible != nullptr);
    QCOMPARE(accessible->text(QAccessible::Name), caption);
}

void TestForm1::fontsResolveToJapaneseFamilies_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("families");
    QTest::addColumn<int>("pixel_size");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");

    const QStringList proportional{u"IPAPGothic"_s, u"IPA Pゴシック"_s};
    const QStringList fixed{u"IPAGothic"_s, u"IPAゴシック"_s};
    QTest::newRow("title, 26.25 pt bold italic") << u"Label1(0)"_s << proportional << 35 << true << true;
    QTest::newRow("subtitle, 12 pt bold") << u"Label2(0)"_s << proportional << 16 << true << false;
    QTest::newRow("section, 14.25 pt bold") << u"Label2(3)"_s << proportional << 19 << true << false;
    QTest::newRow("instruction, 11.25 pt") << u"Label2(4)"_s << proportional << 15 << false << false;
    QTest::newRow("unit, 15.75 pt") << u"Label2(6)"_s << proportional << 21 << false << false;
    QTest::newRow("distance field, 18 pt") << u"Text1"_s << proportional << 24 << false << false;
    QTest::newRow("END, 9.75 pt") << u"Command3"_s << proportional << 13 << false << false;
    QTest::newRow("manual mode, fixed 9 pt") << u"Command1"_s << fixed << 12 << false << false;
    QTest::newRow("measurement mode, fixed 9 pt") << u"Command2"_s << fixed << 12 << false << false;
}

void TestForm1::fontsResolveToJapaneseFamilies() {
    QFETCH(QString, name);
    QFETCH(QStringList, families);
    QFETCH(int, pixel_size);
    QFETCH(bool, bold);
    QFETCH(bool, italic);

    ProgramUnderTest run;
    const QWidget& control = widget(run.form1(), name);
    const QFontInfo resolved(control.font());
    QVERIFY2(families.contains(resolved.family()), qPrintable(resolved.family()));
    QCOMPARE(resolved.pixelSize(), pixel_size);
    QCOMPARE(resolved.bold(), bold);
    QCOMPARE(resolved.italic(), italic);
    const QFontMetrics metrics(control.font());
    for (const char32_t character : control.property("text").toString().toUcs4()) {
        QVERIFY2(metrics.inFontUcs4(character), qPrintable(QString::number(character, 16)));
    }
}

void TestForm1::tabGoesThroughFieldsThenButtons() {
    ProgramUnderTest run;
    QVERIFY(run.start_shown());
    Form1& form1 = run.form1();
    QVERIFY(QTest::qWaitForWindowActive(&form1));
    QCOMPARE(QApplication::focusWidget(), &widget(form1, u"Text1"_s));

    for (const QString& next :
         {u"Text2"_s, u"Text3"_s, u"Command1"_s, u"Command2"_s, u"Command3"_s, u"Text1"_s}) {
        QTest::keyClick(form1.windowHandle(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), &widget(form1, next));
    }
}

void TestForm1::enterInAFieldClicksNothing() {
    ProgramUnderTest run;
    QVERIFY(run.start_shown());
    Form1& form1 = run.form1();
    QVERIFY(QTest::qWaitForWindowActive(&form1));
    QList<QSignalSpy*> clicks;
    for (const QString& button : {u"Command1"_s, u"Command2"_s, u"Command3"_s}) {
        clicks << new QSignalSpy(&control<QPushButton>(form1, button.toStdString()), &QPushButton::clicked);
    }
    ModalScript nothing_may_open({});

    for (const QString& name : {u"Text1"_s, u"Text2"_s, u"Text3"_s}) {
        field(form1, name).setFocus();
        QTest::keyClick(form1.windowHandle(), Qt::Key_Return);
        QTest::keyClick(form1.windowHandle(), Qt::Key_Enter);
    }

    for (QSignalSpy* spy : clicks) {
        QCOMPARE(spy->count(), 0);
    }
    qDeleteAll(clicks);
    QVERIFY(nothing_may_open.seen().isEmpty());
    QCOMPARE(run.exits, 0);
    QVERIFY(form1.isVisible());
}

void TestForm1::unusableValueKeepsModeScreenClosed_data() {
    QTest::addColumn<QString>("distance");
    QTest::addColumn<QString>("vertical");
    QTest::addColumn<QString>("horizontal");
    QTest::addColumn<QString>("mode_button");
    QTest::addColumn<QString>("marked");
    QTest::addColumn<QString>("unit");

    QTest::newRow("empty distance") << u""_s << u"61"_s << u"61"_s << u"Command1"_s << u"Text1"_s << u"cm"_s;
    QTest::newRow("letters for the distance")
        << u"abc"_s << u"61"_s << u"61"_s << u"Command2"_s << u"Text1"_s << u"cm"_s;
    QTest::newRow("negative distance")
        << u"-5"_s << u"61"_s << u"61"_s << u"Command1"_s << u"Text1"_s << u"cm"_s;
    QTest::newRow("exponent beyond any number")
        << u"1e309"_s << u"61"_s << u"61"_s << u"Command2"_s << u"Text1"_s << u"cm"_s;
    QTest::newRow("letter O for zeros")
        << u"3OO"_s << u"61"_s << u"61"_s << u"Command1"_s << u"Text1"_s << u"cm"_s;
    QTest::newRow("zero vertical side")
        << u"300"_s << u"0"_s << u"61"_s << u"Command2"_s << u"Text2"_s << u"mm"_s;
    QTest::newRow("letters for the vertical side")
        << u"300"_s << u"abc"_s << u"61"_s << u"Command1"_s << u"Text2"_s << u"mm"_s;
    QTest::newRow("zero horizontal side")
        << u"300"_s << u"61"_s << u"0"_s << u"Command1"_s << u"Text3"_s << u"mm"_s;
    QTest::newRow("negative horizontal side")
        << u"300"_s << u"61"_s << u"-5"_s << u"Command2"_s << u"Text3"_s << u"mm"_s;
    QTest::newRow("empty horizontal side")
        << u"300"_s << u"61"_s << u""_s << u"Command2"_s << u"Text3"_s << u"mm"_s;
    QTest::newRow("two unusable sides: the first is marked")
        << u"300"_s << u"0"_s << u"abc"_s << u"Command1"_s << u"Text2"_s << u"mm"_s;
    QTest::newRow("all three unusable: the distance is marked")
        << u""_s << u"0"_s << u""_s << u"Command2"_s << u"Text1"_s << u"cm"_s;
}

void TestForm1::unusableValueKeepsModeScreenClosed() {
    QFETCH(QString, distance);
    QFETCH(QString, vertical);
    QFETCH(QString, horizontal);
    QFETCH(QString, mode_button);
    QFETCH(QString, marked);
    QFETCH(QString, unit);

    ProgramUnderTest run;
    QVERIFY(run.start_shown());
    Form1& form1 = run.form1();
    QVERIFY(QTest::qWaitForWindowActive(&form1));
    const QStringList names{u"Text1"_s, u"Text2"_s, u"Text3"_s};
    const QStringList texts{distance, vertical, horizontal};
    QStringList own_tool_tips;
    for (qsizetype i = 0; i < names.size(); ++i) {
        field(form1, names[i]).setText(texts[i]);
        own_tool_tips << field(form1, names[i]).toolTip();
    }
    ModalScript nothing_may_open({});

    QVERIFY(click(form1, mode_button.toStdString()));

    QVERIFY(nothing_may_open.seen().isEmpty());
    QCOMPARE(run.bell.rings, 0);
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QLineEdit& text = field(form1, names[i]);
        QCOMPARE(text.text(), texts[i]);
        QCOMPARE(tinted(text), names[i] == marked);
        if (names[i] == marked) {
            QVERIFY(text.toolTip() != own_tool_tips[i]);
            QVERIFY2(text.toolTip().contains(unit), qPrintable(text.toolTip()));
            QCOMPARE(form1.focusWidget(), &text);
            QCOMPARE(text.selectedText(), text.text());
        } else {
            QCOMPARE(text.toolTip(), own_tool_tips[i]);
        }
    }
}

void TestForm1::markGoesOnceTheValueIsUsable() {
    ProgramUnderTest run;
    QVERIFY(run.start_shown());
    Form1& form1 = run.form1();
    QVERIFY(QTest::qWaitForWindowActive(&form1));
    QLineEdit& distance = field(form1, u"Text1"_s);
    const QColor own_base = distance.palette().color(QPalette::Base);
    distance.setText(u"abc"_s);
    QVERIFY(click(form1, "Command1"));
    QVERIFY(tinted(distance));

    QTest::keyClicks(&distance, u"-"_s);
    QVERIFY(tinted(distance));
    QTest::keyClick(&distance, Qt::Key_Backspace);
    distance.insert(u"２５０"_s);  // as an input method commits it

    QVERIFY(!tinted(distance));
    QCOMPARE(distance.palette().color(QPalette::Base), own_base);
    QCOMPARE(distance.toolTip(), u"画面までの距離（cm）を入力"_s);
    QCOMPARE(distance.text(), u"２５０"_s);
    ModalScript opens({[](QWidget& form2) { QVERIFY(click(form2, "Command2")); }});
    QVERIFY(click(form1, "Command1"));
    QVERIFY(opens.finished());
    QCOMPARE(opens.seen(), QStringList{u"Form2"_s});
}

void TestForm1::usableSpellingsOpenTheModeScreen_data() {
    QTest::addColumn<QString>("distance");
    QTest::addColumn<QString>("mode_button");
    QTest::addColumn<QRgb>("centre");
    QTest::addColumn<QRgb>("far_corner");

    QTest::newRow("full-width digits") << u"３００"_s << u"Command1"_s << kBlack << kWhite;
    QTest::newRow("decimal fraction") << u"300.0"_s << u"Command2"_s << kBlack << kWhite;
    QTest::newRow("eleven nines: an E far larger than the window")
        << u"99999999999"_s << u"Command1"_s << kBlack << kBlack;
    QTest::newRow("eleven nines on the measurement screen")
        << u"99999999999"_s << u"Command2"_s << kBlack << kBlack;
    QTest::newRow("zero: an E of no size") << u"0"_s << u"Command1"_s << kWhite << kWhite;
}

void TestForm1::usableSpellingsOpenTheModeScreen() {
    QFETCH(QString, distance);
    QFETCH(QString, mode_button);
    QFETCH(QRgb, centre);
    QFETCH(QRgb, far_corner);

    ProgramUnderTest run;
    QVERIFY(run.start_shown());
    Form1& form1 = run.form1();
    field(form1, u"Text1"_s).setText(distance);
    int rings_when_shown = -1;
    QString distance_shown;
    QImage picture;
    ModalScript script({[&](QWidget& screen) {
        rings_when_shown = run.bell.rings;
        distance_shown = field(screen, u"Text1"_s).text();
        picture = screen.grab().toImage();
        QVERIFY(click(screen, "Command2"));
    }});

    QVERIFY(click(form1, mode_button.toStdString()));

    QVERIFY(script.finished());
    QCOMPARE(rings_when_shown, 1);
    QCOMPARE(distance_shown, distance);
    // The E is centred on (5700, 5100) twips; the window clips whatever lies beyond it.
    QCOMPARE(picture.pixel(380, 340), centre);
    QCOMPARE(picture.pixel(10, 600), far_corner);
    QVERIFY(!tinted(field(form1, u"Text1"_s)));
}

}  // namespace tivorel::testing

QTEST_MAIN(tivorel::testing::TestForm1)
#include "tst_form1.moc"

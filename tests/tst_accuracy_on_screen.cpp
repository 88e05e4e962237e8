#include <QLineEdit>
#include <QProcess>
#include <QScreen>
#include <QTest>

#include "tests/figure_reading.h"
#include "tests/screen_harness.h"

// What a user would check: the report for the initial calibration against the E that the manual
// screen shows in a real X server, stepping down with "V" from level 1 to level 11.
namespace tivorel::testing {
namespace {

// Where the E of any level lies in the manual screen, logical pixels; nothing else there is black.
const QRect kOptotypeArea(150, 100, 470, 500);

struct DrawnE {
    int width = 0;
    int height = 0;
    int narrowest_band = 0;
    int widest_band = 0;

    friend bool operator==(const DrawnE&, const DrawnE&) = default;
};

char* toString(const DrawnE& e) {
    return qstrdup(QByteArray::number(e.width) + 'x' + QByteArray::number(e.height) + " bands " +
                   QByteArray::number(e.narrowest_band) + ".." + QByteArray::number(e.widest_band));
}

// Columns 5 to 8 of the report's eleven level lines.
QList<DrawnE> report_for_initial_calibration() {
    QProcess report;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    report.setProcessEnvironment(environment);
    report.start(QStringLiteral(TIVOREL_PROGRAM),
                 {QStringLiteral("--accuracy"), QStringLiteral("--distance"), QStringLiteral("300"),
                  QStringLiteral("--vertical"), QStringLiteral("61"), QStringLiteral("--horizontal"),
                  QStringLiteral("61")});
    QList<DrawnE> rows;
    if (!report.waitForFinished(30000) || report.exitCode() != 0) {
        return rows;
    }
    const QStringList lines = QString::fromUtf8(report.readAllStandardOutput()).split(u'\n');
    for (const QString& line : lines.mid(1, 11)) {
        const QStringList cells = line.split(u' ', Qt::SkipEmptyParts);
        rows.append(
            {cells.value(4).toInt(), cells.value(5).toInt(), cells.value(6).toInt(), cells.value(7).toInt()});
    }
    return rows;
}

QList<int> runs(const QImage& image, QPoint start, QPoint step, int count) {
    QList<int> lengths;
    for (int i = 0; i < count; ++i) {
        const QPoint here = start + i * step;
        if (i == 0 || image.pixel(here) != image.pixel(here - step)) {
            lengths.append(0);
        }
        ++lengths.back();
    }
    return lengths;
}

// The E as the X server holds the window's pixels: its black bounds, and the five bands along the
// open edge, the only edge that crosses the bars and gaps. The initial calibration's E is square,
// so the bands down are the bands across.
DrawnE shown_e(const QWidget& window) {
    const QImage shown =
        window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    QRect e;
    for (int y = kOptotypeArea.top(); y <= kOptotypeArea.bottom(); ++y) {
        for (int x = kOptotypeArea.left(); x <= kOptotypeArea.right(); ++x) {
            if (shown.pixel(x, y) == kBlack) {
                e |= QRect(x, y, 1, 1);
            }
        }
    }
    if (e.isEmpty()) {
        return {};
    }
    QList<int> bands;
    for (const QList<int>& line :
         {runs(shown, e.topLeft(), {1, 0}, e.width()), runs(shown, e.bottomLeft(), {1, 0}, e.width()),
          runs(shown, e.topLeft(), {0, 1}, e.height()), runs(shown, e.topRight(), {0, 1}, e.height())}) {
        if (line.size() == 5) {
            bands += line;
        }
    }
    if (bands.size() != 5) {
        return {};  // not an E (yet): a window not painted is black
    }
    return {e.width(), e.height(), *std::min_element(bands.begin(), bands.end()),
            *std::max_element(bands.begin(), bands.end())};
}

// The report's worst error of each line, percent, for a calibration and the options given.
QList<double> report_errors(const QStringList& calibration, const QStringList& options) {
    QProcess report;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    report.setProcessEnvironment(environment);
    report.start(QStringLiteral(TIVOREL_PROGRAM),
                 QStringList{QStringLiteral("--accuracy")} + calibration + options);
    QList<double> errors;
    if (!report.waitForFinished(30000) || report.exitCode() != 0) {
        return errors;
    }
    for (const QString& line : QString::fromUtf8(report.readAllStandardOutput()).split(u'\n').mid(1)) {
        const QStringList cells = line.split(u' ', Qt::SkipEmptyParts);
        if (cells.size() == 11) {
            errors.append(cells[8].toDouble());
        }
    }
    return errors;
}

// The figure the manual screen shows, read from the X server's pixels in linear light against the
// box its twips give.
std::vector<Judged> figure_on_screen(const QWidget& form2) {
    const int shown = shown_image(form2);
    if (shown < 0) {
        return {};
    }
    const auto& image = control<OptotypeImage>(form2, image_name(shown));
    const QRectF box(image.twips_left() / 15, image.twips_top() / 15, image.twips_width() / 15,
                     image.twips_height() / 15);
    const QImage look =
        form2.screen()->grabWindow(form2.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    return read_figure(look, box, shown, image.optotype() == Optotype::landolt_ring);
}

// Whether the reading is of the whole figure at the box's place: a window not painted yet, or
// still showing the line before, reads otherwise.
bool reads_whole(const std::vector<Judged>& features) {
    return !features.empty() && std::all_of(features.begin(), features.end(), [](const Judged& feature) {
        return feature.tolerance != 0 || std::abs(feature.read - feature.ideal) <= 1;
    });
}

double worst_detail_error(const std::vector<Judged>& features) {
    double worst = 0;
    for (const Judged& feature : features) {
        if (feature.detail) {
            worst = std::max(worst, feature.error());
        }
    }
    return worst * 100;
}

}  // namespace

class TestAccuracyOnScreen : public ScreenTest {
    Q_OBJECT

private slots:
    void reportMatchesManualScreenLevelByLevel();
    void linearLightOnScreenMatchesReport_data();
    void linearLightOnScreenMatchesReport();
};

// The set-ups schools and clinics have: a 23-inch Full HD monitor (the square measures 61 mm) at
// the school's 5 m and at 3 m, and a 50-inch Full HD television (134 mm) at 5 m.
void TestAccuracyOnScreen::linearLightOnScreenMatchesReport_data() {
    QTest::addColumn<QString>("distance");
    QTest::addColumn<QString>("square");
    QTest::addColumn<bool>("screening");
    QTest::addColumn<bool>("subpixel");
    const struct {
        const char* name;
        const char* distance;
        const char* square;
    } setups[] = {{"61 mm at 500 cm", "500", "61"},
                  {"61 mm at 300 cm", "300", "61"},
                  {"134 mm at 500 cm", "500", "134"}};
    for (const auto& setup : setups) {
        for (const bool screening : {false, true}) {
            for (const bool subpixel : {false, true}) {
                QTest::addRow("%s, %s, %s", setup.name, screening ? "school's rings" : "eleven E lines",
                              subpixel ? "--subpixel" : "whole pixels")
                    << QString::fromLatin1(setup.distance) << QString::fromLatin1(setup.square) << screening
                    << subpixel;
            }
        }
    }
}

// Every line of the chart as the manual screen shows it, stepping down with "V": each bar, gap and
// stroke read in linear light is within its tolerance with sub-pixel edges, and the worst of the
// detail agrees with the report within half a point, by either rule.
void TestAccuracyOnScreen::linearLightOnScreenMatchesReport() {
    QFETCH(QString, distance);
    QFETCH(QString, square);
    QFETCH(bool, screening);
    QFETCH(bool, subpixel);
    const QStringList calibration{QStringLiteral("--distance"),   distance,
                                  QStringLiteral("--vertical"),   square,
                                  QStringLiteral("--horizontal"), square};
    QStringList options;
    RunSetup run;
    if (screening) {
        options << QStringLiteral("--screening");
        run.chart = kSchoolScreening;
        run.optotype = Optotype::landolt_ring;
    }
    if (subpixel) {
        options << QStringLiteral("--subpixel");
        run.edges = EdgeRule::subpixel;
    }
    const QList<double> report = report_errors(calibration, options);
    const int lines = screening ? 3 : 11;
    QCOMPARE(report.size(), lines);

    ProgramUnderTest program(run);
    QVERIFY(program.start_shown());
    control<QLineEdit>(program.form1(), "Text1").setText(distance);
    control<QLineEdit>(program.form1(), "Text2").setText(square);
    control<QLineEdit>(program.form1(), "Text3").setText(square);
    QList<std::vector<Judged>> seen;
    ModalScript script({[&](QWidget& form2) {
        for (int level = 1; level <= lines; ++level) {
            std::vector<Judged> features;
            const auto whole_figure_shown = [&] {
                features = figure_on_screen(form2);
                return reads_whole(features);
            };
            if (!QTest::qWaitFor(whole_figure_shown, 5000)) {
                break;
            }
            seen.append(features);
            if (level < lines && !click(form2, "Command6")) {  // V
                break;
            }
            QTest::qWait(100);
        }
        form2.close();
    }});
    QVERIFY(click(program.form1(), "Command1"));
    QVERIFY(script.finished());
    QCOMPARE(seen.size(), lines);
    for (int i = 0; i < lines; ++i) {
        const double on_screen = worst_detail_error(seen[i]);
        const QByteArray line = "line " + QByteArray::number(i + 1) + ": screen " +
                                QByteArray::number(on_screen, 'f', 2) + " %, report " +
                                QByteArray::number(report[i], 'f', 1) + " %";
        qInfo("%s", line.constData());
        QVERIFY2(std::abs(on_screen - report[i]) <= 0.5, line.constData());
        for (const Judged& feature : seen[i]) {
            QVERIFY2(!subpixel || feature.within(), (line + ", " + judged_text(feature)).constData());
        }
    }
}

void TestAccuracyOnScreen::reportMatchesManualScreenLevelByLevel() {
    const QList<DrawnE> report = report_for_initial_calibration();
    QCOMPARE(report.size(), 11);

    ProgramUnderTest run;
    QVERIFY(run.start_shown());
    QList<DrawnE> measured;
    ModalScript script({[&](QWidget& form2) {
        DrawnE previous;
        for (int level = 1; level <= 11; ++level) {
            // Every level has its own size, so a new size means the window shows the new level.
            DrawnE current;
            const auto new_e_shown = [&] {
                current = shown_e(form2);
                return current.width > 0 && current.width != previous.width;
            };
            if (!QTest::qWaitFor(new_e_shown, 5000)) {
                break;
            }
            previous = current;
            measured.append(previous);
            if (level < 11 && !click(form2, "Command6")) {  // V
                break;
            }
        }
        form2.close();
    }});
    QVERIFY(click(run.form1(), "Command1"));

    QVERIFY(script.finished());
    QCOMPARE(measured.size(), 11);
    for (int i = 0; i < 11; ++i) {
        QCOMPARE(measured[i], report[i]);
    }
}

}  // namespace tivorel::testing

QTEST_MAIN(tivorel::testing::TestAccuracyOnScreen)
#include "tst_accuracy_on_screen.moc"

#include <QProcess>
#include <QScreen>
#include <QTest>

#include "tests/screen_harness.h"

// What a user would check: the report for the initial calibration against the E that the manual
// screen shows in a real X server, stepping down with "V" from level 1 to level 11.
namespace tivorel::testing {
namespace {

constexpr QRgb kBlack = 0xff000000;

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

}  // namespace

class TestAccuracyOnScreen : public ScreenTest {
    Q_OBJECT

private slots:
    void reportMatchesManualScreenLevelByLevel();
};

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

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "tests/print/silent_print_server.h"
#include "tests/running_program.h"

// After the toolkit's headers: Xlib defines macros that clash with their names.
#include "tests/x_bell_counter.h"

using namespace Qt::StringLiterals;

// The real program with a print server that takes the connection and never answers: ｐｒｉｎｔ
// holds up nothing, the test goes on, and END ends the program at once. Each presentation is seen
// as the X bell it rings when no sound server answers.
namespace tivorel::testing {
namespace {

constexpr int kPresentationTimeoutMs = 10000;
// The controls the run clicks, as the windows' designs place them.
constexpr TwipsRect kMeasurementMode{6480, 6240, 2295, 615};  // Form1 "Ⅱ 視力測定モードへ "
constexpr TwipsRect kPrint{13200, 8640, 735, 375};            // Form4 "ｐｒｉｎｔ"
constexpr TwipsRect kUnsure{13200, 4800, 495, 495};           // Form4 "？"
constexpr TwipsRect kManualMode{4560, 120, 2055, 375};        // Form4 "Ⅰ マニュアルモードへ"
constexpr TwipsRect kEnd{10680, 120, 855, 375};               // Form2 "END"

class TestPrintServerHangs : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        x_bells_ = std::make_unique<XBellCounter>();
        QVERIFY2(x_bells_->ready(), "no X server with the XKB extension");
        QVERIFY(server_.isListening());
    }
    // The program ends before the server closes, so that nothing but END could have freed it.
    void cleanupTestCase() { server_.close(); }

    void theTestGoesOnWhilePrintingWaitsAndEndEndsIt();

private:
    print_test::SilentPrintServer server_;
    std::unique_ptr<XBellCounter> x_bells_;
};

void TestPrintServerHangs::theTestGoesOnWhilePrintingWaitsAndEndEndsIt() {
    const QTemporaryDir nowhere;
    QVERIFY(nowhere.isValid());
    RunningProgram program({QString::fromUtf8(TIVOREL_PROGRAM)},
                           {{u"CUPS_SERVER"_s, server_.socket()},
                            {u"PULSE_SERVER"_s, u"unix:"_s + nowhere.filePath(u"no-server"_s)}});
    QVERIFY(program.started());
    QVERIFY(program.waitForWindow(u"Form1"_s));
    program.click(kMeasurementMode);
    QVERIFY(program.waitForWindow(u"Form4"_s));
    QTRY_COMPARE_WITH_TIMEOUT(x_bells_->rung_so_far(), 1, kPresentationTimeoutMs);

    program.click(kPrint);
    QElapsedTimer since_print;
    since_print.start();
    // An answer presents a new E, and the other mode screen opens with one.
    int presentations = 1;
    for (const TwipsRect& place : {kUnsure, kManualMode}) {
        program.click(place);
        ++presentations;
        QTRY_COMPARE_WITH_TIMEOUT(x_bells_->rung_so_far(), presentations, kPresentationTimeoutMs);
    }
    qInfo("%d presentations within %lld ms of ｐｒｉｎｔ", presentations - 1,
          static_cast<long long>(since_print.elapsed()));
    QVERIFY(program.waitForWindow(u"Form2"_s));

    program.click(kEnd);
    QElapsedTimer since_end;
    since_end.start();
    QVERIFY(program.endsCleanly());
    qInfo("ended with status 0 %lld ms after END", static_cast<long long>(since_end.elapsed()));
}

}  // namespace
}  // namespace tivorel::testing

QTEST_GUILESS_MAIN(tivorel::testing::TestPrintServerHangs)
#include "tst_print_server_hangs.moc"

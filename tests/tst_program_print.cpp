#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <memory>

#include "tests/print/late_print_server.h"
#include "tests/print/pdf_probe.h"
#include "tests/program_controls.h"
#include "tests/running_program.h"

using namespace Qt::StringLiterals;

// The real program printing on the private CUPS server, whose default printer makes a PDF file of
// each job: a hard copy asked for just before END is not lost, also when the print server answers
// late, and END still ends the program at once.
namespace tivorel::testing {
namespace {

using namespace places;

// A job usually completes within seconds; a loaded machine may need far longer.
constexpr int kJobTimeoutMs = 120000;
// The program waits at most a second on a print system that answers before it ends; the clicks and
// the closing take well under a second more.
constexpr int kEndsAtOnceMs = 3000;

class TestProgramPrint : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(!qEnvironmentVariableIsEmpty("CUPS_SERVER"),
                 "CUPS_SERVER is not set: run this test through CTest");
        QVERIFY(nowhere_.isValid());
    }

    void endRightAfterPrintEndsAndThePageArrives_data();
    void endRightAfterPrintEndsAndThePageArrives();

private:
    QTemporaryDir nowhere_;
};

void TestProgramPrint::endRightAfterPrintEndsAndThePageArrives_data() {
    QTest::addColumn<int>("lateness_ms");
    QTest::newRow("print server answers at once") << 0;
    // The job is still with the print server when END comes, a fraction of a second after ｐｒｉｎｔ.
    QTest::newRow("print server answers half a second late") << 500;
}

void TestProgramPrint::endRightAfterPrintEndsAndThePageArrives() {
    QFETCH(int, lateness_ms);
    QString print_server = qEnvironmentVariable("CUPS_SERVER");
    std::unique_ptr<print_test::LatePrintServer> late_server;
    if (lateness_ms > 0) {
        late_server = std::make_unique<print_test::LatePrintServer>(print_server,
                                                                    std::chrono::milliseconds(lateness_ms));
        QVERIFY(late_server->isListening());
        print_server = late_server->socket();
    }
    const print_test::PrintedPdf job(print_test::pdfOutputDir());
    // No sound server: the program need not wait for one to end.
    RunningProgram program({QString::fromUtf8(TIVOREL_PROGRAM)},
                           {{u"PULSE_SERVER"_s, u"unix:"_s + nowhere_.filePath(u"no-server"_s)},
                            {u"CUPS_SERVER"_s, print_server}});
    QVERIFY(program.started());
    QVERIFY(program.waitForWindow(u"Form1"_s));
    program.click(form1::kMeasurementMode);
    QVERIFY(program.waitForWindow(u"Form4"_s));

    QElapsedTimer since_clicks;
    since_clicks.start();
    program.click({form4::kPrint, form4::kEnd});

    QVERIFY(program.endsCleanly());
    const qint64 ended_after = since_clicks.elapsed();
    qInfo("ended with status 0 %lld ms after the clicks on ｐｒｉｎｔ and END began",
          static_cast<long long>(ended_after));
    QVERIFY(ended_after < kEndsAtOnceMs);
    // Waited for without QTRY's doubled wait on failure: a page dropped would outlast the test's limit.
    QVERIFY2(QTest::qWaitFor([&] { return job.isComplete(); }, kJobTimeoutMs), "the page did not arrive");
    QCOMPARE(print_test::pdfPageCount(job.path()), 1);
    if (late_server) {
        QVERIFY(late_server->answersHeld() > 0);
    }
}

}  // namespace
}  // namespace tivorel::testing

QTEST_GUILESS_MAIN(tivorel::testing::TestProgramPrint)
#include "tst_program_print.moc"

// The hard copy of the measurement screen on a real printer: the private CUPS server's PDF queue,
// which is its default printer.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTimer>
#include <QToolTip>

#include "tests/form4_test_support.h"

namespace tivorel::testing {

namespace {

using namespace Qt::StringLiterals;

// A job usually completes within seconds; a loaded machine may need far longer.
constexpr int kJobTimeoutMs = 120000;
constexpr int kRasterDpi = 100;

}  // namespace

class TestForm4Print : public ScreenTest {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(!qEnvironmentVariableIsEmpty("CUPS_SERVER"),
                 "CUPS_SERVER is not set: run this test through CTest");
        QVERIFY2(QDir(print_test::pdfOutputDir()).exists(), "TIVOREL_TEST_PDF_DIR names no folder");
        QVERIFY(!QPrinterInfo::defaultPrinter().isNull());
    }

    void resultStateGoesToTheDefaultPrinterAsOnScreen();
};

void TestForm4Print::resultStateGoesToTheDefaultPrinterAsOnScreen() {
    Form4Run run;
    run.calibration.distance = "450";
    OpenForm4 form4(run);
    QVERIFY(QTest::qWaitForWindowExposed(&form4.window));
    QVERIFY(answer(run, form4, u"CCCCWW"_s));
    QVERIFY(in_result_state(form4));
    widget(form4, "Command10").setFocus();
    const Form4Snapshot before = snapshot(form4, run.fields);
    const print_test::PrintedPdf job(print_test::pdfOutputDir());
    // Any dialog that comes up is closed, so that the test fails instead of hanging.
    ModalScript no_dialog({});

    QVERIFY(click(form4, "Command10"));

    QVERIFY(snapshot(form4, run.fields) == before);
    QTRY_VERIFY_WITH_TIMEOUT(job.isComplete(), kJobTimeoutMs);
    QCOMPARE(no_dialog.seen(), QStringList());
    QVERIFY(!QToolTip::isVisible());
    QVERIFY2(QFileInfo(job.path()).fileName().startsWith(u"Form4-job_"_s), qPrintable(job.path()));
    QCOMPARE(print_test::pdfPageCount(job.path()), 1);
    const QImage page = print_test::rasterisePdf(job.path(), kRasterDpi);
    QVERIFY(!page.isNull());

    // The page layout that the default printer gives a new job.
    QPrinter default_printer(QPrinter::HighResolution);
    default_printer.setPrinterName(QPrinterInfo::defaultPrinter().printerName());
    const QRectF printable = default_printer.pageLayout().paintRect(QPageLayout::Inch);
    const QString mismatch =
        page_mismatch(page, before.look, form4, fitted_placement(before.look.size(), printable, kRasterDpi));
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

}  // namespace tivorel::testing

QTEST_MAIN(tivorel::testing::TestForm4Print)
#include "tst_form4_print.moc"

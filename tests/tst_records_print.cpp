// The records window's ｐｒｉｎｔ on a real printer: the private CUPS server's PDF queue, which is
// its default printer.
#include <QDir>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTest>

#include "screens/record_list_pages.h"
#include "tests/print/pdf_probe.h"
#include "tests/records_test_support.h"

namespace tivorel::testing {
namespace {

// A job usually completes within seconds; a loaded machine may need far longer.
constexpr int kJobTimeoutMs = 120000;
constexpr int kRasterDpi = 50;

class TestRecordsPrint : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(!qEnvironmentVariableIsEmpty("CUPS_SERVER"),
                 "CUPS_SERVER is not set: run this test through CTest");
        QVERIFY2(QDir(print_test::pdfOutputDir()).exists(), "TIVOREL_TEST_PDF_DIR names no folder");
        QVERIFY(!QPrinterInfo::defaultPrinter().isNull());
    }

    // A class of 40: two A4 pages, each with its heading and the class's rows, in black on white.
    void theClassListGoesToTheDefaultPrinterOnA4Pages() {
        QByteArray list = "番号,氏名\r\n";
        for (int pupil = 1; pupil <= 40; ++pupil) {
            list += QByteArray::number(pupil) + ",児童 " + QByteArray::number(pupil) + "\r\n";
        }
        RecordsRun run(list, true);
        QVERIFY(run.keeper);
        run.keeper->take(first_line_result());
        const std::vector<QImage> pages = record_list_pages(*run.keeper);
        QCOMPARE(pages.size(), 2u);
        const print_test::PrintedPdf job(print_test::pdfOutputDir());

        QTest::mouseClick(run.window->findChild<QPushButton*>(u"PrintRecords"_s), Qt::LeftButton);

        QTRY_VERIFY_WITH_TIMEOUT(job.isComplete(), kJobTimeoutMs);
        QCOMPARE(print_test::pdfPageCount(job.path()), 2);
        const QImage printed = print_test::rasterisePdf(job.path(), kRasterDpi);
        QVERIFY(!printed.isNull());
        // A4 at 50 dots per inch is 413 by 585.
        QVERIFY2(qAbs(printed.width() - 413) <= 2 && qAbs(printed.height() - 585) <= 2,
                 qPrintable(u"%1x%2"_s.arg(printed.width()).arg(printed.height())));
        // The words and the table's lines, from the heading down to the page's last row.
        const QRect ink = print_test::boundsOfColour(printed, Qt::black, 100);
        QVERIFY2(ink.top() < printed.height() / 8 && ink.bottom() > printed.height() * 3 / 4,
                 qPrintable(u"ink from %1 to %2"_s.arg(ink.top()).arg(ink.bottom())));
    }
};

}  // namespace
}  // namespace tivorel::testing

QTEST_MAIN(tivorel::testing::TestRecordsPrint)
#include "tst_records_print.moc"

// The private CUPS server that print tests run against: its PDF queue is the default printer,
// and what Qt prints on it comes back as a PDF of the same size and place on the page.
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QtTest>

#include <cstdlib>

#include "tests/print/pdf_probe.h"

using namespace Qt::StringLiterals;

namespace tivorel::testing {
namespace {

const QString kQueue = u"tivorel-pdf"_s;
constexpr int kRasterDpi = 50;
// A job usually completes within seconds; a loaded machine may need far longer.
constexpr int kJobTimeoutMs = 120000;
// Anti-aliasing and rounding may move an edge by one pixel at the raster resolution.
constexpr int kEdgeSlackPx = 1;
constexpr int kColourTolerance = 60;

// Where a rectangle given in inches lands on a page rendered at `dpi`.
QRect inchesToPixels(const QRectF& inches, int dpi) {
    return QRect(qRound(inches.x() * dpi), qRound(inches.y() * dpi), qRound(inches.width() * dpi),
                 qRound(inches.height() * dpi));
}

bool edgesMatch(const QRect& found, const QRect& expected) {
    return std::abs(found.left() - expected.left()) <= kEdgeSlackPx &&
           std::abs(found.top() - expected.top()) <= kEdgeSlackPx &&
           std::abs(found.right() - expected.right()) <= kEdgeSlackPx &&
           std::abs(found.bottom() - expected.bottom()) <= kEdgeSlackPx;
}

QString describe(const QRect& rect) {
    return u"(%1,%2 %3x%4)"_s.arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

}  // namespace

class TestCupsFixture : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QLocale::setDefault(QLocale::c());
        QVERIFY2(!qEnvironmentVariableIsEmpty("CUPS_SERVER"),
                 "CUPS_SERVER is not set: run this test through CTest");
        QVERIFY2(QDir(print_test::pdfOutputDir()).exists(), "TIVOREL_TEST_PDF_DIR names no folder");
    }

    void thePdfQueueIsTheDefaultPrinter() {
        QCOMPARE(QPrinterInfo::defaultPrinter().printerName(), kQueue);
        const QPrinter printer;
        QCOMPARE(printer.printerName(), kQueue);
        QCOMPARE(printer.outputFormat(), QPrinter::NativeFormat);
    }

    void aPrintedRectangleKeepsItsColourPlaceAndSize() {
        const print_test::PrintedPdf job(print_test::pdfOutputDir());
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(u"cups fixture proof"_s);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setFullPage(true);
        const QRectF rectangleInches(1.0, 1.5, 3.0, 2.0);
        {
            QPainter painter;
            QVERIFY(painter.begin(&printer));
            const int dpi = printer.resolution();
            painter.fillRect(QRectF(rectangleInches.topLeft() * dpi, rectangleInches.size() * dpi), Qt::red);
            QVERIFY(painter.end());
        }

        QTRY_VERIFY_WITH_TIMEOUT(job.isComplete(), kJobTimeoutMs);
        QVERIFY2(QFileInfo(job.path()).fileName().startsWith(u"cups_fixture_proof-job_"_s),
                 qPrintable(job.path()));
        QCOMPARE(print_test::pdfPageCount(job.path()), 1);

        const QImage page = print_test::rasterisePdf(job.path(), kRasterDpi);
        QVERIFY(!page.isNull());
        const QSize a4 = QPageSize(QPageSize::A4).sizePixels(kRasterDpi);
        QVERIFY2(std::abs(page.width() - a4.width()) <= kEdgeSlackPx &&
                     std::abs(page.height() - a4.height()) <= kEdgeSlackPx,
                 qPrintable(u"page %1x%2"_s.arg(page.width()).arg(page.height())));

        const QRect expected = inchesToPixels(rectangleInches, kRasterDpi);
        const QRect red = print_test::boundsOfColour(page, Qt::red, kColourTolerance);
        QVERIFY2(edgesMatch(red, expected),
                 qPrintable(describe(red) + u" instead of "_s + describe(expected)));
        // Solid, not merely outlined: all but the edge pixels are red.
        const QRect inner = expected.adjusted(kEdgeSlackPx, kEdgeSlackPx, -kEdgeSlackPx, -kEdgeSlackPx);
        QVERIFY(print_test::countOfColour(page, Qt::red, kColourTolerance) >=
                qsizetype(inner.width()) * inner.height());
    }
};

}  // namespace tivorel::testing

QTEST_MAIN(tivorel::testing::TestCupsFixture)
#include "tst_cups_fixture.moc"

#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSet>
#include <QString>
#include <QStringList>

// Helpers for tests that print to the private CUPS server started by tests/print/cups-server.sh:
// find the PDF a print job produced, wait for it to be complete, and look at its pixels.
namespace tivorel::print_test {

// Folder where the server's PDF queue leaves finished jobs, from TIVOREL_TEST_PDF_DIR; empty
// when the test was started without the server.
QString pdfOutputDir();

// The PDF that one print job adds to the output folder. Make it before printing, so that files
// of earlier jobs are told apart; then wait for isComplete() with QTRY_VERIFY_WITH_TIMEOUT.
class PrintedPdf {
public:
    explicit PrintedPdf(const QString& dir);

    // PDFs added since construction, absolute paths, sorted.
    QStringList newFiles() const;
    // The added PDF, or empty unless exactly one was added.
    QString path() const;
    // CUPS job id in the added PDF's name (<title>-job_<id>.pdf), or 0.
    int jobId() const;
    // The PDF was added and the server no longer lists its job as unfinished, so the backend
    // has written all of it.
    bool isComplete() const;

private:
    QString dir_;
    QSet<QString> before_;
};

// Pages in a PDF (pdfinfo), 0 when it cannot be read.
int pdfPageCount(const QString& pdf);

// First page of a PDF rendered at `dpi` dots per inch (pdftoppm); null when that fails.
QImage rasterisePdf(const QString& pdf, int dpi);

// Smallest rectangle holding every pixel whose red, green and blue each lie within `tolerance`
// of `colour`; empty when there is none.
QRect boundsOfColour(const QImage& image, const QColor& colour, int tolerance);

// Number of such pixels.
qsizetype countOfColour(const QImage& image, const QColor& colour, int tolerance);

}  // namespace tivorel::print_test

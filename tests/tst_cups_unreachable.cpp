// Printing when no CUPS server answers: there is no printer, and painting on a QPrinter gives
// up at once instead of waiting for a server.
#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QtTest>

namespace tivorel::testing {

class TestCupsUnreachable : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QLocale::setDefault(QLocale::c());
        QVERIFY(no_server_here_.isValid());
        // The CUPS library reads CUPS_SERVER once per process, so it is set before any printer
        // is looked up. Nothing listens on a socket path inside a fresh empty folder.
        qputenv("CUPS_SERVER", QFile::encodeName(no_server_here_.filePath(QStringLiteral("cups.sock"))));
    }

    void thereIsNoPrinter() {
        QVERIFY(QPrinterInfo::defaultPrinter().isNull());
        QVERIFY(QPrinterInfo::availablePrinters().isEmpty());
    }

    void paintingOnThePrinterFails() {
        QPrinter printer(QPrinter::HighResolution);
        QPainter painter;
        QVERIFY(!painter.begin(&printer));
    }

private:
    QTemporaryDir no_server_here_;
};

}  // namespace tivorel::testing

QTEST_MAIN(tivorel::testing::TestCupsUnreachable)
#include "tst_cups_unreachable.moc"

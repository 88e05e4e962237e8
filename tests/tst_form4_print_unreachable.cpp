// Printing the measurement screen when no CUPS server answers: there is no default printer, so the
// print dialog lets the user pick a printer or a PDF file.
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>

#include <functional>

#include "tests/form4_test_support.h"

namespace tivorel::testing {

namespace {

using namespace Qt::StringLiterals;

// Acts on the print dialog once it is up, from within its own event loop.
class PrintDialogScript {
public:
    explicit PrintDialogScript(std::function<void(QPrintDialog&)> act) : act_(std::move(act)) {
        QObject::connect(&poll_, &QTimer::timeout, &poll_, [this] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            if (dialog != nullptr && dialog->isVisible() && !seen) {
                seen = true;
                act_(*dialog);
            }
        });
        poll_.start(10);
    }

    bool seen = false;

private:
    std::function<void(QPrintDialog&)> act_;
    QTimer poll_;
};

// The window in front with the focus on ｐｒｉｎｔ, as when the user is about to press it or has
// just closed the print dialog.
bool in_front(Form4& form4) {
    form4.activateWindow();
    widget(form4, "Command10").setFocus();
    return QTest::qWaitForWindowActive(&form4);
}

}  // namespace

class TestForm4PrintUnreachable : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(no_server_here_.isValid());
        // The CUPS library reads CUPS_SERVER once per process, so it is set before any printer is
        // looked up. Nothing listens on a socket path inside a fresh empty folder.
        qputenv("CUPS_SERVER", QFile::encodeName(no_server_here_.filePath(u"cups.sock"_s)));
        pin_form4_locale();
        QVERIFY(QPrinterInfo::defaultPrinter().isNull());
    }
    void init() { QToolTip::hideText(); }

    void closingThePrintDialogChangesNothing();
    void printDialogCanPrintToAPdfFile();

private:
    QTemporaryDir no_server_here_;
};

void TestForm4PrintUnreachable::closingThePrintDialogChangesNothing() {
    Form4Run run;
    OpenForm4 form4(run);
    QVERIFY(QTest::qWaitForWindowExposed(&form4.window));
    answer(run, form4, u"CCW"_s);
    press(form4, 'C');  // pending while the dialog is up
    QVERIFY(in_front(form4.window));
    const Form4Snapshot before = snapshot(form4, run.fields);
    PrintDialogScript script([](QPrintDialog& dialog) { dialog.reject(); });

    click(form4, "Command10");

    QVERIFY(script.seen);
    QVERIFY(!QToolTip::isVisible());
    QVERIFY(in_front(form4.window));
    QVERIFY(snapshot(form4, run.fields) == before);
    run.clock.run_for(kAnswerDelayMs);
    QCOMPARE(run.fields.counters, (StaircaseCounters{1, 0}));
}

void TestForm4PrintUnreachable::printDialogCanPrintToAPdfFile() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString pdf = folder.filePath(u"form4.pdf"_s);
    Form4Run run;
    OpenForm4 form4(run);
    answer(run, form4, u"CCWW"_s);
    QVERIFY(in_front(form4.window));
    const Form4Snapshot before = snapshot(form4, run.fields);
    QRectF printable_inches;
    PrintDialogScript script([&](QPrintDialog& dialog) {
        // What a user does: choose the file at the end of the printer list, type its name, press
        // Print. The names are those of the toolkit's dialog on this platform.
        auto* printers = dialog.findChild<QComboBox*>(u"printers"_s);
        auto* file_name = dialog.findChild<QLineEdit*>(u"filename"_s);
        if (printers == nullptr || file_name == nullptr) {
            dialog.reject();
            return;
        }
        printers->setCurrentIndex(printers->count() - 1);
        file_name->setText(pdf);
        dialog.accept();
        printable_inches = dialog.printer()->pageLayout().paintRect(QPageLayout::Inch);
    });

    click(form4, "Command10");

    QVERIFY(script.seen);
    QVERIFY(!QToolTip::isVisible());
    QVERIFY(in_front(form4.window));
    QVERIFY(snapshot(form4, run.fields) == before);
    QCOMPARE(print_test::pdfPageCount(pdf), 1);
    constexpr int kDpi = 100;
    const QImage page = print_test::rasterisePdf(pdf, kDpi);
    QVERIFY(!page.isNull());
    const QString mismatch =
        page_mismatch(page, before.look, form4, fitted_placement(before.look.size(), printable_inches, kDpi));
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

}  // namespace tivorel::testing

QTEST_MAIN(tivorel::testing::TestForm4PrintUnreachable)
#include "tst_form4_print_unreachable.moc"

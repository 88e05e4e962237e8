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

#include <chrono>
#include <functional>

#include "tests/form4_test_support.h"

namespace tivorel::testing {

namespace {

using namespace Qt::StringLiterals;

// Acts on the print dialog once it is up, from within its own event loop; any other window that
// comes up modal is closed.
ModalScript print_dialog_script(std::function<void(QPrintDialog&)> act) {
    return ModalScript({[act = std::move(act)](QWidget& modal) {
        if (auto* dialog = qobject_cast<QPrintDialog*>(&modal)) {
            act(*dialog);
        } else {
            QFAIL("a modal window that is not the print dialog came up");
        }
    }});
}

// The window in front with the focus on ｐｒｉｎｔ, as when the user is about to press it or has
// just closed the print dialog.
bool in_front(Form4& form4) {
    form4.activateWindow();
    widget(form4, "Command10").setFocus();
    return QTest::qWaitForWindowActive(&form4);
}

}  // namespace

class TestForm4PrintUnreachable : public ScreenTest {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(no_server_here_.isValid());
        // The CUPS library reads CUPS_SERVER once per process, so it is set before any printer is
        // looked up. Nothing listens on a socket path inside a fresh empty folder.
        qputenv("CUPS_SERVER", QFile::encodeName(no_server_here_.filePath(u"cups.sock"_s)));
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
    QVERIFY(answer(run, form4, u"CCW"_s));
    QVERIFY(press(form4, 'C'));  // pending while the dialog is up
    QVERIFY(in_front(form4.window));
    const Form4Snapshot before = snapshot(form4, run.fields);
    const ModalScript script = print_dialog_script([](QPrintDialog& dialog) { dialog.reject(); });

    QVERIFY(click(form4, "Command10"));

    // The dialog comes up once the print system has answered that there is no default printer.
    QTRY_VERIFY(script.finished());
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
    QVERIFY(answer(run, form4, u"CCWW"_s));
    QVERIFY(in_front(form4.window));
    const Form4Snapshot before = snapshot(form4, run.fields);
    QRectF printable_inches;
    const ModalScript script = print_dialog_script([&](QPrintDialog& dialog) {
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

    QVERIFY(click(form4, "Command10"));

    QTRY_VERIFY(script.finished());
    QTRY_COMPARE(print_test::pdfPageCount(pdf), 1);
    QVERIFY(hard_copies_sent_within(std::chrono::minutes(1)));
    QVERIFY(!QToolTip::isVisible());
    QVERIFY(in_front(form4.window));
    QVERIFY(snapshot(form4, run.fields) == before);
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

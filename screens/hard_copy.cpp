#include "screens/hard_copy.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QWidget>

namespace tivorel {

namespace {

using namespace Qt::StringLiterals;

std::unique_ptr<QPrinter> high_resolution_printer() {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // Also the name of the print job.
    printer->setDocName(u"Form4"_s);
    return printer;
}

// The largest place for a picture of this size inside area that keeps its proportions, in the
// middle of the area.
QRect fitted_in_middle(QSize picture, const QRect& area) {
    const QSize size = picture.scaled(area.size(), Qt::KeepAspectRatio);
    return QRect(area.left() + (area.width() - size.width()) / 2,
                 area.top() + (area.height() - size.height()) / 2, size.width(), size.height());
}

}  // namespace

std::unique_ptr<QPrinter> SystemPrinter::choose_printer(QWidget& window) {
    auto printer = high_resolution_printer();
    const QPrinterInfo default_printer = QPrinterInfo::defaultPrinter();
    if (!default_printer.isNull()) {
        printer->setPrinterName(default_printer.printerName());
        return printer;
    }
    QPrintDialog dialog(printer.get(), &window);
    // The hard copy is always one page.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (dialog.exec() != QDialog::Accepted) {
        return nullptr;
    }
    return printer;
}

bool print_picture(QPrinter& printer, const QImage& picture) {
    QPainter painter;
    if (!painter.begin(&printer)) {
        return false;
    }
    // The printer as a paint device is the printable area of the page.
    const QRect printable(0, 0, printer.width(), printer.height());
    painter.drawImage(fitted_in_middle(picture.size(), printable), picture);
    return painter.end();
}

HardCopyOutcome print_hard_copy(QWidget& window, HardCopyPrinter& printer) {
    // Taken at the press, before a dialog could cover the window or a tick change it.
    const QImage client_area = window.grab().toImage();
    const std::unique_ptr<QPrinter> chosen = printer.choose_printer(window);
    if (!chosen) {
        return HardCopyOutcome::not_wanted;
    }
    return print_picture(*chosen, client_area) ? HardCopyOutcome::printed : HardCopyOutcome::failed;
}

}  // namespace tivorel

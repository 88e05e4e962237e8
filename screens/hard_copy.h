#pragma once

#include <memory>

#include <QImage>
#include <QPrinter>

class QWidget;

namespace tivorel {

// Where a hard copy goes. The program asks the system; a test hands over a printer that writes a
// PDF file, or one that cannot print.
class HardCopyPrinter {
public:
    virtual ~HardCopyPrinter() = default;
    // A printer set up for one hard copy of window, or none when the user decided not to print.
    virtual std::unique_ptr<QPrinter> choose_printer(QWidget& window) = 0;
};

// The default printer, without asking. Without one, the toolkit's print dialog lets the user pick
// a printer or a PDF file.
class SystemPrinter final : public HardCopyPrinter {
public:
    std::unique_ptr<QPrinter> choose_printer(QWidget& window) override;
};

enum class HardCopyOutcome {
    printed,
    not_wanted,  // the user closed the print dialog without printing
    failed,      // the printer could not start or finish the page
};

// One page with the picture as large as the printable area allows, proportions kept, centred.
bool print_picture(QPrinter& printer, const QImage& picture);

// Prints the window's client area as it looks on screen at this moment. Nothing of the window
// changes, whatever the printer does.
HardCopyOutcome print_hard_copy(QWidget& window, HardCopyPrinter& printer);

}  // namespace tivorel

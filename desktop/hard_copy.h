#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <QImage>
#include <QPrinter>

#include "desktop/window_timer.h"

class QWidget;

namespace tivorel {

// How long a hard copy may wait on the print system before it counts as failed. A print system
// that works takes a page within a second or two, a slow network print server within seconds; a
// server that has gone quiet is told to the examiner while the person tested is still there. The
// time the user spends in the print dialog does not count.
inline constexpr std::int32_t kHardCopyTimeoutMs = 30000;

// What the system calls each thread that waits on the print system (top, a debugger, /proc).
inline constexpr char kPrintSystemThreadName[] = "print system";

// A printer for one hard copy, as the print system offers it.
struct OfferedPrinter {
    std::unique_ptr<QPrinter> printer;
    // The system has no default printer: the user picks a printer or a file first.
    bool needs_choice = false;
};

// Where a hard copy goes. The program asks the system; a test hands over a printer that writes a
// PDF file, or one that cannot print.
class HardCopyPrinter {
public:
    virtual ~HardCopyPrinter() = default;
    // Asked on a thread of the hard copy's own, where it may wait on the print system for as long
    // as that takes.
    virtual OfferedPrinter offer_printer() = 0;
    // On the windows' thread, once offer_printer() answered that the user must choose: whether the
    // user chose where `printer` prints, false when they decided not to print.
    virtual bool let_user_choose(QPrinter& printer, QWidget& window) = 0;
};

// The default printer, without asking. Without one, the toolkit's print dialog lets the user pick
// a printer or a PDF file.
class SystemPrinter final : public HardCopyPrinter {
public:
    OfferedPrinter offer_printer() override;
    bool let_user_choose(QPrinter& printer, QWidget& window) override;
};

// One page with the picture as large as the printable area allows, proportions kept, centred.
bool print_picture(QPrinter& printer, const QImage& picture);
// One page for each picture, in order.
bool print_pictures(QPrinter& printer, const std::vector<QImage>& pages);

// Starts a hard copy of the window's client area as it looks at this moment and returns at once:
// the print system is asked, and the page sent, on threads of their own. `failed` runs on the
// window's thread when the page could not be printed, or not within kHardCopyTimeoutMs of waiting
// on the print system; never once the window is gone, nor when the user closed the print dialog.
// The deadline is a timer of the window, made by make_timer. Nothing of the window changes,
// whatever the printer does.
void print_hard_copy(QWidget& window, HardCopyPrinter& printer, const TimerFactory& make_timer,
                     std::function<void()> failed);

// The same for pages drawn beforehand, such as a list of A4 pages: printed one after another on the
// printer the print system offers, under the same deadline.
void print_pages(QWidget& window, std::vector<QImage> pages, HardCopyPrinter& printer,
                 const TimerFactory& make_timer, std::function<void()> failed);

// Waits at most `limit` until no hard copy is with the print system; false when one still is.
bool hard_copies_sent_within(std::chrono::milliseconds limit);

}  // namespace tivorel

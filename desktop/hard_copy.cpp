#include "desktop/hard_copy.h"

#include <atomic>
#include <tuple>
#include <utility>

#include <QDeadlineTimer>
#include <QMutex>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QThread>
#include <QWaitCondition>
#include <QWidget>

#include "desktop/running_count.h"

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

// The threads that are with the print system. A thread that waits on a print system that never
// answers can be neither stopped nor joined: what it uses is never destroyed, so the process can
// end around it (app/main.cpp).
class PrintSystemThreads {
public:
    static PrintSystemThreads& all() {
        static auto* const threads = new PrintSystemThreads;
        return *threads;
    }

    // Runs work on a thread of its own, one at a time, then `then` on the thread of `context`
    // unless the context is gone by then.
    void run(std::function<void()> work, QObject& context, std::function<void()> then) {
        running_.started();
        QThread* thread = QThread::create([this, work = std::move(work)] {
            {
                // The toolkit sets up its print support at the first question, which two threads
                // must not do at once; the print system is asked one question at a time.
                const QMutexLocker one_at_a_time(&print_system_);
                work();
            }
            running_.ended();
        });
        thread->setObjectName(QString::fromLatin1(kPrintSystemThreadName));
        QObject::connect(thread, &QThread::finished, &context, std::move(then));
        QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
        thread->start();
    }

    bool none_running_within(std::chrono::milliseconds limit) { return running_.none_within(limit); }

private:
    QMutex print_system_;
    RunningCount running_;
};

// What a hard copy's threads share with the window's thread. Each thread has it alone while it
// runs; the window's thread reads it once the thread has answered.
struct HardCopyWork {
    HardCopyPrinter& printer;
    const std::vector<QImage> pages;
    const bool a4 = false;  // pages drawn for A4 paper rather than a window's picture
    OfferedPrinter offered;
    bool printed = false;
    // Set by a thread when its step is done, before the window's thread hears of it.
    std::atomic<bool> answered = false;
};

enum class Step { none, offer_then_print, print_chosen, ended };

bool print_work(HardCopyWork& work) {
    if (work.a4) {
        work.offered.printer->setPageSize(QPageSize(QPageSize::A4));
    }
    return print_pictures(*work.offered.printer, work.pages);
}

// One hard copy on its way, on the window's thread. It goes when it ends, or with the window.
class HardCopyJob final : public QObject {
public:
    HardCopyJob(QWidget& window, std::vector<QImage> pages, bool a4, HardCopyPrinter& printer,
                const TimerFactory& make_timer, std::function<void()> failed)
        : QObject(&window),
          window_(window),
          work_(std::make_shared<HardCopyWork>(printer, std::move(pages), a4)),
          failed_(std::move(failed)),
          deadline_(make_timer(window, u"HardCopyDeadline"_s, [this] { deadline_passed(); })) {}

    void start() {
        with_print_system(Step::offer_then_print, [](HardCopyWork& work) {
            work.offered = work.printer.offer_printer();
            if (work.offered.printer && !work.offered.needs_choice) {
                work.printed = print_work(work);
            }
        });
    }

private:
    // Each step waits on the print system on a thread of its own, under the deadline.
    void with_print_system(Step step, void (*act)(HardCopyWork&)) {
        step_ = step;
        work_->answered = false;
        deadline_->start(kHardCopyTimeoutMs);
        PrintSystemThreads::all().run(
            [work = work_, act] {
                act(*work);
                work->answered = true;
            },
            *this,
            [this, step] {
                if (step_ == step) {
                    answered();
                }
            });
    }

    void answered() {
        deadline_->stop();
        const OfferedPrinter& offered = work_->offered;
        if (step_ == Step::offer_then_print && offered.printer && offered.needs_choice) {
            const QPointer<HardCopyJob> still_here(this);  // the dialog runs events
            const bool chosen = work_->printer.let_user_choose(*offered.printer, window_);
            if (still_here.isNull()) {
                return;
            }
            if (chosen) {
                with_print_system(Step::print_chosen,
                                  [](HardCopyWork& work) { work.printed = print_work(work); });
            } else {
                end();  // the user decided not to print
            }
            return;
        }
        if (!work_->printed) {
            failed_();
        }
        end();
    }

    // The window's thread may not have heard yet of a step that is done.
    void deadline_passed() {
        if (work_->answered) {
            answered();
            return;
        }
        failed_();
        end();
    }

    // Whatever a thread still with the print system answers later goes unheard.
    void end() {
        deadline_->stop();
        step_ = Step::ended;
        deleteLater();
    }

    QWidget& window_;
    std::shared_ptr<HardCopyWork> work_;
    std::function<void()> failed_;
    std::unique_ptr<WindowTimer> deadline_;
    Step step_ = Step::none;
};

}  // namespace

OfferedPrinter SystemPrinter::offer_printer() {
    auto printer = high_resolution_printer();
    const QPrinterInfo default_printer = QPrinterInfo::defaultPrinter();
    if (!default_printer.isNull()) {
        printer->setPrinterName(default_printer.printerName());
        return {std::move(printer), false};
    }
    // The print dialog lists the printers as it opens: asked here first, it opens only when the
    // print system answers.
    std::ignore = QPrinterInfo::availablePrinterNames();
    return {std::move(printer), true};
}

bool SystemPrinter::let_user_choose(QPrinter& printer, QWidget& window) {
    QPrintDialog dialog(&printer, &window);
    // The hard copy is always one page.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    return dialog.exec() == QDialog::Accepted;
}

bool print_picture(QPrinter& printer, const QImage& picture) {
    return print_pictures(printer, {picture});
}

bool print_pictures(QPrinter& printer, const std::vector<QImage>& pages) {
    QPainter painter;
    if (!painter.begin(&printer)) {
        return false;
    }
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i > 0 && !printer.newPage()) {
            return false;
        }
        // The printer as a paint device is the printable area of the page.
        const QRect printable(0, 0, printer.width(), printer.height());
        painter.drawImage(fitted_in_middle(pages[i].size(), printable), pages[i]);
    }
    return painter.end();
}

void print_hard_copy(QWidget& window, HardCopyPrinter& printer, const TimerFactory& make_timer,
                     std::function<void()> failed) {
    // Taken at the press, before a dialog could cover the window or a tick change it.
    (new HardCopyJob(window, {window.grab().toImage()}, false, printer, make_timer, std::move(failed)))
        ->start();
}

void print_pages(QWidget& window, std::vector<QImage> pages, HardCopyPrinter& printer,
                 const TimerFactory& make_timer, std::function<void()> failed) {
    (new HardCopyJob(window, std::move(pages), true, printer, make_timer, std::move(failed)))->start();
}

bool hard_copies_sent_within(std::chrono::milliseconds limit) {
    return PrintSystemThreads::all().none_running_within(limit);
}

}  // namespace tivorel

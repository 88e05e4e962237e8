#include "screens/program.h"

#include <utility>

#include <QApplication>
#include <QEventLoop>

#include "desktop/fonts.h"
#include "desktop/monitors.h"
#include "desktop/text_encoding.h"
#include "screens/control_table.h"
#include "screens/form1.h"
#include "screens/form2.h"
#include "screens/form4.h"
#include "screens/mode_window.h"
#include "screens/record_keeper.h"
#include "screens/records_window.h"

namespace tivorel {
namespace {

// While a mode screen is open beside the records window it is not modal, so that the records
// window takes clicks; the top screen takes no input all the same.
class TopScreenInputBlock final : public QObject {
public:
    explicit TopScreenInputBlock(const QWidget& top_screen) : top_screen_(top_screen) {
        QApplication::instance()->installEventFilter(this);
    }
    ~TopScreenInputBlock() override { QApplication::instance()->removeEventFilter(this); }
    TopScreenInputBlock(const TopScreenInputBlock&) = delete;
    TopScreenInputBlock& operator=(const TopScreenInputBlock&) = delete;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        const auto* widget = qobject_cast<const QWidget*>(receiver);
        return widget != nullptr && widget->window() == &top_screen_ && is_input(event->type());
    }

private:
    static bool is_input(QEvent::Type type) {
        switch (type) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::Wheel:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::Shortcut:
            case QEvent::ShortcutOverride:
            case QEvent::Close:
                return true;
            default:
                return false;
        }
    }

    const QWidget& top_screen_;
};

}  // namespace

Program::Program(Seams seams, RunSetup run) : seams_(std::move(seams)), run_(run) {
    install_japanese_font_fallbacks();
    keep_control_faces_uncached();
    use_designed_control_style();
    form1_ = std::make_unique<Form1>(run_);
    QObject::connect(form1_.get(), &Form1::mode_screen_wanted, form1_.get(),
                     [this](ModeScreen screen) { run_mode_screens(screen); });
    QObject::connect(form1_.get(), &Form1::end_wanted, form1_.get(), [this] { end(); });
    if (run_.records && run_.records->opened) {
        RecordDisk& disk = seams_.record_disk != nullptr ? *seams_.record_disk : system_disk_;
        keeper_ = std::make_unique<RecordKeeper>(*run_.records->opened, run_.records->file, run_, disk,
                                                 cp932_codec());
        records_window_ = std::make_unique<RecordsWindow>(*keeper_, seams_);
        // The person tested answers on at the mode screen after the examiner's click.
        records_window_->cell_chosen = [this] {
            if (open_window_ != nullptr) {
                open_window_->activateWindow();
            }
        };
    }
}

Program::~Program() = default;

void Program::start() {
    centre_on(*form1_, form1_->screen());
    form1_->show();
    if (records_window_) {
        records_window_->show_beside(*form1_);
    }
}

void Program::run_mode_screens(ModeScreen first) {
    std::optional<ModeScreen> next = first;
    while (next && !ended_) {
        next = run_modal(*next);
    }
}

std::optional<ModeScreen> Program::run_modal(ModeScreen screen) {
    const std::unique_ptr<ModeWindow> window = make_window(screen);
    window->load();
    QEventLoop modal_run;
    QObject::connect(window.get(), &ModeWindow::closed, &modal_run, &QEventLoop::quit);
    open_window_ = window.get();
    modal_run_ = &modal_run;
    const std::unique_ptr<TopScreenInputBlock> block =
        keeper_ ? std::make_unique<TopScreenInputBlock>(*form1_) : nullptr;
    window->show_modal(monitor_of(*form1_));
    modal_run.exec(QEventLoop::DialogExec);
    open_window_ = nullptr;
    modal_run_ = nullptr;
    return ended_ ? std::nullopt : window->next_screen();
}

std::unique_ptr<ModeWindow> Program::make_window(ModeScreen screen) {
    ModeContext context{seams_, [this] { return form1_->calibration_texts(); }, [this] { end(); }, run_};
    if (keeper_) {
        context.measured = [this](const MeasuredResult& result) { keeper_->take(result); };
    }
    if (screen == ModeScreen::manual) {
        return std::make_unique<Form2>(form2_, context);
    }
    return std::make_unique<Form4>(form4_, context);
}

void Program::end() {
    if (ended_) {
        return;
    }
    ended_ = true;
    if (open_window_ != nullptr) {
        open_window_->vanish();
    }
    form1_->hide();
    if (records_window_) {
        records_window_->hide();
    }
    if (modal_run_ != nullptr) {
        modal_run_->quit();
    }
    seams_.exit_event_loops();
}

}  // namespace tivorel

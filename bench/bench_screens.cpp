// The presentation step on each mode screen against one repaint of the same window with nothing
// changed, the frames each presentation brings, and the pictures of the E against a plain fill of
// the same box; the same presentations and pictures with the Landolt ring against the E's. Prints
// the table's presentation and picture rows.

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "assets/optotype.h"
#include "bench/collector.h"
#include "bench/screen_context.h"
#include "bench/table.h"
#include "core/acuity.h"
#include "core/geometry.h"
#include "core/random_source.h"
#include "desktop/fonts.h"
#include "screens/control_table.h"
#include "screens/form2.h"
#include "screens/form4.h"
#include "screens/optotype_image.h"
#include "screens/twips.h"

namespace tivorel::bench {
namespace {

// A window's timer that ticks only when the benchmark says, so Form4's answer step can be timed
// without its delay.
class HandTimer final : public WindowTimer {
public:
    explicit HandTimer(std::function<void()> on_tick) : on_tick_(std::move(on_tick)) {}
    void start(std::int32_t) override { active_ = true; }
    void stop() override { active_ = false; }
    bool is_active() const override { return active_; }
    void tick() { on_tick_(); }

private:
    std::function<void()> on_tick_;
    bool active_ = false;
};

// Counts the frames of a mode screen, and those that show other than one E: each repaint,
// however small, paints the window's own background.
class FrameCounter final : public QObject {
public:
    explicit FrameCounter(QWidget& window) : window_(window) { window.installEventFilter(this); }
    int frames = 0;
    int frames_without_one_e = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++frames;
            int shown = 0;
            for (int k = 0; k < kOrientationCount; ++k) {
                const auto& image = control<OptotypeImage>(window_, "Image1(" + std::to_string(k) + ")");
                shown += image.isVisible() && image.shown() ? 1 : 0;
            }
            frames_without_one_e += shown == 1 ? 0 : 1;
        }
        return false;
    }

private:
    QWidget& window_;
};

// The two mode screens, open and shown as the program shows them with one optotype.
struct Screens {
    SystemBell bell;
    ClockedRandomSource random;
    SystemPrinter printer;
    Form2Fields form2_fields;
    Form4Fields form4_fields;
    std::map<QString, HandTimer*> form4_timers;
    std::unique_ptr<Form2> form2;
    std::unique_ptr<Form4> form4;

    Optotype optotype;
    Crowding crowding;

    ModeContext context(TimerFactory make_timer) {
        ModeContext designed = designed_context(bell, random, printer, std::move(make_timer));
        designed.run.optotype = optotype;
        designed.run.crowding = crowding;
        return designed;
    }

    Screens(Optotype shown, Crowding presentation) : optotype(shown), crowding(presentation) {
        form2 = std::make_unique<Form2>(form2_fields, context(make_precise_timer));
        form4 = std::make_unique<Form4>(
            form4_fields, context([this](QWidget&, const QString& name,
                                         std::function<void()> on_tick) -> std::unique_ptr<WindowTimer> {
                auto timer = std::make_unique<HandTimer>(std::move(on_tick));
                form4_timers[name] = timer.get();
                return timer;
            }));
        for (ModeWindow* window :
             {static_cast<ModeWindow*>(form2.get()), static_cast<ModeWindow*>(form4.get())}) {
            window->load();
            window->show();
            if (!QTest::qWaitForWindowExposed(window)) {
                qFatal("%s was not shown", qUtf8Printable(window->objectName()));
            }
        }
        // A level in the middle, so that "V" and "Λ" each present twice.
        control<QScrollBar>(*form2, "VScroll1").setValue(5);
        settle();
    }

    static void settle() {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
};

std::unique_ptr<Screens>& screens_instance(Optotype optotype, Crowding crowding = Crowding::single) {
    static std::unique_ptr<Screens> instances[2][2];
    return instances[optotype == Optotype::tumbling_e ? 0 : 1][crowding == Crowding::single ? 0 : 1];
}

Screens& screens(Optotype optotype = Optotype::tumbling_e, Crowding crowding = Crowding::single) {
    if (!screens_instance(optotype, crowding)) {
        screens_instance(optotype, crowding) = std::make_unique<Screens>(optotype, crowding);
    }
    return *screens_instance(optotype, crowding);
}

// What the event loop does after a handler: the events it posted, then the repaint that is due
// (the window system asks for it a little later, so it is asked for here at once).
void paint_pending(QWidget& window) {
    QCoreApplication::sendPostedEvents();
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(&window, &request);
}

// The examiner and the tested person press these buttons with the pointer, so the pointer rests
// over the button pressed, as in real use: the toolkit does more when the pointer last acted in the
// window (docs/performance.md). The press itself is the button's signal, as a click ends.
void rest_pointer_on(QWidget& button) {
    button.window()->raise();
    QCursor::setPos(button.mapToGlobal(button.rect().center()));
    if (!QTest::qWaitFor([&button] { return button.underMouse(); })) {
        qFatal("the pointer did not reach %s", qUtf8Printable(button.objectName()));
    }
}

// One presentation on a mode screen, in two parts: what leads to it, untimed, and the step itself.
struct PresentationAction {
    std::function<void()> lead_in;
    std::function<void()> step;
};

// "・" presents once.
PresentationAction form2_presentation(Optotype optotype, Crowding crowding = Crowding::single) {
    QPushButton* again = &control<QPushButton>(*screens(optotype, crowding).form2, "Command5");
    rest_pointer_on(*again);
    return {[] {}, [again] { emit again->clicked(); }};
}

// An answer and the tick of its delay; a correct and a wrong answer in turn present again at the
// same level without end.
PresentationAction form4_presentation(Optotype optotype, Crowding crowding = Crowding::single) {
    Screens& s = screens(optotype, crowding);
    std::vector<OptotypeImage*> images;
    std::vector<QPushButton*> answers;
    for (int k = 0; k < kOrientationCount; ++k) {
        images.push_back(&control<OptotypeImage>(*s.form4, "Image1(" + std::to_string(k) + ")"));
        answers.push_back(&control<QPushButton>(*s.form4, "Command" + std::to_string(4 + k)));
    }
    rest_pointer_on(*answers.front());
    auto correct = std::make_shared<bool>(true);
    const auto lead_in = [images, answers, correct] {
        int shown = 0;
        while (shown < kOrientationCount - 1 && !images[static_cast<std::size_t>(shown)]->shown()) {
            ++shown;
        }
        const int answer = *correct ? shown : (shown + 1) % kOrientationCount;
        emit answers[static_cast<std::size_t>(answer)]->clicked();
    };
    const auto step = [&s, correct] {
        s.form4_timers.at(*correct ? QStringLiteral("Timer1") : QStringLiteral("Timer2"))->tick();
        *correct = !*correct;
    };
    return {lead_in, step};
}

QWidget& window_of(int screen, Optotype optotype = Optotype::tumbling_e,
                   Crowding crowding = Crowding::single) {
    Screens& s = screens(optotype, crowding);
    return screen == 2 ? static_cast<QWidget&>(*s.form2) : static_cast<QWidget&>(*s.form4);
}

PresentationAction presentation_on(int screen, Optotype optotype = Optotype::tumbling_e,
                                   Crowding crowding = Crowding::single) {
    return screen == 2 ? form2_presentation(optotype, crowding) : form4_presentation(optotype, crowding);
}

void BM_repaint_unchanged(benchmark::State& state) {
    QWidget& window = window_of(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        window.repaint();
    }
}
BENCHMARK(BM_repaint_unchanged)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);

void BM_step(benchmark::State& state) {
    const int screen = static_cast<int>(state.range(0));
    QWidget& window = window_of(screen);
    const PresentationAction presentation = presentation_on(screen);
    for (auto _ : state) {
        state.PauseTiming();
        presentation.lead_in();
        state.ResumeTiming();
        presentation.step();
        state.PauseTiming();
        paint_pending(window);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_step)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);

void step_and_repaint(benchmark::State& state, Optotype optotype, Crowding crowding = Crowding::single) {
    const int screen = static_cast<int>(state.range(0));
    QWidget& window = window_of(screen, optotype, crowding);
    const PresentationAction presentation = presentation_on(screen, optotype, crowding);
    for (auto _ : state) {
        state.PauseTiming();
        presentation.lead_in();
        paint_pending(window);
        state.ResumeTiming();
        presentation.step();
        paint_pending(window);
    }
}

void BM_step_and_repaint(benchmark::State& state) {
    step_and_repaint(state, Optotype::tumbling_e);
}
BENCHMARK(BM_step_and_repaint)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);

void BM_step_and_repaint_ring(benchmark::State& state) {
    step_and_repaint(state, Optotype::landolt_ring);
}
BENCHMARK(BM_step_and_repaint_ring)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);

void BM_step_and_repaint_crowded(benchmark::State& state) {
    step_and_repaint(state, Optotype::tumbling_e, Crowding::crowded);
}
BENCHMARK(BM_step_and_repaint_crowded)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);

// "V" then "Λ", each pressed as a user presses it: two presentations and the frame they bring.
void BM_v_press(benchmark::State& state) {
    Form2& form2 = *screens().form2;
    QPushButton& smaller = control<QPushButton>(form2, "Command6");
    QPushButton& larger = control<QPushButton>(form2, "Command4");
    rest_pointer_on(smaller);
    bool down = true;
    for (auto _ : state) {
        QTest::mouseClick(down ? &smaller : &larger, Qt::LeftButton);
        paint_pending(form2);
        down = !down;
    }
}
BENCHMARK(BM_v_press)->Unit(benchmark::kMicrosecond);

// An optotype into an image of its own box, or with none a plain white fill of the same box.
void paint_picture(benchmark::State& state, double side_px, qreal pixel_ratio,
                   std::optional<Optotype> optotype) {
    const int device_side = std::max(1, static_cast<int>(std::ceil(side_px * pixel_ratio)));
    QImage image(device_side, device_side, QImage::Format_RGB32);
    image.setDevicePixelRatio(pixel_ratio);
    QPainter painter(&image);
    const QRectF box(0, 0, side_px, side_px);
    Orientation orientation = kUp;
    for (auto _ : state) {
        if (optotype) {
            paint_optotype(painter, box, orientation, *optotype);
            orientation = static_cast<Orientation>((orientation + 1) % kOrientationCount);
        } else {
            painter.fillRect(box, Qt::white);
        }
    }
    benchmark::DoNotOptimize(image.constBits());
}

// The side of the E of a level at the designed calibration (300 cm, 61 mm), in pixels.
double level_side_px(Level level) {
    const OptotypeGeometry geometry = optotype_geometry(decimal_text(level), 300, 61, 61);
    return geometry.height / kTwipsPerPixel;
}

struct Picture {
    std::string name;
    std::string ring_name;
    double side_px;
    qreal pixel_ratio;
};

const std::vector<Picture>& pictures() {
    static const std::vector<Picture> list{
        {"the 886 × 886 reference E", "an 886 × 886 Landolt ring", kReferencePictureSide, 1},
        {"the level-11 E at 300 cm", "the level-11 Landolt ring at 300 cm", level_side_px(kLastLevel), 1},
        {"the level-1 E at 300 cm, pixel ratio 2", "the level-1 Landolt ring at 300 cm, pixel ratio 2",
         level_side_px(kFirstLevel), 2},
    };
    return list;
}

void register_pictures() {
    for (std::size_t i = 0; i < pictures().size(); ++i) {
        const Picture& picture = pictures()[i];
        const auto register_painting = [&picture](const std::string& name, std::optional<Optotype> optotype) {
            benchmark::RegisterBenchmark(name.c_str(), [picture, optotype](benchmark::State& state) {
                paint_picture(state, picture.side_px, picture.pixel_ratio, optotype);
            })->Unit(benchmark::kMicrosecond);
        };
        register_painting("BM_picture/" + std::to_string(i), Optotype::tumbling_e);
        register_painting("BM_ring_picture/" + std::to_string(i), Optotype::landolt_ring);
        register_painting("BM_fill/" + std::to_string(i), std::nullopt);
    }
}

// The frames that presentations bring, each counted once the window has painted all that was due.
// `shown`: what each frame must show one of, "E" or "ring".
void print_frame_row(const std::string& figure, QWidget& window, const PresentationAction& presentation,
                     const std::string& shown = "E") {
    int fewest = 1 << 30;
    int most = 0;
    int without_one_e = 0;
    constexpr int kPresentations = 20;
    for (int i = 0; i < kPresentations; ++i) {
        presentation.lead_in();
        Screens::settle();
        FrameCounter counter(window);
        presentation.step();
        Screens::settle();
        fewest = std::min(fewest, counter.frames);
        most = std::max(most, counter.frames);
        without_one_e += counter.frames_without_one_e;
    }
    print_row(
        figure + " (" + std::to_string(kPresentations) + " times)",
        (fewest == most ? std::to_string(most) : std::to_string(fewest) + " to " + std::to_string(most)) +
            " frame(s), " + std::to_string(without_one_e) + " without exactly one " + shown,
        "1 frame", number(most, 0), "exactly 1, always one " + shown,
        yes_no(fewest == 1 && most == 1 && without_one_e == 0));
}

// The Landolt ring against the E in the same run: presentations, their frames, and pictures.
void print_ring_rows(const std::map<std::string, double>& us) {
    for (const auto& [screen, name] : {std::pair{2, "Form2"}, std::pair{4, "Form4"}}) {
        const std::string suffix = "/" + std::to_string(screen);
        const double e = us.at("BM_step_and_repaint" + suffix);
        const double ring = us.at("BM_step_and_repaint_ring" + suffix);
        print_row(std::string("Presentation step with the repaint it causes, Landolt ring, ") + name,
                  number(ring, 0) + " µs", number(e, 0) + " µs: the same with the E", number(ring / e),
                  "≤ 1.50", yes_no(ring / e <= 1.50));
    }
    Screens& ring = screens(Optotype::landolt_ring);
    print_frame_row("Frames per presentation, Landolt ring, Form2 \"・\"", *ring.form2,
                    form2_presentation(Optotype::landolt_ring), "ring");
    print_frame_row("Frames per presentation, Landolt ring, Form4 answer", *ring.form4,
                    form4_presentation(Optotype::landolt_ring), "ring");
    for (std::size_t i = 0; i < pictures().size(); ++i) {
        const Picture& picture = pictures()[i];
        const double e = us.at("BM_picture/" + std::to_string(i));
        const double drawn = us.at("BM_ring_picture/" + std::to_string(i));
        const int device_side = static_cast<int>(std::ceil(picture.side_px * picture.pixel_ratio));
        print_row("Picture: " + picture.ring_name + ", " + std::to_string(device_side) + " device px",
                  number(drawn, 1) + " µs", number(e, 1) + " µs: the E of the same box", number(drawn / e),
                  "none", "-");
    }
}

// The crowded chart draws five figures for one; its presentation is held to the E's goal, within
// one repaint of the window.
void print_crowded_rows(const std::map<std::string, double>& us) {
    for (const auto& [screen, name] : {std::pair{2, "Form2"}, std::pair{4, "Form4"}}) {
        const std::string suffix = "/" + std::to_string(screen);
        const double repaint = us.at("BM_repaint_unchanged" + suffix);
        const double alone = us.at("BM_step_and_repaint" + suffix);
        const double crowded = us.at("BM_step_and_repaint_crowded" + suffix);
        print_row(std::string("Presentation step with the repaint it causes, crowded E, ") + name,
                  number(crowded, 0) + " µs",
                  number(repaint, 0) + " µs: one repaint of " + name +
                      ", nothing changed (the E alone: " + number(alone, 0) + " µs)",
                  number(crowded / repaint), "≤ 1.10", yes_no(crowded / repaint <= 1.10));
    }
    Screens& crowded = screens(Optotype::tumbling_e, Crowding::crowded);
    print_frame_row("Frames per presentation, crowded E, Form2 \"・\"", *crowded.form2,
                    form2_presentation(Optotype::tumbling_e, Crowding::crowded));
    print_frame_row("Frames per presentation, crowded E, Form4 answer", *crowded.form4,
                    form4_presentation(Optotype::tumbling_e, Crowding::crowded));
}

void print_rows(const std::map<std::string, double>& us) {
    for (const auto& [screen, name] : {std::pair{2, "Form2"}, std::pair{4, "Form4"}}) {
        const std::string suffix = "/" + std::to_string(screen);
        const double repaint = us.at("BM_repaint_unchanged" + suffix);
        const std::string baseline = number(repaint, 0) + " µs: one repaint of " + name + ", nothing changed";
        const double step = us.at("BM_step" + suffix);
        print_row(std::string("Presentation step alone, ") + name, number(step, 0) + " µs", baseline,
                  number(step / repaint), "≤ 0.10", yes_no(step / repaint <= 0.10));
        const double both = us.at("BM_step_and_repaint" + suffix);
        print_row(std::string("Presentation step with the repaint it causes, ") + name,
                  number(both, 0) + " µs", baseline, number(both / repaint), "≤ 1.10",
                  yes_no(both / repaint <= 1.10));
    }
    const double repaint = us.at("BM_repaint_unchanged/2");
    const double press = us.at("BM_v_press");
    print_row("\"V\" press end to end (two presentations, one frame), Form2", number(press, 0) + " µs",
              number(repaint, 0) + " µs: one repaint of Form2", number(press / repaint), "≤ 1.20 (two steps)",
              yes_no(press / repaint <= 1.20));

    Screens& s = screens();
    print_frame_row("Frames per presentation, Form2 \"・\"", *s.form2,
                    form2_presentation(Optotype::tumbling_e));
    print_frame_row("Frames per presentation, Form4 answer", *s.form4,
                    form4_presentation(Optotype::tumbling_e));
    // The toolkit repaints a released button by itself before it tells the click, in a frame of its
    // own that still shows the E before; what the click does must then take one frame.
    auto down = std::make_shared<bool>(true);
    QPushButton* smaller = &control<QPushButton>(*s.form2, "Command6");
    QPushButton* larger = &control<QPushButton>(*s.form2, "Command4");
    print_frame_row("Frames per \"V\"/\"Λ\" click (two presentations), Form2", *s.form2,
                    {[] {},
                     [smaller, larger, down] {
                         emit(*down ? smaller : larger)->clicked();
                         *down = !*down;
                     }});

    for (std::size_t i = 0; i < pictures().size(); ++i) {
        const Picture& picture = pictures()[i];
        const double drawn = us.at("BM_picture/" + std::to_string(i));
        const double fill = us.at("BM_fill/" + std::to_string(i));
        const int device_side = static_cast<int>(std::ceil(picture.side_px * picture.pixel_ratio));
        print_row("Picture: " + picture.name + ", " + std::to_string(device_side) + " device px",
                  number(drawn, 1) + " µs", number(fill, 1) + " µs: a white fill of the same box",
                  number(drawn / fill), "none", "-");
    }
    print_ring_rows(us);
    print_crowded_rows(us);
}

}  // namespace
}  // namespace tivorel::bench

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    tivorel::install_japanese_font_fallbacks();
    benchmark::Initialize(&argc, argv);
    // Both sets of windows stand from the start, so that the E and the ring are timed alike.
    tivorel::bench::screens(tivorel::Optotype::tumbling_e);
    tivorel::bench::screens(tivorel::Optotype::landolt_ring);
    tivorel::bench::screens(tivorel::Optotype::tumbling_e, tivorel::Crowding::crowded);
    tivorel::bench::register_pictures();
    tivorel::bench::Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    // A run of only some benchmarks (--benchmark_filter) prints no rows.
    const std::string filter = benchmark::GetBenchmarkFilter();
    if (filter.empty() || filter == "." || filter == "all") {
        tivorel::bench::print_rows(collector.microseconds);
    }
    tivorel::bench::screens_instance(tivorel::Optotype::tumbling_e, tivorel::Crowding::crowded).reset();
    tivorel::bench::screens_instance(tivorel::Optotype::landolt_ring).reset();
    tivorel::bench::screens_instance(tivorel::Optotype::tumbling_e).reset();
    benchmark::Shutdown();
    return 0;
}

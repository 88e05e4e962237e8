// Measures, from outside, the time from a program's start to the first frame its window shows on
// the X server: the first time the window's pixels show anything but the black root behind it. Every program
// is measured the same way, runs alternate between them, and each gets its median.
//
// Usage: bench_first_frame RUNS PROGRAM JAPANESE_BASELINE BARE_BASELINE   (split at blanks)
// Prints the start-up rows of the table: the median time, and the median processor time the
// program had used by then (all its threads; less sensitive to a busy machine).
// Run it in an X server with a black root window (Xvfb -br).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include "bench/table.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

std::vector<std::string> words(const std::string& command) {
    std::istringstream stream(command);
    std::vector<std::string> result;
    for (std::string word; stream >> word;) {
        result.push_back(word);
    }
    return result;
}

pid_t launch(const std::string& command) {
    std::vector<std::string> argv_strings = words(command);
    std::vector<char*> argv;
    for (std::string& word : argv_strings) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", argv[0]);
        std::exit(2);
    }
    return pid;
}

// True when the area shows something other than the black of the root window: a window left
// unpainted shows what lies under it, and the toolkit sets no background for the server to fill.
bool shows_content(Display* display, Window window, int x, int y, int width, int height) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) == 0 || attributes.map_state != IsViewable) {
        return false;
    }
    x = std::max(0, x);
    y = std::max(0, y);
    width = std::min(width, attributes.width - x);
    height = std::min(height, attributes.height - y);
    if (width <= 0 || height <= 0) {
        return false;
    }
    XImage* image = XGetImage(display, window, x, y, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return false;
    }
    const unsigned long black = BlackPixel(display, DefaultScreen(display));
    bool drawn = false;
    for (int row = 0; row < height && !drawn; ++row) {
        for (int column = 0; column < width && !drawn; ++column) {
            drawn = XGetPixel(image, column, row) != black;
        }
    }
    XDestroyImage(image);
    return drawn;
}

// Processor time in milliseconds used so far by all threads of a running process.
double processor_time(pid_t pid) {
    double nanoseconds = 0;
    std::error_code error;
    for (const auto& task :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream schedstat(task.path() / "schedstat");
        double on_cpu = 0;
        if (schedstat >> on_cpu) {
            nanoseconds += on_cpu;
        }
    }
    return nanoseconds / 1e6;
}

struct Sample {
    double wall_ms;
    double processor_ms;
};

class FirstFrameWatch {
public:
    FirstFrameWatch() : display_(XOpenDisplay(nullptr)) {
        int error_base = 0;
        if (display_ == nullptr || !XDamageQueryExtension(display_, &damage_event_, &error_base)) {
            std::fprintf(stderr, "needs an X server with the DAMAGE extension\n");
            std::exit(2);
        }
        XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
        XSync(display_, False);
    }
    ~FirstFrameWatch() { XCloseDisplay(display_); }
    FirstFrameWatch(const FirstFrameWatch&) = delete;
    FirstFrameWatch& operator=(const FirstFrameWatch&) = delete;

    // From the start of command to its first frame.
    Sample measure(const std::string& command) {
        const Clock::time_point start = Clock::now();
        const pid_t pid = launch(command);
        const std::optional<Frame> frame = wait_for_first_frame(pid);
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        if (!frame) {
            std::fprintf(stderr, "%s showed no window\n", command.c_str());
            std::exit(1);
        }
        wait_until_destroyed(frame->window);
        return {std::chrono::duration<double, std::milli>(frame->shown - start).count(), frame->processor_ms};
    }

private:
    // The first frame: the X server's report of it, with the time and processor time taken as the
    // report arrives, before the pixels are read back to see that they are more than the black
    // background (the program may go on with other work meanwhile).
    struct Frame {
        Window window;
        Clock::time_point shown;
        double processor_ms;
    };

    std::optional<Frame> wait_for_first_frame(pid_t pid) {
        while (next_event_while_running(pid)) {
            const Clock::time_point reported = Clock::now();
            const double processor_ms = processor_time(pid);
            if (event_.type == MapNotify) {
                // Watch the new window (the watch goes with it); it may have drawn already.
                const Window window = event_.xmap.window;
                XDamageCreate(display_, window, XDamageReportRawRectangles);
                if (shows_content(display_, window, 0, 0, 1 << 15, 1 << 15)) {
                    return Frame{window, reported, processor_ms};
                }
            } else if (event_.type == damage_event_ + XDamageNotify) {
                const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event_);
                if (shows_content(display_, damage.drawable, damage.area.x, damage.area.y, damage.area.width,
                                  damage.area.height)) {
                    return Frame{damage.drawable, reported, processor_ms};
                }
            }
        }
        return std::nullopt;
    }

    // Waits for the next X event; false when the program ended first or showed nothing for long.
    bool next_event_while_running(pid_t pid) {
        const Clock::time_point give_up = Clock::now() + std::chrono::seconds(30);
        while (XPending(display_) == 0) {
            if (waitpid(pid, nullptr, WNOHANG) == pid || Clock::now() > give_up) {
                return false;
            }
            usleep(200);
        }
        XNextEvent(display_, &event_);
        return true;
    }

    void wait_until_destroyed(Window window) {
        for (;;) {
            XNextEvent(display_, &event_);
            if (event_.type == DestroyNotify && event_.xdestroywindow.window == window) {
                return;
            }
        }
    }

    Display* display_;
    int damage_event_ = 0;
    XEvent event_{};
};

void print_rows(const std::vector<Sample>& program, const std::vector<Sample>& japanese,
                const std::vector<Sample>& bare, int runs) {
    using namespace tivorel::bench;
    const auto wall = [](const std::vector<Sample>& samples) {
        std::vector<double> values;
        for (const Sample& sample : samples) {
            values.push_back(sample.wall_ms);
        }
        return median(values);
    };
    const auto processor = [](const std::vector<Sample>& samples) {
        std::vector<double> values;
        for (const Sample& sample : samples) {
            values.push_back(sample.processor_ms);
        }
        return median(values);
    };
    constexpr double kGoal = 1.15;
    const std::string runs_text = " (median of " + std::to_string(runs) + ")";
    const double wall_ratio = wall(program) / wall(japanese);
    print_row("Start-up to the first frame of the top screen" + runs_text, number(wall(program), 0) + " ms",
              number(wall(japanese), 0) + " ms: one window, one line of Japanese", number(wall_ratio),
              "≤ 1.15", yes_no(wall_ratio <= kGoal));
    const double processor_ratio = processor(program) / processor(japanese);
    print_row("Start-up: processor time used by then" + runs_text, number(processor(program), 0) + " ms",
              number(processor(japanese), 0) + " ms: the same baseline", number(processor_ratio), "≤ 1.15",
              yes_no(processor_ratio <= kGoal));
    print_row("Start-up against a bare window (processor time)", number(processor(program), 0) + " ms",
              number(processor(bare), 0) + " ms: one empty window",
              number(processor(program) / processor(bare)), "none", "-");
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s RUNS PROGRAM JAPANESE_BASELINE BARE_BASELINE\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    const std::vector<std::string> commands(argv + 2, argv + argc);
    FirstFrameWatch watch;
    // One round unmeasured, so every program finds the font and library caches equally warm.
    for (const std::string& command : commands) {
        watch.measure(command);
    }
    std::vector<std::vector<Sample>> samples(commands.size());
    for (int run = 0; run < runs; ++run) {
        for (std::size_t i = 0; i < commands.size(); ++i) {
            samples[i].push_back(watch.measure(commands[i]));
        }
    }
    print_rows(samples[0], samples[1], samples[2], runs);
    return 0;
}

#include "screens/desktop_bell.h"

#include <QDebug>
#include <QLibrary>
#include <QMetaObject>

#include <canberra.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>

namespace tivorel {
namespace {

using Clock = std::chrono::steady_clock;

// The latest a sound may start after its ring and still belong to that presentation.
constexpr auto kLate = std::chrono::milliseconds(500);
// How long closing waits for the player to finish what it is doing before leaving it behind.
constexpr auto kFinishTimeout = std::chrono::seconds(1);

// The window system's bell in the sound theme: desktops let the user choose the sound for this
// name, and the freedesktop theme, which has no sound of that name, plays its "bell".
constexpr const char* kEventId = "bell-window-system";

// The calls the player makes into libcanberra. The player thread loads the library by name
// instead of the program linking it: it brings half a dozen libraries (the Vorbis and Ogg codecs
// among them) that would otherwise all be loaded before the program's first frame.
struct Canberra {
    decltype(ca_context_create)* create;
    decltype(ca_context_change_props)* change_props;
    decltype(ca_context_open)* open;
    decltype(ca_context_play)* play;
    decltype(ca_context_destroy)* destroy;
    decltype(ca_strerror)* error_text;
};

template <typename Function>
Function* resolve(QLibrary& library, const char* name) {
    return reinterpret_cast<Function*>(library.resolve(name));
}

// The library stays loaded for the rest of the run.
std::optional<Canberra> load_canberra() {
    QLibrary library(QStringLiteral("canberra"), 0);
    const Canberra canberra{
        resolve<decltype(ca_context_create)>(library, "ca_context_create"),
        resolve<decltype(ca_context_change_props)>(library, "ca_context_change_props"),
        resolve<decltype(ca_context_open)>(library, "ca_context_open"),
        resolve<decltype(ca_context_play)>(library, "ca_context_play"),
        resolve<decltype(ca_context_destroy)>(library, "ca_context_destroy"),
        resolve<decltype(ca_strerror)>(library, "ca_strerror"),
    };
    if (canberra.create == nullptr || canberra.change_props == nullptr || canberra.open == nullptr ||
        canberra.play == nullptr || canberra.destroy == nullptr || canberra.error_text == nullptr) {
        qWarning("Tivorel: the desktop's sounds are not available: %s",
                 qUtf8Printable(library.errorString()));
        return std::nullopt;
    }
    return canberra;
}

}  // namespace

// Owns the libcanberra context on the player thread, where a call may wait on the server for
// any time; the ringing thread only queues requests.
class SoundPlayer {
public:
    explicit SoundPlayer(std::function<void()> play_failed) : play_failed_(std::move(play_failed)) {}

    // Queues a sound for a ring now; false until the player has connected, and while it is stuck
    // on the server.
    bool request() {
        const std::scoped_lock lock(mutex_);
        const auto now = Clock::now();
        if (connecting_ || (busy_since_ && now - *busy_since_ > kLate)) {
            return false;
        }
        rings_.push_back(now);
        wake_.notify_one();
        return true;
    }

    bool connecting() {
        const std::scoped_lock lock(mutex_);
        return connecting_;
    }

    // Ends the thread after its current call; reports no failure from then on. True when the
    // thread finished within the timeout.
    bool stop() {
        std::unique_lock lock(mutex_);
        stopping_ = true;
        play_failed_ = nullptr;
        wake_.notify_one();
        return finished_changed_.wait_for(lock, kFinishTimeout, [this] { return finished_; });
    }

    void run() {
        canberra_ = load_canberra();
        ca_context* context = nullptr;
        if (canberra_ && canberra_->create(&context) == CA_SUCCESS) {
            canberra_->change_props(context, CA_PROP_APPLICATION_NAME, "Tivorel", CA_PROP_APPLICATION_ID,
                                    "tivorel", nullptr);
            // Connecting now spares the first presentation the wait; a failure shows at each play.
            canberra_->open(context);
        }
        std::unique_lock lock(mutex_);
        connecting_ = false;
        while (true) {
            wake_.wait(lock, [this] { return stopping_ || !rings_.empty(); });
            if (stopping_) {
                break;
            }
            const auto ring_time = rings_.front();
            rings_.pop_front();
            if (Clock::now() - ring_time > kLate) {
                qWarning("Tivorel: the sound server did not keep up; a presentation's sound is left out");
                continue;
            }
            busy_since_ = Clock::now();
            lock.unlock();
            const int result = play(context);
            lock.lock();
            busy_since_.reset();
            if (result != CA_SUCCESS) {
                report_failure(result, ring_time);
            }
        }
        lock.unlock();
        if (context != nullptr) {
            canberra_->destroy(context);
        }
        lock.lock();
        finished_ = true;
        finished_changed_.notify_all();
    }

private:
    int play(ca_context* context) const {
        if (context == nullptr) {
            return CA_ERROR_NOTAVAILABLE;
        }
        return canberra_->play(context, 0, CA_PROP_EVENT_ID, kEventId, CA_PROP_EVENT_DESCRIPTION,
                               "Presentation", nullptr);
    }

    // Called with the mutex held, so that stop() cannot end the receiver in between.
    void report_failure(int result, Clock::time_point ring_time) {
        if (Clock::now() - ring_time > kLate) {
            qWarning("Tivorel: the alert sound failed too late for its presentation: %s",
                     canberra_ ? canberra_->error_text(result) : "no libcanberra");
        } else if (play_failed_) {
            play_failed_();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_changed_;
    std::function<void()> play_failed_;
    std::deque<Clock::time_point> rings_;
    // Loaded by the player thread as it starts; only that thread uses it.
    std::optional<Canberra> canberra_;
    // The first connection to the server, which may never end, is not made yet.
    bool connecting_ = true;
    // Set while the thread plays a sound.
    std::optional<Clock::time_point> busy_since_;
    bool stopping_ = false;
    bool finished_ = false;
};

DesktopBell::DesktopBell(Bell& fallback)
    : fallback_(fallback), player_(std::make_shared<SoundPlayer>([this] {
          QMetaObject::invokeMethod(
              &fallback_receiver_, [this] { fallback_.ring(); }, Qt::QueuedConnection);
      })) {}

DesktopBell::~DesktopBell() {
    if (!thread_.joinable()) {
        return;
    }
    if (player_->stop()) {
        thread_.join();
    } else {
        // Stuck in a call to a server that does not answer; the player outlives us and ends with
        // the process.
        thread_.detach();
    }
}

void DesktopBell::connect_to_sound_server() {
    if (!thread_.joinable()) {
        thread_ = std::thread([player = player_] { player->run(); });
    }
}

bool DesktopBell::connecting() const {
    return player_->connecting();
}

void DesktopBell::ring() {
    if (!player_->request()) {
        fallback_.ring();
    }
}

}  // namespace tivorel

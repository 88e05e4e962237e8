#pragma once

#include <QObject>

#include <memory>
#include <thread>

#include "screens/seams.h"

namespace tivorel {

class SoundPlayer;

// The desktop's alert sound, played through the desktop's sound server by libcanberra, so that
// the user's sound theme and choice of alert sound apply. A thread of its own talks to the
// server: a slow or silent server never holds a window. Each ring gives exactly one sound:
// `fallback` rings instead while no server answers (before the first connection, and from the
// moment a server goes away until it is found again, which the thread looks for every second)
// and when a sound cannot start soon after its ring; a sound is never heard late, at another
// moment of the test.
class DesktopBell final : public Bell {
public:
    explicit DesktopBell(Bell& fallback);
    ~DesktopBell() override;
    DesktopBell(const DesktopBell&) = delete;
    DesktopBell& operator=(const DesktopBell&) = delete;

    // Starts the thread that loads the sound library and connects to the server. Called once the
    // first window is on the screen, so that the program's start does not wait for either.
    void connect_to_sound_server();
    // True until the first try to connect is over: rings meanwhile go to the fallback.
    bool connecting() const;

    void ring() override;

private:
    Bell& fallback_;
    // Where the player thread sends the fallback rings, so that they ring on this thread.
    QObject fallback_receiver_;
    std::shared_ptr<SoundPlayer> player_;
    std::thread thread_;
};

}  // namespace tivorel

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include <QPointer>
#include <QTest>
#include <QWidget>

#include <xcb/xcb.h>

#include "desktop/first_frame.h"

// Work that the first frame does not need waits for it: the call comes once, after the window's
// first paint, and never for a window that is gone before it paints.
namespace tivorel::testing {
namespace {

class CountedPaints final : public QWidget {
public:
    CountedPaints() {
        resize(200, 100);
        setAutoFillBackground(true);
    }
    int paints = 0;
    std::function<void()> on_first_paint;

protected:
    void paintEvent(QPaintEvent*) override {
        if (++paints == 1 && on_first_paint) {
            on_first_paint();
        }
    }
};

// Another client of the X server that grabs it: until it lets go, the server takes no request of
// the program's, as a busy server or compositor keeps a frame from the screen.
class HeldXServer {
public:
    HeldXServer() : connection_(xcb_connect(nullptr, nullptr)) {}
    ~HeldXServer() {
        if (releaser_.joinable()) {
            releaser_.join();
        }
        xcb_disconnect(connection_);
    }
    HeldXServer(const HeldXServer&) = delete;
    HeldXServer& operator=(const HeldXServer&) = delete;

    // Returns once the server holds every other client; then lets go from a thread of its own
    // after `delay`.
    [[nodiscard]] bool hold_for(std::chrono::milliseconds delay) {
        if (xcb_connection_has_error(connection_) != 0) {
            return false;
        }
        xcb_grab_server(connection_);
        std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
        releaser_ = std::thread([this, delay] {
            std::this_thread::sleep_for(delay);
            released_ = true;
            xcb_ungrab_server(connection_);
            xcb_flush(connection_);
        });
        return true;
    }
    bool released() const { return released_; }

private:
    xcb_connection_t* connection_;
    std::thread releaser_;
    std::atomic<bool> released_ = false;
};

class TestFirstFrame : public QObject {
    Q_OBJECT

private slots:
    void callComesOnceAfterTheFirstPaint() {
        CountedPaints window;
        int calls = 0;
        int paints_at_call = -1;
        call_after_first_frame(window, [&] {
            ++calls;
            paints_at_call = window.paints;
        });
        QCoreApplication::processEvents();
        QCOMPARE(calls, 0);

        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(calls, 1);
        QCOMPARE(paints_at_call, 1);

        const int paints_before = window.paints;
        window.update();
        QTRY_VERIFY(window.paints > paints_before);
        QCoreApplication::processEvents();
        QCOMPARE(calls, 1);
    }

    // The call waits for the window system to have taken the frame, however long it holds it.
    void callComesOnceTheWindowSystemTookTheFrame() {
        CountedPaints window;
        HeldXServer server;
        bool held = false;
        int calls = 0;
        bool released_at_call = false;
        call_after_first_frame(window, [&] {
            ++calls;
            released_at_call = server.released();
        });
        window.on_first_paint = [&] { held = server.hold_for(std::chrono::milliseconds(500)); };
        window.show();
        QTRY_COMPARE(calls, 1);
        QVERIFY(held);
        QVERIFY(released_at_call);
    }

    // A click that the window system hands over just after the first paint may open a mode screen,
    // whose modal loop lasts until the screen closes: the call must not wait inside that loop.
    void callIsNotHeldByAModalLoopOpenedMeanwhile() {
        CountedPaints window;
        CountedPaints mode_screen;
        int calls = 0;
        bool called_while_modal = false;
        call_after_first_frame(window, [&] { ++calls; });
        // The second window's first paint comes from the X server, as a click does, and holds a loop
        // as a mode screen does.
        mode_screen.on_first_paint = [&] { called_while_modal = QTest::qWaitFor([&] { return calls > 0; }); };
        window.on_first_paint = [&] { mode_screen.show(); };
        window.show();
        QTRY_VERIFY(mode_screen.paints > 0);
        QVERIFY(called_while_modal);
        QCOMPARE(calls, 1);
    }

    void noCallForAWindowGoneBeforeItPaints() {
        int calls = 0;
        {
            CountedPaints window;
            call_after_first_frame(window, [&] { ++calls; });
        }
        CountedPaints other;
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        QTRY_VERIFY(other.paints > 0);
        QCoreApplication::processEvents();
        QCOMPARE(calls, 0);
    }
};

}  // namespace
}  // namespace tivorel::testing

QTEST_MAIN(tivorel::testing::TestFirstFrame)
#include "tst_first_frame.moc"

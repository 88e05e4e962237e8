#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "screens/form2.h"
#include "screens/seams.h"
#include "tests/screen_harness.h"

// After the toolkit's headers: Xlib defines macros that clash with their names.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

// The presentation beep must reach the user's X server as the system bell, once per presentation.
// This runs on a real X server (Xvfb) and counts the bells with an XKB client of its own.
namespace tivorel::testing {
namespace {

// A second X client that is told of every bell the server rings.
class XBellCounter {
public:
    XBellCounter() : display_(XOpenDisplay(nullptr)) {
        if (display_ == nullptr) {
            return;
        }
        int opcode = 0;
        int error_base = 0;
        int major = XkbMajorVersion;
        int minor = XkbMinorVersion;
        ready_ = XkbQueryExtension(display_, &opcode, &event_base_, &error_base, &major, &minor) &&
                 XkbSelectEvents(display_, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask);
        XSync(display_, False);
        marker_ = XInternAtom(display_, "TIVOREL_TEST_MARKER", False);
    }
    ~XBellCounter() {
        if (display_ != nullptr) {
            XCloseDisplay(display_);
        }
    }
    XBellCounter(const XBellCounter&) = delete;
    XBellCounter& operator=(const XBellCounter&) = delete;

    bool ready() const { return ready_; }

    // Bells rung by anyone but this counter so far.
    int rings() {
        drain();
        return rings_;
    }

    // Rings a bell of its own and waits until the server has handled it: every bell asked for
    // before it has been counted by then.
    void ring_marker_and_wait() {
        XkbBell(display_, None, 0, marker_);
        XSync(display_, False);
        while (!marker_seen_) {
            XEvent event;
            XNextEvent(display_, &event);
            count(event);
        }
    }

private:
    void drain() {
        XSync(display_, False);
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            count(event);
        }
    }

    void count(XEvent& event) {
        if (event.type != event_base_) {
            return;
        }
        const auto& xkb = reinterpret_cast<const XkbEvent&>(event);
        if (xkb.any.xkb_type != XkbBellNotify) {
            return;
        }
        if (xkb.bell.name == marker_) {
            marker_seen_ = true;
        } else {
            ++rings_;
        }
    }

    Display* display_;
    bool ready_ = false;
    int event_base_ = 0;
    Atom marker_ = None;
    int rings_ = 0;
    bool marker_seen_ = false;
};

class TestXBell : public ScreenTest {
    Q_OBJECT

private slots:
    void eachPresentationRingsTheSystemBellOnce() {
        XBellCounter bells;
        QVERIFY2(bells.ready(), "no X server with the XKB extension");

        SystemBell bell;
        ClockedRandomSource random = seeded_random();
        Form2Fields fields;
        TestPrinter printer(TestPrinter::Kind::declined);
        const ModeContext context{{bell, random, make_precise_timer, printer, {}},
                                  [] {
                                      return CalibrationTexts{"300", "61", "61"};
                                  },
                                  [] {}};
        Form2 form(fields, context);
        form.load();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTRY_COMPARE(bells.rings(), 1);

        // "V" changes the level and presents twice; "・" presents once.
        QVERIFY(click(form, "Command6"));
        QTRY_COMPARE(bells.rings(), 3);
        QVERIFY(click(form, "Command5"));
        QTRY_COMPARE(bells.rings(), 4);

        bells.ring_marker_and_wait();
        QCOMPARE(bells.rings(), 4);
    }
};

}  // namespace
}  // namespace tivorel::testing

QTEST_MAIN(tivorel::testing::TestXBell)
#include "tst_x_bell.moc"

#include <functional>

#include <QPointer>
#include <QTest>
#include <QWidget>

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

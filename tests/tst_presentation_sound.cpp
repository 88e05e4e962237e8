#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#include "tests/program_controls.h"
#include "tests/running_program.h"
#include "tests/sound/sound_probe.h"

// After the toolkit's headers: Xlib defines macros that clash with their names.
#include "tests/x_bell_counter.h"

using namespace Qt::StringLiterals;

// Every presentation of the real program is heard: with a sound server, as one sound of the
// desktop's sound theme and no X bell; without one, as one X bell. The program runs as a user
// starts it, in a real X server (Xvfb), and is driven with xdotool as a user clicks and types.
namespace tivorel::testing {
namespace {

using sound_test::Burst;
using sound_test::endsInSilence;
using sound_test::findBursts;
using sound_test::SinkRecording;
using sound_test::StartedSounds;

// How a presentation is heard: as a sound started on the sound server, or as an X bell.
enum class Through { server, x_bell };

// The runs take place on the manual-mode screen.
using namespace places::form2;

constexpr int kSoundTimeoutMs = 10000;
// The latest a sound may start after its presentation, and what a user hears as at once.
constexpr int kLateMs = 500;
constexpr int kAtOnceMs = 250;
constexpr double kLongBellSeconds = 2;
// The player looks for a server that is gone every second: a presentation this long after the
// server is back is heard through it.
constexpr int kFoundAgainMs = 1500;
// END gives the player a second to finish a call to the server before it leaves it behind. Built
// with the sanitizers, the program also scans itself for leaks as it exits: a second or more, and
// several on a busy machine.
#ifdef __SANITIZE_ADDRESS__
constexpr int kEndsWithinMs = 2000 + 5000;
#else
constexpr int kEndsWithinMs = 2000;
#endif

// One thing a user does, the presentations it makes (one sound started for each) and the fewest
// separate bursts they are heard as: the two sounds of a level step start together and are
// heard as one, or as two when the second comes a little later.
struct Step {
    const char* what;
    std::function<void(RunningProgram&)> act;
    int presentations;
    int fewest_bursts;
};

// Opening a mode screen from the top screen: one presentation.
Step opening(const char* what, const TwipsRect& button, const QString& screen) {
    return {what,
            [button, screen](RunningProgram& program) {
                QVERIFY(program.waitForWindow(u"Form1"_s));
                program.click(button);
                QVERIFY(program.waitForWindow(screen));
            },
            1, 1};
}

Step openingTheManualMode() {
    return opening("opening the manual mode", places::form1::kManualMode, u"Form2"_s);
}

Step openingTheMeasurementMode() {
    return opening("opening the measurement mode", places::form1::kMeasurementMode, u"Form4"_s);
}

Step sameSizeAgain() {
    return {"・", [](RunningProgram& program) { program.click(kSameSize); }, 1, 1};
}

// The two presentations of a level step start together.
Step smallerSize() {
    return {"V", [](RunningProgram& program) { program.click(kSmaller); }, 2, 1};
}

QList<Step> manualModeSteps() {
    return {
        openingTheManualMode(),
        sameSizeAgain(),
        smallerSize(),
        {"a series of 3 at 1 s",
         [](RunningProgram& program) {
             program.click(kSeries);
             program.typeInto(kCount, u"3"_s);
             program.typeInto(kInterval, u"1"_s);
             program.click(kStart);
         },
         3, 3},
    };
}

int burstsHeard(SinkRecording& recording) {
    return static_cast<int>(findBursts(recording.samples(), SinkRecording::kSampleRate).size());
}

class TestPresentationSound : public QObject {
    Q_OBJECT

private slots:
    // One counter for the whole run: its connection also keeps Xvfb from resetting between runs
    // of the program, when it would refuse new clients for a moment.
    void initTestCase() {
        x_bells_ = std::make_unique<XBellCounter>();
        QVERIFY2(x_bells_->ready(), "no X server with the XKB extension");
    }

    void eachPresentationPlaysTheThemesBellOnce() {
        const QString sink = sound_test::testSink();
        QVERIFY2(!sink.isEmpty(), "start through CTest: the private sound server is missing");
        const int rung_before = x_bells_->rung_so_far();
        StartedSounds started;
        SinkRecording recording(sink);
        QTRY_VERIFY_WITH_TIMEOUT(started.isListening(), kSoundTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(recording.isFlowing(), kSoundTimeoutMs);

        RunningProgram program({QString::fromUtf8(TIVOREL_PROGRAM)},
                               {{u"PULSE_SERVER"_s, qEnvironmentVariable("PULSE_SERVER")}});
        QVERIFY(program.started());
        // Until it has reached the server the program rings the X bell, as it should; a user
        // takes longer than that to find the first button.
        QTRY_VERIFY_WITH_TIMEOUT(sound_test::isClient(program.processId()), kSoundTimeoutMs);
        for (const Step& step : manualModeSteps()) {
            const int streams_before = started.count();
            const int bursts_before = burstsHeard(recording);
            qInfo("%s", step.what);
            step.act(program);
            if (QTest::currentTestFailed()) {
                return;
            }
            QTRY_COMPARE_WITH_TIMEOUT(started.count() - streams_before, step.presentations, kSoundTimeoutMs);
            // Every sound played out and heard, then a silence that sets the next sound apart.
            QTRY_COMPARE_WITH_TIMEOUT(started.playing(), 0, kSoundTimeoutMs);
            QTRY_VERIFY_WITH_TIMEOUT(burstsHeard(recording) - bursts_before >= step.fewest_bursts,
                                     kSoundTimeoutMs);
            QTRY_VERIFY_WITH_TIMEOUT(endsInSilence(recording.samples(), SinkRecording::kSampleRate),
                                     kSoundTimeoutMs);
            QVERIFY2(burstsHeard(recording) - bursts_before <= step.presentations, step.what);
            QVERIFY2(x_bells_->rung_so_far() == rung_before, step.what);
        }
        const int streams = started.count();
        const int bursts = burstsHeard(recording);
        program.click(kEnd);
        QVERIFY(program.endsCleanly());
        QCOMPARE(started.count(), streams);
        QCOMPARE(burstsHeard(recording), bursts);
    }

    void withoutSoundServerEachPresentationRingsTheXBellOnce() {
        const int rung_before = x_bells_->rung_so_far();
        const QTemporaryDir nowhere;
        QVERIFY(nowhere.isValid());

        RunningProgram program({QString::fromUtf8(TIVOREL_PROGRAM)},
                               {{u"PULSE_SERVER"_s, u"unix:"_s + nowhere.filePath(u"no-server"_s)}});
        QVERIFY(program.started());
        int presentations = 0;
        for (const Step& step : manualModeSteps()) {
            step.act(program);
            if (QTest::currentTestFailed()) {
                return;
            }
            presentations += step.presentations;
            QTRY_COMPARE_WITH_TIMEOUT(x_bells_->rings() - rung_before, presentations, kSoundTimeoutMs);
        }
        program.click(kEnd);
        QVERIFY(program.endsCleanly());
        QCOMPARE(x_bells_->rung_so_far() - rung_before, presentations);
    }

    // The server restarts, or first starts after the program: until the program has it back
    // each presentation rings the X bell, and from then on, within about a second, each is heard
    // through the server.
    void serverThatComesBackHearsEachPresentation_data() {
        QTest::addColumn<bool>("up_at_start");
        QTest::newRow("restarted mid-run") << true;
        QTest::newRow("started after the program") << false;
    }

    void serverThatComesBackHearsEachPresentation() {
        QFETCH(bool, up_at_start);
        beginRun();
        if (!up_at_start) {
            serverDown();
        }
        RunningProgram program({QString::fromUtf8(TIVOREL_PROGRAM)},
                               {{u"PULSE_SERVER"_s, qEnvironmentVariable("PULSE_SERVER")}});
        QVERIFY(program.started());
        if (up_at_start) {
            QTRY_VERIFY_WITH_TIMEOUT(sound_test::isClient(program.processId()), kSoundTimeoutMs);
            present(program, openingTheManualMode(), Through::server);
            present(program, sameSizeAgain(), Through::server);
            serverDown();
        } else {
            present(program, openingTheManualMode(), Through::x_bell);
        }
        present(program, sameSizeAgain(), Through::x_bell);
        present(program, sameSizeAgain(), Through::x_bell);

        serverUp();
        QTest::qWait(static_cast<int>(std::max<qint64>(0, kFoundAgainMs - server_back_.elapsed())));
        present(program, sameSizeAgain(), Through::server);
        present(program, sameSizeAgain(), Through::server);
        endRun(program);
    }

    // A server that stalls for longer than a sound may wait: the presentations meanwhile ring the
    // X bell, straight away once the player is held, and what the player had queued is never
    // played once the server goes on.
    void noSoundStartsLateAfterTheServerStalls() {
        beginRun();
        // A bell that lasts: one played whole stands apart from one cut short.
        const QTemporaryDir data_home;
        QVERIFY(data_home.isValid());
        QVERIFY(sound_test::writeLongBellTheme(data_home.path(), kLongBellSeconds));
        SinkRecording recording(sound_test::testSink());
        QTRY_VERIFY_WITH_TIMEOUT(recording.isFlowing(), kSoundTimeoutMs);
        RunningProgram program({QString::fromUtf8(TIVOREL_PROGRAM)},
                               {{u"PULSE_SERVER"_s, qEnvironmentVariable("PULSE_SERVER")},
                                {u"XDG_DATA_HOME"_s, data_home.path()}});
        QVERIFY(program.started());
        QTRY_VERIFY_WITH_TIMEOUT(sound_test::isClient(program.processId()), kSoundTimeoutMs);
        present(program, openingTheManualMode(), Through::server);
        QTRY_VERIFY_WITH_TIMEOUT(endsInSilence(recording.samples(), SinkRecording::kSampleRate),
                                 kSoundTimeoutMs);
        const QList<Burst> before_stall = findBursts(recording.samples(), SinkRecording::kSampleRate);
        QVERIFY(!before_stall.isEmpty());
        const double whole_bell = before_stall.last().end - before_stall.last().start;
        {
            sound_test::StalledServer stalled;
            QVERIFY(stalled.isStalled());
            // The first sound of "V" is asked of the stalled server and the second is queued
            // behind it; both wait past the limit.
            present(program, smallerSize(), Through::x_bell);
            // Held past the limit by now, however late the player took up the first sound.
            QTest::qWait(kLateMs);
            Step timed = sameSizeAgain();
            Time pressed = 0;
            timed.act = [&](RunningProgram& pressing) {
                pressing.pointAt(kSameSize);
                pressed = x_bells_->click();
            };
            present(program, timed, Through::x_bell);
            const long long rung_after =
                static_cast<long long>(x_bells_->ring_times().back()) - static_cast<long long>(pressed);
            qInfo("the X bell of \"・\" rang %lld ms after the press", rung_after);
            QVERIFY2(rung_after < kAtOnceMs, "the X bell waited on a player that is held");
        }
        // The sound the server was asked for as it stalled starts as it goes on, and is cut at
        // once; nothing else of that time may follow it. Once it is gone the player is free.
        ++sounds_heard_;
        waitUntilPlayedOut();
        QTRY_VERIFY_WITH_TIMEOUT(endsInSilence(recording.samples(), SinkRecording::kSampleRate),
                                 kSoundTimeoutMs);
        const QList<Burst> heard = findBursts(recording.samples(), SinkRecording::kSampleRate);
        for (const Burst& late : heard.mid(before_stall.size())) {
            qInfo("after the stall: %.2f s of sound; a whole bell: %.2f s", late.end - late.start,
                  whole_bell);
            QVERIFY2(late.end - late.start < whole_bell / 2, "a sound that started late was not cut");
        }
        present(program, sameSizeAgain(), Through::server);
        endRun(program);
    }

    // END while the player waits for good on a call to a server that has stalled: the program
    // leaves the player behind and ends at once, as the user asked.
    void endWhileTheServerIsStalledEndsTheProgram() {
        beginRun();
        RunningProgram program({QString::fromUtf8(TIVOREL_PROGRAM)},
                               {{u"PULSE_SERVER"_s, qEnvironmentVariable("PULSE_SERVER")}});
        QVERIFY(program.started());
        QTRY_VERIFY_WITH_TIMEOUT(sound_test::isClient(program.processId()), kSoundTimeoutMs);
        present(program, openingTheMeasurementMode(), Through::server);
        sound_test::StalledServer stalled;
        QVERIFY(stalled.isStalled());
        // The player takes this sound to the stalled server and waits there.
        present(program,
                {"？", [](RunningProgram& pressing) { pressing.click(places::form4::kUnsure); }, 1, 1},
                Through::x_bell);
        program.click(places::form4::kEnd);
        QVERIFY(program.endsCleanly(kEndsWithinMs));
    }

    // Each test leaves the server running for the next.
    void cleanup() {
        server_sounds_.reset();
        if (server_stopped_) {
            QVERIFY(sound_test::startServer());
            server_stopped_ = false;
        }
    }

private:
    void beginRun() {
        rung_before_run_ = x_bells_->rung_so_far();
        x_bells_heard_ = 0;
        serverUp(false);
    }

    void serverDown() {
        server_sounds_.reset();
        server_stopped_ = true;
        QVERIFY(sound_test::stopServer());
    }

    // Listens to the server from now on, starting it first when asked.
    void serverUp(bool start = true) {
        if (start) {
            QVERIFY(sound_test::startServer());
            server_back_.start();
            server_stopped_ = false;
        }
        server_sounds_.emplace();
        sounds_heard_ = 0;
        QTRY_VERIFY_WITH_TIMEOUT(server_sounds_->isListening(), kSoundTimeoutMs);
    }

    // Acts out `step` and waits until each of its presentations has been heard once `through`
    // the server or the X bell. The run's totals are compared, so that a second sound for an
    // earlier presentation, or one that came late, shows too.
    void present(RunningProgram& program, const Step& step, Through through) {
        qInfo("%s", step.what);
        step.act(program);
        if (QTest::currentTestFailed()) {
            return;
        }
        (through == Through::server ? sounds_heard_ : x_bells_heard_) += step.presentations;
        if (server_sounds_) {
            waitUntilPlayedOut();
        }
        QTRY_COMPARE_WITH_TIMEOUT(x_bells_->rung_so_far() - rung_before_run_, x_bells_heard_,
                                  kSoundTimeoutMs);
    }

    // Waits until the server has started each sound expected so far and played it out.
    void waitUntilPlayedOut() {
        QTRY_COMPARE_WITH_TIMEOUT(server_sounds_->count(), sounds_heard_, kSoundTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(server_sounds_->playing(), 0, kSoundTimeoutMs);
    }

    void endRun(RunningProgram& program) {
        program.click(kEnd);
        QVERIFY(program.endsCleanly());
        QVERIFY(server_sounds_);
        QCOMPARE(server_sounds_->count(), sounds_heard_);
        QCOMPARE(x_bells_->rung_so_far() - rung_before_run_, x_bells_heard_);
    }

    std::unique_ptr<XBellCounter> x_bells_;
    // What the server has started since it was last (re)started, and what a run has made heard.
    std::optional<StartedSounds> server_sounds_;
    int sounds_heard_ = 0;
    int x_bells_heard_ = 0;
    int rung_before_run_ = 0;
    bool server_stopped_ = false;
    // Since the server last answered after a start.
    QElapsedTimer server_back_;
};

}  // namespace
}  // namespace tivorel::testing

QTEST_GUILESS_MAIN(tivorel::testing::TestPresentationSound)
#include "tst_presentation_sound.moc"

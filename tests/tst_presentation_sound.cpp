#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

#include "screens/twips.h"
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

using sound_test::endsInSilence;
using sound_test::findBursts;
using sound_test::SinkRecording;
using sound_test::StartedSounds;

constexpr int kSoundTimeoutMs = 10000;
// The controls the runs click, as the windows' designs place them.
constexpr TwipsRect kManualMode{6480, 5280, 2295, 615};  // Form1 "Ⅰ マニュアルモードへ "
constexpr TwipsRect kSameSize{12840, 3960, 615, 495};    // Form2 "・"
constexpr TwipsRect kSmaller{12840, 4560, 615, 735};     // Form2 "V"
constexpr TwipsRect kSeries{12360, 6240, 1575, 615};     // Form2 "連続ランダム提示"
constexpr TwipsRect kCount{13440, 7080, 855, 495};       // Form2 Text2
constexpr TwipsRect kInterval{13440, 7560, 855, 495};    // Form2 Text3
constexpr TwipsRect kStart{12360, 8280, 1095, 615};      // Form2 "START"
constexpr TwipsRect kEnd{10680, 120, 855, 375};          // Form2 "END"

// One thing a user does, the presentations it makes (one sound started for each) and the fewest
// separate bursts they are heard as: the two sounds of a level step start together and are
// heard as one, or as two when the second comes a little later.
struct Step {
    const char* what;
    std::function<void(RunningProgram&)> act;
    int presentations;
    int fewest_bursts;
};

QList<Step> manualModeSteps() {
    return {
        {"opening the manual mode",
         [](RunningProgram& program) {
             QVERIFY(program.waitForWindow(u"Form1"_s));
             program.click(kManualMode);
             QVERIFY(program.waitForWindow(u"Form2"_s));
         },
         1, 1},
        {"・", [](RunningProgram& program) { program.click(kSameSize); }, 1, 1},
        {"V", [](RunningProgram& program) { program.click(kSmaller); }, 2, 1},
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
        const int rung_before = rungSoFar();
        StartedSounds started;
        SinkRecording recording(sink);
        QTRY_VERIFY_WITH_TIMEOUT(started.isListening(), kSoundTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(recording.isFlowing(), kSoundTimeoutMs);

        RunningProgram program({{u"PULSE_SERVER"_s, qEnvironmentVariable("PULSE_SERVER")}});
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
            QVERIFY2(rungSoFar() == rung_before, step.what);
        }
        const int streams = started.count();
        const int bursts = burstsHeard(recording);
        program.click(kEnd);
        QVERIFY(program.endsCleanly());
        QCOMPARE(started.count(), streams);
        QCOMPARE(burstsHeard(recording), bursts);
    }

    void withoutSoundServerEachPresentationRingsTheXBellOnce() {
        const int rung_before = rungSoFar();
        const QTemporaryDir nowhere;
        QVERIFY(nowhere.isValid());

        RunningProgram program({{u"PULSE_SERVER"_s, u"unix:"_s + nowhere.filePath(u"no-server"_s)}});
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
        QCOMPARE(rungSoFar() - rung_before, presentations);
    }

private:
    // Bells rung so far, each that was asked for before now counted.
    int rungSoFar() {
        x_bells_->ring_marker_and_wait();
        return x_bells_->rings();
    }

    std::unique_ptr<XBellCounter> x_bells_;
};

}  // namespace
}  // namespace tivorel::testing

QTEST_GUILESS_MAIN(tivorel::testing::TestPresentationSound)
#include "tst_presentation_sound.moc"

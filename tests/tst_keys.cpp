#include <QKeySequence>
#include <QSignalSpy>
#include <QTest>

#include <map>
#include <memory>
#include <string>

#include "tests/form2_test_support.h"
#include "tests/form4_test_support.h"

// The keys that a wireless keyboard, a number pad or a presenter remote sends from across the room:
// each presses its button exactly as a click does, through the real windows.
namespace tivorel::testing {
namespace {

using namespace Qt::StringLiterals;

constexpr auto kPad = Qt::KeypadModifier;

// How many times each button was clicked, by whatever pressed it.
class ClickCounts {
public:
    ClickCounts(const QWidget& window, std::initializer_list<const char*> buttons) {
        for (const char* name : buttons) {
            spies_[name] =
                std::make_unique<QSignalSpy>(&control<QPushButton>(window, name), &QPushButton::clicked);
        }
    }
    // The one button clicked since the last call, "" for none, "several" for more than one click.
    std::string clicked() {
        std::string which;
        int clicks = 0;
        for (auto& [name, spy] : spies_) {
            if (!spy->isEmpty()) {
                which = name;
                clicks += static_cast<int>(spy->count());
                spy->clear();
            }
        }
        return clicks > 1 ? "several" : which;
    }

private:
    std::map<std::string, std::unique_ptr<QSignalSpy>> spies_;
};

// A key pressed and released where the window's focus is; `repeats` more presses come as a held
// key's auto-repeat before the release.
void press_key(QWidget& window, QKeyCombination key, int repeats = 0) {
    QWidget* target = window.focusWidget() != nullptr ? window.focusWidget() : &window;
    QTest::simulateEvent(target, true, key.key(), key.keyboardModifiers(), QString(), false);
    for (int i = 0; i < repeats; ++i) {
        QTest::simulateEvent(target, true, key.key(), key.keyboardModifiers(), QString(), true);
    }
    QTest::simulateEvent(target, false, key.key(), key.keyboardModifiers(), QString(), false);
}

[[nodiscard]] bool activate(QWidget& window) {
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

// The key for the direction of the figure on screen, as the person presses it.
QKeyCombination key_for(const QWidget& form4, char answer) {
    constexpr Qt::Key kArrows[] = {Qt::Key_Up, Qt::Key_Right, Qt::Key_Down, Qt::Key_Left};
    const int shown = shown_image(form4);
    if (answer == '?') {
        return kPad | Qt::Key_5;
    }
    return kArrows[answer == 'C' ? shown : (shown + 1) % kOrientationCount];
}

struct Outcome {
    QList<int> levels;
    QString logmar;
    QString decimal;
    int beeps = 0;
};

// One measurement answered by clicks or by keys; the same seeded draws show the same figures.
Outcome measure(const QString& script, bool by_keys, Chart chart = kLogmarChart) {
    Outcome outcome;
    Form4Run run;
    run.chart = chart;
    OpenForm4 form4(run);
    if (!activate(form4.window)) {
        return outcome;
    }
    for (const QChar answer : script) {
        outcome.levels << level(form4);
        if (by_keys) {
            press_key(form4.window, key_for(form4, answer.toLatin1()));
        } else if (!press(form4, answer.toLatin1())) {
            return outcome;
        }
        run.clock.run_for(kAnswerDelayMs);
    }
    outcome.logmar = text_of(form4, "Label4");
    outcome.decimal = text_of(form4, "Label5");
    outcome.beeps = run.bell.rings;
    return outcome;
}

class TestKeys : public ScreenTest {
    Q_OBJECT

private slots:
    void answerKeysPressTheirButton_data() {
        QTest::addColumn<QKeyCombination>("key");
        QTest::addColumn<bool>("mirrored");
        QTest::addColumn<QString>("button");
        const struct {
            const char* name;
            QKeyCombination key;
            bool mirrored;
            const char* button;
        } rows[] = {
            {"↑", Qt::Key_Up, false, "Command4"},
            {"→", Qt::Key_Right, false, "Command5"},
            {"↓", Qt::Key_Down, false, "Command6"},
            {"←", Qt::Key_Left, false, "Command7"},
            {"pad 8", kPad | Qt::Key_8, false, "Command4"},
            {"pad 6", kPad | Qt::Key_6, false, "Command5"},
            {"pad 2", kPad | Qt::Key_2, false, "Command6"},
            {"pad 4", kPad | Qt::Key_4, false, "Command7"},
            {"pad 5", kPad | Qt::Key_5, false, "Command8"},
            {"pad 0", kPad | Qt::Key_0, false, "Command8"},
            {"pad 4, Num Lock off", kPad | Qt::Key_Left, false, "Command7"},
            {"pad 8, Num Lock off", kPad | Qt::Key_Up, false, "Command4"},
            {"pad 5, Num Lock off", kPad | Qt::Key_Clear, false, "Command8"},
            {"pad 0, Num Lock off", kPad | Qt::Key_Insert, false, "Command8"},
            {"the main row's 8 is no answer", Qt::Key_8, false, ""},
            {"B is no answer", Qt::Key_B, false, ""},
            {"mirror: ← answers right", Qt::Key_Left, true, "Command5"},
            {"mirror: → answers left", Qt::Key_Right, true, "Command7"},
            {"mirror: pad 4 answers right", kPad | Qt::Key_4, true, "Command5"},
            {"mirror: pad 6 answers left", kPad | Qt::Key_6, true, "Command7"},
            {"mirror: ↑ stays up", Qt::Key_Up, true, "Command4"},
            {"mirror: ↓ stays down", Qt::Key_Down, true, "Command6"},
        };
        for (const auto& row : rows) {
            QTest::newRow(row.name) << row.key << row.mirrored << QString::fromLatin1(row.button);
        }
    }

    void answerKeysPressTheirButton() {
        QFETCH(QKeyCombination, key);
        QFETCH(bool, mirrored);
        QFETCH(QString, button);
        Form4Run run;
        run.mirrored = mirrored;
        OpenForm4 form4(run);
        QVERIFY(activate(form4.window));
        ClickCounts clicks(form4.window, {"Command4", "Command5", "Command6", "Command7", "Command8"});
        press_key(form4.window, key);
        QCOMPARE(QString::fromStdString(clicks.clicked()), button);
        // The click's own path: judged now, taking effect after the answer delay.
        QCOMPARE(run.fields.counters, StaircaseCounters{});
        run.clock.run_for(kAnswerDelayMs);
        QCOMPARE(run.fields.counters == StaircaseCounters{}, button.isEmpty());
    }

    void heldAnswerKeyAnswersOnce() {
        Form4Run run;
        OpenForm4 form4(run);
        QVERIFY(activate(form4.window));
        ClickCounts clicks(form4.window, {"Command4", "Command5", "Command6", "Command7", "Command8"});
        press_key(form4.window, Qt::Key_Up, 5);
        QCOMPARE(clicks.clicked(), "Command4");
        run.clock.run_for(kAnswerDelayMs);
        // A focused button would take the repeats of ← to walk the focus towards ＥＮＤ.
        auto& print = control<QPushButton>(form4.window, "Command10");
        print.setFocus();
        press_key(form4.window, Qt::Key_Left, 3);
        QCOMPARE(clicks.clicked(), "Command7");
        QCOMPARE(form4.window.focusWidget(), &print);
    }

    void answerKeysDoNothingInTheResultState() {
        Form4Run run;
        OpenForm4 form4(run);
        QVERIFY(activate(form4.window));
        QVERIFY(answer(run, form4, u"??"_s));
        QVERIFY(in_result_state(form4));
        ClickCounts clicks(form4.window,
                           {"Command4", "Command5", "Command6", "Command7", "Command8", "Command9"});
        const int beeps = run.bell.rings;
        // A focused button would take the arrows to walk the focus towards ＥＮＤ.
        auto& print = control<QPushButton>(form4.window, "Command10");
        print.setFocus();
        for (const QKeyCombination key : {QKeyCombination(Qt::Key_Up), kPad | Qt::Key_5, kPad | Qt::Key_4,
                                          QKeyCombination(Qt::Key_Left), QKeyCombination(Qt::Key_Right)}) {
            press_key(form4.window, key);
            QVERIFY2(form4.window.focusWidget() == &print,
                     qPrintable(QKeySequence(key).toString() + u" moved the focus"_s));
        }
        run.clock.run_for(kAnswerDelayMs);
        QCOMPARE(clicks.clicked(), "");
        QVERIFY(in_result_state(form4));
        QCOMPARE(run.bell.rings, beeps);
    }

    // The number pad's Enter beside "？" and a presenter's "next": nothing while the test runs, whatever
    // has the focus (ｐｒｉｎｔ, where the window puts it); 再測定 in the result state.
    void remeasureKeysActOnlyInTheResultState_data() {
        QTest::addColumn<QKeyCombination>("key");
        QTest::newRow("pad Enter") << (kPad | Qt::Key_Enter);
        QTest::newRow("Page Down") << QKeyCombination(Qt::Key_PageDown);
        QTest::newRow("pad 3, Num Lock off") << (kPad | Qt::Key_PageDown);
    }

    void remeasureKeysActOnlyInTheResultState() {
        QFETCH(QKeyCombination, key);
        Form4Run run;
        OpenForm4 form4(run);
        QVERIFY(activate(form4.window));
        ClickCounts clicks(form4.window, {"Command1", "Command2", "Command3", "Command4", "Command5",
                                          "Command6", "Command7", "Command8", "Command9", "Command10"});
        QCOMPARE(form4.window.focusWidget(), &widget(form4, "Command10"));
        press_key(form4.window, key);
        run.clock.run_for(kAnswerDelayMs);
        QCOMPARE(clicks.clicked(), "");
        QCOMPARE(run.fields.counters, StaircaseCounters{});
        QVERIFY(in_test_state(form4));

        QVERIFY(answer(run, form4, u"??"_s));
        QVERIFY(in_result_state(form4));
        ClickCounts result_clicks(form4.window,
                                  {"Command1", "Command2", "Command3", "Command9", "Command10"});
        const int beeps = run.bell.rings;
        press_key(form4.window, key, 3);
        QCOMPARE(result_clicks.clicked(), "Command9");
        QVERIFY(in_test_state(form4));
        QCOMPARE(level(form4), 1);
        QCOMPARE(run.bell.rings, beeps + 1);  // the next test's first presentation
    }

    void aMeasurementByKeysEndsAsByClicks_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("screening");
        QTest::newRow("staircase to logMAR 0.6") << u"CCCCWCCCCCWW"_s << false;
        QTest::newRow("unsure twice") << u"??"_s << false;
        QTest::newRow("screening graded B") << u"CCCCCCWCW"_s << true;
    }

    void aMeasurementByKeysEndsAsByClicks() {
        QFETCH(QString, script);
        QFETCH(bool, screening);
        const Chart chart = screening ? kSchoolScreening : kLogmarChart;
        const Outcome clicked = measure(script, false, chart);
        const Outcome keyed = measure(script, true, chart);
        QVERIFY(!clicked.logmar.isEmpty());
        QCOMPARE(keyed.levels, clicked.levels);
        QCOMPARE(keyed.logmar, clicked.logmar);
        QCOMPARE(keyed.decimal, clicked.decimal);
        QCOMPARE(keyed.beeps, clicked.beeps);
    }

    void steppingKeysPressTheirButton_data() {
        QTest::addColumn<QKeyCombination>("key");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("level_after");
        QTest::addColumn<bool>("mirrored");
        const struct {
            const char* name;
            QKeyCombination key;
            const char* button;
            int level_after;  // from level 5
        } rows[] = {
            {"Page Up", Qt::Key_PageUp, "Command4", 4},
            {"↑", Qt::Key_Up, "Command4", 4},
            {"pad 8", kPad | Qt::Key_8, "Command4", 4},
            {"pad 8, Num Lock off", kPad | Qt::Key_Up, "Command4", 4},
            {"Page Down", Qt::Key_PageDown, "Command6", 6},
            {"↓", Qt::Key_Down, "Command6", 6},
            {"pad 2", kPad | Qt::Key_2, "Command6", 6},
            {"presenter's blank key .", Qt::Key_Period, "Command5", 5},
            {"presenter's blank key B", Qt::Key_B, "Command5", 5},
            {"pad 5", kPad | Qt::Key_5, "Command5", 5},
            {"pad 5, Num Lock off", kPad | Qt::Key_Clear, "Command5", 5},
            {"← steps nothing", Qt::Key_Left, "", 5},
            {"→ steps nothing", Qt::Key_Right, "", 5},
            {"pad 4 steps nothing", kPad | Qt::Key_4, "", 5},
            {"pad 6 steps nothing", kPad | Qt::Key_6, "", 5},
        };
        // The mirror swaps the answer keys of the measurement screen alone: the manual screen steps
        // as without it.
        for (const bool mirrored : {false, true}) {
            for (const auto& row : rows) {
                QTest::addRow("%s%s", mirrored ? "mirror: " : "", row.name)
                    << row.key << QString::fromLatin1(row.button) << row.level_after << mirrored;
            }
        }
    }

    void steppingKeysPressTheirButton() {
        QFETCH(QKeyCombination, key);
        QFETCH(QString, button);
        QFETCH(int, level_after);
        QFETCH(bool, mirrored);
        Form2Fields fields;
        Options options;
        options.run.mirrored = mirrored;
        ManualScreen screen(fields, options);
        QVERIFY(screen.open());
        QVERIFY(activate(screen.window));
        screen.window.setFocus();
        control<QScrollBar>(screen.window, "VScroll1").setValue(5);
        ClickCounts clicks(screen.window, {"Command4", "Command5", "Command6"});
        const std::size_t before = screen.shown.size();
        press_key(screen.window, key);
        QCOMPARE(QString::fromStdString(clicks.clicked()), button);
        QCOMPARE(screen.level(), level_after);
        // A step presents twice, "・" once, as their clicks do.
        const std::size_t presentations = button.isEmpty() ? 0 : level_after == 5 ? 1 : 2;
        QCOMPARE(screen.shown.size() - before, presentations);
    }

    void aFieldWithTheFocusKeepsItsKeys() {
        Form2Fields fields;
        ManualScreen screen(fields);
        QVERIFY(screen.open());
        QVERIFY(activate(screen.window));
        QVERIFY(screen.prepare_series(u"10"_s, u"2"_s));
        ClickCounts clicks(screen.window, {"Command4", "Command5", "Command6"});
        QLineEdit& interval = screen.field("Text3");
        interval.setFocus();
        interval.end(false);
        for (const QKeyCombination key : {kPad | Qt::Key_Period, kPad | Qt::Key_5,
                                          QKeyCombination(Qt::Key_Up), QKeyCombination(Qt::Key_PageDown)}) {
            QTest::keyClick(&interval, key.key(), key.keyboardModifiers());
        }
        QCOMPARE(interval.text(), u"2.5"_s);
        QCOMPARE(clicks.clicked(), "");
        QCOMPARE(screen.level(), 1);
    }

    void heldSteppingKeyStepsOnce() {
        Form2Fields fields;
        ManualScreen screen(fields);
        QVERIFY(screen.open());
        QVERIFY(activate(screen.window));
        press_key(screen.window, Qt::Key_PageDown, 4);
        QCOMPARE(screen.level(), 2);
    }
};

}  // namespace
}  // namespace tivorel::testing

QTEST_MAIN(tivorel::testing::TestKeys)
#include "tst_keys.moc"

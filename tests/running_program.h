#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <utility>

#include "screens/twips.h"

// The real program started as a user starts it, in a real X server (Xvfb), and driven with xdotool
// as a user clicks and types.
namespace tivorel::testing {

inline constexpr int kToolTimeoutMs = 30000;

// Runs xdotool and gives its output, or an empty text when it fails.
inline QString xdotool(const QStringList& arguments, int timeout_ms = kToolTimeoutMs) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForFinished(timeout_ms) || process.exitCode() != 0) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

class RunningProgram {
public:
    // `command`: the program and its arguments. `environment`: what the program's environment
    // adds to or changes in the test's, as NAME=value pairs.
    RunningProgram(const QStringList& command, const QList<std::pair<QString, QString>>& environment) {
        auto changed = QProcessEnvironment::systemEnvironment();
        for (const auto& [name, value] : environment) {
            changed.insert(name, value);
        }
        program_.setProcessEnvironment(changed);
        program_.setProcessChannelMode(QProcess::ForwardedChannels);
        program_.start(command.constFirst(), command.mid(1));
    }
    ~RunningProgram() {
        if (program_.state() != QProcess::NotRunning) {
            program_.kill();
            program_.waitForFinished();
        }
    }
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    bool started() { return program_.waitForStarted(kToolTimeoutMs); }
    qint64 processId() const { return program_.processId(); }

    // Waits for the window with this title; false when it does not come.
    bool waitForWindow(const QString& title, int timeout_ms = kToolTimeoutMs) {
        window_ =
            xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                     QStringLiteral("--name"), QStringLiteral("^%1$").arg(title)},
                    timeout_ms);
        return !window_.isEmpty() && !window_.contains(u'\n');
    }

    // The desktop's scale, which the program's windows take: clicks land on the scaled places.
    void setScale(double scale) { scale_ = scale; }

    // Clicks the middle of a control of the window found last.
    void click(const TwipsRect& place) { click({place}); }

    // Clicks the middle of each control in turn, as fast as a hand cannot: one command of xdotool.
    void click(std::initializer_list<TwipsRect> places) {
        QStringList arguments;
        for (const TwipsRect& place : places) {
            arguments << pointing_at(place) << QStringLiteral("click") << QStringLiteral("1");
        }
        xdotool(arguments);
    }

    // Puts the pointer on the middle of a control of the window found last.
    void pointAt(const TwipsRect& place) { xdotool(pointing_at(place)); }

    void typeInto(const TwipsRect& place, const QString& text) {
        click(place);
        // Typed through XTEST to the focused field: Qt ignores key events sent to a window.
        xdotool({QStringLiteral("type"), text});
    }

    // Presses keys (xdotool's names: Left, KP_5, Next) in the window found last, as a keyboard
    // does: through XTEST to the window with the focus.
    void pressKeys(const QStringList& keys) {
        xdotool({QStringLiteral("windowfocus"), window_});
        xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("50")} + keys);
    }

    // The window found last, as the X server knows it.
    QString window() const { return window_; }

    // The program's windows on the screen now, a dialog or a tool tip among them, sorted.
    QStringList shownWindows() const {
        if (program_.state() != QProcess::Running) {
            return {};
        }
        QStringList windows = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                       QStringLiteral("--pid"), QString::number(program_.processId())})
                                  .split(u'\n', Qt::SkipEmptyParts);
        windows.sort();
        return windows;
    }

    // How many of the program's threads go by this name (Linux).
    int threadsNamed(const QString& name) const {
        const QString tasks = QStringLiteral("/proc/%1/task").arg(program_.processId());
        int named = 0;
        for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile comm(tasks + u'/' + task + QStringLiteral("/comm"));
            if (comm.open(QIODevice::ReadOnly) && QString::fromLocal8Bit(comm.readAll()).trimmed() == name) {
                ++named;
            }
        }
        return named;
    }

    // True when the program ended by itself with exit code 0 within `timeout_ms`.
    bool endsCleanly(int timeout_ms = kToolTimeoutMs) {
        return program_.waitForFinished(timeout_ms) && program_.exitStatus() == QProcess::NormalExit &&
               program_.exitCode() == 0;
    }

private:
    QStringList pointing_at(const TwipsRect& place) const {
        const int x = qRound((place.left + place.width / 2) / kTwipsPerPixel * scale_);
        const int y = qRound((place.top + place.height / 2) / kTwipsPerPixel * scale_);
        // From the window's corner first: --sync waits for the pointer to move, and would wait for
        // ever on a second click at the same place.
        return {QStringLiteral("mousemove"), QStringLiteral("--window"), window_,
                QStringLiteral("0"),         QStringLiteral("0"),        QStringLiteral("mousemove"),
                QStringLiteral("--sync"),    QStringLiteral("--window"), window_,
                QString::number(x),          QString::number(y)};
    }

    QProcess program_;
    QString window_;
    double scale_ = 1;
};

}  // namespace tivorel::testing

#include <csignal>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include "tests/program_controls.h"
#include "tests/running_program.h"

// The real program with --record in a real X server: each result is in the class list on disk by
// the time the window shows it, whatever happens to the program next.
namespace tivorel::testing {
namespace {

using namespace Qt::StringLiterals;
using namespace places;

constexpr QRgb kResultBoxColour = qRgb(128, 255, 255);

QByteArray file_bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool write_file(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The result sentence's box on the screen.
bool result_shown(const RunningProgram& program) {
    const QImage look =
        QGuiApplication::primaryScreen()->grabWindow(program.window().toULongLong()).toImage();
    // Inside the box, clear of its border and its words.
    const QPoint inside = pixels(form4::kResultBox).topLeft() + QPoint(4, 4);
    return look.valid(inside) && look.pixel(inside) == kResultBoxColour;
}

// The program with --record on the measurement screen.
struct RecordingProgram {
    RunningProgram program;
    bool opened = false;

    RecordingProgram(const QString& sheet, const QStringList& options)
        : program(QStringList{QString::fromUtf8(TIVOREL_PROGRAM), u"--record"_s, sheet} + options,
                  {{u"PULSE_SERVER"_s, u"unix:/nowhere"_s}}) {
        const QString records_title = u"記録 — "_s + QFileInfo(sheet).fileName();
        opened =
            program.started() && program.waitForWindow(records_title) && program.waitForWindow(u"Form1"_s);
        if (opened) {
            program.click(form1::kMeasurementMode);
            opened = program.waitForWindow(u"Form4"_s);
        }
    }

    // Two "？" end the test at the first line: "0.1未満" on the logMAR chart, D in the screening.
    bool measure() {
        // Each answer once the last one took effect, after its delay.
        for (int answer = 0; answer < 2 && !result_shown(program); ++answer) {
            program.click(form4::kUnsure);
            QTest::qWait(300);
        }
        return QTest::qWaitFor([this] { return result_shown(program); }, kToolTimeoutMs);
    }

    bool measure_again() {
        program.click(form4::kRemeasure);
        if (!QTest::qWaitFor([this] { return !result_shown(program); }, kToolTimeoutMs)) {
            return false;
        }
        return measure();
    }

    void kill() { ::kill(static_cast<pid_t>(program.processId()), SIGKILL); }
};

class TestProgramRecords : public QObject {
    Q_OBJECT

private slots:
    void aResultIsOnDiskOnceShownEvenWhenTheProgramIsKilledThen_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("sheet");
        QTest::addColumn<QByteArray>("filled");
        QTest::addColumn<QByteArray>("log_row");
        QTest::newRow("a new list, the logMAR chart")
            << QStringList{} << QByteArray()
            << QByteArray("\xEF\xBB\xBF番号,右裸眼,右矯正,左裸眼,左矯正\r\n1,0.1未満,,,\r\n")
            << QByteArray(",1,右,裸眼,logMAR,Ｅ,字ひとつ,300,logMAR 1.0超,小数視力 0.1未満\r\n");
        // "番号,氏名\r\n1,山田\r\n" in code page 932, as Excel saves it.
        QTest::newRow("Excel's code page 932, the screening")
            << QStringList{u"--screening"_s}
            << QByteArray("\x94\xD4\x8D\x86,\x8E\x81\x96\xBC\r\n1,\x8E\x52\x93\x63\r\n")
            << QByteArray(
                   "\x94\xD4\x8D\x86,\x8E\x81\x96\xBC,\x89\x45\x97\x87\x8A\xE1,\x89\x45\x8B\xB8\x90\xB3,"
                   "\x8D\xB6\x97\x87\x8A\xE1,\x8D\xB6\x8B\xB8\x90\xB3\r\n1,\x8E\x52\x93\x63,D\r\n")
            << QByteArray(",1,\x8E\x52\x93\x63,\x89\x45,\x97\x87\x8A\xE1,370\x95\xFB\x8E\xAE,");
    }

    void aResultIsOnDiskOnceShownEvenWhenTheProgramIsKilledThen() {
        QFETCH(QStringList, options);
        QFETCH(QByteArray, sheet);
        QFETCH(QByteArray, filled);
        QFETCH(QByteArray, log_row);
        const QTemporaryDir folder;
        const QString path = folder.filePath(u"3年2組.csv"_s);
        if (!sheet.isEmpty()) {
            QVERIFY(write_file(path, sheet));
        }
        RecordingProgram run(path, options);
        QVERIFY(run.opened);
        QVERIFY(run.measure());
        run.kill();
        QCOMPARE(file_bytes(path), filled);
        QVERIFY2(file_bytes(folder.filePath(u"3年2組-測定記録.csv"_s)).contains(log_row),
                 file_bytes(folder.filePath(u"3年2組-測定記録.csv"_s)).constData());
        // Nothing but the sheet and its log: no temporary file left with the pupils' names.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
        if (sheet.isEmpty()) {
            QCOMPARE(QFile::permissions(path) &
                         ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
                     QFile::Permissions());
        }
    }

    // The nurse corrects a name in Excel meanwhile: her change stays, the results go in too, and the
    // pupil the program can no longer find is added at the end.
    void aSheetChangedMeanwhileKeepsTheChangeAndTheResults() {
        const QTemporaryDir folder;
        const QString path = folder.filePath(u"class.csv"_s);
        QVERIFY(write_file(path, "No,Name\r\n1,Aoki\r\n2,Ishii\r\n"));
        RecordingProgram run(path, {});
        QVERIFY(run.opened);
        QVERIFY(run.measure());
        QCOMPARE(file_bytes(path), QByteArray("No,Name,\x89\x45\x97\x87\x8A\xE1,\x89\x45\x8B\xB8\x90\xB3,"
                                              "\x8D\xB6\x97\x87\x8A\xE1,\x8D\xB6\x8B\xB8\x90\xB3\r\n1,Aoki,"
                                              "0.1\x96\xA2\x96\x9E\r\n2,Ishii\r\n"));
        QVERIFY(write_file(path, "No,Name\r\n1,Aoki Ren\r\n2,Ishii\r\n3,Ueda\r\n"));
        QVERIFY(run.measure_again());
        run.kill();
        QCOMPARE(
            file_bytes(path),
            QByteArray(
                "No,Name,\x89\x45\x97\x87\x8A\xE1,\x89\x45\x8B\xB8\x90\xB3,\x8D\xB6\x97\x87\x8A\xE1,"
                "\x8D\xB6\x8B\xB8\x90\xB3\r\n1,Aoki Ren\r\n2,Ishii\r\n3,Ueda\r\n1,Aoki,0.1\x96\xA2\x96\x9E,,"
                "0.1\x96\xA2\x96\x9E,\r\n"));
    }

    // Refused before any window opens, the file untouched.
    void aFileThatCannotBeAClassListIsRefusedUntouched_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("line");
        QTest::newRow("a quote never closed")
            << QByteArray("No,Name\r\n1,\"Aoki\r\n2,Ishii\r\n") << u"line 2"_s;
        QTest::newRow("a workbook") << QByteArray("PK\x03\x04\x14\x00\x06\x00", 8) << u"line 1"_s;
        QTest::newRow("EUC-JP") << QByteArray("No,Name\n1,\xC8\xD6\xB9\xE6\n") << u"line 2"_s;
    }

    void aFileThatCannotBeAClassListIsRefusedUntouched() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, line);
        const QTemporaryDir folder;
        const QString path = folder.filePath(u"list.csv"_s);
        QVERIFY(write_file(path, bytes));
        QProcess program;
        program.start(QString::fromUtf8(TIVOREL_PROGRAM), {u"--record"_s, path});
        QVERIFY(program.waitForFinished(kToolTimeoutMs));
        QCOMPARE(program.exitCode(), 2);
        const QString message = QString::fromUtf8(program.readAllStandardError());
        QVERIFY2(message.contains(path) && message.contains(line), qPrintable(message));
        QCOMPARE(file_bytes(path), bytes);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }
};

}  // namespace
}  // namespace tivorel::testing

QTEST_MAIN(tivorel::testing::TestProgramRecords)
#include "tst_program_records.moc"

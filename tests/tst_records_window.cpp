// The records window and what it keeps on the disk, with a disk that refuses what a test says.
#include <QDir>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTest>

#include "desktop/file_replace.h"
#include "screens/record_list_pages.h"
#include "screens/run_names.h"
#include "tests/print/pdf_probe.h"
#include "tests/records_test_support.h"
#include "tests/screen_harness.h"

namespace tivorel::testing {
namespace {

using namespace Qt::StringLiterals;

qsizetype red_pixels(QWidget& widget) {
    const QImage look = widget.grab().toImage();
    qsizetype red = 0;
    for (int y = 0; y < look.height(); ++y) {
        for (int x = 0; x < look.width(); ++x) {
            const QColor colour = look.pixelColor(x, y);
            red += colour.red() > 200 && colour.green() < 80 && colour.blue() < 80 ? 1 : 0;
        }
    }
    return red;
}

// Qt's permission bits of the owner, the group and the others (not those of the user asking).
constexpr QFile::Permissions kOwnerGroupOther = QFile::Permissions::fromInt(0x7077);

struct NamedRun {
    const char* name;
    RunSetup run;
    const char* chart;
    const char* optotype;
    const char* presentation;
};
const NamedRun kNamedRuns[] = {
    {"default", {}, "logMAR", "Ｅ", "字ひとつ"},
    {"screening",
     {.optotype = Optotype::landolt_ring, .chart = kSchoolScreening},
     "370方式",
     "ランドルト環",
     "字ひとつ"},
    {"screening from 1.0 down, mirrored",
     {.optotype = Optotype::landolt_ring, .chart = kSchoolScreeningTopDown, .mirrored = true},
     "370方式（1.0から）",
     "ランドルト環（鏡）",
     "字ひとつ"},
    {"decimal chart, crowded",
     {.optotype = Optotype::landolt_ring, .chart = kDecimalChart, .crowding = Crowding::crowded},
     "小数視力",
     "ランドルト環",
     "字づまり"},
};

const QByteArray kClass = "番号,氏名\r\n1,青木\r\n2,石井\r\n";

class TestRecordsWindow : public ScreenTest {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // The log and the printed list name each run's chart, optotype and presentation.
    void theRecordsNameHowTheRunMeasures_data() {
        QTest::addColumn<int>("row");
        for (int row = 0; row < static_cast<int>(std::size(kNamedRuns)); ++row) {
            QTest::newRow(kNamedRuns[row].name) << row;
        }
    }
    void theRecordsNameHowTheRunMeasures() {
        QFETCH(int, row);
        const NamedRun& expected = kNamedRuns[row];
        const MeasurementNames names = measurement_names(expected.run);
        QCOMPARE(names.chart, std::string(expected.chart));
        QCOMPARE(names.optotype, std::string(expected.optotype));
        QCOMPARE(names.presentation, std::string(expected.presentation));
    }

    // The test goes on: the result stays in the window and in a copy, the window says so in red,
    // and the next result tries the sheet again.
    void anUnwritableSheetKeepsTheResultsInACopyAndIsTriedAgain() {
        RecordsRun run(kClass);
        QVERIFY(run.keeper);
        const RecordPaths paths = run.keeper->paths();
        run.disk.refused = {paths.sheet};
        run.keeper->take(first_line_result());

        QCOMPARE(file_bytes(paths.sheet), kClass);
        QVERIFY(file_bytes(paths.copy).contains("1,青木,0.1未満\r\n"));
        auto& trouble = *run.window->findChild<QLabel*>(u"SaveTrouble"_s);
        QVERIFY2(trouble.text().contains(u"「3年2組.csv」に保存できませんでした（Permission denied）"_s),
                 qPrintable(trouble.text()));
        QVERIFY2(trouble.text().contains(paths.copy), qPrintable(trouble.text()));
        run.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(run.window.get()));
        QVERIFY(red_pixels(trouble) > 0);
        auto& table = *run.window->findChild<QTableWidget*>(u"RecordsTable"_s);
        QCOMPARE(table.item(0, 2)->text(), u"0.1未満"_s);

        // Beside it refused too: the user's documents folder.
        run.disk.refused = {paths.sheet, paths.copy};
        run.keeper->take(first_line_result());
        QVERIFY(file_bytes(paths.documents_copy).contains("1,青木,0.1未満,,0.1未満\r\n"));
        QVERIFY2(trouble.text().contains(paths.documents_copy), qPrintable(trouble.text()));
        QFile::remove(paths.documents_copy);

        run.disk.refused.clear();
        run.keeper->take(first_line_result());
        QCOMPARE(file_bytes(paths.sheet),
                 "番号,氏名,右裸眼,右矯正,左裸眼,左矯正\r\n1,青木,0.1未満,,0.1未満\r\n2,石井,0.1未満\r\n");
        QVERIFY(trouble.text().isEmpty());
        QVERIFY(run.window->findChild<QLabel*>(u"SavedNote"_s)
                    ->text()
                    .contains(u"に「3年2組.csv」へ保存しました"_s));
        // Every measurement is in the log, the two the sheet could not take among them.
        QCOMPARE(file_bytes(paths.log).count("0.1未満\r\n"), 3);
    }

    void aLogThatCannotBeWrittenIsToldAndWrittenWithTheNextResult() {
        RecordsRun run(kClass);
        const RecordPaths paths = run.keeper->paths();
        run.disk.refused = {paths.log};
        run.keeper->take(first_line_result());
        QVERIFY(run.keeper->trouble().contains(u"測定記録「3年2組-測定記録.csv」に書き足せませんでした"_s));
        run.disk.refused.clear();
        run.keeper->take(first_line_result());
        QCOMPARE(file_bytes(paths.log).count("0.1未満\r\n"), 2);
        QVERIFY(run.keeper->trouble().isEmpty());
    }

    // A glasses wearer's 矯正: the examiner clicks the cell, the next result goes there.
    void aClickMakesACellCurrent() {
        RecordsRun run(kClass);
        QVERIFY(run.window->windowTitle().startsWith(u"記録"_s));
        QVERIFY(run.window->windowTitle().contains(u"3年2組.csv"_s));
        run.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(run.window.get()));
        auto& table = *run.window->findChild<QTableWidget*>(u"RecordsTable"_s);
        QVERIFY(table.item(0, 2)->text().startsWith(u"▶"_s));
        int chosen = 0;
        run.window->cell_chosen = [&chosen] { ++chosen; };
        const QRect cell = table.visualItemRect(table.item(1, 3));  // 石井 右矯正
        QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(chosen, 1);
        QVERIFY(table.item(1, 3)->text().startsWith(u"▶"_s));
        run.keeper->take(first_line_result());
        QCOMPARE(table.item(1, 3)->text(), u"0.1未満"_s);
        QVERIFY(table.item(1, 5)->text().startsWith(u"▶"_s));  // 石井 左矯正
    }

    // Someone saved the sheet meanwhile: the window says which pupil it could no longer find.
    void aPupilNoLongerInTheChangedSheetIsAddedAndTold() {
        RecordsRun run(kClass);
        run.keeper->take(first_line_result());
        QFile changed(run.sheet);
        QVERIFY(changed.open(QIODevice::WriteOnly));
        changed.write("番号,氏名\r\n1,青木 蓮\r\n2,石井\r\n");
        changed.close();
        run.keeper->take(first_line_result());
        const QString note = run.window->findChild<QLabel*>(u"SavedNote"_s)->text();
        QVERIFY2(note.contains(u"名簿に見つからない「1 青木」を末尾に加えました"_s), qPrintable(note));
        QCOMPARE(file_bytes(run.sheet),
                 "番号,氏名,右裸眼,右矯正,左裸眼,左矯正\r\n1,青木 蓮\r\n2,石井\r\n"
                 "1,青木,0.1未満,,0.1未満,\r\n");
    }

    // With records the mode screen is not modal, so the records window takes clicks; the top
    // screen takes none all the same, and opens no second mode screen.
    void theRecordsWindowTakesClicksWhileAModeScreenIsOpen() {
        const QTemporaryDir folder;
        RecordSetup records{folder.filePath(u"new.csv"_s), {}};
        SystemDisk disk;
        records.opened = std::make_shared<const OpenedSheet>(*open_sheet(disk, records.file, cp932_codec()));
        ProgramUnderTest run(RunSetup{.records = records});
        QVERIFY(run.start_shown());
        RecordsWindow* window = run.program.records_window();
        QVERIFY(window != nullptr && window->isVisible());
        int mode_screens = -1;
        bool modal = true;
        QString current;
        QTimer::singleShot(0, window, [&] {
            mode_screens = 0;
            QWidget* open = nullptr;
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (top->isVisible() &&
                    (top->windowTitle() == u"Form4"_s || top->windowTitle() == u"Form2"_s)) {
                    ++mode_screens;
                    open = top;
                }
            }
            modal = QApplication::activeModalWidget() != nullptr;
            // The top screen's other button, which would open a second screen: closed again at
            // once should it come, so that the test fails instead of waiting in its loop.
            QTimer::singleShot(100, window, [&] {
                for (QWidget* top : QApplication::topLevelWidgets()) {
                    if (top->isVisible() && top->windowTitle() == u"Form2"_s) {
                        ++mode_screens;
                        top->close();
                    }
                }
            });
            QTest::mouseClick(&control<QPushButton>(run.form1(), "Command1"), Qt::LeftButton);
            QTest::qWait(200);
            auto& table = *window->findChild<QTableWidget*>(u"RecordsTable"_s);
            QTest::mouseClick(table.viewport(), Qt::LeftButton, {},
                              table.visualItemRect(table.item(0, 3)).center());
            current = table.item(0, 3)->text();
            if (open != nullptr) {
                open->close();
            }
        });
        QVERIFY(click(run.form1(), "Command2"));
        QCOMPARE(mode_screens, 1);
        QVERIFY(!modal);
        QVERIFY2(current.startsWith(u"▶"_s), qPrintable(current));
    }

    // What a power cut left of a replace goes when the sheet is opened; a sheet keeps its
    // permissions, a new one is its owner's alone.
    void theSheetIsReplacedWholeKeepingItsPermissions() {
        const QTemporaryDir folder;
        const QString sheet = folder.filePath(u"list.csv"_s);
        SystemDisk disk;
        QString error;
        QVERIFY(disk.replace(sheet, "番号\r\n1\r\n", error));
        QCOMPARE(QFile::permissions(sheet) & kOwnerGroupOther, QFile::ReadOwner | QFile::WriteOwner);
        QVERIFY(QFile::setPermissions(sheet, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        QFile leftover(replacement_file(sheet));
        QVERIFY(leftover.open(QIODevice::WriteOnly) && leftover.write("番号\r\n1,山") > 0);
        leftover.close();
        QVERIFY(open_sheet(disk, sheet, cp932_codec()));
        QVERIFY(!QFile::exists(replacement_file(sheet)));
        QVERIFY(disk.replace(sheet, "番号\r\n1\r\n2\r\n", error));
        QCOMPARE(file_bytes(sheet), "番号\r\n1\r\n2\r\n");
        QCOMPARE(QFile::permissions(sheet) & kOwnerGroupOther,
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"list.csv"_s});
        // A folder that is gone: refused in the system's words, nothing made.
        QVERIFY(!disk.replace(folder.filePath(u"gone/list.csv"_s), "番号\r\n", error));
        QVERIFY(!error.isEmpty());
    }

    // ｐｒｉｎｔ: the class on A4 pages, through the hard copy's printer.
    void theListPrintsOnA4Pages() {
        QByteArray many = "番号,氏名\r\n";
        for (int pupil = 1; pupil <= 70; ++pupil) {
            many += QByteArray::number(pupil) + ",児童" + QByteArray::number(pupil) + "\r\n";
        }
        RecordsRun run(many);
        QCOMPARE(record_list_pages(*run.keeper).size(), 3u);
        QTest::mouseClick(run.window->findChild<QPushButton*>(u"PrintRecords"_s), Qt::LeftButton);
        QVERIFY(hard_copies_sent_within(std::chrono::seconds(30)));
        QCOMPARE(run.test_printer.asked(), 1);
        QCOMPARE(print_test::pdfPageCount(run.folder.filePath(u"list.pdf"_s)), 3);
    }
};

}  // namespace
}  // namespace tivorel::testing

QTEST_MAIN(tivorel::testing::TestRecordsWindow)
#include "tst_records_window.moc"

// Saving a class's records: the whole save (the sheet read back to notice a change, the list
// written in its encoding through the atomic replace, the log's row appended) against the floor,
// the same bytes through the same replace and append with no reading, parsing or encoding.
#include <chrono>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include "bench/table.h"
#include "core/class_records.h"
#include "core/record_log.h"
#include "desktop/record_files.h"
#include "desktop/text_encoding.h"

namespace {

using namespace Qt::StringLiterals;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 31;
constexpr double kGoal = 1.5;
constexpr double kFrameMs = 1000.0 / 60.0;

// Excel's code page 932, names in kanji, half the class measured.
tivorel::ClassRecords class_of(int pupils) {
    std::string text = "番号,氏名,ふりがな,性別\r\n";
    for (int pupil = 1; pupil <= pupils; ++pupil) {
        text += std::to_string(pupil) + ",山田 太郎" + std::to_string(pupil) + ",やまだ たろう,男\r\n";
    }
    const std::string bytes = *tivorel::cp932_codec().from_utf8(text);
    tivorel::ClassRecords records(*tivorel::ClassSheet::read(bytes, tivorel::cp932_codec()));
    for (int cell = 0; cell < pupils; ++cell) {
        records.fill("A");
    }
    return records;
}

double milliseconds_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void measure(int pupils, const QString& folder) {
    tivorel::SystemDisk disk;
    const tivorel::RecordPaths paths =
        tivorel::record_paths(QDir(folder).filePath(u"class%1.csv"_s.arg(pupils)));
    tivorel::ClassRecords records = class_of(pupils);
    const tivorel::LogEntry entry{.time = "2027-01-02 09:15:00",
                                  .pupil = {"1", "山田 太郎1"},
                                  .column = tivorel::kRecordColumns.front(),
                                  .names = {"370方式", "ランドルト環", "字ひとつ"},
                                  .distance = "300",
                                  .texts = {"判定 A", "（小数視力 1.0以上）"}};
    const std::vector<std::vector<std::string>> log_rows{tivorel::log_values(entry)};
    std::string on_disk;
    // The first save makes both files, so that every measured one replaces and appends.
    on_disk =
        tivorel::save_records(disk, paths, on_disk, records, log_rows, tivorel::cp932_codec()).sheet_bytes;
    const std::string sheet_bytes = records.sheet().bytes();
    const std::string log_bytes = *records.sheet().encoded_row(log_rows.front());
    std::vector<double> saves;
    std::vector<double> snapshots;
    std::vector<double> floors;
    QString error;
    for (int run = 0; run < kRuns; ++run) {
        // The window's thread hands the save a copy of the records and goes on; the save runs on
        // a thread of its own.
        const Clock::time_point snapshot_start = Clock::now();
        tivorel::ClassRecords snapshot = records;
        snapshots.push_back(milliseconds_since(snapshot_start));
        const Clock::time_point save_start = Clock::now();
        on_disk =
            tivorel::save_records(disk, paths, on_disk, std::move(snapshot), log_rows, tivorel::cp932_codec())
                .sheet_bytes;
        saves.push_back(milliseconds_since(save_start));
        const Clock::time_point floor_start = Clock::now();
        disk.replace(paths.sheet, sheet_bytes, error);
        disk.append(paths.log, log_bytes, error);
        floors.push_back(milliseconds_since(floor_start));
    }
    const double save = tivorel::bench::median(saves);
    const double floor = tivorel::bench::median(floors);
    const double ratio = save / floor;
    tivorel::bench::print_row(
        "Saving the records of " + std::to_string(pupils) + " pupils, with the log's row (ms)",
        tivorel::bench::number(save, 3),
        tivorel::bench::number(floor, 3) + " (same bytes, replace and append)", tivorel::bench::number(ratio),
        "≤ 1.5×", tivorel::bench::yes_no(ratio <= kGoal));
    if (pupils <= 40) {
        tivorel::bench::print_row(
            "Saving the records of " + std::to_string(pupils) + " pupils, against a frame (ms)",
            tivorel::bench::number(save, 3), tivorel::bench::number(kFrameMs, 1) + " (one frame at 60 Hz)",
            tivorel::bench::number(save / kFrameMs), "well under 1×",
            tivorel::bench::yes_no(save < kFrameMs / 2));
    }
    const double snapshot = tivorel::bench::median(snapshots);
    tivorel::bench::print_row("The window's share of a save of " + std::to_string(pupils) + " pupils (ms)",
                              tivorel::bench::number(snapshot, 3),
                              tivorel::bench::number(kFrameMs, 1) + " (one frame at 60 Hz)",
                              tivorel::bench::number(snapshot / kFrameMs), "well under 1×",
                              tivorel::bench::yes_no(snapshot < kFrameMs / 2));
}

}  // namespace

int main(int argc, char* argv[]) {
    const QCoreApplication application(argc, argv);
    // On the disk the benchmark runs from, as a class list on the user's disk: not a RAM disk.
    const QTemporaryDir folder(QDir::current().filePath(u"bench-records-XXXXXX"_s));
    for (const int pupils : {40, 2000}) {
        measure(pupils, folder.path());
    }
    return 0;
}

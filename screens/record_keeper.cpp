/*
 * Puts measured results into the class list, saves the list and its log through saver_, and turns
 * the outcome into notes for the window. take() fills the current cell, queues a log row and
 * starts a save unless one is under way. save() hands over the queue; saved() takes in the answer
 * and starts the next save if results came meanwhile. make_current(), take() and saved() end by
 * running the changed callback.
 */
#include "screens/record_keeper.h"

#include <QFileInfo>

#include "core/chart.h"
#include "core/record_log.h"
#include "screens/core_text.h"
#include "screens/run_names.h"

namespace tivorel {
namespace {

using namespace Qt::StringLiterals;

QString file_name(const QString& path) {
    return QFileInfo(path).fileName();
}

// A refusal is told in the system's own words, as only the system knows its cause; the other two
// troubles have fixed words.
QString reason(SaveTrouble trouble, const QString& system_words) {
    switch (trouble) {
        case SaveTrouble::changed_unreadable:
            return u"ほかのプログラムが読めない形で保存しました"_s;
        case SaveTrouble::not_encodable:
            return u"ファイルの文字コードで書けない文字があります"_s;
        case SaveTrouble::refused:
        case SaveTrouble::none:
            break;
    }
    return system_words;
}

QString label_text(const std::vector<std::string>& label) {
    QStringList parts;
    for (const std::string& part : label) {
        parts << to_qstring(part);
    }
    return parts.join(u' ');
}

}  // namespace

RecordKeeper::RecordKeeper(const OpenedSheet& opened, const QString& file, const RunSetup& run,
                           RecordDisk& disk, const TextCodec& cp932)
    : run_(run),
      records_(opened.sheet),
      on_disk_(opened.bytes_on_disk),
      saver_(disk, record_paths(file), cp932) {}

void RecordKeeper::make_current(RecordCell cell) {
    records_.make_current(cell);
    tell();
}

void RecordKeeper::take(const MeasuredResult& result) {
    last_distance_ = to_qstring(result.distance);
    const std::string value = chart_result_value(run_.chart, result.end, result.decimal_mark);
    // No cell means that the value could not be put into the list. It is then neither logged nor
    // saved, and trouble_ alone tells of it.
    const std::optional<RecordCell> cell = records_.fill(value);
    if (!cell) {
        trouble_ = u"「%1」を記録できませんでした（%2）。"_s.arg(to_qstring(value),
                                                                 reason(SaveTrouble::not_encodable, {}));
        tell();
        return;
    }
    // Built after fill(), since the pupil's label is looked up by the row that fill() reports.
    const LogEntry entry{.time = to_utf8(QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s)),
                         .pupil = records_.sheet().pupil_label(cell->pupil),
                         .column = cell->column,
                         .names = measurement_names(run_),
                         .distance = result.distance,
                         .texts = result.texts};
    log_rows_.push_back(log_values(entry));
    unsaved_ = true;
    if (!saver_.busy()) {
        save();
    }
    tell();
}

void RecordKeeper::save() {
    // Cleared before the save starts, so that a result taken while it runs can set it again.
    unsaved_ = false;
    std::vector<std::vector<std::string>> rows = std::move(log_rows_);
    log_rows_.clear();
    saver_.save(on_disk_, records_, rows, [this, rows](const SaveOutcome& outcome) {
        if (outcome.log_trouble != SaveTrouble::none) {
            // Tried again with the next result, before its own row.
            log_rows_.insert(log_rows_.begin(), rows.begin(), rows.end());
        }
        // Runs after failed rows are back in the queue, as saved() may start the next save at
        // once. With row A failed and row B taken meanwhile, the queue is A, B.
        saved(outcome);
    });
}

void RecordKeeper::saved(const SaveOutcome& outcome) {
    on_disk_ = outcome.sheet_bytes;
    if (outcome.merged) {
        // Results taken while the save was on its way go into what it merged too.
        records_.merge_into(outcome.records.sheet());
    }
    const QString time = outcome.time.toString(u"HH:mm:ss"_s);
    // trouble_ is written afresh from each outcome, while the time and file of the last good save
    // stay in saved_note_ when the sheet fails.
    trouble_.clear();
    if (outcome.sheet_trouble == SaveTrouble::none) {
        saved_note_ = u"%1 に「%2」へ保存しました"_s.arg(time, file_name(paths().sheet));
        if (outcome.merged) {
            saved_note_ += u"（ほかで保存された変更も残しました）"_s;
        }
    } else {
        trouble_ = u"%1 「%2」に保存できませんでした（%3）。"_s.arg(
            time, file_name(paths().sheet), reason(outcome.sheet_trouble, outcome.sheet_error));
        trouble_ += outcome.copy_written.isEmpty()
                        ? u"結果はこの画面にだけあります。"_s
                        : u"結果は「%1」に保存しました。"_s.arg(outcome.copy_written);
        trouble_ += u"次の結果でもう一度保存します。"_s;
    }
    for (const std::vector<std::string>& label : outcome.added) {
        saved_note_ += u"\n名簿に見つからない「%1」を末尾に加えました"_s.arg(label_text(label));
    }
    if (outcome.log_trouble != SaveTrouble::none) {
        trouble_ += u"\n測定記録「%1」に書き足せませんでした（%2）。"_s.arg(
            file_name(paths().log), reason(outcome.log_trouble, outcome.log_error));
    }
    if (unsaved_) {
        save();
    }
    tell();
}

void RecordKeeper::tell() {
    if (changed) {
        changed();
    }
}

}  // namespace tivorel

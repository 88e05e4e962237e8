#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QDateTime>
#include <QString>

#include "core/class_records.h"
#include "desktop/record_saver.h"
#include "screens/mode_context.h"

namespace tivorel {

// A run's class list: each result goes into the current cell, onto the disk and into the log, and
// what was saved and what could not be is told in words. Nothing here ever stops the test.
class RecordKeeper {
public:
    RecordKeeper(const OpenedSheet& opened, const QString& file, const RunSetup& run, RecordDisk& disk,
                 const TextCodec& cp932);

    const ClassRecords& records() const { return records_; }
    const RecordPaths& paths() const { return saver_.paths(); }
    const RunSetup& run() const { return run_; }
    // The measuring distance of the last result, as typed.
    const QString& last_distance() const { return last_distance_; }
    // On purpose: the next result goes there.
    void make_current(RecordCell cell);
    void take(const MeasuredResult& result);

    // "09:15:03 に保存しました" and the like; empty until the first save.
    const QString& saved_note() const { return saved_note_; }
    // A save is on its way to a disk that has not answered yet.
    bool saving() const { return saver_.busy(); }
    // What could not be saved, in red in the window; empty when all was.
    const QString& trouble() const { return trouble_; }
    // Runs whenever the list, the current cell or the notes change.
    std::function<void()> changed;

private:
    void save();
    void saved(const SaveOutcome& outcome);
    void tell();

    RunSetup run_;
    ClassRecords records_;
    std::string on_disk_;
    RecordSaver saver_;
    // Results taken while a save was on its way, to be written into what it merged.
    std::vector<std::pair<RecordCell, std::string>> since_save_;
    std::vector<std::vector<std::string>> log_rows_;
    bool unsaved_ = false;
    QString saved_note_;
    QString trouble_;
    QString last_distance_;
};

}  // namespace tivorel

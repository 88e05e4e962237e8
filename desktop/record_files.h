#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QDateTime>
#include <QString>

#include "core/class_records.h"
#include "core/class_sheet.h"

namespace tivorel {

// A file as the disk has it.
struct FileContent {
    bool exists = false;
    std::string bytes;
};

// The disk the records go to. The program uses the system's; a test hands one that fails.
class RecordDisk {
public:
    virtual ~RecordDisk() = default;
    // Nothing, with the reason in `error`, when the file is there but cannot be read.
    virtual std::optional<FileContent> read(const QString& path, QString& error) = 0;
    // The file replaced whole or left as it was (desktop/file_replace.h).
    virtual bool replace(const QString& path, const std::string& bytes, QString& error) = 0;
    // Appended and handed to the system, never rewritten.
    virtual bool append(const QString& path, const std::string& bytes, QString& error) = 0;
    virtual bool exists(const QString& path) = 0;
};

class SystemDisk final : public RecordDisk {
public:
    std::optional<FileContent> read(const QString& path, QString& error) override;
    bool replace(const QString& path, const std::string& bytes, QString& error) override;
    bool append(const QString& path, const std::string& bytes, QString& error) override;
    bool exists(const QString& path) override;
};

// A class list as read when the run starts.
struct OpenedSheet {
    ClassSheet sheet;
    std::string bytes_on_disk;  // empty for a file not there yet
};

// Why a file cannot be a class list.
struct SheetRefusal {
    std::optional<SheetProblem> problem;  // nothing: the system refused to read it
    QString system_error{};
};

Outcome<OpenedSheet, SheetRefusal> open_sheet(RecordDisk& disk, const QString& path, const TextCodec& cp932);

// Where a class list's results are kept.
struct RecordPaths {
    QString sheet;
    QString log;             // beside it: 3年2組.csv → 3年2組-測定記録.csv
    QString copy;            // beside it, for when the sheet cannot be written: 3年2組-記録コピー.csv
    QString documents_copy;  // the same name in the user's documents folder, when that fails too
};
RecordPaths record_paths(const QString& sheet);

enum class SaveTrouble {
    none,
    refused,             // the system's words in the error text
    changed_unreadable,  // someone else saved the sheet in a form that cannot be read
    not_encodable,       // a text the file's encoding cannot hold
};

// What one save did.
struct SaveOutcome {
    ClassRecords records;     // as written: with the change someone else saved meanwhile
    std::string sheet_bytes;  // the sheet as it is now on disk, to notice the next change
    QDateTime time;
    bool merged = false;
    std::vector<std::vector<std::string>> added{};  // pupils no longer in the changed sheet
    SaveTrouble sheet_trouble = SaveTrouble::none;
    QString sheet_error{};
    QString copy_written{};  // where the results went instead, when the sheet could not be written
    SaveTrouble log_trouble = SaveTrouble::none;
    QString log_error{};
};

// Writes the records into the sheet, first taking in what someone else saved since
// `sheet_bytes` was on disk, and appends the log's new rows (UTF-8 texts, each a row of values).
SaveOutcome save_records(RecordDisk& disk, const RecordPaths& paths, const std::string& sheet_bytes,
                         ClassRecords records, const std::vector<std::vector<std::string>>& log_rows,
                         const TextCodec& cp932);

}  // namespace tivorel

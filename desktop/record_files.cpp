#include "desktop/record_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "core/record_log.h"
#include "desktop/file_replace.h"

namespace tivorel {
namespace {

using namespace Qt::StringLiterals;

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QString with_suffix(const QString& path, const QString& suffix) {
    const QFileInfo info(path);
    const QString name = info.suffix().isEmpty() ? info.fileName() + suffix
                                                 : info.completeBaseName() + suffix + u'.' + info.suffix();
    return info.dir().filePath(name);
}

// The log's rows in the sheet's encoding, with a header and the sheet's BOM when the log is new.
std::optional<std::string> log_bytes(const ClassSheet& sheet, bool log_exists,
                                     const std::vector<std::vector<std::string>>& rows) {
    std::string bytes = log_exists
                            ? std::string()
                            : sheet.byte_order_mark() + sheet.encoded_row(log_header(sheet)).value_or("");
    for (const std::vector<std::string>& values : rows) {
        const std::optional<std::string> row = sheet.encoded_row(values);
        if (!row) {
            return std::nullopt;
        }
        bytes += *row;
    }
    return bytes;
}

}  // namespace

std::optional<FileContent> SystemDisk::read(const QString& path, QString& error) {
    QFile file(path);
    if (!file.exists()) {
        return FileContent{};
    }
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return std::nullopt;
    }
    // One byte over the limit is enough to refuse the file.
    const QByteArray bytes = file.read(static_cast<qint64>(kSheetByteLimit) + 1);
    if (file.error() != QFileDevice::NoError) {
        error = file.errorString();
        return std::nullopt;
    }
    return FileContent{true, bytes.toStdString()};
}

bool SystemDisk::replace(const QString& path, const std::string& bytes, QString& error) {
    return replace_file(path, bytes, error);
}

bool SystemDisk::append(const QString& path, const std::string& bytes, QString& error) {
    QFile file(path);
    const bool written =
        file.open(QIODevice::WriteOnly | QIODevice::Append, kOwnerOnly) &&
        file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size()) &&
        file.flush();
    if (!written) {
        error = file.errorString();
    }
    return written;
}

Outcome<OpenedSheet, SheetRefusal> open_sheet(RecordDisk& disk, const QString& path, const TextCodec& cp932) {
    QString error;
    // What a power cut left of a replace: the sheet itself is whole, as it was before.
    QFile::remove(replacement_file(path));
    const std::optional<FileContent> content = disk.read(path, error);
    if (!content) {
        return SheetRefusal{std::nullopt, error};
    }
    Outcome<ClassSheet, SheetProblem> sheet = ClassSheet::read(content->bytes, cp932);
    if (!sheet) {
        return SheetRefusal{sheet.error()};
    }
    return OpenedSheet{*sheet, content->bytes};
}

QString replacement_file(const QString& path) {
    const QFileInfo info(path);
    return info.dir().filePath(u"."_s + info.fileName() + u".tivorel-new"_s);
}

bool SystemDisk::exists(const QString& path) {
    return QFileInfo::exists(path);
}

RecordPaths record_paths(const QString& sheet) {
    const QString copy = with_suffix(sheet, u"-記録コピー"_s);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return {.sheet = sheet,
            .log = with_suffix(sheet, u"-測定記録"_s),
            .copy = copy,
            .documents_copy = QDir(documents).filePath(QFileInfo(copy).fileName())};
}

SaveOutcome save_records(RecordDisk& disk, const RecordPaths& paths, const std::string& sheet_bytes,
                         ClassRecords records, const std::vector<std::vector<std::string>>& log_rows,
                         const TextCodec& cp932) {
    SaveOutcome outcome{
        .records = std::move(records), .sheet_bytes = sheet_bytes, .time = QDateTime::currentDateTime()};
    const std::optional<FileContent> on_disk = disk.read(paths.sheet, outcome.sheet_error);
    if (!on_disk) {
        outcome.sheet_trouble = SaveTrouble::refused;
    } else if (on_disk->exists && on_disk->bytes != sheet_bytes) {
        Outcome<ClassSheet, SheetProblem> changed = ClassSheet::read(on_disk->bytes, cp932);
        if (changed) {
            outcome.added = outcome.records.merge_into(*changed);
            outcome.merged = true;
        } else {
            // Not overwritten: what someone else saved there is theirs.
            outcome.sheet_trouble = SaveTrouble::changed_unreadable;
        }
    }
    const std::string bytes = outcome.records.sheet().bytes();
    if (outcome.sheet_trouble == SaveTrouble::none &&
        !disk.replace(paths.sheet, bytes, outcome.sheet_error)) {
        outcome.sheet_trouble = SaveTrouble::refused;
    }
    if (outcome.sheet_trouble == SaveTrouble::none) {
        outcome.sheet_bytes = bytes;
    } else {
        QString copy_error;
        for (const QString& copy : {paths.copy, paths.documents_copy}) {
            // A new user's documents folder may not have been made yet.
            QDir().mkpath(QFileInfo(copy).path());
            if (disk.replace(copy, bytes, copy_error)) {
                outcome.copy_written = copy;
                break;
            }
        }
    }
    if (log_rows.empty()) {
        return outcome;
    }
    const std::optional<std::string> rows =
        log_bytes(outcome.records.sheet(), disk.exists(paths.log), log_rows);
    if (!rows) {
        outcome.log_trouble = SaveTrouble::not_encodable;
    } else if (!disk.append(paths.log, *rows, outcome.log_error)) {
        outcome.log_trouble = SaveTrouble::refused;
    }
    return outcome;
}

}  // namespace tivorel

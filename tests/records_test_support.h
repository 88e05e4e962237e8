#pragma once

#include <memory>
#include <optional>
#include <set>

#include <QFile>
#include <QTemporaryDir>

#include "core/random_source.h"
#include "desktop/record_files.h"
#include "desktop/text_encoding.h"
#include "desktop/window_timer.h"
#include "screens/record_keeper.h"
#include "screens/records_window.h"
#include "tests/counting_bell.h"
#include "tests/test_printer.h"

// What the tests of the records window share: a class list in a folder of its own, a disk that
// refuses what a test says, and a result to hand over.
namespace tivorel::testing {

using namespace Qt::StringLiterals;

// The system's disk, but for the files it is told to refuse, as a read-only folder, a full disk
// or a sheet Excel holds open do.
class RefusingDisk final : public RecordDisk {
public:
    std::set<QString> refused;
    std::optional<FileContent> read(const QString& path, QString& error) override {
        return disk_.read(path, error);
    }
    bool replace(const QString& path, const std::string& bytes, QString& error) override {
        if (refused.count(path) > 0) {
            error = u"Permission denied"_s;
            return false;
        }
        return disk_.replace(path, bytes, error);
    }
    bool append(const QString& path, const std::string& bytes, QString& error) override {
        if (refused.count(path) > 0) {
            error = u"Permission denied"_s;
            return false;
        }
        return disk_.append(path, bytes, error);
    }
    bool exists(const QString& path) override { return disk_.exists(path); }

private:
    SystemDisk disk_;
};

inline QByteArray file_bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A measurement that ended at the first line: "0.1未満".
inline MeasuredResult first_line_result() {
    return {{1, TestEnding::two_wrong}, result_texts(1, TestEnding::two_wrong), "300", "."};
}

// A class list in a folder of its own, kept by a keeper with its window.
struct RecordsRun {
    QTemporaryDir folder;
    QString sheet = folder.filePath(u"3年2組.csv"_s);
    RefusingDisk disk;
    CountingBell bell;
    ClockedRandomSource random;
    TestPrinter test_printer{TestPrinter::Kind::pdf_file, folder.filePath(u"list.pdf"_s)};
    SystemPrinter system_printer;
    Seams seams;
    std::unique_ptr<RecordKeeper> keeper;
    std::unique_ptr<RecordsWindow> window;

    // Printing to a PDF file of the folder, or to the system's default printer.
    explicit RecordsRun(const QByteArray& bytes, bool system_printing = false)
        : seams{bell,
                random,
                make_precise_timer,
                system_printing ? static_cast<HardCopyPrinter&>(system_printer) : test_printer,
                {}} {
        QFile file(sheet);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(bytes);
        }
        file.close();
        const Outcome<OpenedSheet, SheetRefusal> opened = open_sheet(disk, sheet, cp932_codec());
        if (opened) {
            keeper = std::make_unique<RecordKeeper>(*opened, sheet, RunSetup{}, disk, cp932_codec());
            window = std::make_unique<RecordsWindow>(*keeper, seams);
        }
    }
};

}  // namespace tivorel::testing

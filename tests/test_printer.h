#pragma once

#include <memory>
#include <utility>

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QRectF>
#include <QString>

#include "screens/hard_copy.h"

namespace tivorel::testing {

// A printer that writes a PDF file, or cannot begin a page, or stands for a user who closes the
// print dialog. It counts how often it was asked.
class TestPrinter final : public HardCopyPrinter {
public:
    enum class Kind { pdf_file, cannot_begin, declined };

    explicit TestPrinter(Kind kind, QString path = {}) : kind_(kind), path_(std::move(path)) {}

    std::unique_ptr<QPrinter> choose_printer(QWidget&) override {
        ++asked;
        if (kind_ == Kind::declined) {
            return nullptr;
        }
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(path_);
        printer->setPageSize(QPageSize(QPageSize::A4));
        printable_inches = printer->pageLayout().paintRect(QPageLayout::Inch);
        return printer;
    }

    int asked = 0;
    QRectF printable_inches;

private:
    Kind kind_;
    QString path_;
};

}  // namespace tivorel::testing

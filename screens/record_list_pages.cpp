/*
 * Draws the class list onto as many page images as its pupils need. The page count follows from
 * the rows that fit under the heading; every page repeats the heading and the column heads, then
 * takes its own run of pupils. draw_row() gives heads and pupils the same boxes, so the columns
 * line up, and label_texts() sees to it that two label texts stand before the record cells.
 */
#include "screens/record_list_pages.h"

#include <QFileInfo>
#include <QPainter>

#include "screens/core_text.h"
#include "screens/run_names.h"

namespace tivorel {
namespace {

using namespace Qt::StringLiterals;

constexpr int kMargin = 100;
constexpr int kRowHeight = 44;
constexpr int kHeadingHeight = 150;
constexpr int kLabelWidth = 260;  // each of the two label columns
// Two label columns and four record cells take 2 * 260 + 4 * 130 = 1040 pixels, exactly the page
// width of 1240 less both margins.
constexpr int kCellWidth = 130;   // "0.1未満" whole

// (1754 - 200 - 150) / 44 gives 31 whole rows; one less for the column heads leaves 30 pupils a
// page.
int rows_per_page() {
    return (kListPageHeight - 2 * kMargin - kHeadingHeight) / kRowHeight - 1;  // less the column heads
}

void draw_row(QPainter& painter, int y, const QStringList& texts) {
    int x = kMargin;
    for (int i = 0; i < texts.size(); ++i) {
        const int width = i < 2 ? kLabelWidth : kCellWidth;
        const QRect box(x, y, width, kRowHeight);
        painter.drawRect(box);
        painter.drawText(box.adjusted(8, 0, -8, 0),
                         (i < 2 ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter, texts[i]);
        x += width;
    }
}

// Pads with empty texts and drops labels past the second, because draw_row() tells labels from
// record cells by position.
QStringList label_texts(const std::vector<std::string>& label) {
    QStringList texts;
    for (std::size_t i = 0; i < 2; ++i) {
        texts << (i < label.size() ? to_qstring(label[i]) : QString());
    }
    return texts;
}

}  // namespace

std::vector<QImage> record_list_pages(const RecordKeeper& keeper, QDate date) {
    const ClassSheet& sheet = keeper.records().sheet();
    const MeasurementNames names = measurement_names(keeper.run());
    QStringList heads = label_texts(sheet.label_headers());
    for (const RecordColumn column : kRecordColumns) {
        heads << to_qstring(record_header(column));
    }
    // Rounded up: 31 pupils make (31 + 29) / 30 = 2 pages. An empty list gives 0, raised to 1, so
    // that a page with its heading still comes out.
    const int page_count =
        std::max<int>(1, (static_cast<int>(sheet.pupil_count()) + rows_per_page() - 1) / rows_per_page());
    std::vector<QImage> pages;
    for (int page = 0; page < page_count; ++page) {
        QImage image(kListPageWidth, kListPageHeight, QImage::Format_RGB32);
        image.fill(Qt::white);
        image.setDotsPerMeterX(5906);  // 150 dots per inch
        image.setDotsPerMeterY(5906);
        QPainter painter(&image);
        painter.setPen(Qt::black);
        QFont font = painter.font();
        font.setPixelSize(26);
        painter.setFont(font);
        const QString distance =
            keeper.last_distance().isEmpty() ? QString() : u"測定距離 %1 cm"_s.arg(keeper.last_distance());
        painter.drawText(QRect(kMargin, kMargin, kListPageWidth - 2 * kMargin, 50),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         u"視力の記録　%1"_s.arg(QFileInfo(keeper.paths().sheet).fileName()));
        // One arg() call fills all five places in a single pass, so a % sign in the typed distance
        // is not taken for a place.
        painter.drawText(
            QRect(kMargin, kMargin + 50, kListPageWidth - 2 * kMargin, 50), Qt::AlignLeft | Qt::AlignVCenter,
            u"%1　%2　%3　%4　%5"_s.arg(date.toString(u"yyyy年M月d日"_s), distance, to_qstring(names.chart),
                                        to_qstring(names.optotype), to_qstring(names.presentation)));
        painter.drawText(QRect(kMargin, kMargin, kListPageWidth - 2 * kMargin, 50),
                         Qt::AlignRight | Qt::AlignVCenter, u"%1 / %2"_s.arg(page + 1).arg(page_count));
        int y = kMargin + kHeadingHeight;
        draw_row(painter, y, heads);
        const std::size_t first = static_cast<std::size_t>(page * rows_per_page());
        for (std::size_t pupil = first;
             pupil < sheet.pupil_count() && pupil < first + static_cast<std::size_t>(rows_per_page());
             ++pupil) {
            y += kRowHeight;
            QStringList texts = label_texts(sheet.pupil_label(pupil));
            for (const RecordColumn column : kRecordColumns) {
                texts << to_qstring(sheet.cell(pupil, column));
            }
            draw_row(painter, y, texts);
        }
        // The painter must let go of the image before it is moved into the list.
        painter.end();
        pages.push_back(std::move(image));
    }
    return pages;
}

}  // namespace tivorel

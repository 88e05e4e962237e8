/*
 * Shows the keeper's class list as a table and sends clicks back to it. The table is a mere view:
 * a click calls make_current() on the keeper, the keeper runs its changed callback, and refresh()
 * rebuilds the rows and notes from the keeper. New results and save outcomes arrive by the same
 * path. The constructor hooks refresh() to the keeper and fills the table once, show_beside()
 * places the window, and print_list() draws the list anew for the printer.
 */
#include "screens/records_window.h"

#include <algorithm>

#include <QFileInfo>
#include <QHeaderView>
#include <QScreen>
#include <QToolTip>
#include <QVBoxLayout>

#include "screens/core_text.h"
#include "screens/form4.h"
#include "screens/record_list_pages.h"

namespace tivorel {
namespace {

using namespace Qt::StringLiterals;

constexpr int kWidth = 560;
constexpr int kNarrowest = 360;
constexpr int kLabelColumns = 2;
const QColor kCurrentCell(255, 255, 192);  // the yellow of "再測定"

}  // namespace

RecordsWindow::RecordsWindow(RecordKeeper& keeper, const Seams& seams)
    : keeper_(keeper),
      seams_(seams),
      table_(new QTableWidget(this)),
      saved_(new QLabel(this)),
      trouble_(new QLabel(this)),
      print_(new QPushButton(u"ｐｒｉｎｔ"_s, this)) {
    setWindowTitle(title_for(keeper.paths().sheet));
    setObjectName(u"RecordsWindow"_s);
    auto* layout = new QVBoxLayout(this);
    table_->setObjectName(u"RecordsTable"_s);
    // The sheet changes through the keeper alone, so the table offers neither editing nor a
    // selection, which could be mistaken for the marked cell.
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->verticalHeader()->hide();
    saved_->setObjectName(u"SavedNote"_s);
    saved_->setWordWrap(true);
    trouble_->setObjectName(u"SaveTrouble"_s);
    trouble_->setWordWrap(true);
    trouble_->setStyleSheet(u"color: rgb(255, 0, 0);"_s);
    print_->setObjectName(u"PrintRecords"_s);
    layout->addWidget(table_);
    layout->addWidget(saved_);
    layout->addWidget(trouble_);
    layout->addWidget(print_, 0, Qt::AlignRight);
    connect(table_, &QTableWidget::cellClicked, this, [this](int row, int column) {
        if (column < kLabelColumns) {
            return;
        }
        // Table column 2 is the first record column, kRecordColumns[0]. The call ends in
        // refresh(), which replaces the clicked item, so only the row and column numbers are used
        // here.
        keeper_.make_current({static_cast<std::size_t>(row),
                              kRecordColumns[static_cast<std::size_t>(column - kLabelColumns)]});
        if (cell_chosen) {
            cell_chosen();
        }
    });
    connect(print_, &QPushButton::clicked, this, &RecordsWindow::print_list);
    // The keeper holds a single callback, so setting it again elsewhere would leave this table
    // stale. Setting it does not run it, hence the refresh() that follows.
    keeper_.changed = [this] { refresh(); };
    refresh();
}

QString RecordsWindow::title_for(const QString& file) {
    return u"記録 — %1"_s.arg(QFileInfo(file).fileName());
}

void RecordsWindow::show_beside(const QWidget& top_screen) {
    const QRect frame = top_screen.frameGeometry();
    const QScreen* monitor = top_screen.screen();
    const QRect area = monitor != nullptr ? monitor->availableGeometry() : frame;
    const int right_room = area.right() - frame.right();
    const int left_room = frame.left() - area.left();
    // On the roomier side, as wide as the room there; at the monitor's edge over the top screen's
    // side, away from its buttons, when the room is narrower still.
    const int width = std::clamp(std::max(right_room, left_room), kNarrowest, kWidth);
    // QRect::right() is the last pixel inside, hence each + 1. On a monitor spanning 0 to 1919, a
    // top screen at 700 to 1219 leaves 700 pixels on both sides: the width is cut to 560 and x is
    // 1220. One at 200 to 1700 leaves at most 219: the width is raised to 360, x is 1560, and 141
    // pixels of the top screen are covered.
    const int x = right_room >= left_room ? std::min(frame.right() + 1, area.right() - width + 1)
                                          : std::max(frame.left() - width, area.left());
    resize(width, std::min(frame.height(), area.height()));
    move(x, std::max(area.top(), frame.top()));
    show();
}

void RecordsWindow::refresh() {
    const ClassRecords& records = keeper_.records();
    const ClassSheet& sheet = records.sheet();
    // A row more for the pupil the next result adds, when it goes there.
    const std::size_t rows = sheet.pupil_count() + (records.current().pupil == sheet.pupil_count() ? 1 : 0);
    table_->setColumnCount(kLabelColumns + static_cast<int>(kRecordColumns.size()));
    table_->setRowCount(static_cast<int>(rows));
    QStringList headers;
    const std::vector<std::string> labels = sheet.label_headers();
    for (int i = 0; i < kLabelColumns; ++i) {
        headers << (static_cast<std::size_t>(i) < labels.size()
                        ? to_qstring(labels[static_cast<std::size_t>(i)])
                        : QString());
    }
    for (const RecordColumn column : kRecordColumns) {
        headers << to_qstring(record_header(column));
    }
    table_->setHorizontalHeaderLabels(headers);
    for (std::size_t pupil = 0; pupil < rows; ++pupil) {
        const bool listed = pupil < sheet.pupil_count();
        const std::vector<std::string> label = listed ? sheet.pupil_label(pupil) : std::vector<std::string>{};
        for (int i = 0; i < kLabelColumns; ++i) {
            const QString text = static_cast<std::size_t>(i) < label.size()
                                     ? to_qstring(label[static_cast<std::size_t>(i)])
                                 : (!listed && i == 0) ? u"（新しく加える）"_s
                                                       : QString();
            // The table owns the item and deletes the one it replaces.
            table_->setItem(static_cast<int>(pupil), i, new QTableWidgetItem(text));
        }
        for (std::size_t c = 0; c < kRecordColumns.size(); ++c) {
            const RecordCell cell{pupil, kRecordColumns[c]};
            auto* item =
                new QTableWidgetItem(listed ? to_qstring(sheet.cell(pupil, cell.column)) : QString());
            item->setTextAlignment(Qt::AlignCenter);
            if (records.current() == cell) {
                item->setBackground(kCurrentCell);
                item->setText(u"▶ "_s + item->text());
            }
            table_->setItem(static_cast<int>(pupil), kLabelColumns + static_cast<int>(c), item);
        }
    }
    table_->resizeColumnsToContents();
    const int current_row = static_cast<int>(records.current().pupil);
    // The item exists even when the next result adds a pupil, as the extra row was filled above.
    // Without the scroll, the current cell could lie out of sight in a long list.
    table_->scrollToItem(table_->item(current_row, kLabelColumns));
    saved_->setText(keeper_.saved_note() + (keeper_.saving() ? u"\n保存しています…"_s : QString()));
    trouble_->setText(keeper_.trouble());
    // Hidden when empty, so that the layout gives it no room.
    trouble_->setVisible(!keeper_.trouble().isEmpty());
}

void RecordsWindow::print_list() {
    // The pages are drawn at the click, so they show the list as it stands, results not yet saved
    // included. The callback puts the failure notice just under the button; tooltips take global
    // positions.
    print_pages(*this, record_list_pages(keeper_), seams_.printer, seams_.make_timer, [this] {
        QToolTip::showText(print_->mapToGlobal(QPoint(0, print_->height())), Form4::print_failure_notice(),
                           print_);
    });
}

}  // namespace tivorel

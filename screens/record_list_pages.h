#pragma once

#include <vector>

#include <QDate>
#include <QImage>

#include "screens/record_keeper.h"

namespace tivorel {

// Pixels of an A4 page at 150 dots per inch.
inline constexpr int kListPageWidth = 1240;
inline constexpr int kListPageHeight = 1754;

// The class list on A4 pages: the sheet's first two columns and the four cells of each pupil,
// under a heading with the date, the distance, the chart and the optotype.
std::vector<QImage> record_list_pages(const RecordKeeper& keeper, QDate date = QDate::currentDate());

}  // namespace tivorel

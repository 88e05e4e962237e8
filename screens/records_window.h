#pragma once

#include <functional>

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QWidget>

#include "desktop/seams.h"
#include "screens/record_keeper.h"

namespace tivorel {

// The records window of a run with --record: the class list with its four cells, the current cell
// marked, what was saved and, in red, what could not be. A click makes a cell current; ｐｒｉｎｔ
// prints the list. It takes clicks while a mode screen is open.
class RecordsWindow final : public QWidget {
public:
    RecordsWindow(RecordKeeper& keeper, const Seams& seams);

    // "記録 — 3年2組.csv"
    static QString title_for(const QString& file);
    // Beside `top_screen` on its monitor, where there is room; over its right edge where not.
    void show_beside(const QWidget& top_screen);
    // Runs after a click made a cell current, so the person tested can answer on again.
    std::function<void()> cell_chosen;

private:
    void refresh();
    void print_list();

    RecordKeeper& keeper_;
    const Seams& seams_;
    QTableWidget* table_;
    QLabel* saved_;
    QLabel* trouble_;
    QPushButton* print_;
};

}  // namespace tivorel

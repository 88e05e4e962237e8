#pragma once

#include <array>

#include <QLineEdit>
#include <QWidget>

#include "core/calibration.h"
#include "screens/field_mark.h"
#include "screens/mode_context.h"

namespace tivorel {

// The top screen: the three calibration fields, the calibration square, the two mode buttons and
// END. It stays for the whole run; its whole state is the text of its fields. What it asks of the
// program it asks by its signals.
class Form1 final : public QWidget {
    Q_OBJECT

public:
    // The fields start with the calibration the run gives, the rest as designed.
    explicit Form1(const RunSetup& run = {});

    // The three fields as typed.
    CalibrationTexts calibration_texts() const;

signals:
    // A mode button was pressed with usable calibration texts.
    void mode_screen_wanted(ModeScreen screen);
    // END was pressed or the window was closed.
    void end_wanted();

protected:
    // Closing the top screen ends the program.
    void closeEvent(QCloseEvent* event) override;

private:
    struct CalibrationInput {
        CalibrationField field;
        QLineEdit* text;
        FieldMark* mark;
    };

    void fill_calibration(const CalibrationTexts& given);
    void open_mode_screen(ModeScreen screen);
    // Marks the first field that holds no usable value; false if there is one.
    bool calibration_usable();

    std::array<CalibrationInput, 3> inputs_;
};

}  // namespace tivorel

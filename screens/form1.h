#pragma once

#include <array>

#include <QLineEdit>
#include <QWidget>

#include "core/calibration.h"
#include "screens/field_mark.h"
#include "screens/mode_context.h"

namespace tivorel {

class Program;

// The top screen: the three calibration fields, the calibration square, the two mode buttons and
// END. It stays for the whole run; its whole state is the text of its fields.
class Form1 final : public QWidget {
public:
    explicit Form1(Program& program);

    // The three fields as typed.
    CalibrationTexts calibration_texts() const;

protected:
    // Closing the top screen ends the program.
    void closeEvent(QCloseEvent* event) override;

private:
    struct CalibrationInput {
        CalibrationField field;
        QLineEdit* text;
        FieldMark* mark;
    };

    void open_mode_screen(ModeScreen screen);
    // Marks the first field that holds no usable value; false if there is one.
    bool calibration_usable();

    Program& program_;
    std::array<CalibrationInput, 3> inputs_;
};

}  // namespace tivorel

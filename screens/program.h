#pragma once

#include <memory>
#include <optional>

#include "desktop/record_files.h"
#include "desktop/seams.h"
#include "screens/lasting_fields.h"
#include "screens/mode_context.h"

class QEventLoop;

namespace tivorel {

class Form1;
class ModeWindow;
class RecordKeeper;
class RecordsWindow;

// One run of the program: the top screen, the lasting fields of the two mode screens, and the ways
// between the windows. Mode screens are made at each opening and destroyed at each closing.
class Program {
public:
    explicit Program(Seams seams, RunSetup run = {});
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Shows the top screen in the middle of the screen, with its designed values.
    void start();
    Form1& top_screen() { return *form1_; }
    // The records window of a run with --record, none otherwise.
    RecordsWindow* records_window() { return records_window_.get(); }

    // Opens `first` modally and returns when the last mode screen closes without switching. A
    // switch closes one screen and opens the other from this loop, so switching never deepens the
    // call stack.
    void run_mode_screens(ModeScreen first);

    // END: every window vanishes and no handler runs afterwards, not even a pending timer tick.
    void end();
    bool has_ended() const { return ended_; }

    const Form2Fields& form2_fields() const { return form2_; }
    const Form4Fields& form4_fields() const { return form4_; }

private:
    std::optional<ModeScreen> run_modal(ModeScreen screen);
    std::unique_ptr<ModeWindow> make_window(ModeScreen screen);

    Seams seams_;
    RunSetup run_;
    Form2Fields form2_;
    Form4Fields form4_;
    std::unique_ptr<Form1> form1_;
    ModeWindow* open_window_ = nullptr;
    QEventLoop* modal_run_ = nullptr;
    bool ended_ = false;
    SystemDisk system_disk_;
    std::unique_ptr<RecordKeeper> keeper_;
    std::unique_ptr<RecordsWindow> records_window_;
};

}  // namespace tivorel

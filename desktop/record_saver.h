#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QObject>

#include "desktop/record_files.h"

namespace tivorel {

// How long the window waits for a save before it goes on and hears of the save when it ends. A
// disk that answers writes a class's sheet in milliseconds, so the result is on it before it is
// shown; a disk that does not answer holds the window no longer than this.
inline constexpr std::int32_t kSaveWaitMs = 250;

// Saves a class's records on a thread of its own, one save at a time, so that no disk can hold the
// window.
class RecordSaver final : public QObject {
public:
    using Done = std::function<void(const SaveOutcome&)>;

    RecordSaver(RecordDisk& disk, RecordPaths paths, const TextCodec& cp932);
    ~RecordSaver() override;

    const RecordPaths& paths() const { return paths_; }
    bool busy() const { return busy_; }
    // `done` runs on this object's thread: before save() returns when the disk answers within
    // kSaveWaitMs, otherwise when it does, unless this object is gone by then.
    void save(const std::string& sheet_bytes, const ClassRecords& records,
              std::vector<std::vector<std::string>> log_rows, Done done);

private:
    struct Work;
    void finish(const std::shared_ptr<Work>& work);

    RecordDisk& disk_;
    RecordPaths paths_;
    const TextCodec& cp932_;
    bool busy_ = false;
    std::shared_ptr<Work> in_flight_;
};

// Waits at most `limit` until no save is on its way to a disk; false when one still is.
bool record_saves_done_within(std::chrono::milliseconds limit);

}  // namespace tivorel

#include "desktop/record_saver.h"

#include <optional>

#include <QDeadlineTimer>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include "desktop/running_count.h"

namespace tivorel {
namespace {

// The saves on their way, for the program's end.
RunningCount& saves_on_their_way() {
    static auto* const saves = new RunningCount;
    return *saves;
}

}  // namespace

// What the save's thread shares with the window's thread; the outcome is read once it is set.
struct RecordSaver::Work {
    RecordDisk& disk;
    RecordPaths paths;
    std::string sheet_bytes;
    ClassRecords records;
    std::vector<std::vector<std::string>> log_rows;
    const TextCodec& cp932;
    Done done;
    QMutex mutex;
    QWaitCondition answered;
    std::optional<SaveOutcome> outcome;
    bool told = false;  // done() has run
};

RecordSaver::RecordSaver(RecordDisk& disk, RecordPaths paths, const TextCodec& cp932)
    : disk_(disk), paths_(std::move(paths)), cp932_(cp932) {}

RecordSaver::~RecordSaver() = default;

void RecordSaver::save(const std::string& sheet_bytes, const ClassRecords& records,
                       std::vector<std::vector<std::string>> log_rows, Done done) {
    auto work = std::shared_ptr<Work>(new Work{disk_,
                                               paths_,
                                               sheet_bytes,
                                               records,
                                               std::move(log_rows),
                                               cp932_,
                                               std::move(done),
                                               {},
                                               {},
                                               std::nullopt,
                                               false});
    busy_ = true;
    in_flight_ = work;
    saves_on_their_way().started();
    QThread* thread = QThread::create([work] {
        SaveOutcome outcome = save_records(work->disk, work->paths, work->sheet_bytes, work->records,
                                           work->log_rows, work->cp932);
        {
            const QMutexLocker locker(&work->mutex);
            work->outcome = std::move(outcome);
            work->answered.wakeAll();
        }
        saves_on_their_way().ended();
    });
    thread->setObjectName(QStringLiteral("record save"));
    connect(thread, &QThread::finished, this, [this, work] { finish(work); });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
    {
        const QDeadlineTimer deadline(kSaveWaitMs);
        const QMutexLocker locker(&work->mutex);
        while (!work->outcome && work->answered.wait(&work->mutex, deadline)) {
        }
        if (!work->outcome) {
            return;
        }
    }
    finish(work);
}

void RecordSaver::finish(const std::shared_ptr<Work>& work) {
    if (work->told) {
        return;
    }
    work->told = true;
    if (in_flight_ == work) {
        in_flight_.reset();
        busy_ = false;
    }
    work->done(*work->outcome);
}

bool record_saves_done_within(std::chrono::milliseconds limit) {
    return saves_on_their_way().none_within(limit);
}

}  // namespace tivorel

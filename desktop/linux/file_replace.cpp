#include "desktop/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <QFile>
#include <QFileInfo>

namespace tivorel {
namespace {

QString system_words() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

bool write_all(int file, const std::string& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t step = ::write(file, bytes.data() + written, bytes.size() - written);
        if (step < 0 && errno == EINTR) {
            continue;
        }
        if (step <= 0) {
            return false;
        }
        written += static_cast<std::size_t>(step);
    }
    return true;
}

// The rename itself on the disk too: the folder's entry.
void sync_folder(const QByteArray& folder) {
    const int descriptor = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

}  // namespace

bool replace_file(const QString& path, const std::string& bytes, QString& error) {
    const QByteArray target = QFile::encodeName(path);
    const QByteArray temporary = QFile::encodeName(replacement_file(path));
    struct stat existing {};
    const bool existed = ::stat(target.constData(), &existing) == 0;
    const mode_t mode = existed ? (existing.st_mode & 07777) : (S_IRUSR | S_IWUSR);
    const int file =
        ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (file < 0) {
        error = system_words();
        return false;
    }
    const bool written = ::fchmod(file, mode) == 0 && write_all(file, bytes) && ::fsync(file) == 0;
    error = written ? QString() : system_words();
    const bool closed = ::close(file) == 0;
    if (written && !closed) {
        error = system_words();
    }
    if (!written || !closed || ::rename(temporary.constData(), target.constData()) != 0) {
        if (error.isEmpty()) {
            error = system_words();
        }
        ::unlink(temporary.constData());
        return false;
    }
    sync_folder(QFile::encodeName(QFileInfo(path).absolutePath()));
    return true;
}

}  // namespace tivorel

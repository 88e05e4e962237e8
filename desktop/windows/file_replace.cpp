#include "desktop/file_replace.h"

#include <windows.h>

#include <system_error>

namespace tivorel {
namespace {

QString system_words() {
    return QString::fromStdString(std::system_category().message(static_cast<int>(GetLastError())));
}

std::wstring wide(const QString& path) {
    return QString(path).replace(u'/', u'\\').toStdWString();
}

}  // namespace

// Windows keeps no owner-only mode bits: a new file takes its folder's permissions, which in the
// user's own folders are the user's.
bool replace_file(const QString& path, const std::string& bytes, QString& error) {
    const std::wstring target = wide(path);
    const std::wstring temporary = wide(replacement_file(path));
    const HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = system_words();
        return false;
    }
    DWORD written = 0;
    const bool complete =
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
        written == bytes.size() && FlushFileBuffers(file);
    error = complete ? QString() : system_words();
    CloseHandle(file);
    // A sheet that Excel holds open refuses the move, and stays as it was.
    if (!complete ||
        !MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        if (error.isEmpty()) {
            error = system_words();
        }
        DeleteFileW(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace tivorel

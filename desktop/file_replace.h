#pragma once

#include <string>

#include <QString>

namespace tivorel {

// The file a replace writes first, beside the file it replaces: one fixed name, so that what a
// power cut leaves of it is found, and overwritten by the next replace.
QString replacement_file(const QString& path);

// The file replaced whole or left as it was: the bytes written to replacement_file(path), flushed
// to the disk, then renamed over it. A file that did not exist is made readable by its owner only;
// one that did keeps its permissions. False, with the system's words in `error`, when any step
// fails; the replacement file is then gone.
bool replace_file(const QString& path, const std::string& bytes, QString& error);

}  // namespace tivorel

#pragma once

#include <QString>

#include <functional>

class QIODevice;

namespace platform {

// Writes a file so that readers see the old file or the complete new one, never a part: write()
// fills a temporary file beside the target (returning whether it succeeded), which then replaces
// it. On failure (write() returns false or throws, the folder is missing, the rename fails) the
// temporary file is removed and whatever was at path stays. A symbolic link is followed: its
// target is written and the link kept. A replaced file keeps its permissions; a new one gets
// rw-rw-rw- less the umask.
bool writeFileAtomically(const QString& path, const std::function<bool(QIODevice& device)>& write);

// The same for bytes already in memory.
bool writeBytesAtomically(const QString& path, const QByteArray& bytes);

} // namespace platform

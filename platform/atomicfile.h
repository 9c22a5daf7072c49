#pragma once

#include <QString>

#include <functional>

namespace platform {

// Writes a file so that readers see the old file or the complete new one, never a part: write()
// fills a new temporary file in the same folder (it gets the temporary's path and returns whether it
// succeeded), which then replaces path. On failure (write() returns false or throws, the folder is
// missing, the rename fails) the temporary file is removed and whatever was at path stays.
// A replaced file keeps its permissions; a new one gets rw-r--r--.
bool writeFileAtomically(const QString& path, const std::function<bool(const QString& tempPath)>& write);

// The same for bytes already in memory.
bool writeBytesAtomically(const QString& path, const QByteArray& bytes);

} // namespace platform

#include "platform/atomicfile.h"

#include <QByteArray>
#include <QFileInfo>
#include <QSaveFile>

namespace platform {

bool writeFileAtomically(const QString& path, const std::function<bool(QIODevice& device)>& write) {
    if (path.isEmpty() || QFileInfo(path).isDir())
        return false;
    // QSaveFile writes a temporary beside the link's target, carries over the old file's
    // permissions, syncs and renames; if it is dropped without commit() the temporary goes.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    bool ok = false;
    try {
        // commit() flushes without telling whether that failed (a full disk): flush here.
        ok = write(file) && file.flush();
    } catch (...) {
        ok = false;
    }
    if (!ok || file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool writeBytesAtomically(const QString& path, const QByteArray& bytes) {
    return writeFileAtomically(path, [&](QIODevice& device) { return device.write(bytes) == bytes.size(); });
}

} // namespace platform

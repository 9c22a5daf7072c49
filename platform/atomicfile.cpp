#include "platform/atomicfile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

namespace platform {

namespace {

bool flushToDisk(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    return ::fsync(file.handle()) == 0;
}

} // namespace

bool writeFileAtomically(const QString& path, const std::function<bool(const QString& tempPath)>& write) {
    const QFileInfo target(path);
    if (path.isEmpty() || target.isDir() || !target.absoluteDir().exists())
        return false;
    QString tempPath;
    {
        QTemporaryFile temp(
            target.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(target.fileName())));
        temp.setAutoRemove(false);
        if (!temp.open())
            return false;
        tempPath = temp.fileName();
    }
    bool ok = false;
    try {
        ok = write(tempPath) && QFileInfo::exists(tempPath) && flushToDisk(tempPath);
    } catch (...) {
        ok = false;
    }
    if (ok) {
        const QFileDevice::Permissions permissions =
            target.exists() ? QFile::permissions(path)
                            : (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                               QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        QFile::setPermissions(tempPath, permissions);
        // rename() replaces an existing file in one step, unlike QFile::rename.
        ok = std::rename(QFile::encodeName(tempPath).constData(),
                         QFile::encodeName(target.absoluteFilePath()).constData()) == 0;
    }
    if (!ok)
        QFile::remove(tempPath);
    return ok;
}

bool writeBytesAtomically(const QString& path, const QByteArray& bytes) {
    return writeFileAtomically(path, [&](const QString& tempPath) {
        QFile file(tempPath);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() &&
               file.flush();
    });
}

} // namespace platform

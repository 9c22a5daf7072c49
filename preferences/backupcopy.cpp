#include "preferences/backupcopy.h"

#include <QFile>
#include <QFileInfo>

namespace PreferencesModule {

bool setAsideAsBackup(const platform::FolderItem& file) {
    const QString path = file.absolutePath();
    const QFileInfo info(path);
    if (file.isNull() || (!info.exists() && !info.isSymLink()))
        return true;
    // The file is moved, not copied: one that could not be read may not be copyable either.
    const QString backup = path + QStringLiteral(".bak");
    const QFileInfo earlier(backup);
    if ((earlier.exists() || earlier.isSymLink()) && !QFile::remove(backup))
        return false;
    return QFile::rename(path, backup);
}

} // namespace PreferencesModule

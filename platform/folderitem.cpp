/*
 * Implements path-based file references: paths are made absolute and clean at construction, and
 * each query goes to the file system when called. Picture opening and line reading both go through
 * the bounded readFile helper, each with its own size cap. Writing text goes through the atomic
 * byte writer.
 */
#include "platform/folderitem.h"

#include "platform/atomicfile.h"
#include "platform/imagebuffer.h"
#include "platform/picturedecoding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace platform {

namespace {

// Larger text files are not read: the program's text files are a few kilobytes.
constexpr qint64 kMaxTextFileBytes = 16LL * 1024 * 1024;

// Checks size twice: first the size the file reports, then what was actually read, since a file
// can grow or report no size. Any failure fills *error when one is given and returns nullopt.
std::optional<QByteArray> readFile(const QString& path, qint64 limit, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    if (file.size() > limit) {
        if (error)
            *error = QStringLiteral("the file is too large");
        return std::nullopt;
    }
    // Read straight into a buffer of the file's size, in huge pages when large: faulting in a fresh
    // buffer 4 KB at a time costs several times the copy itself. Whatever follows (a file that grew,
    // or one whose size the system does not tell) is read to its end.
    QByteArray bytes;
    if (const qint64 size = file.size(); size > 0) {
        bytes = QByteArray(size, Qt::Uninitialized);
        preferHugePages(bytes.data(), size_t(size));
        const qint64 got = file.read(bytes.data(), size);
        // A short read keeps only the bytes obtained, and a failed read (-1) truncates to empty.
        bytes.truncate(std::max<qint64>(got, 0));
    }
    // The tail is read only if the sized read raised no error.
    if (file.error() == QFileDevice::NoError)
        bytes += file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    if (bytes.size() > limit) {
        if (error)
            *error = QStringLiteral("the file is too large");
        return std::nullopt;
    }
    return bytes;
}

} // namespace

FolderItem::FolderItem(const QString& path) {
    // An empty path stays empty, giving a null item rather than the working directory.
    if (!path.isEmpty())
        path_ = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QString FolderItem::name() const {
    return QFileInfo(path_).fileName();
}

bool FolderItem::exists() const {
    return !path_.isEmpty() && QFileInfo::exists(path_);
}

bool FolderItem::isDirectory() const {
    return !path_.isEmpty() && QFileInfo(path_).isDir();
}

FolderItem FolderItem::parent() const {
    // The root has no parent; e.g. /home/a gives /home, and /home gives /.
    if (path_.isEmpty() || path_ == QStringLiteral("/"))
        return {};
    return FolderItem(QFileInfo(path_).absolutePath());
}

FolderItem FolderItem::child(const QString& name) const {
    // Names containing a slash are refused, so a child is always one level down.
    if (path_.isEmpty() || name.isEmpty() || name.contains(u'/'))
        return {};
    const QDir folder(path_);
    const QString exact = folder.filePath(name);
    if (QFileInfo::exists(exact))
        return FolderItem(exact);
    // Hidden and system entries are included. The list is sorted by name, so among several case
    // variants the first in that order wins.
    const QStringList entries =
        folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return FolderItem(folder.filePath(entry));
    }
    // With no match, the exact path is still returned, for a file yet to be made.
    return FolderItem(exact);
}

bool FolderItem::remove() const {
    const QFileInfo info(path_);
    // A dangling symlink still counts, so it can be removed.
    if (path_.isEmpty() || (!info.exists() && !info.isSymLink()))
        return false;
    // rmdir fails on a non-empty folder. A symlink to a folder is removed as a file.
    if (info.isDir() && !info.isSymLink())
        return QDir(info.absolutePath()).rmdir(info.fileName());
    return QFile::remove(path_);
}

PicturePtr FolderItem::openAsPicture(QString* error) const {
    if (error)
        error->clear();
    if (!QFileInfo(path_).isFile()) {
        if (error)
            *error = QStringLiteral("the file does not exist");
        return nullptr;
    }
    const auto bytes = readFile(path_, kMaxPictureFileBytes, error);
    if (!bytes)
        return nullptr;
    return decodePicture(*bytes, error);
}

std::optional<QStringList> FolderItem::readLines() const {
    if (!QFileInfo(path_).isFile())
        return std::nullopt;
    const auto bytes = readFile(path_, kMaxTextFileBytes, nullptr);
    if (!bytes)
        return std::nullopt;
    QString text = QString::fromUtf8(*bytes);
    // CR LF is replaced first, so it becomes one LF rather than two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the end of the last line, not an empty line after it
    return lines;
}

bool FolderItem::writeTextAtomically(const QStringList& lines) const {
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += line.toUtf8();
        bytes += '\n';
    }
    return writeBytesAtomically(path_, bytes);
}

FolderItem SpecialFolder::preferences() {
    QString path = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored, as is an empty one.
    if (path.isEmpty() || QDir::isRelativePath(path))
        path = QDir::homePath() + QStringLiteral("/.config");
    QDir().mkpath(path);
    return FolderItem(path);
}

} // namespace platform

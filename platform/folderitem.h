#pragma once

#include "platform/picture.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

// A reference to a file or folder by path; the file need not exist. Name lookups (child) try the
// exact name first, then a case-insensitive match among the folder's entries.
class FolderItem {
public:
    FolderItem() = default;
    explicit FolderItem(const QString& path); // made absolute and clean

    bool isNull() const { return path_.isEmpty(); }
    QString name() const;
    QString absolutePath() const { return path_; }
    bool exists() const;
    bool isDirectory() const;

    FolderItem parent() const;
    FolderItem child(const QString& name) const;

    // Removes a file, or a folder when it is empty.
    bool remove() const;

    // The file decoded as a picture, or nullptr when it cannot be read as one (missing, too large,
    // not a picture); *error then says why.
    PicturePtr openAsPicture(QString* error = nullptr) const;

    // The lines of a text file (UTF-8; line ends LF, CR LF or CR), or nullopt when it cannot be read.
    std::optional<QStringList> readLines() const;
    // Writes the lines, each ended by LF, through a temporary file that then replaces this one.
    bool writeTextAtomically(const QStringList& lines) const;

    friend bool operator==(const FolderItem&, const FolderItem&) = default;

private:
    QString path_;
};

namespace SpecialFolder {
// The user's preferences folder: $XDG_CONFIG_HOME when it is an absolute path, else ~/.config;
// made when missing.
FolderItem preferences();
} // namespace SpecialFolder

} // namespace platform

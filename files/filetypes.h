#pragma once

#include "platform/seams.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// The nine picture file types the program opens, used as filters of the open, save and export
// dialogs. initialize() declares them once at start-up; until then every property is null.
namespace FileTypes {

struct FileType {
    QString Name;       // the key dialog filters name it by, e.g. "image/jpg"
    QString Extensions; // endings with their dots, separated by ";"
    QString MacType;
    QString MacCreator;
    QString description; // what the dialogs show, e.g. "JPEG image"
    QString mimeType;    // the type the desktop knows the files by, e.g. "image/jpeg"

    // The endings without their dots, e.g. {"jfif", "jpe", "jpeg", "jpg"}.
    QStringList extensionList() const;
};
using FileTypePtr = std::shared_ptr<const FileType>;

inline FileTypePtr pImagePng;
inline FileTypePtr pImageJpg;
inline FileTypePtr pImageGif;
inline FileTypePtr pImagePict;
inline FileTypePtr pImageTif;
inline FileTypePtr pImageXTarga;
inline FileTypePtr pImageXQuicktime;
inline FileTypePtr pImagePsd;
inline FileTypePtr pImageBmp;

// Declares the nine types (a later call declares them afresh).
void initialize();

// The declared types in their order of declaration (empty before initialize()).
std::vector<FileTypePtr> all();

// The filter of the Open dialog: every type, Photoshop and BMP before Targa and QuickTime image.
inline const QString kOpenFilter = QStringLiteral(
    "image/png;image/jpg;image/gif;image/pict;image/tif;image/psd;image/bmp;image/x-targa;image/x-quicktime");

// The dialog filters for a filter text (type Names separated by ";", compared ignoring case), in
// the text's order; names that no declared type has are left out.
std::vector<platform::FileFilter> filters(const QString& filterText);

} // namespace FileTypes

#pragma once

#include "platform/folderitem.h"
#include "platform/picture.h"

#include <QString>

// The module routines of the document files: placing an opened picture, the recent-file list and
// the file-name rules of saving.
namespace TessivarModule {

// Places a picture read from file: brings the window already showing that file to the front,
// lets a file handed over by the system take over an untouched blank document that is the only
// window, or opens a new document window; then puts the file first in the recent-file list.
void openImageFile(const platform::FolderItem& file, platform::PicturePtr picture);

// Puts an existing file's path first in the ten recent-file slots (an older copy of it further
// down goes) and rebuilds the Open Recent menu. An empty path, a path holding a line break and a
// path that names no existing file are ignored.
void addFileToRecentItemsMenu(const QString& path);

// The name without its extension: the text before the last "." unless that "." is the last
// character; otherwise the name as it is.
QString removeFileNameExtension(const QString& name);

// Whether the file's name ends in an extension the program can save into without the dialog:
// ".pct", ".pict", ".tiff", ".tif", ".jpeg", ".jpg" or ".png" (ignoring case).
bool canFileBeSavedInCurrentFormat(const platform::FolderItem& file);

} // namespace TessivarModule

namespace files {

// Reads a file to open as a picture, under the busy cursor; tells the user when it cannot be
// read and returns nullptr then.
platform::PicturePtr readPictureToOpen(const platform::FolderItem& file);

} // namespace files

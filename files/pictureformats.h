#pragma once

#include "platform/picture.h"

#include <QString>

#include <optional>

class PaintingWindow;

// The four formats the program writes, the names that choose them, and their writers.
namespace files {

enum class SaveFormat { Png, Jpeg, Pict, Tiff };

// The preference's format word: "png", "jpg", "pict" or "tif" (ignoring case); nothing for another.
std::optional<SaveFormat> formatFromWord(const QString& word);

// The format a file name's ending names, for saving into that file without the dialog: ".png";
// ".jpg", ".jpeg"; ".pct", ".pict"; ".tif", ".tiff" (ignoring case); nothing for another ending.
std::optional<SaveFormat> formatFromFileName(const QString& name);

// Writes the picture into path in the format. The file is replaced only once the new one is
// complete: a failed write leaves whatever was at path as it was. Returns whether it was written.
bool writePicture(const platform::Picture& picture, SaveFormat format, const QString& path);

// The document as the user sees it: its picture, with a selection picture that has not been
// stamped into it drawn at its place. The window is left as it is.
platform::PicturePtr pictureAsShown(const PaintingWindow& window);

} // namespace files

#pragma once

#include "platform/color.h"
#include "platform/picture.h"

#include <QString>

namespace platform {

// The picture operations the editor needs beyond drawing. Each returns a new 32-bit picture and
// leaves its input as it is; nullptr when the result would exceed the picture size cap.
PicturePtr clonePicture(const Picture& picture);                // deep copy
PicturePtr rotate90(const Picture& picture);                    // counter-clockwise
PicturePtr rotate180(const Picture& picture);
PicturePtr rotate270(const Picture& picture);                   // counter-clockwise
PicturePtr rotate(const Picture& picture, double degrees, Color background); // positive: counter-clockwise
PicturePtr mirrorHorizontal(const Picture& picture);            // left and right swap
PicturePtr mirrorVertical(const Picture& picture);              // top and bottom swap

// Writers report success; a failed write leaves no file at path.
bool savePng(const Picture& picture, const QString& path, double gamma = 2.2);
bool saveTiff(const Picture& picture, const QString& path);
bool saveJpeg(const Picture& picture, const QString& path, int quality = 90);

} // namespace platform

#pragma once

#include "platform/color.h"
#include "platform/picture.h"

#include <QString>

namespace platform {

// The picture operations the editor needs beyond drawing. Each returns a new 32-bit picture and
// leaves its input as it is; nullptr when the result would exceed the picture size cap. The exact
// turns and mirrors carry a mask along; the arbitrary rotation returns none.
PicturePtr clonePicture(const Picture& picture); // deep copy, depth and mask kept
PicturePtr rotate90(const Picture& picture);     // counter-clockwise
PicturePtr rotate180(const Picture& picture);
PicturePtr rotate270(const Picture& picture); // counter-clockwise
// Positive: counter-clockwise. Multiples of 90 degrees turn exactly; other angles give the bounding
// box of the turned picture, nearest-neighbour sampled (colours stay exact, as everything else in
// the editor is aliased), the uncovered area in the background colour.
PicturePtr rotate(const Picture& picture, double degrees, Color background);
PicturePtr mirrorHorizontal(const Picture& picture); // left and right swap
PicturePtr mirrorVertical(const Picture& picture);   // top and bottom swap

// Writers report success; a failed write leaves no new file at path and an existing file as it was.
// savePng stores a gAMA chunk of 1 / gamma for gamma > 0 and none for gamma <= 0. saveTiff writes
// uncompressed RGB (platform/tiffwriter.h).
bool savePng(const Picture& picture, const QString& path, double gamma = 2.2);
bool saveTiff(const Picture& picture, const QString& path);
bool saveJpeg(const Picture& picture, const QString& path, int quality = 90);

} // namespace platform

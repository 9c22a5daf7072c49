#pragma once

#include "platform/color.h"
#include "platform/picture.h"

namespace platform {

// The picture turned by an angle in degrees (positive: counter-clockwise), any angle, into the
// bounding box of the turned picture, nearest-neighbour sampled, the uncovered area in the
// background colour. rotate() sends right angles to the exact turns instead.
PicturePtr rotateByAngle(const Picture& picture, double degrees, Color background);

} // namespace platform

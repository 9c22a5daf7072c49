#pragma once

#include "platform/picture.h"

namespace commands {

// The whole picture drawn scaled into a new 32-bit picture of width x height, each destination
// pixel taking the source pixel under its centre (nearest neighbour, as the editor's scaled picture
// drawing does, so colours stay exact). nullptr when the size is not allowed or memory runs out.
platform::PicturePtr scalePicture(const platform::Picture& picture, int width, int height);

} // namespace commands

#pragma once

#include "platform/color.h"

namespace platform {

class Picture;

// Direct pixel access to a picture. Reads outside the picture give white; writes outside are ignored.
class RGBSurface {
public:
    explicit RGBSurface(Picture& target) : target_(target) {}

    Color pixel(int x, int y) const;
    void setPixel(int x, int y, Color color);

private:
    Picture& target_;
};

} // namespace platform

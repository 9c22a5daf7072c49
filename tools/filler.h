#pragma once

#include "platform/picture.h"

#include <QImage>
#include <QRect>
#include <QRgb>

#include <vector>

// The paint bucket's fill: a scan-line seed fill with a stack of pending row segments.
// One Filler may serve any number of fills; its stack keeps its room between them.
class Filler {
public:
    // Gives newColour (stored opaque) to the 4-connected region of pixels whose RGB equals oldColour's
    // and which contains (x, y). Alpha bytes are ignored when comparing. Changes nothing when (x, y) lies
    // outside the image, its pixel is not oldColour, both colours have the same RGB, or the image is not
    // Format_RGB32. Reads and writes only inside the image. Returns the bounding rectangle of the changed
    // pixels, empty when nothing changed.
    QRect Fill(int x, int y, QRgb newColour, QRgb oldColour, QImage& image);

    QRect Fill(int x, int y, QRgb newColour, QRgb oldColour, platform::Picture& picture) {
        return Fill(x, y, newColour, oldColour, picture.image());
    }

private:
    // A span of the parent row, to be continued in row y; the parent row is y + direction.
    struct Segment {
        int y;
        int left;
        int right; // inclusive
        int direction;
    };

    std::vector<Segment> stack_;
};

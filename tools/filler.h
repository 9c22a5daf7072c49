#pragma once

#include "platform/picture.h"
#include "tools/regionlabels.h"

#include <QImage>
#include <QRect>
#include <QRgb>

#include <vector>

// The paint bucket's fill. It starts as a scan-line seed fill with a stack of pending row
// segments, which is quickest for small regions and long runs; once a region has shown itself to
// be made of many short runs (a maze, a dither), it hands over to RegionLabels, which reads the
// whole picture in order instead of jumping between rows. One Filler may serve any number of
// fills; its stack and tables keep their room between them.
class Filler {
public:
    // maxLabelledRuns caps the labelling's tables; a region in a picture with more runs than that is
    // filled by the seed fill alone.
    explicit Filler(std::size_t maxLabelledRuns = RegionLabels::kMaxRuns) : labels_(maxLabelledRuns) {}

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
    // A span of row y - direction that was painted, to be continued in row y.
    struct Segment {
        int y;
        int left;
        int right; // inclusive
        int direction;
    };

    std::vector<Segment> stack_; // its size is its room; the fill keeps its own top
    std::vector<RowRun> painted_;
    RegionLabels labels_;
};

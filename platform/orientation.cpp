/*
 * Turns a stored picture for showing, as an EXIF or TIFF orientation value says. The source is
 * brought to 32 bits first, so both moves work on one format. The result takes the source's
 * metadata, with the resolutions swapped when the sides are.
 */
#include "platform/orientation.h"

#include "platform/imagebuffer.h"
#include "platform/pixelmoves.h"

#include <utility>

namespace platform {

QImage orientedImage(QImage stored, int orientation) {
    if (orientation < 2 || orientation > 8)
        return stored;
    const QImage source = inThirtyTwoBits(std::move(stored));
    if (source.isNull())
        return source;
    const bool turned = orientation >= 5;
    QImage shown = turned ? newImageBuffer(source.height(), source.width(), source.format())
                          : newImageBuffer(source.width(), source.height(), source.format());
    if (shown.isNull())
        return shown;
    switch (orientation) {
    case 2:
    case 3:
    case 4:
        // Orientation 2 flips only the columns, 4 flips only the rows, and 3 flips both.
        mirrorPixels(shown, source, orientation != 4, orientation != 2);
        break;
    default:
        // 5 and 7 swap rows and columns: the turns of 6 and 8 of the picture upside down.
        turnPixels(shown, source, orientation == 5 || orientation == 6, orientation == 5 || orientation == 7);
        break;
    }
    copyImageMetadata(shown, source);
    if (turned) {
        shown.setDotsPerMeterX(source.dotsPerMeterY());
        shown.setDotsPerMeterY(source.dotsPerMeterX());
    }
    return shown;
}

} // namespace platform

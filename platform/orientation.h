#pragma once

#include <QImage>

namespace platform {

// The picture as a file stores it, turned to show as the file's orientation value says, in the
// numbering TIFF's Orientation tag and EXIF share: 1 as stored, 2 mirrored, 3 turned half way, 4
// upside down, 5 to 8 with rows and columns swapped (5 across the diagonal from the top left, 6
// turned a quarter clockwise, 7 across the other diagonal, 8 turned a quarter counter-clockwise).
// Any other value shows as stored. As stored the image is handed back as it is; the others cost a
// pass over the pixels, and give an image of 32 bits a pixel. A null image when the memory for the
// turned picture cannot be had.
QImage orientedImage(QImage stored, int orientation);

} // namespace platform

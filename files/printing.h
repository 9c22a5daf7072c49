#pragma once

#include <QRect>

class QPrinter;

namespace platform {
class Picture;
}

namespace files {

// Where a picture lands in a printable area of pageWidth by pageHeight: at the origin at its natural
// size when it fits both ways, else scaled down to the side that limits it (the height on a tie)
// with its proportions kept. Never enlarged, never centred.
QRect printedRect(int pictureWidth, int pictureHeight, int pageWidth, int pageHeight);

// Prints picture on one page of printer (already set up by its dialog), one picture pixel to one
// point, scaled down when the printable area is smaller. The pixels go to the page as they are, not
// re-compressed lossily. Returns whether the page was printed.
bool printPicture(QPrinter& printer, const platform::Picture& picture);

} // namespace files

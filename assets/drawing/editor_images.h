#pragma once

#include <QImage>
#include <QPoint>
#include <QString>

#include <vector>

namespace assets {

// One picture of the editor's own interface and the file name the editor opens it by.
struct NamedImage {
    QString fileName;
    QImage image;
};

using NamedImages = std::vector<NamedImage>;

// The tool buttons, chosen and unchosen (20 pictures).
NamedImages toolButtonImages();
// The thickness arrows in their eight states and the three backgrounds of the thickness number.
NamedImages thicknessControlImages();
// The colour palette: swatch frames, the swap and black-and-white boxes, and the grid of colour cells.
NamedImages colorPaletteImages();
// The Canvas Size anchor grid with each of its nine cells chosen, enabled and disabled (18 pictures).
NamedImages anchorGridImages();
// The bracket that joins the Image Size dialog's width and height fields.
NamedImages lockBracketImages();
// The 64 x 64 application icon and its mask.
NamedImages appIconImages();
// The same icon with its transparency, for the desktop's icon theme.
QImage desktopIcon();
// The eight frames of the selection outline's animation.
NamedImages marchingAntsImages();

// All 61 editor pictures.
NamedImages allEditorImages();

// A mouse cursor of the canvas: a transparent ARGB picture and the pixel that points.
struct CursorImage {
    int id;
    QImage image;
    QPoint hotSpot;
};

// The eleven canvas cursors, by resource id.
std::vector<CursorImage> allCursors();

} // namespace assets

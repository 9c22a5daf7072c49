#pragma once

#include <QRect>

class PaintingWindow;

namespace tools {

// After a stroke changed the picture inside area (picture pixels), brings the selection's copy of
// the pixels up to date: only that area when the window holds a copy of its own of the selection's
// size, else a fresh copy of the whole selection (updateSelectionPicture).
void refreshSelectionPictureArea(PaintingWindow& window, const QRect& area);

} // namespace tools

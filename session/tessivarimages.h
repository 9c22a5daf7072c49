#pragma once

#include "platform/picture.h"

#include <array>

// The pictures of the editor's own interface, loaded once at start-up from the editor images
// folder. Only colorPalette changes afterwards. Arrays are indexed from 1; element 0 stays null.
namespace TessivarImages {

using platform::PicturePtr;

inline PicturePtr eyedropperToolSelected, eyedropperToolUnselected;
inline PicturePtr handToolSelected, handToolUnselected;
inline PicturePtr lineToolSelected, lineToolUnselected;
inline PicturePtr marqueeToolSelected, marqueeToolUnselected;
inline PicturePtr MoveFloatToolSelected, MoveFloatToolUnselected;
inline PicturePtr PaintBucketToolSelected, PaintBucketToolUnselected;
inline PicturePtr PencilToolSelected, PencilToolUnselected;
inline PicturePtr RectangleToolSelected, RectangleToolUnselected;
inline PicturePtr OvalToolSelected, OvalToolUnselected;
inline PicturePtr zoomToolSelected, zoomToolUnselected;

inline PicturePtr arrowButtonsUp;
inline PicturePtr arrowButtonsDisabled;
inline PicturePtr ArrowButtonsTopPressed;
inline PicturePtr ArrowButtonsBottomPressed;
inline PicturePtr arrowButtonsTopPressedBottomDisabled;
inline PicturePtr arrowButtonsBottomPressedTopDisabled;
inline PicturePtr ArrowButtonsUpDisabled;
inline PicturePtr ArrowButtonsDownDisabled;
inline PicturePtr numericControlUp;
inline PicturePtr numericControlDown;
inline PicturePtr numericControlDisabled;
inline PicturePtr colorPalette;
inline PicturePtr lockBracket;
inline PicturePtr appIcon64;

inline std::array<PicturePtr, 10> cropAnchorPictures;
inline std::array<PicturePtr, 10> cropAnchorPicturesDisabled;
inline std::array<PicturePtr, 9> marchingAnts;
inline std::array<PicturePtr, 9> marchingAntsPicturesHorizontal;
inline std::array<PicturePtr, 9> marchingAntsPicturesVertical;

// Loads every picture; returns false with *missing naming what could not be read.
bool loadEditorImages(QString* missing = nullptr);
void generateMarchingAntsPictures();

// Releases every picture (for tests).
void reset();

} // namespace TessivarImages

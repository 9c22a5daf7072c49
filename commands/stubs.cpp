// Placeholders for the image commands until they are built.
#include "document/paintingwindow.h"

// Leaves the picture, history and menus untouched and returns false, the same value the tone
// commands return after they run.
bool PaintingWindow::_ImageBrightness_Action() {
    return false;
}
bool PaintingWindow::_EditFade_Action() {
    return false;
}
bool PaintingWindow::_ImageImageSize_Action() {
    return false;
}
bool PaintingWindow::_ImageCanvasSize_Action() {
    return false;
}
bool PaintingWindow::_ImageCrop_Action() {
    return false;
}
bool PaintingWindow::_ImageFlipCanvasHorizontal_Action() {
    return false;
}
bool PaintingWindow::_ImageFlipCanvasVertical_Action() {
    return false;
}
bool PaintingWindow::_EditTransformFlipHorizontal_Action() {
    return false;
}
bool PaintingWindow::_EditTransformFlipVertical_Action() {
    return false;
}
// The three fixed rotations and the arbitrary one likewise return false without changing anything.
bool PaintingWindow::_ImageRotate180_Action() {
    return false;
}
bool PaintingWindow::_ImageRotate90CW_Action() {
    return false;
}
bool PaintingWindow::_ImageRotate90CCW_Action() {
    return false;
}
bool PaintingWindow::_ImageRotateArbitrary_Action() {
    return false;
}

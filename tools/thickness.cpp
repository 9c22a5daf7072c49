// The pen thickness: its setter, the thickness controls, the arrows and the pop-up menu.
#include "document/paintingwindow.h"
#include "platform/canvas.h"
#include "platform/contextualmenu.h"
#include "platform/graphics.h"
#include "platform/statictext.h"
#include "platform/text.h"
#include "session/tessivarimages.h"

#include <QWidget>

#include <algorithm>

namespace {

namespace I = TessivarImages;

// The arrows at rest for a thickness; null outside 1..12, where the picture is left alone.
platform::PicturePtr arrowsAtRest(int t) {
    if (t == 1)
        return I::ArrowButtonsDownDisabled;
    if (t >= 2 && t <= 11)
        return I::arrowButtonsUp;
    if (t == 12)
        return I::ArrowButtonsUpDisabled;
    return nullptr;
}

// The arrows while the arrow under the pointer is held (y < 12: the up arrow).
platform::PicturePtr arrowsPressed(int t, int y) {
    if (y < 12) {
        if (t == 1)
            return I::arrowButtonsTopPressedBottomDisabled;
        if (t >= 2 && t <= 11)
            return I::ArrowButtonsTopPressed;
        if (t == 12)
            return I::ArrowButtonsUpDisabled;
    } else {
        if (t == 12)
            return I::arrowButtonsBottomPressedTopDisabled;
        if (t >= 2 && t <= 11)
            return I::ArrowButtonsBottomPressed;
        if (t == 1)
            return I::ArrowButtonsDownDisabled;
    }
    return nullptr;
}

void showArrows(platform::Canvas* arrows, const platform::PicturePtr& picture) {
    if (arrows && picture)
        arrows->setBackdrop(picture);
}

// Over the control, the column and row one past its last counting too.
bool overControl(const platform::Canvas* control, int x, int y) {
    return control && x >= 0 && x <= control->width() && y >= 0 && y <= control->height();
}

} // namespace

void PaintingWindow::setCurrentToolThicknessTo(int thickness) {
    const int t = std::min(12, std::max(thickness, 1));
    const bool changed = t != currentToolThickness;
    currentToolThickness = t;
    if (p) {
        p->graphics().penWidth = t;
        p->graphics().penHeight = t;
    }
    if (ThicknessText)
        ThicknessText->setText(platform::Str(t));
    showArrows(ThicknessArrows, arrowsAtRest(t));
    // The arrows, the brackets and the menu change it away from where the number is shown.
    if (changed && ThicknessNumberCanvas)
        ThicknessNumberCanvas->valueChanged();
}

void PaintingWindow::setThicknessControlsEnabled(bool enabled) {
    if (ThicknessLabelText)
        ThicknessLabelText->setEnabled(enabled);
    if (ThicknessNumberCanvas)
        ThicknessNumberCanvas->setEnabled(enabled);
    if (ThicknessText)
        ThicknessText->setEnabled(enabled);
    if (ThicknessArrows)
        ThicknessArrows->setEnabled(enabled);
    showArrows(ThicknessArrows, enabled ? arrowsAtRest(currentToolThickness) : I::arrowButtonsDisabled);
}

bool PaintingWindow::ThicknessNumberCanvas_MouseDown(int, int) {
    if (ToolThicknessContextualMenu)
        ToolThicknessContextualMenu->popUp();
    return false;
}

void PaintingWindow::ThicknessNumberCanvas_Activate() {
    if (ToolThicknessContextualMenu && ThicknessNumberCanvas && ThicknessNumberCanvas->widget())
        ToolThicknessContextualMenu->popUp(
            ThicknessNumberCanvas->widget()->mapToGlobal(QPoint(0, ThicknessNumberCanvas->height())));
}

void PaintingWindow::ThicknessNumberCanvas_Paint(platform::Graphics& g) {
    if (I::numericControlUp)
        g.drawPicture(*I::numericControlUp, 0, 0);
}

void PaintingWindow::ThicknessArrows_Open() {
    showArrows(ThicknessArrows, I::ArrowButtonsDownDisabled);
    // Each arrow is a button of its own to the keyboard and to screen readers; Space or Return on
    // one clicks it.
    if (ThicknessArrows)
        ThicknessArrows->setParts(
            {{.name = QStringLiteral("Thicker"),
              .description = QStringLiteral("key ]"),
              .rect = QRect(0, 0, ThicknessArrows->width(), 12)},
             {.name = QStringLiteral("Thinner"),
              .description = QStringLiteral("key ["),
              .rect = QRect(0, 12, ThicknessArrows->width(), ThicknessArrows->height() - 12)}});
}

bool PaintingWindow::ThicknessArrows_MouseDown(int, int y) {
    const int t = currentToolThickness;
    showArrows(ThicknessArrows, arrowsPressed(t, y));
    // An arrow that cannot step further refuses the press.
    return !((y < 12 && t == 12) || (y >= 12 && t == 1));
}

void PaintingWindow::ThicknessArrows_MouseDrag(int x, int y) {
    const int t = currentToolThickness;
    showArrows(ThicknessArrows, overControl(ThicknessArrows, x, y) ? arrowsPressed(t, y) : arrowsAtRest(t));
}

void PaintingWindow::ThicknessArrows_MouseUp(int x, int y) {
    if (overControl(ThicknessArrows, x, y))
        setCurrentToolThicknessTo(y < 12 ? currentToolThickness + 1 : currentToolThickness - 1);
    showArrows(ThicknessArrows, arrowsAtRest(currentToolThickness));
}

void PaintingWindow::ToolThicknessContextualMenu_Open() {
    if (!ToolThicknessContextualMenu)
        return;
    for (int n = 1; n <= 12; ++n)
        ToolThicknessContextualMenu->addRow(platform::Str(n));
}

void PaintingWindow::ToolThicknessContextualMenu_Action(const QString& row) {
    setCurrentToolThicknessTo(platform::toInt(platform::Val(row)));
}

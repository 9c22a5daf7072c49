/*
 * Builds the Canvas Size dialog on the shared size-dialog layout and adds an anchor grid under the
 * new size fields. The grid is a canvas whose backdrop picture shows the chosen cell, and
 * AnchorCells lays keyboard and screen-reader cells over it. Mouse clicks, drags and arrow keys
 * all go through pickAnchor, which sets the picture, stores TessivarModule::cropAnchor and checks
 * the matching cell. OK stores the new size and the go-ahead in TessivarModule.
 */
#include "commands/canvassizedialog.h"

#include "commands/anchorcells.h"
#include "commands/imagemath.h"
#include "commands/sizefields.h"
#include "platform/accessibility.h"
#include "platform/controls.h"
#include "session/tessivarimages.h"
#include "session/tessivarmodule.h"

#include <QPointer>

using namespace platform;

namespace {

void showAnchor(Canvas& grid, int anchor) {
    // Every caller here passes an anchor from 1 to 9, which indexes the pictures directly.
    grid.setBackdrop(TessivarImages::cropAnchorPictures[size_t(anchor)]);
}

} // namespace

void CanvasSizeDialog::layout() {
    const WindowLayout window{
        .title = "Canvas Size",
        .width = 487,
        .height = 307,
        .frame = FrameKind::MovableModal,
        .resizable = false,
        .minimizeButton = false,
        .maximizeButton = false,
        .visible = false, // the modal showing shows it
    };
    auto controls = sharedControls(180);
    controls.push_back(commands::sizeRowCaption("AnchorText", "NewSizeGroupBox", 56, 209, "Anchor:"));
    // At 70 by 70, AnchorCells splits each side at 24 and 47, giving cells 24, 23 and 23 pixels
    // wide and high.
    controls.push_back({.kind = ControlKind::Canvas,
                        .name = "CropAnchorCanvas",
                        .left = 182,
                        .top = 209,
                        .width = 70,
                        .height = 70,
                        .parent = "NewSizeGroupBox",
                        .accessibleName = "Anchor",
                        .accessibleDescription = "Where the picture sits in the new canvas",
                        .accessibleRole = AccessibleRole::Button});
    buildSizeDialog(window, controls);
    CropAnchorCanvas = find<Canvas>("CropAnchorCanvas");
    // The grid is the group of its nine cells, which take the keys.
    accessibility::markGroup(CropAnchorCanvas->widget());
    // The cells are made after buildSizeDialog because they need the canvas widget and its size.
    // They follow the height field in the tab order.
    anchorCells_ = new commands::AnchorCells(CropAnchorCanvas->widget(), NewHeightEditField->widget(),
                                             [this](int anchor) { pickAnchor(anchor); });
}

void CanvasSizeDialog::bindEvents() {
    SizeDialog::bindEvents();
    CropAnchorCanvas->open = [this] { CropAnchorCanvas_Open(); };
    CropAnchorCanvas->mouseDown = [this](int x, int y) { return CropAnchorCanvas_MouseDown(x, y); };
    CropAnchorCanvas->mouseDrag = [this](int x, int y) { CropAnchorCanvas_MouseDrag(x, y); };
}

bool CanvasSizeDialog::CropAnchorCanvas_MouseDown(int x, int y) {
    // A click too quick for the repeated drags still picks the cell under it; the drags that follow
    // while the button is held follow the pointer.
    CropAnchorCanvas_MouseDrag(x, y);
    return true;
}

void CanvasSizeDialog::CropAnchorCanvas_MouseDrag(int x, int y) {
    // anchorAt gives 0 outside the grid, for example when a drag passes the canvas edge; the
    // anchor then stays.
    const int anchor = commands::anchorAt(x, y, CropAnchorCanvas->width(), CropAnchorCanvas->height());
    if (anchor == 0)
        return;
    pickAnchor(anchor);
}

// A cell picked with the mouse or chosen with the arrow keys.
void CanvasSizeDialog::pickAnchor(int anchor) {
    showAnchor(*CropAnchorCanvas, anchor);
    TessivarModule::cropAnchor = anchor;
    // show returns at once when the cell is already checked. So a pick that came from a cell's own
    // toggle does not come back here again.
    anchorCells_->show(anchor);
}

void CanvasSizeDialog::CropAnchorCanvas_Open() {
    // Any stored value outside 1 to 9 is replaced by the centre before it is shown.
    if (TessivarModule::cropAnchor < 1 || TessivarModule::cropAnchor > 9)
        TessivarModule::cropAnchor = commands::kCentreAnchor;
    showAnchor(*CropAnchorCanvas, TessivarModule::cropAnchor);
    anchorCells_->show(TessivarModule::cropAnchor);
}

void CanvasSizeDialog::accept(int width, int height) {
    // The go-ahead flag is set together with both sizes, so all three are filled in at once.
    TessivarModule::continueWithCanvasSizeChange = true;
    TessivarModule::desiredNewCanvasSizeW = width;
    TessivarModule::desiredNewCanvasSizeH = height;
}

CanvasSizeDialog* canvasSizeDialog() {
    // The QPointer turns null when the dialog is destroyed, so a deleted dialog is rebuilt here
    // too.
    static QPointer<CanvasSizeDialog> open;
    if (!open || open->isClosed())
        open = Window::create<CanvasSizeDialog>();
    return open;
}

#pragma once

#include "commands/sizedialog.h"

namespace commands {
class AnchorCells;
} // namespace commands

namespace platform {
class Canvas;
} // namespace platform

// The Canvas Size dialog: the new width and height of the canvas and, in a 3 x 3 grid, the anchor
// that places the old picture on it (TessivarModule::cropAnchor, kept until the program quits).
// OK answers in TessivarModule::continueWithCanvasSizeChange, desiredNewCanvasSizeW and
// desiredNewCanvasSizeH.
class CanvasSizeDialog : public SizeDialog {
    Q_OBJECT
public:
    platform::Canvas* CropAnchorCanvas = nullptr;

    bool CropAnchorCanvas_MouseDown(int x, int y);
    void CropAnchorCanvas_MouseDrag(int x, int y);
    void CropAnchorCanvas_Open();

protected:
    CanvasSizeDialog() = default;
    friend class platform::Window;

    void layout() override;
    void bindEvents() override;
    void accept(int width, int height) override;

private:
    void pickAnchor(int anchor);

    commands::AnchorCells* anchorCells_ = nullptr;
};

// The Canvas Size dialog that is open, else a new one built from its layout (not yet shown).
CanvasSizeDialog* canvasSizeDialog();

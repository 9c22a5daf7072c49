// Where the floors meet: the subsystems' PaintingWindow members are bound to each document window
// here, above both, so that document/ never names them.
#include "app/subsystemwiring.h"

#include "document/paintingwindow.h"
#include "document/savechangesprompt.h"
#include "document/subsystemhooks.h"
#include "files/savechangesprompt.h"
#include "platform/canvas.h"
#include "platform/checkbox.h"
#include "platform/contextualmenu.h"
#include "platform/timer.h"

namespace {

using Handler = bool (PaintingWindow::*)();

// Pairs a menu item name with the PaintingWindow member that handles it. item is a Latin-1 C
// string, turned into a QString when the handler is installed.
struct Binding {
    const char* item;
    Handler handler;
};

// The menu items the subsystems handle in a document window.
constexpr Binding kMenuBindings[] = {
    {"EditDeselect", &PaintingWindow::_EditDeselect_Action},
    {"EditCopy", &PaintingWindow::_EditCopy_Action},
    {"EditCut", &PaintingWindow::_EditCut_Action},
    {"EditClear", &PaintingWindow::_EditClear_Action},
    {"EditSelectAll", &PaintingWindow::_EditSelectAll_Action},
    {"EditPaste", &PaintingWindow::_EditPaste_Action},
    {"ImageCrop", &PaintingWindow::_ImageCrop_Action},
    {"ImageCanvasSize", &PaintingWindow::_ImageCanvasSize_Action},
    {"FileExport", &PaintingWindow::_FileExport_Action},
    {"FileSave", &PaintingWindow::_FileSave_Action},
    {"FileSaveAs", &PaintingWindow::_FileSaveAs_Action},
    {"FilePageSetup", &PaintingWindow::_FilePageSetup_Action},
    {"FilePrint", &PaintingWindow::_FilePrint_Action},
    {"EditFade", &PaintingWindow::_EditFade_Action},
    {"FileRevert", &PaintingWindow::_FileRevert_Action},
    {"ImageRotate180", &PaintingWindow::_ImageRotate180_Action},
    {"ImageRotate90CW", &PaintingWindow::_ImageRotate90CW_Action},
    {"ImageRotate90CCW", &PaintingWindow::_ImageRotate90CCW_Action},
    {"ImageRotateArbitrary", &PaintingWindow::_ImageRotateArbitrary_Action},
    {"ImageImageSize", &PaintingWindow::_ImageImageSize_Action},
    {"ImageFlipCanvasHorizontal", &PaintingWindow::_ImageFlipCanvasHorizontal_Action},
    {"ImageFlipCanvasVertical", &PaintingWindow::_ImageFlipCanvasVertical_Action},
    {"ImageBrightness", &PaintingWindow::_ImageBrightness_Action},
    {"EditTransformFlipHorizontal", &PaintingWindow::_EditTransformFlipHorizontal_Action},
    {"EditTransformFlipVertical", &PaintingWindow::_EditTransformFlipVertical_Action},
};

// Each closure captures the window by reference and the member pointer by value, so it is usable
// only while that window lives. It calls the member and passes its bool result back. Adding a
// document command takes only one more row in kMenuBindings.
void addMenuHandlers(PaintingWindow& w) {
    for (const Binding& binding : kMenuBindings)
        w.addMenuHandler(QString::fromLatin1(binding.item), [&w, h = binding.handler] { return (w.*h)(); });
}

// The canvas's gestures, the tool buttons, the palette and the thickness controls.
void bindEvents(PaintingWindow& w) {
    // The canvas mouseDown handler passes back the member's result, while the drag and up handlers
    // return nothing; the lambdas keep that split.
    w.Canvas1->mouseDown = [&w](int x, int y) { return w.Canvas1_MouseDown(x, y); };
    w.Canvas1->mouseDrag = [&w](int x, int y) { w.Canvas1_MouseDrag(x, y); };
    w.Canvas1->mouseUp = [&w](int x, int y) { w.Canvas1_MouseUp(x, y); };

    w.ToolThicknessContextualMenu->open = [&w] { w.ToolThicknessContextualMenu_Open(); };
    // The contextual menu hands the text of the chosen row to the window's handler.
    w.ToolThicknessContextualMenu->action = [&w](const QString& row) {
        w.ToolThicknessContextualMenu_Action(row);
    };

    // Both timers call back into the window they were bound for, captured by reference.
    w.TempToolSenserTimer->action = [&w] { w.TempToolSenserTimer_Action(); };
    w.MarqueeTimer->action = [&w] { w.MarqueeTimer_Action(); };

    // Every tool button binds only mouseDown, through a member pointer of the shared bool(int,
    // int) shape. The ten calls below therefore differ only in the canvas and the handler they
    // pass.
    const auto toolButton = [&w](platform::Canvas* canvas, bool (PaintingWindow::*handler)(int, int)) {
        canvas->mouseDown = [&w, handler](int x, int y) { return (w.*handler)(x, y); };
    };
    toolButton(w.PencilToolCanvas, &PaintingWindow::PencilToolCanvas_MouseDown);
    toolButton(w.HandToolCanvas, &PaintingWindow::HandToolCanvas_MouseDown);
    toolButton(w.LineToolCanvas, &PaintingWindow::LineToolCanvas_MouseDown);
    toolButton(w.RectangleToolCanvas, &PaintingWindow::RectangleToolCanvas_MouseDown);
    toolButton(w.PaintBucketToolCanvas, &PaintingWindow::PaintBucketToolCanvas_MouseDown);
    toolButton(w.ZoomToolCanvas, &PaintingWindow::ZoomToolCanvas_MouseDown);
    toolButton(w.MarqueeToolCanvas, &PaintingWindow::MarqueeToolCanvas_MouseDown);
    toolButton(w.EyedropperToolCanvas, &PaintingWindow::EyedropperToolCanvas_MouseDown);
    toolButton(w.MoveFloatToolCanvas, &PaintingWindow::MoveFloatToolCanvas_MouseDown);
    toolButton(w.OvalToolCanvas, &PaintingWindow::OvalToolCanvas_MouseDown);

    w.ColorsPaletteCanvas->mouseDrag = [&w](int x, int y) { w.ColorsPaletteCanvas_MouseDrag(x, y); };
    w.ColorsPaletteCanvas->mouseDown = [&w](int x, int y) { return w.ColorsPaletteCanvas_MouseDown(x, y); };
    w.ColorsPaletteCanvas->paint = [&w](platform::Graphics& g) { w.ColorsPaletteCanvas_Paint(g); };
    // The palette passes both the part and the alternate flag on to the window, whereas the
    // thickness number canvas drops them.
    w.ColorsPaletteCanvas->activate = [&w](platform::PartIndex part, bool alternate) {
        w.ColorsPaletteCanvas_Activate(part, alternate);
    };

    w.ThicknessNumberCanvas->mouseDown = [&w](int x, int y) {
        return w.ThicknessNumberCanvas_MouseDown(x, y);
    };
    w.ThicknessNumberCanvas->paint = [&w](platform::Graphics& g) { w.ThicknessNumberCanvas_Paint(g); };
    w.ThicknessNumberCanvas->activate = [&w](platform::PartIndex, bool) {
        w.ThicknessNumberCanvas_Activate();
    };

    // The thickness arrows take four events: up, open, drag and down. Only mouseDown passes a
    // result back.
    w.ThicknessArrows->mouseUp = [&w](int x, int y) { w.ThicknessArrows_MouseUp(x, y); };
    w.ThicknessArrows->open = [&w] { w.ThicknessArrows_Open(); };
    w.ThicknessArrows->mouseDrag = [&w](int x, int y) { w.ThicknessArrows_MouseDrag(x, y); };
    w.ThicknessArrows->mouseDown = [&w](int x, int y) { return w.ThicknessArrows_MouseDown(x, y); };

    w.FilledCheckbox->action = [&w] { w.FilledCheckbox_Action(); };
}

} // namespace

// Writes plain functions and lambdas into the shared hook table, so document code can reach tools,
// files and commands without including them. Each hook takes the window as an argument and
// captures none, so one table serves every document window. main calls this after registering
// decoders and file types and before constructing App, which puts it ahead of any document window.
void installSubsystemHooks() {
    SubsystemHooks& hooks = subsystemHooks();
    hooks.bindEvents = bindEvents;
    hooks.addMenuHandlers = addMenuHandlers;
    // The key hook returns the window's own answer from handleKeyDown.
    hooks.keyDown = [](PaintingWindow& w, const QString& key) { return w.handleKeyDown(key); };
    hooks.setSelectedToolTo = [](PaintingWindow& w, const QString& tool) { w.setSelectedToolTo(tool); };
    hooks.performFileSaveOperation = [](PaintingWindow& w, bool saveAs) {
        return w.performFileSaveOperation(saveAs);
    };
    hooks.updateMarqueeOnCanvas = [](PaintingWindow& w) { w.updateMarqueeOnCanvas(); };
    hooks.performDeselectAction = [](PaintingWindow& w) { w.performDeselectAction(); };
    hooks.determineCursorPositionAdjustedForScrolling = [](PaintingWindow& w, int x, int y) {
        w.determineCursorPositionAdjustedForScrolling(x, y);
    };
    // saveChangesPrompt() yields something assignable, so the prompt slot is set here to forward a
    // closing window to the files/ prompt.
    saveChangesPrompt() = [](PaintingWindow& w) { showSaveChangesPrompt(w); };
}

// The temporary-tool timer: the window's size limit by the pointer, and the tool in effect and its
// cursor from the keys held.
#include "document/paintingwindow.h"
#include "platform/canvas.h"
#include "platform/keyboard.h"
#include "platform/text.h"
#include "tools/temporarytool.h"

#include <algorithm>

void PaintingWindow::TempToolSenserTimer_Action() {
    const double z = currentZoom;
    if (mouseY() < height() / 2.0) {
        // In the upper half the window may grow no larger than the zoomed picture (or 256 pixels).
        const double pictureWidth = p ? p->width() * z : 0.0;
        const double pictureHeight = p ? p->height() * z : 0.0;
        setMaxWidth(platform::toInt(
            std::max(256.0 + WindowWidthMinusCanvasWidth, pictureWidth + WindowWidthMinusCanvasWidth)));
        setMaxHeight(platform::toInt(
            std::max(256.0 + windowHeightMinusCanvasHeight, pictureHeight + windowHeightMinusCanvasHeight)));
    } else {
        recalculateWindowMaxWidthAndHeight();
    }
    if (platform::MouseDown())
        return;

    tools::TemporaryToolInput input;
    input.selectedTool = selectedTool;
    input.space = platform::Keyboard::AsyncKeyDown(platform::MacKey::Space);
    input.option = platform::Keyboard::AsyncOptionKey();
    input.primitiveIsBeingDrawn = primitiveIsBeingDrawn;
    input.zoom = z;
    input.pointerInsideSelection = isCursorInsideSelectedArea();
    const tools::TemporaryToolChoice choice = tools::senseTemporaryTool(input);
    currentTool = choice.currentTool;
    if (choice.cursor && Canvas1)
        Canvas1->setMouseCursor(tools::toolCursor(*choice.cursor));
}

// The temporary-tool timer: the window's size limit by the pointer, and the tool in effect and its
// cursor from the keys held.
#include "document/paintingwindow.h"
#include "platform/application.h"
#include "platform/canvas.h"
#include "platform/keyboard.h"
#include "platform/text.h"
#include "platform/timer.h"
#include "tools/temporarytool.h"

#include <QSize>

#include <algorithm>

namespace {

// What one tick writes, to tell whether it changed anything.
struct SensedState {
    QString currentTool;
    QSize limit;
    platform::Cursor cursor;

    static SensedState of(const PaintingWindow& w) {
        return {w.currentTool, QSize(w.maxWidth(), w.maxHeight()),
                w.Canvas1 ? w.Canvas1->mouseCursor() : platform::Cursor()};
    }
    bool operator==(const SensedState&) const = default;
};

} // namespace

void PaintingWindow::TempToolSenserTimer_Action() {
    const SensedState before = SensedState::of(*this);
    const bool space = platform::Keyboard::AsyncKeyDown(platform::MacKey::Space);
    const bool option = platform::Keyboard::AsyncOptionKey();
    const bool buttonDown = platform::MouseDown();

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
    if (!buttonDown) {
        tools::TemporaryToolInput input;
        input.selectedTool = selectedTool;
        input.space = space;
        input.option = option;
        input.primitiveIsBeingDrawn = primitiveIsBeingDrawn;
        input.zoom = z;
        input.pointerInsideSelection = isCursorInsideSelectedArea();
        const tools::TemporaryToolChoice choice = tools::senseTemporaryTool(input);
        currentTool = choice.currentTool;
        if (choice.cursor && Canvas1)
            Canvas1->setMouseCursor(tools::toolCursor(*choice.cursor));
    }

    // What the tick reads changes only with the input (keys, button, pointer) or with what the
    // input does, so once a tick finds nothing to change and nothing is held, the timer rests
    // until the next input event rather than wake the program a hundred times a second. Every
    // window, front or back, wakes on any input event of the application. While another
    // application is active, keys held are seen only through the pointer's events over our
    // windows: outside them, a held key keeps nothing ticking.
    if (!TempToolSenserTimer)
        return;
    const platform::Application* app = platform::Application::instance();
    const bool inputReachesUs = !app || app->isActive() || platform::PointerInsideApplication();
    if (SensedState::of(*this) != before || ((space || option || buttonDown) && inputReachesUs))
        TempToolSenserTimer->wake();
    else
        TempToolSenserTimer->restUntilInput();
}

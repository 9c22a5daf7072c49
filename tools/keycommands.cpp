// The document window's single-key commands. Every key event runs through all of them in a fixed
// order, reading the keys held at that moment, so several can act in one event; none appends a
// history state or redraws the view itself.
#include "document/paintingwindow.h"

#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/scrollbar.h"
#include "platform/statictext.h"
#include "platform/text.h"
#include "session/tessivarmodule.h"

#include <array>
#include <exception>

using platform::Keyboard;
namespace MacKey = platform::MacKey;

namespace {

enum class Direction { Up, Down, Left, Right };

struct Arrow {
    int key;
    Direction direction;
};
constexpr std::array<Arrow, 4> kArrows{{{MacKey::UpArrow, Direction::Up},
                                        {MacKey::DownArrow, Direction::Down},
                                        {MacKey::LeftArrow, Direction::Left},
                                        {MacKey::RightArrow, Direction::Right}}};

int dx(Direction d, int step) {
    return d == Direction::Left ? -step : (d == Direction::Right ? step : 0);
}
int dy(Direction d, int step) {
    return d == Direction::Up ? -step : (d == Direction::Down ? step : 0);
}

// Letters that choose a tool, in the order they are tested.
struct ToolLetter {
    const char* letter;
    const char* tool;
    bool notWithCommand;
};
constexpr std::array<ToolLetter, 11> kToolLetters{{{"z", "ZoomTool", true},
                                                   {"b", "PencilTool", false},
                                                   {"g", "PaintBucketTool", false},
                                                   {"u", "LineTool", false},
                                                   {"h", "HandTool", false},
                                                   {"i", "EyeDropperTool", false},
                                                   {"r", "RectangleTool", false},
                                                   {"t", "RectangleFilledTool", false},
                                                   {"o", "OvalTool", false},
                                                   {"p", "OvalFilledTool", false},
                                                   {"m", "MarqueeTool", false}}};

bool isMoveFloat(const QString& tool) {
    return platform::textEquals(tool, QStringLiteral("MoveFloatTool"));
}

// Shifts the whole document picture; the uncovered strip takes the background colour and what is
// pushed over the edge is lost.
void shiftPicture(PaintingWindow& w, int x, int y) {
    if (!w.p)
        return;
    const platform::PicturePtr copy = w.p->clone();
    platform::Graphics& g = w.p->graphics();
    g.foreColor = w.currentBackgroundColor;
    g.fillRect(0, 0, w.p->width(), w.p->height());
    g.drawPicture(*copy, x, y);
    g.foreColor = w.currentForegroundColor;
}

// The scroll bars keep their values within range and scroll the view when they change.
void scroll(PaintingWindow& w, int x, int y) {
    if (y != 0 && w.ScrollBarY)
        w.ScrollBarY->setValue(w.ScrollBarY->value() + y);
    if (x != 0 && w.ScrollBarX)
        w.ScrollBarX->setValue(w.ScrollBarX->value() + x);
}

} // namespace

bool PaintingWindow::handleKeyDown(const QString& key) {
    try {
        const int step = Keyboard::AsyncShiftKey() ? 10 : 1;
        const bool command = Keyboard::AsyncCommandKey();
        // Option held is a temporary eyedropper (or zoom out), not a letter command.
        const bool letters = !Keyboard::AsyncOptionKey();
        auto typed = [&key](const char* letter) { return platform::textEquals(key, QLatin1String(letter)); };

        // Delete does what Edit > Clear allows: nothing while no selection shows, such as the whole
        // picture a move-tool click lifted unseen.
        const bool selectionShown = selectionExists && !marchingAntsShouldBeHidden;
        if (selectionShown &&
            (Keyboard::AsyncKeyDown(MacKey::Delete) || Keyboard::AsyncKeyDown(MacKey::ForwardDelete)))
            clearSelectedPortionOfPicture();

        // Moving the selection's rectangle; the rectangle may leave the picture.
        for (const Arrow& arrow : kArrows) {
            if (!selectionExists || !Keyboard::AsyncKeyDown(arrow.key))
                continue;
            marqueeIsBeingMoved = true;
            selectionLeft += dx(arrow.direction, step);
            selectionRight += dx(arrow.direction, step);
            selectionTop += dy(arrow.direction, step);
            selectionBottom += dy(arrow.direction, step);
            // A float travels with its rectangle; a plain selection takes the pixels under its new
            // place. A pasted or lifted float also stays while a temporary tool is in effect.
            const bool floating = isMoveFloat(currentTool) || isMoveFloat(selectedTool) ||
                                  moveFloatToolWasUsedWithMostRecentSelection;
            if (!floating)
                updateSelectionPicture();
        }

        if (!selectionExists) {
            for (const Arrow& arrow : kArrows) {
                if (!Keyboard::AsyncKeyDown(arrow.key))
                    continue;
                if (isMoveFloat(currentTool))
                    shiftPicture(*this, dx(arrow.direction, step), dy(arrow.direction, step));
                else
                    scroll(*this, 8 * dx(arrow.direction, step), 8 * dy(arrow.direction, step));
            }
        }

        if (ScrollBarY) {
            if (Keyboard::AsyncKeyDown(MacKey::PageUp))
                ScrollBarY->setValue(ScrollBarY->value() - ScrollBarY->pageStep());
            if (Keyboard::AsyncKeyDown(MacKey::PageDown))
                ScrollBarY->setValue(ScrollBarY->value() + ScrollBarY->pageStep());
            if (Keyboard::AsyncKeyDown(MacKey::Home))
                ScrollBarY->setValue(0);
            if (Keyboard::AsyncKeyDown(MacKey::End))
                ScrollBarY->setValue(ScrollBarY->maximum());
        }

        // The brackets go by key position, whatever characters the layout gives them.
        const bool thicknessEnabled = ThicknessLabelText && ThicknessLabelText->enabled();
        if (thicknessEnabled && Keyboard::AsyncKeyDown(MacKey::LeftBracket))
            setCurrentToolThicknessTo(currentToolThickness - 1);
        if (thicknessEnabled && Keyboard::AsyncKeyDown(MacKey::RightBracket))
            setCurrentToolThicknessTo(currentToolThickness + 1);

        if (letters) {
            for (const ToolLetter& entry : kToolLetters) {
                if (typed(entry.letter) && !(entry.notWithCommand && command))
                    setSelectedToolTo(QLatin1String(entry.tool));
            }
            if (typed("x"))
                switchForegroundAndBackgroundColors();
        }
        if ((Keyboard::AsyncKeyDown(MacKey::Return) || Keyboard::AsyncKeyDown(MacKey::KeypadEnter)) &&
            isMoveFloat(currentTool) && selectionExists)
            setSelectedToolTo(QStringLiteral("MarqueeTool"));
        if (letters) {
            if (typed("v"))
                setSelectedToolTo(QStringLiteral("MoveFloatTool"));
            if (typed("d") && !command)
                resetColorsToBlackAndWhite();
        }
    } catch (const std::exception&) {
        TessivarModule::displayDebugMessage(QStringLiteral("Exception at PaintingWindow.KeyDown."));
    }
    return false;
}

#pragma once

#include "platform/control.h"
#include "platform/picture.h"

#include <QRegion>

#include <functional>
#include <map>
#include <utility>
#include <vector>

class QAccessibleInterface;
class QTimer;

namespace platform {

class Graphics;
class CanvasWidget;

// A part of a canvas drawn as several controls (the colour palette: two swatches, two boxes and a
// grid of cells). Each part is a Tab stop and an object of its own for screen readers; the cells of
// a grid share one stop and are walked with the arrow keys.
struct CanvasPart {
    QString name{};
    QString description{};
    QString value{}; // what it shows, when that is not its name (a swatch's colour)
    QRect rect{};    // canvas pixels
    // A grid: its cells, row by row, columns to a row.
    int columns = 0;
    std::vector<CanvasPart> cells{};
};

// Which part (and which cell of a grid part); -1: none.
struct PartIndex {
    int part = -1;
    int cell = -1;
    bool operator==(const PartIndex&) const = default;
};

// A drawing surface with a backing picture. Drawing into graphics() happens at once, at any
// moment, and stays until drawn over; Qt's paint only copies the backing picture (just the changed
// rectangles). Paint is raised whenever the backing picture is (re)made: first use, a new size, a
// new backdrop, refresh(). A MouseDown returning true gets MouseDrag while the button is held,
// repeated even while the pointer rests, with coordinates outside the canvas allowed, then MouseUp.
//
// Keys: a canvas whose row accepts the focus takes it by Tab (a drawing area also by a click) and
// shows a focus mark. One drawn as a button answers Space and Return (Alt+Return: the alternate
// activation) as a click in its middle does, or as its activate handler says; keys it does not use
// go on to the window's KeyDown. Space acts when it is let go, unless a mouse button was pressed
// while it was held (Space held over a picture is the hand).
class Canvas : public Control {
    Q_OBJECT
public:
    Canvas(Window& window, const ControlRow& spec);
    ~Canvas() override;

    // The drawing context of the backing picture (made first if needed). Its state (colour, pen,
    // aliased drawing) persists, also across a new backing picture.
    Graphics& graphics();
    const PicturePtr& backing();

    // Drawn first into every new backing picture, at (0, 0) at natural size, honouring its mask.
    const PicturePtr& backdrop() const { return backdrop_; }
    void setBackdrop(PicturePtr picture);

    // Remakes the backing picture now: background, backdrop, then Paint.
    void refresh();

    // A canvas drawn as a radio button: whether it is the chosen one, for screen readers (what it
    // shows is drawn by its owner).
    bool checked() const;
    void setChecked(bool checked);
    // A canvas drawn as a pop-up button shows another value (its labels changed): tells screen
    // readers.
    void valueChanged();

    // Parts drawn inside the canvas (see CanvasPart); the focus stays on the same part where it can.
    const std::vector<CanvasPart>& parts() const { return parts_; }
    void setParts(std::vector<CanvasPart> parts);
    const CanvasPart* part(PartIndex index) const;
    PartIndex currentPart() const { return current_; }
    void setCurrentPart(PartIndex index);

    bool hasFocus() const;
    // The screen reader's object of a part (made once, kept while the canvas lives).
    QAccessibleInterface* accessiblePart(PartIndex index) const;
    // Whether Space, Return and a screen reader's press act on it: a button, or a canvas with parts.
    bool activatable() const;
    // What Space or Return on it does (Alt held: alternate); a screen reader's press does it too.
    void activatePart(PartIndex index, bool alternate);

    std::function<void(Graphics&)> paint;
    // Space or Return on a part (or on the canvas: part -1); empty: a click in the part's middle.
    std::function<void(PartIndex part, bool alternate)> activate;
    std::function<bool(int x, int y)> mouseDown;
    std::function<void(int x, int y)> mouseDrag;
    std::function<void(int x, int y)> mouseUp;
    std::function<void(int x, int y)> mouseMove;
    std::function<void()> mouseEnter;
    std::function<void()> mouseExit;

    // The mouse handling, as Qt's events drive it; tests call them directly.
    void pressMouse(int x, int y);
    void moveMouse(int x, int y); // drag while captured, else MouseMove
    void releaseMouse(int x, int y);
    void repeatDrag(); // the repeat timer's tick: MouseDrag at the last point
    bool isDragging() const { return dragging_; }
    // Whether MouseDrag was raised since the last accepted press; a click released before the first
    // repeat gets none.
    bool draggedSincePress() const { return dragged_; }

    // The region Qt last painted (for tests of partial repaints).
    QRegion lastPaintedRegion() const { return lastPainted_; }

    static constexpr int kDragRepeatMs = 15;

private:
    friend class CanvasWidget;
    void boundsChanged() override;
    void windowClosing() override;
    void ensureBacking();
    void remake();
    void painted(const QRegion& region);
    void enter();
    void leave();
    // Tab and Shift+Tab among the parts; false when the focus should leave the canvas.
    bool stepPart(bool next);
    void focusEntered(Qt::FocusReason reason);
    bool arrowKey(int key); // in a grid: moves to the next cell
    void announceCurrentPart();
    QRect focusMark() const;

    CanvasWidget* canvasWidget_ = nullptr;
    PicturePtr backing_;
    PicturePtr backdrop_;
    QTimer* repeat_ = nullptr;
    QPoint last_;
    QRegion lastPainted_;
    bool dragging_ = false;
    bool inDrag_ = false; // a MouseDrag handler is running
    bool dragged_ = false;
    bool remaking_ = false;
    bool stale_ = true;
    std::vector<CanvasPart> parts_;
    PartIndex current_;
    std::map<int, int> lastCell_; // per grid part: the cell the focus was on
    mutable std::map<std::pair<int, int>, unsigned> partIds_;
};

} // namespace platform

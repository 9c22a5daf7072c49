#pragma once

#include "platform/control.h"
#include "platform/picture.h"

#include <QRegion>

#include <functional>

class QTimer;

namespace platform {

class Graphics;
class CanvasWidget;

// A drawing surface with a backing picture. Drawing into graphics() happens at once, at any
// moment, and stays until drawn over; Qt's paint only copies the backing picture (just the changed
// rectangles). Paint is raised whenever the backing picture is (re)made: first use, a new size, a
// new backdrop, refresh(). A MouseDown returning true gets MouseDrag while the button is held,
// repeated even while the pointer rests, with coordinates outside the canvas allowed, then MouseUp.
// A canvas never takes the keyboard focus.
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

    // A canvas drawn as a toggle button: whether it is the chosen one, for screen readers (what it
    // shows is drawn by its owner).
    bool checked() const;
    void setChecked(bool checked);

    std::function<void(Graphics&)> paint;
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
};

} // namespace platform

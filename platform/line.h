#pragma once

#include "platform/control.h"

namespace platform {

class LineWidget;

// A straight line between two points in window coordinates, BorderWidth thick. It takes no clicks.
class Line : public Control {
    Q_OBJECT
public:
    Line(Window& window, const ControlRow& spec);
    ~Line() override;

    int x1() const { return x1_; }
    int y1() const { return y1_; }
    int x2() const { return x2_; }
    int y2() const { return y2_; }
    void setEnds(int x1, int y1, int x2, int y2);
    void setX1(int x) { setEnds(x, y1_, x2_, y2_); }
    void setY1(int y) { setEnds(x1_, y, x2_, y2_); }
    void setX2(int x) { setEnds(x1_, y1_, x, y2_); }
    void setY2(int y) { setEnds(x1_, y1_, x2_, y); }

    Color lineColor() const { return color_; }
    void setLineColor(Color color);
    int borderWidth() const { return borderWidth_; }
    void setBorderWidth(int width);

private:
    friend class LineWidget;
    void boundsChanged() override;
    void placeLine();

    LineWidget* lineWidget_;
    int x1_, y1_, x2_, y2_;
    Color color_;
    int borderWidth_;
};

// The etched separator of a dialog: horizontal when wider than high.
class Separator : public Control {
    Q_OBJECT
public:
    Separator(Window& window, const ControlRow& spec);
};

} // namespace platform

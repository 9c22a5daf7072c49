/*
 * Draws a Line control through a child LineWidget that reads the Line's end points, colour and
 * width each time it paints. The Line keeps its bounds as the box spanned by the end points, and
 * places the widget that much larger by the pen width. A Separator wraps a sunken QFrame whose
 * orientation is fixed from the row's size when it is built.
 */
#include "platform/line.h"

#include <QFrame>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace platform {

class LineWidget : public QWidget {
public:
    // The back pointer is cleared by ~Line, so a paint arriving after the Line is destroyed draws
    // nothing instead of reading it.
    explicit LineWidget(Line& line) : line_(&line) { setAttribute(Qt::WA_TransparentForMouseEvents); }
    void detach() { line_ = nullptr; }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!line_)
            return;
        QPainter painter(this);
        const QColor color = QColor::fromRgb(line_->color_.toRgb());
        const int w = line_->borderWidth_;
        // The end points are shifted so the smaller x and y become 0: (30,10)-(10,40) gives
        // a=(20,0) and b=(0,30).
        const QPoint a(line_->x1_ - std::min(line_->x1_, line_->x2_),
                       line_->y1_ - std::min(line_->y1_, line_->y2_));
        const QPoint b(line_->x2_ - std::min(line_->x1_, line_->x2_),
                       line_->y2_ - std::min(line_->y1_, line_->y2_));
        // Horizontal and vertical lines are filled as rectangles: (0,0)-(50,0) at width 2 fills
        // 52×2.
        if (a.x() == b.x() || a.y() == b.y()) {
            // Axis-aligned: both ends included, the width hanging right and down.
            painter.fillRect(QRect(std::min(a.x(), b.x()), std::min(a.y(), b.y()),
                                   std::abs(b.x() - a.x()) + w, std::abs(b.y() - a.y()) + w),
                             color);
            return;
        }
        // Diagonals use a square-capped pen, so the ends extend by half the width.
        painter.setPen(QPen(color, w, Qt::SolidLine, Qt::SquareCap));
        painter.drawLine(a, b);
    }

private:
    Line* line_;
};

Line::Line(Window& window, const ControlRow& spec)
    : Control(window, spec), lineWidget_(new LineWidget(*this)), x1_(spec.x1), y1_(spec.y1), x2_(spec.x2),
      y2_(spec.y2), color_(spec.lineColor), borderWidth_(std::max(1, spec.borderWidth)) {
    attachWidget(lineWidget_);
    // The bounds come from the end points, not from the row's left..height.
    setEnds(x1_, y1_, x2_, y2_);
}

Line::~Line() {
    lineWidget_->detach();
}

void Line::setEnds(int x1, int y1, int x2, int y2) {
    x1_ = x1;
    y1_ = y1;
    x2_ = x2;
    y2_ = y2;
    setBounds(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1));
    placeLine();
}

void Line::placeLine() {
    // The widget covers the pen, which hangs right and down from the end points.
    Control::placeWidget(lineWidget_, QRect(left(), top(), width() + borderWidth_, height() + borderWidth_));
    lineWidget_->update();
}

// Whenever the bounds change, the widget is placed again, keeping the pen margin.
void Line::boundsChanged() {
    placeLine();
}

void Line::setLineColor(Color color) {
    color_ = color;
    lineWidget_->update();
}

void Line::setBorderWidth(int width) {
    // The widget's size depends on the width, so it is placed again after the width is clamped.
    borderWidth_ = std::max(1, width);
    placeLine();
}

Separator::Separator(Window& window, const ControlRow& spec) : Control(window, spec) {
    auto* frame = new QFrame;
    // Chosen once, here; a square row gives a horizontal line.
    frame->setFrameShape(spec.height > spec.width ? QFrame::VLine : QFrame::HLine);
    frame->setFrameShadow(QFrame::Sunken);
    attachWidget(frame);
}

} // namespace platform

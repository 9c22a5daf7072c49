/*
 * Wraps a QScrollBar as a control: the spec sets range, steps, tracking and value, the accessors
 * pass straight to the widget, and changed() filters Qt's valueChanged before the ValueChanged
 * handler runs.
 */
#include "platform/scrollbar.h"

#include "platform/dispatch.h"

#include <QScrollBar>

namespace platform {

// A spec taller than wide gives a vertical bar; equal sides give a horizontal one.
ScrollBar::ScrollBar(Window& window, const ControlRow& spec)
    : Control(window, spec), bar_(new QScrollBar(spec.height > spec.width ? Qt::Vertical : Qt::Horizontal)),
      reported_(0) {
    // A maximum below the minimum is raised to it, so the range never inverts; for example,
    // minimum 5 and maximum 2 give 5..5.
    bar_->setRange(spec.minimum, std::max(spec.minimum, spec.maximum));
    bar_->setSingleStep(spec.lineStep);
    bar_->setPageStep(spec.pageStep);
    bar_->setValue(spec.value);
    bar_->setTracking(spec.liveScroll);
    // Read back after Qt has clamped the value, so the first signal is compared with the value
    // really held.
    reported_ = bar_->value();
    attachWidget(bar_);
    if (spec.acceptFocus)
        bar_->setFocusPolicy(Qt::TabFocus);
    // Qt keeps the value within the range (a lower maximum pulls it back) and signals real changes.
    connect(bar_, &QScrollBar::valueChanged, this, &ScrollBar::changed);
}

void ScrollBar::changed(int value) {
    // Signals repeating the value last reported are dropped.
    if (value == reported_)
        return;
    reported_ = value;
    if (valueChanged)
        guarded("ScrollBar ValueChanged", valueChanged);
}

int ScrollBar::value() const {
    return bar_->value();
}
void ScrollBar::setValue(int value) {
    bar_->setValue(value);
}
int ScrollBar::minimum() const {
    return bar_->minimum();
}
void ScrollBar::setMinimum(int minimum) {
    bar_->setMinimum(minimum);
}
int ScrollBar::maximum() const {
    return bar_->maximum();
}
void ScrollBar::setMaximum(int maximum) {
    bar_->setMaximum(maximum);
}
int ScrollBar::lineStep() const {
    return bar_->singleStep();
}
void ScrollBar::setLineStep(int step) {
    bar_->setSingleStep(step);
}
int ScrollBar::pageStep() const {
    return bar_->pageStep();
}
void ScrollBar::setPageStep(int step) {
    bar_->setPageStep(step);
}
bool ScrollBar::liveScroll() const {
    return bar_->hasTracking();
}
void ScrollBar::setLiveScroll(bool live) {
    bar_->setTracking(live);
}

} // namespace platform

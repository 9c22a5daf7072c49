/*
 * Wraps a QSlider as a control: the spec sets range and steps, tracking is forced on so a drag
 * reports every step, and changed() passes Qt's valueChanged on to the ValueChanged handler.
 */
#include "platform/slider.h"

#include "platform/dispatch.h"

#include <QSlider>

namespace platform {

Slider::Slider(Window& window, const ControlRow& spec)
    : Control(window, spec), slider_(new QSlider(spec.height > spec.width ? Qt::Vertical : Qt::Horizontal)),
      reported_(0) {
    // A maximum below the minimum collapses to the minimum; for example, 10 and 3 give the range
    // 10..10.
    slider_->setRange(spec.minimum, std::max(spec.minimum, spec.maximum));
    slider_->setSingleStep(spec.lineStep);
    slider_->setPageStep(spec.pageStep);
    slider_->setValue(spec.value);
    slider_->setTracking(true);
    // Read back after clamping, so reported_ starts at the value Qt really holds.
    reported_ = slider_->value();
    attachWidget(slider_);
    if (spec.acceptFocus)
        slider_->setFocusPolicy(Qt::TabFocus);
    connect(slider_, &QSlider::valueChanged, this, &Slider::changed);
}

void Slider::changed(int value) {
    // Only a value that differs from the last one reported reaches the handler.
    if (value == reported_)
        return;
    reported_ = value;
    if (valueChanged)
        guarded("Slider ValueChanged", valueChanged);
}

int Slider::value() const {
    return slider_->value();
}
void Slider::setValue(int value) {
    slider_->setValue(value);
}
int Slider::minimum() const {
    return slider_->minimum();
}
void Slider::setMinimum(int minimum) {
    slider_->setMinimum(minimum);
}
int Slider::maximum() const {
    return slider_->maximum();
}
void Slider::setMaximum(int maximum) {
    slider_->setMaximum(maximum);
}
int Slider::lineStep() const {
    return slider_->singleStep();
}
void Slider::setLineStep(int step) {
    slider_->setSingleStep(step);
}
int Slider::pageStep() const {
    return slider_->pageStep();
}
void Slider::setPageStep(int step) {
    slider_->setPageStep(step);
}

} // namespace platform

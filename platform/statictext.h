#pragma once

#include "platform/control.h"

class QLabel;

namespace platform {

// A label. A carriage return in its text breaks the line. A single line sits in the middle of the
// control's height, so a control as tall as its font or taller shows the text whole.
class StaticText : public Control {
    Q_OBJECT
public:
    StaticText(Window& window, const ControlRow& spec);

    QString text() const { return text_; }
    void setText(const QString& text);
    TextAlign textAlign() const { return align_; }
    void setTextAlign(TextAlign align);
    Color textColor() const { return color_; }
    void setTextColor(Color color);
    int textSize() const;
    void setTextSize(int pixels);
    bool bold() const;
    void setBold(bool bold);

private:
    void boundsChanged() override;
    void applyColor();
    void applyAlignment();

    QLabel* label_;
    QString text_;
    TextAlign align_;
    Color color_;
    bool multiline_;
};

} // namespace platform

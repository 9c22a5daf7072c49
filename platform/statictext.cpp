#include "platform/statictext.h"

#include "platform/textsize.h"

#include <QFontMetrics>
#include <QLabel>

namespace platform {

namespace {

Qt::Alignment horizontal(TextAlign align) {
    switch (align) {
    case TextAlign::Center:
        return Qt::AlignHCenter;
    case TextAlign::Right:
        return Qt::AlignRight;
    case TextAlign::Left:
        break;
    }
    return Qt::AlignLeft;
}

// The old line end (carriage return) breaks lines as a newline does.
QString displayed(const QString& text) {
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

} // namespace

StaticText::StaticText(Window& window, const ControlRow& spec)
    : Control(window, spec), label_(new QLabel), text_(spec.text), align_(spec.align), color_(spec.textColor),
      multiline_(spec.multiline) {
    label_->setTextFormat(Qt::PlainText);
    label_->setText(displayed(text_));
    label_->setWordWrap(spec.multiline);
    attachWidget(label_);
    applyAlignment();
    applyColor();
}

void StaticText::setText(const QString& text) {
    if (text == text_)
        return;
    text_ = text;
    label_->setText(displayed(text));
    updateAccessibleText(text);
}

void StaticText::setTextAlign(TextAlign align) {
    align_ = align;
    applyAlignment();
}

void StaticText::setTextColor(Color color) {
    color_ = color;
    applyColor();
}

void StaticText::boundsChanged() {
    Control::boundsChanged();
    applyAlignment();
}

// Drawn from the top, a single line hugs the control's upper edge, where a neighbour (the line over
// the zoom label) covers its glyphs' tops; centred in its height it keeps clear of both edges. A
// line taller than its control keeps its top, as wrapped text does.
void StaticText::applyAlignment() {
    const bool fits = QFontMetrics(label_->font()).height() <= height();
    label_->setAlignment(horizontal(align_) | (multiline_ || !fits ? Qt::AlignTop : Qt::AlignVCenter));
}

void StaticText::applyColor() {
    QPalette palette = label_->palette();
    palette.setColor(QPalette::Active, QPalette::WindowText, QColor::fromRgb(color_.toRgb()));
    palette.setColor(QPalette::Inactive, QPalette::WindowText, QColor::fromRgb(color_.toRgb()));
    label_->setPalette(palette);
}

int StaticText::textSize() const {
    return tableTextSize(label_->font());
}

void StaticText::setTextSize(int pixels) {
    label_->setFont(sizedFont(label_->font(), pixels));
    applyAlignment();
}

bool StaticText::bold() const {
    return label_->font().bold();
}

void StaticText::setBold(bool bold) {
    QFont font = label_->font();
    font.setBold(bold);
    label_->setFont(font);
}

} // namespace platform

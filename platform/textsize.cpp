/*
 * Measures how much larger text is shown than the layout tables assume, and whether a widget's
 * caption still fits its box. textScale multiplies the primary screen's logical resolution against
 * 96 by the ratio of the application font to the desktop's general font. sizedFont and
 * tableTextSize convert between table pixels and points through the same font ratio, so each
 * undoes the other. textOverflow measures a widget's text with the widget's own font and compares
 * it with its rectangle, with an allowance for each widget kind; a result above 1 means the text
 * is cut.
 */
#include "platform/textsize.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <climits>
#include <cmath>

namespace platform {

namespace {

// The user's font size against the desktop's own.
double userFontScale() {
    const double system = QFontDatabase::systemFont(QFontDatabase::GeneralFont).pointSizeF();
    const double chosen = QApplication::font().pointSizeF();
    // A size that is unknown gives 1; for instance, pointSizeF reports -1 for a font set in
    // pixels. With a desktop font of 9 points and an application font of 12 points, the result is
    // 1.333.
    return system > 0 && chosen > 0 ? chosen / system : 1.0;
}

double ratio(double needed, double available) {
    // When text is needed but there is no room, the result is 1e9, so the widget counts as far too
    // small. When nothing is needed, the result is 0. For example, 150 pixels needed in 100 gives
    // 1.5.
    return available > 0 ? needed / available : (needed > 0 ? 1e9 : 0.0);
}

QString withoutMnemonic(QString text) {
    // "&&" is a shown "&"; a single "&" only marks the next letter.
    text.replace(QLatin1String("&&"), QString(QChar(0x1)));
    text.remove(QLatin1Char('&'));
    return text.replace(QChar(0x1), QLatin1Char('&'));
}

// horizontalAdvance does not break lines, so each line is measured alone and the widest one
// counts.
double lineWidth(const QFontMetricsF& metrics, const QString& text) {
    double widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

} // namespace

double textScale() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    // A 144 dpi screen with the desktop's own font size gives 1.5.
    return dpi / 96.0 * userFontScale();
}

QFont sizedFont(QFont font, int tablePixels) {
    if (tablePixels > 0)
        font.setPointSizeF(tablePixels * 0.75 * userFontScale());
    return font;
}

int tableTextSize(const QFont& font) {
    if (font.pixelSize() > 0)
        return font.pixelSize();
    // This inverts sizedFont: 15 / 0.75 / 1.25 = 16. A font sized in pixels is returned as it
    // stands.
    return int(std::lround(font.pointSizeF() / 0.75 / userFontScale()));
}

double textOverflow(const QWidget* widget) {
    const QFontMetricsF metrics(widget->font());
    const QRect box = widget->rect();
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        if (label->text().isEmpty())
            return 0;
        if (label->wordWrap()) {
            const QRectF wrapped =
                metrics.boundingRect(QRectF(0, 0, box.width(), INT_MAX), Qt::TextWordWrap, label->text());
            return ratio(wrapped.height(), box.height());
        }
        const double lines = double(label->text().count(QLatin1Char('\n')) + 1);
        return std::max(ratio(lineWidth(metrics, label->text()), box.width()),
                        ratio(metrics.height() * lines, box.height()));
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        const QString text = withoutMnemonic(button->text());
        if (text.isEmpty())
            return 0;
        const QStyle* style = widget->style();
        double indicator = 0;
        // Check boxes and radio buttons add their indicator and its spacing; a push button adds
        // its frame on both sides plus 4 pixels.
        if (qobject_cast<const QCheckBox*>(widget))
            indicator = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget) +
                        style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, widget);
        else if (qobject_cast<const QRadioButton*>(widget))
            indicator = style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, widget) +
                        style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, widget);
        else if (qobject_cast<const QPushButton*>(widget))
            indicator = 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, widget) + 4;
        return std::max(ratio(indicator + metrics.horizontalAdvance(text), box.width()),
                        ratio(metrics.height(), box.height()));
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(widget))
        return group->title().isEmpty() ? 0
                                        : ratio(metrics.horizontalAdvance(group->title()) + 12, box.width());
    // A line edit is judged by height only; its text can scroll sideways.
    if (qobject_cast<const QLineEdit*>(widget))
        return ratio(metrics.height() + 4, box.height());
    return 0;
}

} // namespace platform

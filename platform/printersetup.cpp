/*
 * Keeps a page layout and turns it to and from a setup string of ';'-separated fields: the header,
 * then size, width, height, orientation and margins as key=value, all lengths in points.
 * pageLayoutFromSetupString refuses any string that is malformed, out of range, or whose margins
 * the layout would not hold as given. PrinterSetup stores only valid layouts, and moves its layout
 * to and from a QPrinter, including around the page setup dialog.
 */
#include "platform/printersetup.h"

#include "platform/seams.h"

#include <QPageSize>
#include <QPrinter>
#include <QStringList>

#include <array>
#include <cmath>
#include <map>

namespace platform {

namespace {

// Must be the first field exactly; a string without it is refused whole.
const QString kHeader = QStringLiteral("TessivarPageSetup1");

// Points: nothing printable is larger than 5 metres or has margins past it.
constexpr double kMaxPoints = 14000.0;

// Ten significant digits: 595.275590551 is written as 595.2755906.
QString number(double value) {
    return QString::number(value, 'g', 10);
}

// Nullopt for text that is not a number, is not finite, is below minimum or is above kMaxPoints.
// Sizes pass 1 as the minimum so a page is never zero wide; margins pass 0.
std::optional<double> points(const QString& text, double minimum) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < minimum || value > kMaxPoints)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<QPageLayout> pageLayoutFromSetupString(const QString& text) {
    const QStringList fields = text.split(u';');
    if (fields.isEmpty() || fields.constFirst() != kHeader)
        return std::nullopt;
    std::map<QString, QString> values;
    // A field without '=' or with an empty key refuses the string. A repeated key keeps its last
    // value, and unknown keys are stored but never read.
    for (qsizetype i = 1; i < fields.size(); ++i) {
        const qsizetype equals = fields[i].indexOf(u'=');
        if (equals <= 0)
            return std::nullopt;
        values[fields[i].left(equals)] = fields[i].mid(equals + 1);
    }
    for (const char* key : {"size", "width", "height", "orientation", "margins"})
        if (!values.contains(QString::fromLatin1(key)))
            return std::nullopt;

    bool ok = false;
    // Any id up to LastPageSize is taken. Width and height are checked for every id but used only
    // for Custom.
    const int id = values["size"].toInt(&ok);
    if (!ok || id < 0 || id > QPageSize::LastPageSize)
        return std::nullopt;
    const std::optional<double> width = points(values["width"], 1.0);
    const std::optional<double> height = points(values["height"], 1.0);
    if (!width || !height)
        return std::nullopt;
    const QString orientationText = values["orientation"];
    if (orientationText != QLatin1String("portrait") && orientationText != QLatin1String("landscape"))
        return std::nullopt;
    const QStringList marginTexts = values["margins"].split(u',');
    if (marginTexts.size() != 4)
        return std::nullopt;
    std::array<double, 4> margins{};
    for (int i = 0; i < 4; ++i) {
        const std::optional<double> margin = points(marginTexts[i], 0.0);
        if (!margin)
            return std::nullopt;
        margins[i] = *margin;
    }

    const QPageSize pageSize = id == QPageSize::Custom ? QPageSize(QSizeF(*width, *height), QPageSize::Point,
                                                                   QString(), QPageSize::ExactMatch)
                                                       : QPageSize(static_cast<QPageSize::PageSizeId>(id));
    // The layout may hold other margins than those passed; comparing them afterwards refuses such
    // a string instead of quietly changing it.
    const QPageLayout layout(pageSize,
                             orientationText == QLatin1String("portrait") ? QPageLayout::Portrait
                                                                          : QPageLayout::Landscape,
                             QMarginsF(margins[0], margins[1], margins[2], margins[3]), QPageLayout::Point);
    // Margins that leave nothing to print on describe no page.
    if (!layout.isValid() || layout.paintRectPoints().isEmpty() ||
        layout.margins() != QMarginsF(margins[0], margins[1], margins[2], margins[3]))
        return std::nullopt;
    return layout;
}

// Starts from the layout a default high-resolution printer offers.
PrinterSetup::PrinterSetup() {
    const QPrinter printer(QPrinter::HighResolution);
    layout_ = printer.pageLayout();
}

QString PrinterSetup::setupString() const {
    // A copy is turned into points, so the string is in points whatever units layout_ keeps.
    QPageLayout layout = layout_;
    layout.setUnits(QPageLayout::Point);
    const QSizeF size = layout.pageSize().size(QPageSize::Point);
    const QMarginsF margins = layout.margins();
    return QStringList{kHeader,
                       QStringLiteral("size=%1").arg(int(layout.pageSize().id())),
                       QStringLiteral("width=") + number(size.width()),
                       QStringLiteral("height=") + number(size.height()),
                       QStringLiteral("orientation=") + (layout.orientation() == QPageLayout::Portrait
                                                             ? QStringLiteral("portrait")
                                                             : QStringLiteral("landscape")),
                       QStringLiteral("margins=%1,%2,%3,%4")
                           .arg(number(margins.left()), number(margins.top()), number(margins.right()),
                                number(margins.bottom()))}
        .join(u';');
}

bool PrinterSetup::setSetupString(const QString& text) {
    const std::optional<QPageLayout> layout = pageLayoutFromSetupString(text);
    if (!layout)
        return false;
    layout_ = *layout;
    return true;
}

void PrinterSetup::setPageLayout(const QPageLayout& layout) {
    if (layout.isValid())
        layout_ = layout;
}

// The printable area in whole points, with the margins taken off.
int PrinterSetup::width() const {
    return layout_.paintRectPoints().width();
}

int PrinterSetup::height() const {
    return layout_.paintRectPoints().height();
}

void PrinterSetup::applyTo(QPrinter& printer) const {
    if (printer.setPageLayout(layout_))
        return;
    // A printer that cannot take the margins takes what it can.
    printer.setPageSize(layout_.pageSize());
    printer.setPageOrientation(layout_.orientation());
    printer.setPageMargins(layout_.margins(), layout_.units());
}

void PrinterSetup::takeFrom(const QPrinter& printer) {
    // An invalid layout from the printer leaves the current one in place.
    setPageLayout(printer.pageLayout());
}

bool PrinterSetup::pageSetupDialog() {
    QPrinter printer(QPrinter::HighResolution);
    applyTo(printer);
    // The printer carries the current layout into the dialog. When the dialog reports false,
    // nothing is taken back and layout_ stays as it was.
    if (!platform::seams().pageSetupDialog(printer))
        return false;
    takeFrom(printer);
    return true;
}

} // namespace platform

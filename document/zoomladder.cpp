/*
 * Steps along the fixed zoom ladder by comparing a zoom exactly against its levels, and turns each
 * level into the percentage text used by the pop-up rows.
 */
#include "document/zoomladder.h"

#include "platform/text.h"

#include <algorithm>
#include <iterator>

namespace zoomladder {

double zoomedIn(double zoom) {
    for (size_t i = 0; i < std::size(kLevels); ++i)
        if (zoom == kLevels[i])
            return kLevels[std::min(i + 1, std::size(kLevels) - 1)];
    return 0;
}

double zoomedOut(double zoom) {
    for (size_t i = 1; i < std::size(kLevels); ++i)
        if (zoom == kLevels[i])
            return kLevels[i - 1];
    return 0;
}

QString text(double zoom) {
    if (zoom == 0.25)
        return QStringLiteral("25%");
    if (zoom == 0.5)
        return QStringLiteral("50%");
    return platform::Str(zoom) + QStringLiteral("00%");
}

QStringList rows() {
    QStringList result;
    for (double level : kLevels)
        result << text(level);
    return result;
}

} // namespace zoomladder

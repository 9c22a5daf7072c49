#pragma once

#include <QString>
#include <QStringList>

// The seven zoom levels of the document view, from 25 % to 1600 %.
namespace zoomladder {

inline constexpr double kLevels[] = {0.25, 0.5, 1, 2, 4, 8, 16};
inline constexpr double kSmallest = 0.25;
inline constexpr double kLargest = 16;

// The level above (16 stays 16), or 0 when zoom is not a level.
double zoomedIn(double zoom);
// The level below, or 0 when there is none (at 0.25, or when zoom is not a level).
double zoomedOut(double zoom);
// "25%", "50%", "100%" ... "1600%".
QString text(double zoom);
// The zoom pop-up's rows, smallest first.
QStringList rows();

} // namespace zoomladder

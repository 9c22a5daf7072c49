#pragma once

#include <QtGlobal>

#include <functional>

namespace platform {

// Sixtieths of a second since the program started.
qint64 Ticks();

// Test seam: ticks come from this function instead of the clock; an empty function restores it.
void setTickSource(std::function<qint64()> source);

} // namespace platform

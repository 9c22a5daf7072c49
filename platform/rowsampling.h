#pragma once

#include <QRgb>
#include <QtGlobal>

namespace platform::blit {

// Nearest-neighbour reduction of one row by a whole step (2 at 50 %, 4 at 25 %): dst[i] takes
// src[i * step] for i < n, four pixels at a time where SSE2 is there. `available` is how many pixels
// can be read from src on (at least (n - 1) * step + 1). The same columns of `ahead`, a row to be
// read soon, are fetched into the cache meanwhile.
void sampleRow(const QRgb* src, qsizetype available, int step, QRgb* dst, int n, const QRgb* ahead);

} // namespace platform::blit

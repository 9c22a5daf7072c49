#pragma once

#include "platform/pixels.h"

#include <QImage>
#include <QRect>

#include <vector>

namespace platform::blit {

// Nearest-neighbour source index of every destination index along one axis: the destination range
// [destStart, destStart + destLength) shows the source range [sourceStart, sourceStart + sourceLength),
// each destination pixel taking the source pixel under its centre. Only destination indices inside
// [0, destLimit) whose source index lies inside [0, sourceLimit) are kept; `first` receives the first
// kept destination index. Sizes must be positive.
std::vector<int> sourceIndexTable(qint64 destStart, qint64 destLength, int destLimit, qint64 sourceStart,
                                  qint64 sourceLength, int sourceLimit, int& first);

// Copies pixels: destination (destX + i, destY + j) takes source (columns[i], rows[j]), converted to
// the destination's kind and blended by the mask (same size as the source; nullptr = opaque).
// Every table entry must be valid and the destination area inside the destination image.
void copyPixels(QImage& dest, pixels::Kind destKind, const QImage& source, pixels::Kind sourceKind,
                const QImage* mask, int destX, int destY, const std::vector<int>& columns,
                const std::vector<int>& rows);

} // namespace platform::blit

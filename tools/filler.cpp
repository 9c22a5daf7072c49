#include "tools/filler.h"

#include "tools/pixelscan.h"

#include <algorithm>

namespace {

// The seed fill hands over to the labelling, which costs about two passes over the picture, once
// it has painted one run per kPixelsPerRunBeforeLabelling pixels of the picture (but at least
// kMinRunsBeforeLabelling runs), or one pixel in kPixelsPerPaintedBeforeLabelling. By then the
// region is big or intricate enough for the labelling to be the quicker way, and the seed fill has
// spent a small part of what the labelling costs.
constexpr qint64 kPixelsPerRunBeforeLabelling = 2048;
constexpr qint64 kMinRunsBeforeLabelling = 256;
constexpr qint64 kPixelsPerPaintedBeforeLabelling = 8;

} // namespace

QRect Filler::Fill(int x, int y, QRgb newColour, QRgb oldColour, QImage& image) {
    const quint32 oldRgb = oldColour & pixelscan::kRgbBits;
    const int width = image.width();
    const int height = image.height();
    // Equal colours would refill the same pixels for ever.
    if (image.format() != QImage::Format_RGB32 || (newColour & pixelscan::kRgbBits) == oldRgb || x < 0 ||
        y < 0 || x >= width || y >= height)
        return {};
    const pixelscan::RowScanner scanner(oldRgb, 0xff000000u | newColour);
    if (!scanner.matches(reinterpret_cast<const quint32*>(image.constScanLine(y))[x]))
        return {};

    // Non-const bits() first, so that an image sharing its pixels gets its own copy before any write.
    uchar* const bits = image.bits();
    if (bits == nullptr)
        return {};
    const qsizetype stride = image.bytesPerLine();
    auto rowAt = [bits, stride](int row) { return reinterpret_cast<quint32*>(bits + row * stride); };

    if (stack_.size() < 64)
        stack_.resize(64);
    std::size_t top = 0;
    auto push = [this, &top, height](int row, int left, int right, int direction) {
        if (unsigned(row) >= unsigned(height))
            return;
        if (top == stack_.size())
            stack_.resize(2 * top);
        stack_[top++] = {row, left, right, direction};
    };
    painted_.clear();
    const qint64 pixels = qint64(width) * height;
    const std::size_t runsBeforeLabelling =
        std::size_t(std::max(kMinRunsBeforeLabelling, pixels / kPixelsPerRunBeforeLabelling));
    qint64 pixelsBeforeLabelling = pixels / kPixelsPerPaintedBeforeLabelling;
    bool listing = true;
    // Every run the seed fill paints is whole, so the labelling can count it as the old colour.
    auto paint = [&](quint32* row, int rowIndex, int left, int end) {
        scanner.paint(row, left, end);
        if (listing) {
            painted_.push_back({rowIndex, left, end - 1});
            pixelsBeforeLabelling -= end - left;
        }
    };

    int minX, maxX, minY = y, maxY = y;
    {
        quint32* const row = rowAt(y);
        minX = scanner.findMismatchLeftwards(row, x) + 1;
        const int end = scanner.findMismatch(row, x + 1, width);
        maxX = end - 1;
        paint(row, y, minX, end);
        push(y - 1, minX, maxX, -1);
        push(y + 1, minX, maxX, 1);
    }

    while (top > 0) {
        if (listing && (painted_.size() > runsBeforeLabelling || pixelsBeforeLabelling < 0)) {
            QRect bounds;
            if (labels_.fill(image, scanner, QPoint(x, y), painted_, bounds))
                return bounds;
            listing = false; // too many runs to list: the seed fill carries on
            painted_.clear();
        }
        const Segment s = stack_[--top];
        quint32* const row = rowAt(s.y);

        // A run through the parent span's left end may reach further left, back under the parent row.
        int runStart;
        int scanFrom;
        if (scanner.matches(row[s.left])) {
            runStart = scanner.findMismatchLeftwards(row, s.left - 1) + 1;
            if (runStart < s.left)
                push(s.y - s.direction, runStart, s.left - 1, -s.direction);
            scanFrom = s.left + 1;
        } else {
            runStart = scanner.findMatch(row, s.left + 1, s.right + 1);
            if (runStart > s.right)
                continue;
            scanFrom = runStart + 1;
        }

        minY = std::min(minY, s.y);
        maxY = std::max(maxY, s.y);
        minX = std::min(minX, runStart);
        for (;;) {
            const int runEnd = scanner.findMismatch(row, scanFrom, width); // one past the run
            paint(row, s.y, runStart, runEnd);
            maxX = std::max(maxX, runEnd - 1);
            push(s.y + s.direction, runStart, runEnd - 1, s.direction);
            if (runEnd > s.right + 1)
                push(s.y - s.direction, s.right + 1, runEnd - 1, -s.direction);
            runStart = scanner.findMatch(row, runEnd + 1, s.right + 1);
            if (runStart > s.right)
                break;
            scanFrom = runStart + 1;
        }
    }
    return QRect(QPoint(minX, minY), QPoint(maxX, maxY));
}

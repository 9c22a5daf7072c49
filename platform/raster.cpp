#include "platform/raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::raster {

SpanFiller::SpanFiller(QImage& image, quint32 value)
    : bits_(image.bits()), bytesPerLine_(image.bytesPerLine()), width_(image.width()),
      height_(image.height()), rgb_(image.format() == QImage::Format_RGB32), value_(value) {}

void SpanFiller::fillRect(qint64 x, qint64 y, qint64 width, qint64 height) {
    if (width <= 0 || height <= 0)
        return;
    const qint64 x0 = std::max<qint64>(x, 0), x1 = std::min<qint64>(x + width, width_);
    const qint64 y0 = std::max<qint64>(y, 0), y1 = std::min<qint64>(y + height, height_);
    if (x0 >= x1 || y0 >= y1)
        return;
    for (qint64 row = y0; row < y1; ++row) {
        uchar* line = bits_ + row * bytesPerLine_;
        if (rgb_)
            std::fill(reinterpret_cast<quint32*>(line) + x0, reinterpret_cast<quint32*>(line) + x1, value_);
        else
            std::memset(line + x0, int(value_), size_t(x1 - x0));
    }
    if (right_ < left_) {
        left_ = int(x0), top_ = int(y0), right_ = int(x1 - 1), bottom_ = int(y1 - 1);
    } else {
        left_ = std::min(left_, int(x0));
        top_ = std::min(top_, int(y0));
        right_ = std::max(right_, int(x1 - 1));
        bottom_ = std::max(bottom_, int(y1 - 1));
    }
}

QRect SpanFiller::touched() const {
    return right_ < left_ ? QRect() : QRect(QPoint(left_, top_), QPoint(right_, bottom_));
}

namespace {

// floor(numerator / denominator) for denominator > 0.
qint64 floorDiv(__int128 numerator, __int128 denominator) {
    __int128 q = numerator / denominator;
    if ((numerator % denominator != 0) && (numerator < 0))
        --q;
    return qint64(q);
}

// Steps along the major axis from the end with the smaller major coordinate, so that swapping the
// ends gives the same pixels; the minor coordinate is the exact one rounded half up. Runs of stamps
// on one minor coordinate become one rectangle.
void drawMajorLine(SpanFiller& out, bool xMajor, qint64 a1, qint64 b1, qint64 a2, qint64 b2, int penMajor,
                   int penMinor) {
    if (a2 < a1) {
        std::swap(a1, a2);
        std::swap(b1, b2);
    }
    const qint64 steps = a2 - a1;
    const qint64 db = b2 - b1;
    const qint64 limit = xMajor ? out.width() : out.height();
    // Stamps at a cover [a, a + penMajor): only a in [1 - penMajor, limit - 1] can show.
    const qint64 first = std::max<qint64>(0, (1 - penMajor) - a1);
    const qint64 last = std::min<qint64>(steps, (limit - 1) - a1);
    auto minorAt = [&](qint64 i) {
        return steps == 0 ? b1 : b1 + floorDiv(__int128(2) * i * db + steps, __int128(2) * steps);
    };
    auto stampRun = [&](qint64 runStart, qint64 runEnd, qint64 b) {
        const qint64 length = runEnd - runStart + penMajor;
        if (xMajor)
            out.fillRect(a1 + runStart, b, length, penMinor);
        else
            out.fillRect(b, a1 + runStart, penMinor, length);
    };
    if (first > last)
        return;
    qint64 runStart = first;
    qint64 runMinor = minorAt(first);
    for (qint64 i = first + 1; i <= last; ++i) {
        const qint64 b = minorAt(i);
        if (b != runMinor) {
            stampRun(runStart, i - 1, runMinor);
            runStart = i;
            runMinor = b;
        }
    }
    stampRun(runStart, last, runMinor);
}

} // namespace

void drawLine(SpanFiller& out, qint64 x1, qint64 y1, qint64 x2, qint64 y2, int penWidth, int penHeight) {
    if (penWidth <= 0 || penHeight <= 0)
        return;
    const qint64 dx = x2 > x1 ? x2 - x1 : x1 - x2;
    const qint64 dy = y2 > y1 ? y2 - y1 : y1 - y2;
    if (dx >= dy)
        drawMajorLine(out, true, x1, y1, x2, y2, penWidth, penHeight);
    else
        drawMajorLine(out, false, y1, x1, y2, x2, penHeight, penWidth);
}

void drawFrame(SpanFiller& out, qint64 x, qint64 y, qint64 width, qint64 height, int penWidth,
               int penHeight) {
    if (width <= 0 || height <= 0 || penWidth <= 0 || penHeight <= 0)
        return;
    if (width <= 2 * qint64(penWidth) || height <= 2 * qint64(penHeight)) {
        out.fillRect(x, y, width, height);
        return;
    }
    out.fillRect(x, y, width, penHeight);
    out.fillRect(x, y + height - penHeight, width, penHeight);
    out.fillRect(x, y + penHeight, penWidth, height - 2 * qint64(penHeight));
    out.fillRect(x + width - penWidth, y + penHeight, penWidth, height - 2 * qint64(penHeight));
}

bool ovalRowSpan(qint64 x, qint64 y, qint64 width, qint64 height, qint64 row, qint64& left, qint64& right) {
    if (width <= 0 || height <= 0 || row < y || row - y >= height)
        return false;
    // In doubled coordinates about the centre, a pixel centre is (X, Y) with
    // X = 2i + 1 - 2x - width and Y = 2j + 1 - 2y - height; it lies inside the ellipse when
    // X^2 h^2 + Y^2 w^2 <= w^2 h^2. X has the parity of width + 1.
    using Wide = unsigned __int128;
    const qint64 Y = 2 * (row - y) + 1 - height;
    const qint64 absY = Y < 0 ? -Y : Y;
    const qint64 smallest = (width % 2 == 1) ? 0 : 1;
    qint64 X;
    if (absY <= 1) {
        X = width - 1; // the middle row(s) span the full width
    } else {
        const Wide w2 = Wide(width) * Wide(width), h2 = Wide(height) * Wide(height);
        const Wide limit = w2 * h2 - Wide(absY) * Wide(absY) * w2;
        auto inside = [&](qint64 candidate) { return Wide(candidate) * Wide(candidate) * h2 <= limit; };
        const double ratio = double(absY) / double(height);
        X = qint64(std::floor(double(width) * std::sqrt(std::max(0.0, 1.0 - ratio * ratio))));
        X = std::min(X, width - 1);
        if ((X - smallest) % 2 != 0)
            --X;
        while (X + 2 <= width - 1 && inside(X + 2))
            X += 2;
        while (X >= smallest && !inside(X))
            X -= 2;
        X = std::max(X, smallest); // every row holds the middle pixel(s)
    }
    left = (2 * x + width - 1 - X) / 2;
    right = (2 * x + width - 1 + X) / 2;
    return true;
}

void fillOval(SpanFiller& out, qint64 x, qint64 y, qint64 width, qint64 height) {
    if (width <= 0 || height <= 0)
        return;
    const qint64 first = std::max<qint64>(y, 0), last = std::min<qint64>(y + height, out.height()) - 1;
    for (qint64 row = first; row <= last; ++row) {
        qint64 left, right;
        if (ovalRowSpan(x, y, width, height, row, left, right))
            out.fillRect(left, row, right - left + 1, 1);
    }
}

void drawOval(SpanFiller& out, qint64 x, qint64 y, qint64 width, qint64 height, int penWidth, int penHeight) {
    if (width <= 0 || height <= 0 || penWidth <= 0 || penHeight <= 0)
        return;
    const qint64 w = width - penWidth + 1, h = height - penHeight + 1;
    if (w <= 0 || h <= 0) {
        fillOval(out, x, y, width, height);
        return;
    }
    // The outline is the pixels of the filled oval with a 4-neighbour outside it. A row's pixels
    // that lie within both neighbouring rows' spans (ends excluded) are inside.
    const qint64 first = std::max<qint64>(y, 1 - qint64(penHeight));
    const qint64 last = std::min<qint64>(y + h - 1, qint64(out.height()) - 1);
    for (qint64 row = first; row <= last; ++row) {
        qint64 left, right, aboveLeft, aboveRight, belowLeft, belowRight;
        if (!ovalRowSpan(x, y, w, h, row, left, right))
            continue;
        const bool above = ovalRowSpan(x, y, w, h, row - 1, aboveLeft, aboveRight);
        const bool below = ovalRowSpan(x, y, w, h, row + 1, belowLeft, belowRight);
        qint64 innerLeft = left + 1, innerRight = right - 1;
        if (above && below) {
            innerLeft = std::max({innerLeft, aboveLeft, belowLeft});
            innerRight = std::min({innerRight, aboveRight, belowRight});
        }
        if (!above || !below || innerLeft > innerRight) {
            out.fillRect(left, row, right - left + penWidth, penHeight);
        } else {
            out.fillRect(left, row, innerLeft - left - 1 + penWidth, penHeight);
            out.fillRect(innerRight + 1, row, right - innerRight - 1 + penWidth, penHeight);
        }
    }
}

} // namespace platform::raster

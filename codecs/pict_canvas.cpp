#include "codecs/pict_canvas.h"

#include "platform/imagebuffer.h"
#include "platform/picture.h"

#include <algorithm>

namespace codecs::pict {

bool sizeAllowed(qint64 width, qint64 height) {
    return width > 0 && height > 0 && width <= platform::kMaxPictureSide &&
           height <= platform::kMaxPictureSide && width * height <= platform::kMaxPicturePixels;
}

bool dataCanFill(qint64 pixels, qint64 dataSize) {
    constexpr qint64 kPixelsPerByte = 2048;
    constexpr qint64 kFreePixels = 4096 * 4096;
    return pixels <= kFreePixels + kPixelsPerByte * dataSize;
}

namespace {

constexpr QRgb kWhite = 0xffffffffu;

qint64 floorDiv(qint64 a, qint64 b) { // b > 0
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Along one axis: destination [d0, d0 + dLen) shows source [s0, s0 + sLen) stretched, of which
// only [b0, b1) exists. Returns the destination range, clipped to [0, limit), whose source lies
// in [b0, b1).
std::pair<qint64, qint64> visibleRange(qint64 d0, qint64 dLen, qint64 s0, qint64 sLen, qint64 b0, qint64 b1,
                                       qint64 limit) {
    // Source of destination d0 + t is s0 + floor(t * sLen / dLen), for 0 <= t < dLen.
    qint64 tBegin = 0;
    qint64 tEnd = dLen;
    const qint64 a = b0 - s0; // need floor(t * sLen / dLen) >= a
    if (a > 0)
        tBegin = std::max(tBegin, (a * dLen + sLen - 1) / sLen);
    const qint64 b = b1 - s0; // need floor(t * sLen / dLen) < b
    if (b <= 0)
        return {0, 0};
    tEnd = std::min(tEnd, floorDiv(b * dLen - 1, sLen) + 1);
    const qint64 begin = std::max<qint64>(d0 + tBegin, 0);
    const qint64 end = std::min<qint64>(d0 + tEnd, limit);
    return end > begin ? std::pair{begin, end} : std::pair<qint64, qint64>{0, 0};
}

} // namespace

Canvas::Canvas(const Rect& frame, const Rect& space)
    : frame_(frame), space_(space), width_(space.width()), height_(space.height()),
      // Banded pictures draw each pixel once; allow generous overlap, never unbounded work.
      budget_(std::max<qint64>(qint64(width_) * height_ * 4, 1 << 24)) {}

Placement Canvas::place(const Rect& bounds, const Rect& source, const Rect& destination) const {
    Placement p;
    // A picture whose pixels are at another resolution draws in that resolution's coordinates;
    // a bitmap aimed at the 72-dpi frame itself covers the whole picture all the same.
    const Rect& from = destination == frame_ ? frame_ : space_;
    const auto mapX = [&](int x) { return floorDiv(qint64(x - from.left) * width_, from.width()); };
    const auto mapY = [&](int y) { return floorDiv(qint64(y - from.top) * height_, from.height()); };
    const qint64 dLeft = mapX(destination.left);
    const qint64 dTop = mapY(destination.top);
    const qint64 dWidth = mapX(destination.right) - dLeft;
    const qint64 dHeight = mapY(destination.bottom) - dTop;
    const qint64 sWidth = source.width();
    const qint64 sHeight = source.height();
    if (dWidth <= 0 || dHeight <= 0 || sWidth <= 0 || sHeight <= 0)
        return p;
    const auto [x0, x1] = visibleRange(dLeft, dWidth, source.left, sWidth, bounds.left, bounds.right, width_);
    const auto [y0, y1] =
        visibleRange(dTop, dHeight, source.top, sHeight, bounds.top, bounds.bottom, height_);
    if (x1 <= x0 || y1 <= y0)
        return p;
    p.x0 = int(x0);
    p.x1 = int(x1);
    p.y0 = int(y0);
    p.y1 = int(y1);
    if (sWidth == dWidth) {
        p.columnOffset = int(source.left - bounds.left - dLeft);
    } else {
        p.stretched = true;
        p.columns.resize(size_t(x1 - x0));
        for (qint64 x = x0; x < x1; ++x)
            p.columns[size_t(x - x0)] = int(source.left - bounds.left + (x - dLeft) * sWidth / dWidth);
    }
    p.rowBase = source.top - bounds.top;
    p.rowOrigin = dTop;
    p.rowNum = sHeight;
    p.rowDen = dHeight;
    return p;
}

void Canvas::charge(qint64 pixels) {
    if (pixels > budget_)
        fail("the picture draws far more pixels than it holds");
    budget_ -= pixels;
}

void Canvas::allocate() {
    image_ = platform::newImageBuffer(width_, height_, QImage::Format_RGB32);
    if (image_.isNull())
        fail("there is not enough memory for the picture");
    rowReady_.assign(size_t(height_), false);
}

QRgb* Canvas::row(int y, int x0, int x1) {
    if (image_.isNull())
        allocate();
    auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
    if (!rowReady_[size_t(y)]) {
        if (x0 > 0 || x1 < width_)
            std::fill(line, line + width_, kWhite);
        rowReady_[size_t(y)] = true;
    }
    return line;
}

QImage Canvas::finish() {
    if (image_.isNull())
        allocate();
    for (int y = 0; y < height_; ++y) {
        if (!rowReady_[size_t(y)]) {
            auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
            std::fill(line, line + width_, kWhite);
        }
    }
    rowReady_.clear();
    return std::move(image_);
}

} // namespace codecs::pict

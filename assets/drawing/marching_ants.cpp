#include "drawing/editor_images.h"

namespace assets {

namespace {

// The editor repeats each frame's top row and left column every 64 pixels, so the dash period must
// divide 64: four black pixels, four white.
constexpr int kSize = 64;
constexpr int kDash = 4;
constexpr int kPeriod = 2 * kDash;
constexpr int kFrames = 8;

// Diagonal stripes: every row and every column carries the same dashes, and frame n is frame 1
// moved one pixel along, so eight frames make one full step of the pattern.
QImage antsFrame(int shift) {
    QImage image(kSize, kSize, QImage::Format_RGB32);
    for (int y = 0; y < kSize; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kSize; ++x) {
            const int phase = ((x + y - shift) % kPeriod + kPeriod) % kPeriod;
            line[x] = phase < kDash ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
        }
    }
    return image;
}

} // namespace

NamedImages marchingAntsImages() {
    static_assert(kSize % kPeriod == 0, "the dashes must tile every 64 pixels");
    static_assert(kFrames == kPeriod, "eight one-pixel steps make a whole period");
    NamedImages images;
    for (int n = 1; n <= kFrames; ++n)
        images.push_back({QString("MarchingAnts%1.pct").arg(n), antsFrame(n - 1)});
    return images;
}

} // namespace assets

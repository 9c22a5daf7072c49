// The paint bucket's fill on pictures big and intricate enough for it to hand over from the seed
// fill to the labelling of runs, checked pixel for pixel against a plain breadth-first fill.
#include "tools/filler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <queue>
#include <random>
#include <utility>
#include <vector>

namespace {

constexpr QRgb kOld = 0xffffffffu;
constexpr QRgb kOldNoAlpha = 0x00ffffffu; // the old RGB with a zero alpha byte
constexpr QRgb kWall = 0xff000000u;
constexpr QRgb kNew = 0xffff0000u; // also scattered beforehand, where it must stay a wall
constexpr QRgb kGuard = kOld;      // right of every row, where a fill running past the edge would show
constexpr int kGuardPixels = 5;

// RGB32 pixels in rows kGuardPixels longer than the picture's width.
struct Guarded {
    Guarded(int w, int h) : width(w), height(h), buffer(std::size_t(stride()) * h, kGuard) {}

    int stride() const { return width + kGuardPixels; }
    QRgb& at(int x, int y) { return buffer[std::size_t(y) * stride() + x]; }
    QImage image() {
        return QImage(reinterpret_cast<uchar*>(buffer.data()), width, height, stride() * 4,
                      QImage::Format_RGB32);
    }

    int width;
    int height;
    std::vector<QRgb> buffer;
};

// Carves a perfect maze: cells `pitch` pixels apart, walls one pixel thick.
void carveMaze(Guarded& p, int pitch, std::mt19937& random) {
    const int cellsX = (p.width - 1) / pitch, cellsY = (p.height - 1) / pitch;
    auto open = [&](int left, int top, int width, int height) {
        for (int y = top; y < top + height; ++y)
            for (int x = left; x < left + width; ++x)
                p.at(x, y) = random() % 5 == 0 ? kOldNoAlpha : kOld;
    };
    std::vector<bool> seen(std::size_t(cellsX) * cellsY, false);
    std::vector<std::pair<int, int>> path{{0, 0}};
    seen[0] = true;
    open(1, 1, pitch - 1, pitch - 1);
    while (!path.empty()) {
        const auto [cx, cy] = path.back();
        std::vector<std::pair<int, int>> next;
        for (const auto& [nx, ny] : {std::pair{cx + 1, cy}, {cx - 1, cy}, {cx, cy + 1}, {cx, cy - 1}})
            if (nx >= 0 && ny >= 0 && nx < cellsX && ny < cellsY && !seen[std::size_t(ny) * cellsX + nx])
                next.push_back({nx, ny});
        if (next.empty()) {
            path.pop_back();
            continue;
        }
        const auto [nx, ny] = next[random() % next.size()];
        seen[std::size_t(ny) * cellsX + nx] = true;
        open(nx * pitch + 1, ny * pitch + 1, pitch - 1, pitch - 1);
        open(std::min(cx, nx) * pitch + 1 + (nx != cx ? pitch - 1 : 0),
             std::min(cy, ny) * pitch + 1 + (ny != cy ? pitch - 1 : 0), nx != cx ? 1 : pitch - 1,
             ny != cy ? 1 : pitch - 1);
        path.push_back({nx, ny});
    }
}

// pitch > 1: a maze; 0: random walls, with some of the new colour and some alpha-free old pixels.
Guarded makePicture(int width, int height, int pitch, std::mt19937& random) {
    Guarded p(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned r = random() % 100;
            p.at(x, y) = pitch > 1 ? kWall : r < 30 ? kWall : r < 33 ? kNew : r < 40 ? kOldNoAlpha : kOld;
        }
    if (pitch > 1)
        carveMaze(p, pitch, random);
    return p;
}

// The fill as a breadth-first search over 4-neighbours, on a copy; also returns the changed bounds.
std::pair<QImage, QRect> referenceFill(const QImage& image, QPoint seed) {
    QImage out = image.copy();
    auto isOld = [&out](QPoint q) {
        return q.x() >= 0 && q.y() >= 0 && q.x() < out.width() && q.y() < out.height() &&
               (reinterpret_cast<const QRgb*>(out.constScanLine(q.y()))[q.x()] & 0xffffff) ==
                   (kOld & 0xffffff);
    };
    auto paint = [&out](QPoint q) { reinterpret_cast<QRgb*>(out.scanLine(q.y()))[q.x()] = kNew; };
    QRect bounds;
    if (!isOld(seed))
        return {out, bounds};
    std::queue<QPoint> queue;
    paint(seed);
    queue.push(seed);
    while (!queue.empty()) {
        const QPoint p = queue.front();
        queue.pop();
        bounds |= QRect(p, QSize(1, 1));
        for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)})
            if (isOld(p + step)) {
                paint(p + step);
                queue.push(p + step);
            }
    }
    return {out, bounds};
}

struct MazeCase {
    int width;
    int height;
    int pitch; // 0: random walls
};

// Widths on both sides of the 64-pixel words the labelling works in.
const MazeCase kCases[] = {{64, 41, 2}, {65, 64, 3},   {200, 150, 2}, {129, 90, 4}, {301, 97, 8},
                           {97, 61, 0}, {128, 128, 0}, {1, 300, 0},   {300, 1, 0}};

void checkFills(Filler& filler) {
    std::mt19937 random(11);
    for (const MazeCase& c : kCases) {
        Guarded original = makePicture(c.width, c.height, c.pitch, random);
        for (int i = 0; i < 6; ++i) {
            const QPoint seed(int(random() % c.width), int(random() % c.height));
            Guarded picture = original;
            QImage image = picture.image();
            const auto [expected, bounds] = referenceFill(original.image(), seed);

            const QRect changed = filler.Fill(seed.x(), seed.y(), kNew, kOld, image);

            SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " pitch " << c.pitch << " seed "
                                            << seed.x() << "," << seed.y());
            ASSERT_EQ(image, expected);
            ASSERT_EQ(changed, bounds);
            for (int y = 0; y < c.height; ++y)
                for (int x = c.width; x < picture.stride(); ++x)
                    ASSERT_EQ(picture.at(x, y), kGuard);
        }
    }
}

TEST(FillerMazes, MatchesReferenceOnMazesAndRandomWalls) {
    Filler filler; // reused on purpose: its tables must not carry anything from one fill to the next
    checkFills(filler);
}

TEST(FillerMazes, TooManyRunsToLabelLeavesItToTheSeedFill) {
    Filler filler(40);
    checkFills(filler);
}

} // namespace

/*
 * Tests Filler::Fill against a breadth-first reference fill over 4-neighbours on small ASCII
 * pictures, which gridFromArt turns into pixel grids and seedInArt searches for the seed. Each
 * picture is copied into a GuardedImage, whose buffer puts guard pixels after the rows so that
 * writes beside the picture show up, and is then filled. The filled pixels must equal the
 * reference. The returned rectangle must equal the bounds of what the reference changed, and the
 * guards must stay intact. Further tests cover random pictures with one reused Filler, seeds that
 * must change nothing, images it cannot fill, and an image whose pixels are shared with a copy.
 */
#include "tools/filler.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <optional>
#include <queue>
#include <random>
#include <string>
#include <vector>

namespace {

// The reference treats a pixel as old when its low 24 bits match kOld's. So 'a' counts as old
// despite its zero alpha byte, and 'o' does not.
constexpr QRgb kOld = 0xffffffffu;        // '.' and the seed 'S'
constexpr QRgb kWall = 0xff000000u;       // '#'
constexpr QRgb kNearOld = 0xfffffffeu;    // 'o': blue one unit off the old colour
constexpr QRgb kOldNoAlpha = 0x00ffffffu; // 'a': the old RGB with a zero alpha byte
constexpr QRgb kNew = 0xffff0000u;
constexpr QRgb kGuard = kOld; // beside the image, so that a fill running past an edge would change it

using Grid = std::vector<std::vector<QRgb>>;

// Maps '#' to a wall, 'o' to near-old, 'a' to old without alpha, and anything else, 'S' included,
// to the old colour. Each row keeps its string's length.
Grid gridFromArt(const std::vector<std::string>& art) {
    Grid grid;
    for (const std::string& line : art) {
        std::vector<QRgb>& row = grid.emplace_back();
        for (char c : line)
            row.push_back(c == '#' ? kWall : c == 'o' ? kNearOld : c == 'a' ? kOldNoAlpha : kOld);
    }
    return grid;
}

// Returns the first 'S' found scanning rows from the top, as (column, row). The table test calls
// value() on the result, so every art there needs an 'S'.
std::optional<QPoint> seedInArt(const std::vector<std::string>& art) {
    for (int y = 0; y < int(art.size()); ++y)
        if (const auto x = art[y].find('S'); x != std::string::npos)
            return QPoint(int(x), y);
    return std::nullopt;
}

// The fill as a plain breadth-first search over 4-neighbours.
Grid referenceFill(Grid grid, QPoint seed, QRgb newColour, QRgb oldColour) {
    // Every row is indexed with the first row's width, so the art rows must all be the same
    // length.
    const int height = int(grid.size());
    const int width = height > 0 ? int(grid[0].size()) : 0;
    // Bounds are checked before indexing, so neighbours off the picture just count as not old.
    // Only RGB is compared, and alpha is ignored.
    auto isOld = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < width && y < height &&
               (grid[y][x] & 0xffffff) == (oldColour & 0xffffff);
    };
    // A seed off the picture or on a pixel that is not old returns the grid unchanged.
    if (!isOld(seed.x(), seed.y()))
        return grid;
    std::queue<QPoint> queue;
    // Pixels are recoloured when queued rather than when popped, so none is queued twice. This
    // holds as long as newColour's RGB differs from oldColour's, which every caller here keeps.
    grid[seed.y()][seed.x()] = newColour;
    queue.push(seed);
    while (!queue.empty()) {
        const QPoint p = queue.front();
        queue.pop();
        for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
            const QPoint q = p + step;
            if (isOld(q.x(), q.y())) {
                grid[q.y()][q.x()] = newColour;
                queue.push(q);
            }
        }
    }
    return grid;
}

// An RGB32 image over a buffer with guard pixels right of every row but the last, where the buffer
// ends, so that stray writes show in the guards and stray reads past either end trip AddressSanitizer.
class GuardedImage {
public:
    // Stride is width + 3, so each row but the last is followed by three guards, and the buffer
    // ends right after the last row. For example, a 5×4 grid gives stride 8 and a buffer of 8*3+5
    // = 29 pixels. The QImage wraps the buffer without copying it. Its bytes per line are
    // stride*4. The members are declared in the order this list relies on: the sizes first, then
    // buffer_, then image_ over it.
    explicit GuardedImage(const Grid& grid)
        : width_(int(grid[0].size())), height_(int(grid.size())),
          buffer_(std::size_t(stride()) * (height_ - 1) + width_, kGuard),
          image_(reinterpret_cast<uchar*>(buffer_.data()), width_, height_,
                 stride() * qsizetype(sizeof(QRgb)), QImage::Format_RGB32) {
        for (int y = 0; y < height_; ++y)
            std::memcpy(image_.scanLine(y), grid[y].data(), width_ * sizeof(QRgb));
    }

    QImage& image() { return image_; }

    // Reads back just width_ pixels of each scanline and leaves out the guards, so the result
    // compares directly with a Grid.
    Grid pixels() const {
        Grid grid;
        for (int y = 0; y < height_; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image_.constScanLine(y));
            grid.emplace_back(line, line + width_);
        }
        return grid;
    }

    // An index is a guard when its column within the stride is at least width_. The last row has
    // none. The final check confirms that the image still points at the buffer. Otherwise the
    // guards would be checked in memory the fill never touched.
    bool guardsIntact() const {
        for (std::size_t i = 0; i < buffer_.size(); ++i)
            if (int(i % stride()) >= width_ && buffer_[i] != kGuard)
                return false;
        return image_.constBits() == reinterpret_cast<const uchar*>(buffer_.data());
    }

private:
    int stride() const { return width_ + 3; }

    int width_;
    int height_;
    std::vector<QRgb> buffer_;
    QImage image_;
};

// OR-ing a unit rectangle for each differing pixel gives their bounding rectangle. With no
// difference it stays a null QRect, so a fill that changes nothing must return one too.
QRect changedBounds(const Grid& before, const Grid& after) {
    QRect bounds;
    for (int y = 0; y < int(before.size()); ++y)
        for (int x = 0; x < int(before[y].size()); ++x)
            if (before[y][x] != after[y][x])
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

struct FillCase {
    const char* name;
    std::vector<std::string> art; // the seed is the 'S'
};

// Vertical one-pixel teeth joined along the bottom row, entered from the top of the first tooth:
// one segment per tooth lies on the stack at once.
std::vector<std::string> comb(int teeth, int height) {
    // Example: comb(3, 4) is 5 columns wide. Columns 0, 2 and 4 are open, 1 and 3 are walls above
    // the all-open bottom row, and the seed is at the top of column 0.
    std::vector<std::string> art(height, std::string(2 * teeth - 1, '#'));
    for (int t = 0; t < teeth; ++t)
        for (int y = 0; y < height; ++y)
            art[y][2 * t] = '.';
    art[height - 1] = std::string(2 * teeth - 1, '.');
    art[0][0] = 'S';
    return art;
}

class FillerTable : public testing::TestWithParam<FillCase> {};

TEST_P(FillerTable, FillsExactlyTheConnectedRegionAndReportsItsBounds) {
    const FillCase& c = GetParam();
    const Grid before = gridFromArt(c.art);
    const QPoint seed = seedInArt(c.art).value();
    GuardedImage picture(before);

    const QRect changed = Filler().Fill(seed.x(), seed.y(), kNew, kOld, picture.image());

    const Grid expected = referenceFill(before, seed, kNew, kOld);
    EXPECT_EQ(picture.pixels(), expected);
    EXPECT_EQ(changed, changedBounds(before, expected));
    EXPECT_TRUE(picture.guardsIntact());
}

// Each case is named after its name field. ManySpansAtOnce uses comb(400, 5), a picture 799
// columns wide.
INSTANTIATE_TEST_SUITE_P(
    Shapes, FillerTable,
    testing::Values(
        FillCase{"OnePixelPicture", {"S"}}, FillCase{"WholePicture", {".....", "..S..", ".....", "....."}},
        FillCase{"UShapeFromTopOfOneArm", {"#S###.#", "#.#.#.#", "#.###.#", "#.....#", "#######"}},
        FillCase{"Spiral",
                 {"##########", "#........#", "#.######.#", "#.#....#.#", "#.#.##.#.#", "#.#.#S.#.#",
                  "#.#.####.#", "#.#......#", "#.########", "#........."}},
        FillCase{"CornerTouchingBlocks", {"..##", ".S##", "##..", "##.."}},
        FillCase{"CornerTouchingBlocksUpwards", {"##..", "##..", "..##", ".S##"}},
        FillCase{"Checkerboard", {".#.#.", "#.#.#", ".#S#.", "#.#.#", ".#.#."}},
        FillCase{"IslandLeftUntouched", {".......", ".##....", ".#..#S.", ".####..", "......."}},
        FillCase{"OneUnitOffStopsTheFill", {"..o..", ".So..", "..o..", "ooo.."}},
        FillCase{"AlphaByteIgnored", {"aaa#.", "a.S#.", "#####"}},
        FillCase{"SingleRowPicture", {"..#.S...#."}},
        FillCase{"SingleColumnPicture", {".", "#", ".", "S", ".", "#"}},
        FillCase{"OnePixelWindingLine", {"S.######", "#.######", "#......#", "######.#", "......##"}},
        FillCase{"RegionTouchingEveryEdge", {"#.#", "...", "#S#"}},
        FillCase{"SeedOnBottomRow", {"......", ".####.", "..S#.."}},
        FillCase{"SeedOnTopRow", {"..S#..", ".####.", "......"}}, FillCase{"ManySpansAtOnce", comb(400, 5)}),
    [](const testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

TEST(Filler, MatchesReferenceOnRandomPictures) {
    std::mt19937 random(2024);
    Filler filler; // reused on purpose: its stack must start empty every time
    // Three wall densities, each on a 97×61 picture with 20 random seeds. A seed landing on a wall
    // checks the no-change path. The fixed generator seed makes the pictures repeatable.
    for (const int wallPercent : {20, 40, 55}) {
        std::vector<std::string> art(61, std::string(97, '.'));
        for (std::string& line : art)
            for (char& c : line)
                c = int(random() % 100) < wallPercent ? '#' : '.';
        const Grid before = gridFromArt(art);
        for (int i = 0; i < 20; ++i) {
            const QPoint seed(int(random() % 97), int(random() % 61));
            GuardedImage picture(before);
            const QRect changed = filler.Fill(seed.x(), seed.y(), kNew, kOld, picture.image());
            const Grid expected = referenceFill(before, seed, kNew, kOld);
            ASSERT_EQ(picture.pixels(), expected)
                << wallPercent << "% walls, seed " << seed.x() << "," << seed.y();
            ASSERT_EQ(changed, changedBounds(before, expected));
            ASSERT_TRUE(picture.guardsIntact());
        }
    }
}

struct NoFillCase {
    const char* name;
    int x;
    int y;
    QRgb newColour;
};

class FillerNoChange : public testing::TestWithParam<NoFillCase> {};

TEST_P(FillerNoChange, LeavesThePictureAlone) {
    const NoFillCase& c = GetParam();
    // Every case uses this 3×3 picture, where (2,0) is a wall.
    const Grid before = gridFromArt({"..#", "...", "#.."});
    GuardedImage picture(before);

    const QRect changed = Filler().Fill(c.x, c.y, c.newColour, kOld, picture.image());

    EXPECT_TRUE(changed.isEmpty());
    EXPECT_EQ(picture.pixels(), before);
    EXPECT_TRUE(picture.guardsIntact());
}

// The cases are seeds off each side, seeds at the int extremes where stepping to a neighbour would
// overflow, a seed on the wall, and a new colour with the old RGB. All of them must leave the
// pixels alone and return an empty rectangle.
INSTANTIATE_TEST_SUITE_P(
    Seeds, FillerNoChange,
    testing::Values(NoFillCase{"LeftOfPicture", -1, 1, kNew}, NoFillCase{"AbovePicture", 1, -1, kNew},
                    NoFillCase{"RightOfPicture", 3, 1, kNew}, NoFillCase{"BelowPicture", 1, 3, kNew},
                    NoFillCase{"FarNegative", INT_MIN, INT_MIN, kNew},
                    NoFillCase{"FarPositive", INT_MAX, INT_MAX, kNew},
                    NoFillCase{"SeedNotOldColour", 2, 0, kNew},
                    NoFillCase{"NewColourSameRgbAsOld", 0, 0, kOldNoAlpha}),
    [](const testing::TestParamInfo<NoFillCase>& info) { return std::string(info.param.name); });

// Both a null image and a Grayscale8 image must come back with an empty rectangle. The grey pixel
// keeps its 0xff value.
TEST(Filler, IgnoresImagesItCannotFill) {
    QImage null;
    EXPECT_TRUE(Filler().Fill(0, 0, kNew, kOld, null).isEmpty());

    QImage grey(4, 4, QImage::Format_Grayscale8);
    grey.fill(0xff);
    EXPECT_TRUE(Filler().Fill(0, 0, kNew, 0xffffffffu, grey).isEmpty());
    EXPECT_EQ(grey.pixelColor(1, 1).red(), 0xff);
}

// image and shared hold the same pixel data. The seed floods the whole uniform 8×8 picture, so
// (0,0) changes in image, while shared must keep the old colour.
TEST(Filler, ImageSharingThePixelsKeepsThem) {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(kOld);
    const QImage shared = image;

    Filler().Fill(3, 3, kNew, kOld, image);

    EXPECT_EQ(image.pixel(0, 0), kNew);
    EXPECT_EQ(shared.pixel(0, 0), kOld);
}

} // namespace

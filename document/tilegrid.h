#pragma once

#include <QImage>
#include <QRect>

#include <cstddef>
#include <memory>
#include <unordered_set>
#include <vector>

// A 32-bit picture kept as a grid of immutable tiles of 64 x 64 pixels (smaller along the right and
// bottom edges). A grid made from a picture that differs from an earlier grid in a small area shares
// every other tile with it, so a run of such grids costs little more than one picture.
class TileGrid {
public:
    static constexpr int kTileSide = 64;

    // The pixels of picture (Format_RGB32), with overlay (Format_RGB32) laid over them at overlayAt
    // when given. Where base has the same size, its tiles outside `suspect` are taken without a look
    // and the others are compared and shared when equal. A tile equal to the one before it in the
    // grid shares that one. Throws std::bad_alloc when the memory cannot be had.
    static std::shared_ptr<const TileGrid> make(const QImage& picture, const TileGrid* base, QRect suspect,
                                                const QImage* overlay = nullptr, QPoint overlayAt = {});

    int width() const { return width_; }
    int height() const { return height_; }
    // Writes the grid's pixels into image, which has the grid's size and Format_RGB32. When image is
    // known to hold `current`'s pixels outside `suspect`, the tiles this grid shares with current
    // there are left as they are.
    void writeInto(QImage& image, const TileGrid* current = nullptr, QRect suspect = {}) const;
    // The bytes of the grid, with those of its blocks of tiles not in `counted` yet, which are then
    // added to it.
    std::size_t uncountedBytes(std::unordered_set<const void*>& counted) const;

private:
    // The new tiles of a grid are made in one block, so that a change of the whole picture costs one
    // allocation, not thousands. Later grids keep the block while they use some of its tiles; one
    // that would use less than a quarter of it copies those tiles into its own block instead, so a
    // few unchanged tiles never hold a whole picture's worth of memory past the history's limit.
    struct Block {
        std::shared_ptr<const quint32[]> pixels;
        std::size_t tiles = 0;
        std::size_t bytes = 0;
    };

    TileGrid(int width, int height);
    QRect tileRect(std::size_t index) const;
    std::size_t tilePixels(std::size_t index) const;
    // The index in blocks_ of the block that holds tile, starting the search at `hint`.
    std::size_t blockOf(const quint32* tile, std::size_t hint) const;

    int width_ = 0;
    int height_ = 0;
    int columns_ = 0;
    std::vector<const quint32*> tiles_; // row by row, each in one of blocks_
    std::vector<Block> blocks_;         // by address
};

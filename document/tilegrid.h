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
    // Writes every pixel into image, which has the grid's size and Format_RGB32.
    void writeInto(QImage& image) const;
    // The bytes of the tiles not in `counted` yet, which are then added to it.
    std::size_t uncountedBytes(std::unordered_set<const void*>& counted) const;

private:
    using Tile = std::shared_ptr<const quint32[]>;

    TileGrid(int width, int height);
    QRect tileRect(std::size_t index) const;

    int width_ = 0;
    int height_ = 0;
    int columns_ = 0;
    std::vector<Tile> tiles_; // row by row
};

// Pictures as grids of shared tiles: making one beside an earlier grid, and writing one back.
#include "document/tilegrid.h"

#include <cstring>
#include <new>

namespace {

constexpr int kSide = TileGrid::kTileSide;

const quint32* pictureRow(const QImage& image, int x, int y) {
    return reinterpret_cast<const quint32*>(image.constScanLine(y)) + x;
}

// Whether the pixels of `rect` in picture equal those of a tile of its size.
bool pictureEqualsTile(const QImage& picture, QRect rect, const quint32* tile) {
    const std::size_t rowBytes = std::size_t(rect.width()) * sizeof(quint32);
    for (int row = 0; row < rect.height(); ++row)
        if (std::memcmp(pictureRow(picture, rect.x(), rect.y() + row), tile + std::size_t(row) * rect.width(),
                        rowBytes) != 0)
            return false;
    return true;
}

} // namespace

TileGrid::TileGrid(int width, int height)
    : width_(width), height_(height), columns_((width + kSide - 1) / kSide) {
    tiles_.resize(std::size_t(columns_) * std::size_t((height + kSide - 1) / kSide));
}

QRect TileGrid::tileRect(std::size_t index) const {
    const int x = int(index % std::size_t(columns_)) * kSide;
    const int y = int(index / std::size_t(columns_)) * kSide;
    return QRect(x, y, std::min(kSide, width_ - x), std::min(kSide, height_ - y));
}

std::shared_ptr<const TileGrid> TileGrid::make(const QImage& picture, const TileGrid* base, QRect suspect,
                                               const QImage* overlay, QPoint overlayAt) {
    std::shared_ptr<TileGrid> grid(new TileGrid(picture.width(), picture.height()));
    if (base && (base->width_ != grid->width_ || base->height_ != grid->height_))
        base = nullptr;
    const QRect overlayRect = overlay ? QRect(overlayAt, overlay->size()) : QRect();
    for (std::size_t i = 0; i < grid->tiles_.size(); ++i) {
        const QRect rect = grid->tileRect(i);
        const Tile* old = base ? &base->tiles_[i] : nullptr;
        if (old && !rect.intersects(suspect)) {
            grid->tiles_[i] = *old;
            continue;
        }
        // The tile before this one (the one above at the start of a row), a candidate when the
        // picture has large plain areas.
        const Tile* before = nullptr;
        if (i > 0) {
            const std::size_t neighbour = rect.x() > 0 ? i - 1 : i - std::size_t(grid->columns_);
            if (grid->tileRect(neighbour).size() == rect.size())
                before = &grid->tiles_[neighbour];
        }
        const std::size_t count = std::size_t(rect.width()) * std::size_t(rect.height());
        const std::size_t rowBytes = std::size_t(rect.width()) * sizeof(quint32);
        if (!rect.intersects(overlayRect)) {
            if (old && pictureEqualsTile(picture, rect, old->get())) {
                grid->tiles_[i] = *old;
                continue;
            }
            if (before && pictureEqualsTile(picture, rect, before->get())) {
                grid->tiles_[i] = *before;
                continue;
            }
        }
        std::shared_ptr<quint32[]> tile = std::make_shared_for_overwrite<quint32[]>(count);
        for (int row = 0; row < rect.height(); ++row)
            std::memcpy(tile.get() + std::size_t(row) * rect.width(),
                        pictureRow(picture, rect.x(), rect.y() + row), rowBytes);
        const QRect covered = rect.intersected(overlayRect);
        if (!covered.isEmpty()) {
            for (int y = covered.top(); y <= covered.bottom(); ++y)
                std::memcpy(tile.get() + std::size_t(y - rect.y()) * rect.width() + (covered.x() - rect.x()),
                            pictureRow(*overlay, covered.x() - overlayAt.x(), y - overlayAt.y()),
                            std::size_t(covered.width()) * sizeof(quint32));
            if (old && std::memcmp(old->get(), tile.get(), count * sizeof(quint32)) == 0) {
                grid->tiles_[i] = *old;
                continue;
            }
            if (before && std::memcmp(before->get(), tile.get(), count * sizeof(quint32)) == 0) {
                grid->tiles_[i] = *before;
                continue;
            }
        }
        grid->tiles_[i] = std::move(tile);
    }
    return grid;
}

void TileGrid::writeInto(QImage& image) const {
    uchar* const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        const QRect rect = tileRect(i);
        const std::size_t rowBytes = std::size_t(rect.width()) * sizeof(quint32);
        for (int row = 0; row < rect.height(); ++row)
            std::memcpy(bits + (rect.y() + row) * stride + std::size_t(rect.x()) * sizeof(quint32),
                        tiles_[i].get() + std::size_t(row) * rect.width(), rowBytes);
    }
}

std::size_t TileGrid::uncountedBytes(std::unordered_set<const void*>& counted) const {
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < tiles_.size(); ++i)
        if (counted.insert(tiles_[i].get()).second)
            bytes += std::size_t(tileRect(i).width()) * std::size_t(tileRect(i).height()) * sizeof(quint32);
    return bytes + tiles_.size() * sizeof(Tile);
}

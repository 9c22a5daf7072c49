// Pictures as grids of shared tiles: making one beside an earlier grid, and writing one back.
#include "document/tilegrid.h"

#include "platform/imagebuffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr int kSide = TileGrid::kTileSide;
// A block this large is asked for in huge pages: touching it then costs a few page faults, not one
// per 4 KB, which would cost more than copying the pixels into it.
constexpr std::size_t kHugePagesFrom = std::size_t(8) << 20;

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

// Whether two areas of picture of rect's size, at rect and at `other`, hold the same pixels.
bool pictureAreasEqual(const QImage& picture, QRect rect, QPoint other) {
    const std::size_t rowBytes = std::size_t(rect.width()) * sizeof(quint32);
    for (int row = 0; row < rect.height(); ++row)
        if (std::memcmp(pictureRow(picture, rect.x(), rect.y() + row),
                        pictureRow(picture, other.x(), other.y() + row), rowBytes) != 0)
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

std::size_t TileGrid::tilePixels(std::size_t index) const {
    const QRect rect = tileRect(index);
    return std::size_t(rect.width()) * std::size_t(rect.height());
}

std::size_t TileGrid::blockOf(const quint32* tile, std::size_t hint) const {
    auto holds = [tile](const Block& block) {
        return block.pixels.get() <= tile && tile < block.pixels.get() + block.bytes / sizeof(quint32);
    };
    if (hint < blocks_.size() && holds(blocks_[hint]))
        return hint;
    const auto after = std::upper_bound(blocks_.begin(), blocks_.end(), tile,
                                        [](const quint32* p, const Block& b) { return p < b.pixels.get(); });
    return std::size_t(after - blocks_.begin()) - 1; // every tile lies in a block
}

std::shared_ptr<const TileGrid> TileGrid::make(const QImage& picture, const TileGrid* base, QRect suspect,
                                               const QImage* overlay, QPoint overlayAt) {
    std::shared_ptr<TileGrid> grid(new TileGrid(picture.width(), picture.height()));
    if (base && (base->width_ != grid->width_ || base->height_ != grid->height_))
        base = nullptr;
    const QRect overlayRect = overlay ? QRect(overlayAt, overlay->size()) : QRect();
    const std::size_t count = grid->tiles_.size();

    // The pixels of tile i: the picture's, with the overlay laid over them.
    auto compose = [&](std::size_t i, quint32* out) {
        const QRect rect = grid->tileRect(i);
        const std::size_t rowBytes = std::size_t(rect.width()) * sizeof(quint32);
        for (int row = 0; row < rect.height(); ++row)
            std::memcpy(out + std::size_t(row) * rect.width(), pictureRow(picture, rect.x(), rect.y() + row),
                        rowBytes);
        const QRect covered = rect & overlayRect;
        if (!covered.isEmpty())
            for (int y = covered.top(); y <= covered.bottom(); ++y)
                std::memcpy(out + std::size_t(y - rect.y()) * rect.width() + (covered.x() - rect.x()),
                            pictureRow(*overlay, covered.x() - overlayAt.x(), y - overlayAt.y()),
                            std::size_t(covered.width()) * sizeof(quint32));
    };

    // Where each tile's pixels come from: base's tile, a copy of base's tile, new pixels, or else
    // the index of the tile before it in this grid, whose pixels it shares.
    enum : std::size_t { kNew = std::size_t(-1), kKept = std::size_t(-2), kCopied = std::size_t(-3) };
    std::vector<std::size_t> source(count, kNew);
    std::vector<quint32> scratch;
    for (std::size_t i = 0; i < count; ++i) {
        const QRect rect = grid->tileRect(i);
        const quint32* old = base ? base->tiles_[i] : nullptr;
        if (old && !rect.intersects(suspect)) {
            source[i] = kKept;
        } else if (rect.intersects(overlayRect)) {
            if (old) {
                scratch.resize(std::size_t(kSide) * kSide);
                compose(i, scratch.data());
                if (std::memcmp(old, scratch.data(), grid->tilePixels(i) * sizeof(quint32)) == 0)
                    source[i] = kKept;
            }
        } else if (old && pictureEqualsTile(picture, rect, old)) {
            source[i] = kKept;
        } else if (i > 0) {
            // The tile before this one (the one above at the start of a row), a candidate when the
            // picture has large plain areas.
            const std::size_t neighbour = rect.x() > 0 ? i - 1 : i - std::size_t(grid->columns_);
            const QRect other = grid->tileRect(neighbour);
            if (other.size() == rect.size() && !other.intersects(overlayRect) &&
                pictureAreasEqual(picture, rect, other.topLeft()))
                source[i] = neighbour;
        }
    }

    // How many tiles of each of base's blocks this grid keeps; those of a block it would keep less
    // than a quarter of are copied.
    std::vector<std::size_t> keptIn(base ? base->blocks_.size() : 0, 0);
    std::vector<std::size_t> blockOfTile(base ? count : 0);
    std::size_t hint = 0;
    for (std::size_t i = 0; i < count; ++i)
        if (source[i] == kKept) {
            hint = blockOfTile[i] = base->blockOf(base->tiles_[i], hint);
            ++keptIn[hint];
        }
    auto sparse = [&](std::size_t b) { return keptIn[b] * 4 < base->blocks_[b].tiles; };
    std::size_t newPixels = 0;
    std::size_t newTiles = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (source[i] == kKept && sparse(blockOfTile[i]))
            source[i] = kCopied;
        if (source[i] == kNew || source[i] == kCopied) {
            newPixels += grid->tilePixels(i);
            ++newTiles;
        }
    }

    std::shared_ptr<quint32[]> block;
    const std::size_t blockBytes = newPixels * sizeof(quint32);
    if (newPixels > 0) {
        void* memory =
            blockBytes >= kHugePagesFrom ? platform::allocateHugePages(blockBytes) : std::malloc(blockBytes);
        if (!memory)
            throw std::bad_alloc();
        block = std::shared_ptr<quint32[]>(static_cast<quint32*>(memory), std::free);
    }
    quint32* next = block.get();
    for (std::size_t i = 0; i < count; ++i) {
        if (source[i] == kKept) {
            grid->tiles_[i] = base->tiles_[i];
        } else if (source[i] == kNew || source[i] == kCopied) {
            if (source[i] == kNew)
                compose(i, next);
            else
                std::memcpy(next, base->tiles_[i], grid->tilePixels(i) * sizeof(quint32));
            grid->tiles_[i] = next;
            next += grid->tilePixels(i);
        } else {
            grid->tiles_[i] = grid->tiles_[source[i]];
        }
    }

    for (std::size_t b = 0; b < keptIn.size(); ++b)
        if (keptIn[b] > 0 && !sparse(b))
            grid->blocks_.push_back(base->blocks_[b]);
    if (block) {
        const Block made{std::move(block), newTiles, blockBytes};
        const auto at =
            std::upper_bound(grid->blocks_.begin(), grid->blocks_.end(), made,
                             [](const Block& a, const Block& b) { return a.pixels.get() < b.pixels.get(); });
        grid->blocks_.insert(at, made);
    }
    return grid;
}

void TileGrid::writeInto(QImage& image, const TileGrid* current, QRect suspect) const {
    if (current && (current->width_ != width_ || current->height_ != height_))
        current = nullptr;
    uchar* const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        const QRect rect = tileRect(i);
        if (current && current->tiles_[i] == tiles_[i] && !rect.intersects(suspect))
            continue;
        const std::size_t rowBytes = std::size_t(rect.width()) * sizeof(quint32);
        for (int row = 0; row < rect.height(); ++row)
            std::memcpy(bits + (rect.y() + row) * stride + std::size_t(rect.x()) * sizeof(quint32),
                        tiles_[i] + std::size_t(row) * rect.width(), rowBytes);
    }
}

std::size_t TileGrid::uncountedBytes(std::unordered_set<const void*>& counted) const {
    std::size_t bytes = tiles_.size() * sizeof(tiles_[0]) + blocks_.size() * sizeof(Block);
    for (const Block& block : blocks_)
        if (counted.insert(block.pixels.get()).second)
            bytes += block.bytes;
    return bytes;
}

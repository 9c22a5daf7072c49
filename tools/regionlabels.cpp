#include "tools/regionlabels.h"

#include "platform/imagebuffer.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

namespace {

// Writes the runs of set bits (pixel indices, both ends included) in order; returns their number.
// Bits past the last pixel must be clear.
template <typename RunType> int extractRuns(const std::uint64_t* words, int wordCount, RunType* out) {
    int starts = 0, ends = 0;
    std::uint64_t carry = 0; // whether the pixel before this word is set
    for (int w = 0; w < wordCount; ++w) {
        const std::uint64_t m = words[w];
        if ((m | carry) == 0)
            continue;
        const std::uint64_t next = w + 1 < wordCount ? words[w + 1] & 1 : 0;
        std::uint64_t first = m & ~((m << 1) | carry);       // a run's first pixel
        std::uint64_t last = m & ~((m >> 1) | (next << 63)); // a run's last pixel
        carry = m >> 63;
        for (; first != 0; first &= first - 1)
            out[starts++].left = w * 64 + std::countr_zero(first);
        for (; last != 0; last &= last - 1)
            out[ends++].right = w * 64 + std::countr_zero(last);
    }
    return ends;
}

// Sets (or clears) the bits of pixels left to right, both included.
void setBits(std::uint64_t* words, int left, int right, bool on = true) {
    const int first = left / 64, last = right / 64;
    std::uint64_t from = ~std::uint64_t(0) << (left % 64);
    const std::uint64_t to = ~std::uint64_t(0) >> (63 - right % 64);
    auto apply = [on](std::uint64_t& word, std::uint64_t bits) { word = on ? word | bits : word & ~bits; };
    if (first == last) {
        apply(words[first], from & to);
        return;
    }
    apply(words[first], from);
    for (int w = first + 1; w < last; ++w)
        apply(words[w], ~std::uint64_t(0));
    apply(words[last], to);
}

int findRoot(int* parent, int i) {
    while (parent[i] != i) {
        parent[i] = parent[parent[i]];
        i = parent[i];
    }
    return i;
}

// Uninitialised memory for the runs. Large tables are asked for in huge pages: faulting in a fresh
// table 4 KB at a time costs more than the labelling itself.
void* allocateRoom(std::size_t bytes) {
    constexpr std::size_t kHugePage = std::size_t(2) << 20;
    return bytes < kHugePage ? std::malloc(bytes) : platform::allocateHugePages(bytes);
}

} // namespace

bool RegionLabels::makeRoom(std::size_t need) {
    if (need <= room_)
        return true;
    runs_.reset(static_cast<Run*>(allocateRoom(need * sizeof(Run))));
    parent_.reset(static_cast<int*>(allocateRoom(need * sizeof(int))));
    room_ = runs_ && parent_ ? need : 0;
    return room_ != 0;
}

bool RegionLabels::fill(QImage& image, const pixelscan::RowScanner& scanner, QPoint seed,
                        std::vector<RowRun>& painted, QRect& bounds) {
    const int width = image.width();
    const int height = image.height();
    uchar* const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    auto rowAt = [bits, stride](int y) { return reinterpret_cast<quint32*>(bits + y * stride); };

    std::sort(painted.begin(), painted.end(), [](const RowRun& a, const RowRun& b) { return a.y < b.y; });
    const int wordCount = (width + 63) / 64;
    words_.resize(std::size_t(wordCount));
    previousWords_.resize(std::size_t(wordCount));
    rows_.resize(std::size_t(height));
    // Room for as many runs as the picture can hold, up to the cap, taken at once: pages never
    // written cost nothing, and the table is never copied.
    const std::size_t mostPerRow = std::size_t(width + 1) / 2; // runs are at least one pixel apart
    if (!makeRoom(std::min(maxRuns_, mostPerRow * std::size_t(height))))
        return false;

    // Pass 1: the runs of every row, joined to the runs they touch in the row above.
    int count = 0;
    auto nextPainted = painted.cbegin();
    for (int y = 0; y < height; ++y) {
        scanner.matchBits(rowAt(y), width, words_.data());
        for (; nextPainted != painted.cend() && nextPainted->y == y; ++nextPainted)
            setBits(words_.data(), nextPainted->left, nextPainted->right);
        if (y > 0 && words_ == previousWords_) {
            rows_[std::size_t(y)] = rows_[std::size_t(y) - 1];
            continue;
        }
        words_.swap(previousWords_);

        if (std::size_t(count) + mostPerRow > room_)
            return false;
        const int n = extractRuns(previousWords_.data(), wordCount, runs_.get() + count);
        const int first = count, end = count + n;
        rows_[std::size_t(y)] = {first, end};
        // Each run takes the root of the first run above that it touches, and any further run above
        // it touches is joined to that.
        const Run* const runs = runs_.get();
        int* const parent = parent_.get();
        int i = y > 0 ? rows_[std::size_t(y) - 1].first : 0;
        const int above = y > 0 ? rows_[std::size_t(y) - 1].end : 0;
        for (int j = first; j < end; ++j) {
            const Run c = runs[j];
            while (i < above && runs[i].right < c.left)
                ++i;
            if (i == above || runs[i].left > c.right) {
                parent[j] = j;
                continue;
            }
            int root = findRoot(parent, i);
            parent[j] = root;
            int k = i + 1;
            for (; k < above && runs[k].left <= c.right; ++k) {
                const int other = findRoot(parent, k);
                if (other < root) {
                    parent[root] = other;
                    root = other;
                } else if (other > root) {
                    parent[other] = root;
                }
            }
            i = k - 1; // the last run above that it touches may touch the next run too
        }
        count = end;
    }

    // Pass 2: every run's link is made to point at its root, in order (a link always points to a
    // run already done), and the runs whose root is the seed's are painted. The root is the first
    // run of its region, so the rows above its row are left out. A block of rows sharing their runs
    // is sorted out once, into a mask of the pixels to paint.
    const Run* const runs = runs_.get();
    int* const parent = parent_.get();
    const RowRuns& seedRow = rows_[std::size_t(seed.y())];
    const int seedRun = int(std::upper_bound(runs + seedRow.first, runs + seedRow.end, seed.x(),
                                             [](int x, const Run& r) { return x < r.left; }) -
                            runs) -
                        1;
    const int root = findRoot(parent, seedRun);
    const int rootRow = int(std::partition_point(rows_.cbegin(), rows_.cend(),
                                                 [root](const RowRuns& r) { return r.end <= root; }) -
                            rows_.cbegin());
    std::uint64_t* const mask = words_.data();
    nextPainted = std::lower_bound(painted.cbegin(), painted.cend(), rootRow,
                                   [](const RowRun& r, int row) { return r.y < row; });
    bool painting = false;
    int minX = width, maxX = -1, maxY = rootRow;
    for (int y = rootRow; y < height; ++y) {
        auto paintedEnd = nextPainted;
        while (paintedEnd != painted.cend() && paintedEnd->y == y)
            ++paintedEnd;
        const RowRuns rowRuns = rows_[std::size_t(y)];
        if (y == rootRow || rowRuns.first != rows_[std::size_t(y) - 1].first ||
            rowRuns.end != rows_[std::size_t(y) - 1].end) {
            int firstOwn = -1, lastOwn = -1;
            for (int i = rowRuns.first; i < rowRuns.end; ++i) {
                const int r = parent[parent[i]];
                parent[i] = r;
                if (r == root) {
                    firstOwn = firstOwn < 0 ? i : firstOwn;
                    lastOwn = i;
                }
            }
            painting = firstOwn >= 0;
            if (painting) {
                minX = std::min(minX, runs[firstOwn].left);
                maxX = std::max(maxX, runs[lastOwn].right);
                if (rowRuns.end - rowRuns.first > wordCount) {
                    // Many runs: the colour's pixels in one sweep, less the other regions' runs.
                    scanner.matchBits(rowAt(y), width, mask);
                    for (auto p = nextPainted; p != paintedEnd; ++p)
                        setBits(mask, p->left, p->right);
                    for (int i = firstOwn; i <= lastOwn; ++i)
                        if (parent[i] != root)
                            setBits(mask, runs[i].left, runs[i].right, false);
                    if (firstOwn > rowRuns.first)
                        setBits(mask, 0, runs[firstOwn].left - 1, false);
                    if (lastOwn < rowRuns.end - 1)
                        setBits(mask, runs[lastOwn].right + 1, width - 1, false);
                } else {
                    std::fill_n(mask, wordCount, 0);
                    for (int i = firstOwn; i <= lastOwn; ++i)
                        if (parent[i] == root)
                            setBits(mask, runs[i].left, runs[i].right);
                }
            }
        }
        nextPainted = paintedEnd;
        if (painting) {
            scanner.paintMasked(rowAt(y), mask, width);
            maxY = y;
        }
    }
    bounds = QRect(QPoint(minX, rootRow), QPoint(maxX, maxY));
    return true;
}

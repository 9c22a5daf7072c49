#pragma once

#include "tools/pixelscan.h"

#include <QImage>
#include <QPoint>
#include <QRect>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

// A run of pixels in one row, both ends included.
struct RowRun {
    int y;
    int left;
    int right;
};

// The paint bucket's fill for large, intricate regions: one pass down the picture lists every run
// of the old colour and joins the runs that touch across rows (union-find), a second pass paints
// the runs joined to the seed's. Both passes read the picture in order, so they stay fast where a
// seed fill would jump between distant rows for every short run. Rows just like the row above
// (inside a plain area or a corridor) add no runs. Keeps its room between fills.
class RegionLabels {
public:
    // 12 bytes each: the default cap keeps the tables near 100 MB.
    static constexpr std::size_t kMaxRuns = std::size_t(1) << 23;

    explicit RegionLabels(std::size_t maxRuns = kMaxRuns) : maxRuns_(std::min(maxRuns, kMaxRuns)) {}

    // Paints the 4-connected region of the scanner's colour around seed (a pixel of that colour, or
    // one inside a run of `painted`) in a Format_RGB32 image with the scanner's paint, and sets
    // bounds to the rectangle of the region. `painted` lists whole runs (each as long as the colour
    // reached in its row) already painted, which count as the colour; it is sorted on the way.
    // Returns false, having written nothing, when the picture would need more than maxRuns runs.
    bool fill(QImage& image, const pixelscan::RowScanner& scanner, QPoint seed, std::vector<RowRun>& painted,
              QRect& bounds);

private:
    struct Run {
        int left;
        int right;
    };
    struct Free {
        void operator()(void* p) const { std::free(p); }
    };

    // The runs of one row: runs_[first] to runs_[end - 1]. A row just like the one above shares its
    // runs, which then stand for a block of rows.
    struct RowRuns {
        int first;
        int end;
    };

    // Room for at least `need` runs (what was listed is dropped); false when there is no memory for it.
    bool makeRoom(std::size_t need);

    // Past the runs listed, uninitialised.
    std::unique_ptr<Run[], Free> runs_;
    std::unique_ptr<int[], Free> parent_; // union-find links: always to a run listed earlier, or to itself
    std::size_t room_ = 0;
    std::size_t maxRuns_;
    std::vector<RowRuns> rows_;
    std::vector<std::uint64_t>
        words_; // the colour's pixels in the current row, a bit each; then what to paint
    std::vector<std::uint64_t> previousWords_; // in the row above
};

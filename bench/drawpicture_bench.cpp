// The document view's redraw (one scaled drawPicture of the visible part of a large picture into the
// canvas) against a plain copy of the view's pixels, and the picture rotations.
#include "bench/view_pictures.h"
#include "platform/graphics.h"
#include "platform/picture.h"
#include "platform/pictureops.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

constexpr int kPictureSide = 4096;
constexpr int kViewWidth = 1024, kViewHeight = 768;

platform::PicturePtr largePicture() {
    static const platform::PicturePtr picture = benchview::noisePicture(kPictureSide);
    return picture;
}

// The floor: copying the view's pixels row by row out of the picture.
void BM_ViewMemcpy(benchmark::State& state) {
    const auto source = largePicture();
    auto view = platform::Picture::create(kViewWidth, kViewHeight);
    for (auto _ : state)
        benchview::copyViewRows(source->image(), 1000, 1000, view->image());
    state.SetBytesProcessed(state.iterations() * kViewWidth * kViewHeight * 4);
}
BENCHMARK(BM_ViewMemcpy);

// The floor at zoom 0.25: the view samples every fourth pixel of every fourth row, and every cache
// line of a sampled row holds samples, so the 768 sampled rows must be read whole.
void BM_QuarterViewRowsMemcpy(benchmark::State& state) {
    const auto source = largePicture();
    QImage scratch(kPictureSide, 1, QImage::Format_RGB32);
    for (auto _ : state) {
        for (int y = 0; y < kViewHeight; ++y)
            std::memcpy(scratch.bits(), source->image().constScanLine(4 * y + 2), kPictureSide * 4);
        benchmark::DoNotOptimize(scratch.constBits());
    }
    state.SetBytesProcessed(state.iterations() * qint64(kPictureSide) * kViewHeight * 4);
}
BENCHMARK(BM_QuarterViewRowsMemcpy);

// Zoom in percent: 25 shows the whole picture width, 1600 a 64 x 48 pixel corner of it.
void BM_DrawPictureZoomed(benchmark::State& state) {
    const double zoom = state.range(0) / 100.0;
    const auto source = largePicture();
    auto view = platform::Picture::create(kViewWidth, kViewHeight);
    const int sourceWidth = int(kViewWidth / zoom), sourceHeight = int(kViewHeight / zoom);
    const int scroll = zoom < 1 ? 0 : 1000;
    for (auto _ : state) {
        view->graphics().drawPicture(*source, 0, 0, kViewWidth, kViewHeight, scroll, scroll, sourceWidth,
                                     sourceHeight);
        benchmark::DoNotOptimize(view->image().constBits());
    }
    state.SetBytesProcessed(state.iterations() * kViewWidth * kViewHeight * 4);
}
BENCHMARK(BM_DrawPictureZoomed)->Arg(25)->Arg(100)->Arg(1600);

// A line or shape commit: a stroke picture with a mask, blended into the whole document.
void BM_DrawPictureMasked(benchmark::State& state) {
    const auto source = largePicture();
    auto stroke = platform::Picture::create(kPictureSide, kPictureSide);
    auto mask = stroke->mask(true);
    mask->graphics().useOldRenderer = true;
    mask->graphics().penWidth = mask->graphics().penHeight = 12;
    mask->graphics().drawLine(0, 0, kPictureSide, kPictureSide);
    auto document = source->clone();
    for (auto _ : state) {
        document->graphics().drawPicture(*stroke, 0, 0);
        benchmark::DoNotOptimize(document->image().constBits());
    }
    state.SetBytesProcessed(state.iterations() * qint64(kPictureSide) * kPictureSide * 4);
}
BENCHMARK(BM_DrawPictureMasked)->Unit(benchmark::kMillisecond);

void BM_Rotate30(benchmark::State& state) {
    const auto source = largePicture();
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::rotate(*source, 30, platform::RGB(255, 255, 255)));
}
BENCHMARK(BM_Rotate30)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Rotate90(benchmark::State& state) {
    const auto source = largePicture();
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::rotate90(*source));
}
BENCHMARK(BM_Rotate90)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();

// The image commands' pixel work on a 4096 x 4096 picture: one live-preview step of Brightness and
// Fade against one plain copy of the same pixels, and the whole-picture operations (rotation by 30
// degrees, Image Size to 50 % and 200 %, flips, quarter turns) that bench/commands_compare.sh
// sets beside libvips and ImageMagick.
//   commands_bench [benchmark options]
//   commands_bench --write-picture FILE.png     writes the benchmark picture and exits
#include "commands/imagemath.h"
#include "commands/pixelblend.h"
#include "commands/scaling.h"
#include "platform/pictureops.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string_view>

namespace {

constexpr int kSide = 4096;

using platform::Picture;
using platform::PicturePtr;

// Smooth colour gradients with a little deterministic noise: a photograph-like picture, so the
// command-line tools' PNG reading of the same picture is neither trivial nor pathological.
PicturePtr makePicture(std::uint32_t seed = 1) {
    PicturePtr picture = Picture::create(kSide, kSide);
    QImage& image = picture->image();
    for (int y = 0; y < kSide; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kSide; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int noise = int(seed >> 28) - 8;
            line[x] = qRgb(std::clamp(x / 16 + noise, 0, 255), std::clamp(y / 16 + noise, 0, 255),
                           std::clamp((x + y) / 32 + noise, 0, 255));
        }
    }
    return picture;
}

const Picture& picture() {
    static const PicturePtr shared = makePicture();
    return *shared;
}

void setPixels(benchmark::State& state, qint64 pixels) {
    state.SetBytesProcessed(state.iterations() * pixels * qint64(sizeof(QRgb)));
}

// --- The yardsticks ------------------------------------------------------------------------------

// Copying every pixel into a picture that exists already.
void memcpyPixels(benchmark::State& state) {
    const QImage& source = picture().image();
    QImage dest = source.copy();
    for (auto _ : state) {
        std::memcpy(dest.bits(), source.constBits(), size_t(source.sizeInBytes()));
        benchmark::ClobberMemory();
    }
    setPixels(state, qint64(kSide) * kSide);
}
BENCHMARK(memcpyPixels)->Name("copy/memcpy")->Unit(benchmark::kMillisecond)->UseRealTime();

// A deep copy into a new picture (what a preview step that clones a history state pays first).
void clonePicture(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::clonePicture(picture()));
    setPixels(state, qint64(kSide) * kSide);
}
BENCHMARK(clonePicture)->Name("copy/clone")->Unit(benchmark::kMillisecond)->UseRealTime();

// --- Live-preview steps ----------------------------------------------------------------------------

// Brightness of the whole picture: the shown pixels blended into the document picture in place.
void brightnessStep(benchmark::State& state) {
    const QImage& shown = picture().image();
    QImage document = shown.copy();
    int value = 0;
    for (auto _ : state) {
        const commands::BrightnessBlend blend = commands::brightnessBlend(value);
        commands::blendTowardGrey(shown, shown.rect(), document, {0, 0}, blend.level, blend.towardWhite);
        benchmark::ClobberMemory();
        value = (value + 7) % 101;
    }
    setPixels(state, qint64(kSide) * kSide);
}
BENCHMARK(brightnessStep)->Name("preview/brightness")->Unit(benchmark::kMillisecond)->UseRealTime();

// Fade where the last change covered the whole picture (the worst case: nothing to skip).
void fadeStep(benchmark::State& state) {
    static const PicturePtr older = makePicture(2);
    const QImage& newer = picture().image();
    QImage document = newer.copy();
    int opacity = 0;
    for (auto _ : state) {
        commands::blendPictures(older->image(), newer, document, document.rect(),
                                commands::fadeLevel(opacity));
        benchmark::ClobberMemory();
        opacity = (opacity + 7) % 101;
    }
    setPixels(state, qint64(kSide) * kSide);
}
BENCHMARK(fadeStep)->Name("preview/fade")->Unit(benchmark::kMillisecond)->UseRealTime();

// --- Whole-picture operations ------------------------------------------------------------------------

template <typename Operation> void wholePicture(benchmark::State& state, Operation&& operation) {
    for (auto _ : state) {
        PicturePtr result = operation(picture());
        if (!result) {
            state.SkipWithError("no result");
            return;
        }
        benchmark::DoNotOptimize(result);
    }
    setPixels(state, qint64(kSide) * kSide);
}

void rotate30(benchmark::State& state) {
    wholePicture(state,
                 [](const Picture& p) { return platform::rotate(p, 30, platform::RGB(255, 255, 255)); });
}
BENCHMARK(rotate30)->Name("op/rotate30")->Unit(benchmark::kMillisecond)->UseRealTime();

void rotate90(benchmark::State& state) {
    wholePicture(state, [](const Picture& p) { return platform::rotate270(p); });
}
BENCHMARK(rotate90)->Name("op/rotate90")->Unit(benchmark::kMillisecond)->UseRealTime();

void rotate180(benchmark::State& state) {
    wholePicture(state, [](const Picture& p) { return platform::rotate180(p); });
}
BENCHMARK(rotate180)->Name("op/rotate180")->Unit(benchmark::kMillisecond)->UseRealTime();

void resizeHalf(benchmark::State& state) {
    wholePicture(state, [](const Picture& p) { return commands::scalePicture(p, kSide / 2, kSide / 2); });
}
BENCHMARK(resizeHalf)->Name("op/resize50")->Unit(benchmark::kMillisecond)->UseRealTime();

void resizeDouble(benchmark::State& state) {
    wholePicture(state, [](const Picture& p) { return commands::scalePicture(p, kSide * 2, kSide * 2); });
}
BENCHMARK(resizeDouble)->Name("op/resize200")->Unit(benchmark::kMillisecond)->UseRealTime();

void flipHorizontal(benchmark::State& state) {
    wholePicture(state, [](const Picture& p) { return platform::mirrorHorizontal(p); });
}
BENCHMARK(flipHorizontal)->Name("op/fliphor")->Unit(benchmark::kMillisecond)->UseRealTime();

void flipVertical(benchmark::State& state) {
    wholePicture(state, [](const Picture& p) { return platform::mirrorVertical(p); });
}
BENCHMARK(flipVertical)->Name("op/flipver")->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == "--write-picture")
        return picture().image().save(QString::fromLocal8Bit(argv[2]), "PNG") ? 0 : 1;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

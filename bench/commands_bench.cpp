// The image commands' pixel work on a 4096 x 4096 picture: one live-preview step of Brightness and
// Fade against one plain copy of the same pixels, and the whole-picture operations (rotation by 30
// degrees, Image Size to 50 % and 200 %, flips, quarter turns) that bench/commands_compare.sh
// sets beside libvips and ImageMagick.
// The window/ cases run the same steps and commands on a document window (1024 x 768 canvas at
// 100 %), view redraw and history included.
//   commands_bench [benchmark options]
//   commands_bench --write-picture FILE.png     writes the benchmark picture and exits
#include "app/subsystemwiring.h"
#include "commands/imagemath.h"
#include "commands/livepreview.h"
#include "commands/pixelblend.h"
#include "commands/rotatecanvasdialog.h"
#include "commands/scaling.h"
#include "document/paintingwindow.h"
#include "platform/controls.h"
#include "platform/pictureops.h"
#include "platform/scriptedseams.h"
#include "session/preferencesmodule.h"
#include "session/tessivarmodule.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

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

// Quarter turns each way against a deep copy of the same picture, timed in the same iterations so
// that a busy machine weighs on both alike; the counters are the turns' times in copies.
void quarterTurnsAgainstCopy(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Clock::duration copy{}, counterClockwise{}, clockwise{};
    const auto timed = [&](Clock::duration& total, auto&& operation) {
        const auto start = Clock::now();
        PicturePtr result = operation(picture());
        total += Clock::now() - start;
        benchmark::DoNotOptimize(result);
        return result != nullptr;
    };
    for (auto _ : state) {
        const auto start = Clock::now();
        if (!timed(copy, platform::clonePicture) || !timed(counterClockwise, platform::rotate90) ||
            !timed(clockwise, platform::rotate270)) {
            state.SkipWithError("no result");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    const double copySeconds = std::chrono::duration<double>(copy).count();
    state.counters["ccw_per_copy"] = std::chrono::duration<double>(counterClockwise).count() / copySeconds;
    state.counters["cw_per_copy"] = std::chrono::duration<double>(clockwise).count() / copySeconds;
}
BENCHMARK(quarterTurnsAgainstCopy)
    ->Name("op/rotate90_vs_copy")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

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

// --- On a document window ------------------------------------------------------------------------

platform::ScriptedSeams& seams() {
    static platform::ScriptedSeams scripted = [] {
        platform::ScriptedSeams s;
        s.screen = QRect(0, 0, 4000, 3000);
        return s;
    }();
    static platform::ScopedSeams installed(scripted);
    return scripted;
}

// A document window showing the benchmark picture, with a second history state (a change over the
// whole picture) for the fade; the history keeps two states, as each holds its own picture.
PaintingWindow& window() {
    static PaintingWindow* w = [] {
        seams();
        PreferencesModule::loadDefaultPreferences();
        PreferencesModule::pMaximumHistoryStates = 1;
        TessivarModule::pictureBeingOpened = makePicture(3);
        PaintingWindow* made = platform::Window::create<PaintingWindow>();
        made->setSize(1024 + made->WindowWidthMinusCanvasWidth, 768 + made->windowHeightMinusCanvasHeight);
        return made;
    }();
    return *w;
}

// Shows the benchmark picture as the newest state, after a state that differs from it everywhere.
void resetWindow(PaintingWindow& w) {
    static const PicturePtr older = makePicture(2);
    w.setPTo(older);
    w.appendCurrentStateToHistory();
    w.setPTo(platform::clonePicture(picture()));
    w.appendCurrentStateToHistory();
    w.updateCanvas();
}

void windowBrightnessStep(benchmark::State& state) {
    PaintingWindow& w = window();
    resetWindow(w);
    commands::beginBrightnessPreview(w);
    int value = 0;
    for (auto _ : state) {
        commands::previewBrightness(w, value);
        value = (value + 7) % 101;
    }
    commands::cancelPreview(w);
    setPixels(state, qint64(kSide) * kSide);
}
BENCHMARK(windowBrightnessStep)->Name("window/brightness")->Unit(benchmark::kMillisecond)->UseRealTime();

void windowFadeStep(benchmark::State& state) {
    PaintingWindow& w = window();
    resetWindow(w);
    commands::beginFadePreview(w);
    int opacity = 0;
    for (auto _ : state) {
        commands::previewFade(w, opacity);
        opacity = (opacity + 7) % 101;
    }
    commands::cancelPreview(w);
    setPixels(state, qint64(kSide) * kSide);
}
BENCHMARK(windowFadeStep)->Name("window/fade")->Unit(benchmark::kMillisecond)->UseRealTime();

// A whole command: the picture turned or flipped, installed, shown and recorded. The old picture's
// pixels are freed inside it too (recording the new state lets go of the last hold on them), as
// the user waits for that; only the reset to the starting picture goes untimed. The reset takes
// several times as long as a turn or a flip, so each repetition runs a fixed count of commands
// instead of filling the timed minimum.
constexpr int kWindowCommandsTimed = 10;

template <typename Command> void windowCommand(benchmark::State& state, Command&& command) {
    PaintingWindow& w = window();
    for (auto _ : state) {
        state.PauseTiming();
        resetWindow(w);
        state.ResumeTiming();
        command(w);
    }
    setPixels(state, qint64(kSide) * kSide);
}

void windowRotate30(benchmark::State& state) {
    windowCommand(state, [](PaintingWindow& w) {
        seams().modalScripts.push_back([](platform::Window& dialog) {
            auto& rotate = static_cast<RotateCanvasDialog&>(dialog);
            rotate.DegreesField->setText("30");
            rotate.PushButton1->push();
        });
        w._ImageRotateArbitrary_Action();
    });
}
BENCHMARK(windowRotate30)
    ->Name("window/rotate30")
    ->Iterations(kWindowCommandsTimed)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void windowRotate90(benchmark::State& state) {
    windowCommand(state, [](PaintingWindow& w) { w._ImageRotate90CW_Action(); });
}
BENCHMARK(windowRotate90)
    ->Name("window/rotate90")
    ->Iterations(kWindowCommandsTimed)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void windowFlip(benchmark::State& state) {
    windowCommand(state, [](PaintingWindow& w) { w._ImageFlipCanvasHorizontal_Action(); });
}
BENCHMARK(windowFlip)
    ->Name("window/fliphor")
    ->Iterations(kWindowCommandsTimed)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == "--write-picture")
        return picture().image().save(QString::fromLocal8Bit(argv[2]), "PNG") ? 0 : 1;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    installSubsystemHooks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The document window's view and history on a 4096 x 4096 picture: a whole-view redraw at
// 25 %, 100 % and 1600 % against a plain copy of the visible area's pixels, a drag step's redraw
// against the whole view, and appending a history state against a copy of the picture.
#include "app/subsystemwiring.h"
#include "bench/view_pictures.h"
#include "document/paintingwindow.h"
#include "session/preferencesmodule.h"
#include "session/tessivarmodule.h"

#include "platform/canvas.h"
#include "platform/graphics.h"
#include "platform/picture.h"
#include "platform/scriptedseams.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

constexpr int kPictureSide = 4096;
constexpr int kCanvasWidth = 1024, kCanvasHeight = 768;

// One document window showing the picture in a 1024 x 768 canvas, scrolled into the middle.
PaintingWindow& window(double zoom) {
    static platform::ScriptedSeams seams = [] {
        platform::ScriptedSeams s;
        s.screen = QRect(0, 0, 4000, 3000);
        return s;
    }();
    static platform::ScopedSeams installed(seams);
    static PaintingWindow* w = [] {
        PreferencesModule::loadDefaultPreferences();
        TessivarModule::pictureBeingOpened = benchview::noisePicture(kPictureSide);
        return platform::Window::create<PaintingWindow>();
    }();
    if (w->currentZoom != zoom) {
        w->lastClickPositionXAdjustedForScrolling = kPictureSide / 2;
        w->lastClickPositionYAdjustedForScrolling = kPictureSide / 2;
        w->setCurrentZoomTo(zoom);
    }
    w->setSize(kCanvasWidth + w->WindowWidthMinusCanvasWidth,
               kCanvasHeight + w->windowHeightMinusCanvasHeight);
    w->updateCanvas();
    return *w;
}

// The yardstick: copying the visible area's pixels row by row out of the picture.
void BM_CopyVisibleArea(benchmark::State& state) {
    const platform::PicturePtr source = window(1).p;
    auto view = platform::Picture::create(kCanvasWidth, kCanvasHeight);
    for (auto _ : state)
        benchview::copyViewRows(source->image(), 1500, 1500, view->image());
    state.SetBytesProcessed(state.iterations() * kCanvasWidth * kCanvasHeight * 4);
}
BENCHMARK(BM_CopyVisibleArea);

// The whole view, as a scroll or a Paint redraws it; the argument is the zoom in percent.
void BM_RedrawWholeView(benchmark::State& state) {
    PaintingWindow& w = window(state.range(0) / 100.0);
    for (auto _ : state)
        w.updateCanvas();
    state.SetBytesProcessed(state.iterations() * kCanvasWidth * kCanvasHeight * 4);
}
BENCHMARK(BM_RedrawWholeView)->Arg(25)->Arg(100)->Arg(1600);

// One pencil drag step: a short segment drawn into the picture and its rectangle redrawn.
void BM_DragStep(benchmark::State& state) {
    PaintingWindow& w = window(state.range(0) / 100.0);
    const int x = w.distanceScrolledX + 20, y = w.distanceScrolledY + 20;
    for (auto _ : state) {
        w.p->graphics().drawLine(x, y, x + 3, y + 2);
        w.updateCanvas(x, y, 3, 2);
    }
}
BENCHMARK(BM_DragStep)->Arg(25)->Arg(100)->Arg(1600);

// Appending a history state, then the first drawing into the picture afterwards (which is where
// the picture's pixels are copied), against a plain copy of the picture.
void BM_AppendHistoryState(benchmark::State& state) {
    PaintingWindow& w = window(1);
    for (auto _ : state)
        w.appendCurrentStateToHistory();
}
BENCHMARK(BM_AppendHistoryState);

// The argument is the history limit: each state keeps its own 64 MB picture. The append (untimed)
// takes some 9 ms against the drawing's 10 us, so filling the usual timed minimum took about
// 50,000 appends and eight minutes a case; 200 drawings give a steady figure.
void BM_FirstDrawingAfterAppend(benchmark::State& state) {
    PaintingWindow& w = window(1);
    PreferencesModule::pMaximumHistoryStates = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        w.appendCurrentStateToHistory();
        state.ResumeTiming();
        w.p->graphics().fillRect(10, 10, 2, 2);
    }
    PreferencesModule::pMaximumHistoryStates = 50;
}
BENCHMARK(BM_FirstDrawingAfterAppend)->Arg(2)->Arg(50)->Iterations(200);

void BM_ClonePicture(benchmark::State& state) {
    const platform::PicturePtr p = window(1).p;
    for (auto _ : state)
        benchmark::DoNotOptimize(p->clone());
}
BENCHMARK(BM_ClonePicture);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    installSubsystemHooks();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

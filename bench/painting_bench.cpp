// Painting on a 4096 x 4096 picture at zoom 1: one marching-ants frame and one pencil drag step,
// each against one plain copy of the whole picture, the cost of touching every pixel once. Both
// should cost a small fraction of it, since they touch only the visible or the changed rectangle.
//   painting_bench [benchmark options]
#include "app/preferencesmodule.h"
#include "app/tessivarimages.h"
#include "app/tessivarmodule.h"
#include "document/paintingwindow.h"
#include "platform/canvas.h"
#include "platform/keyboard.h"
#include "platform/rgbsurface.h"
#include "platform/ticks.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

constexpr int kSide = 4096;

qint64 fakeTicks = 1000;

PaintingWindow* openLargeDocument() {
    TessivarModule::newPictureWidth = kSide;
    TessivarModule::newPictureHeight = kSide;
    TessivarModule::pictureBeingOpened = nullptr;
    return platform::Window::create<PaintingWindow>();
}

void closeDocument(PaintingWindow* w) {
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_CopyWholePicture(benchmark::State& state) {
    PaintingWindow* w = openLargeDocument();
    for (auto _ : state)
        benchmark::DoNotOptimize(w->p->clone());
    closeDocument(w);
}
BENCHMARK(BM_CopyWholePicture)->Unit(benchmark::kMicrosecond);

// One timer step of the ants around a selection of the whole picture: the view redrawn, four strips.
void BM_MarchingAntsFrame(benchmark::State& state) {
    PaintingWindow* w = openLargeDocument();
    w->performSelectAllAction(true);
    for (auto _ : state) {
        fakeTicks += 5;
        w->MarqueeTimer_Action();
    }
    state.counters["canvas_pixels"] = double(w->Canvas1->width()) * w->Canvas1->height();
    closeDocument(w);
}
BENCHMARK(BM_MarchingAntsFrame)->Unit(benchmark::kMicrosecond);

// One drag event of a thickness-12 pencil stroke, without and with a selection of the whole picture
// (whose copy of the pixels follows the stroke).
void BM_PencilDragStep(benchmark::State& state) {
    PaintingWindow* w = openLargeDocument();
    if (state.range(0) != 0)
        w->performSelectAllAction(true);
    w->setSelectedToolTo("PencilTool");
    if (state.range(0) != 0) {
        w->performSelectAllAction(true);
        w->updateSelectionPicture();
    }
    w->setCurrentToolThicknessTo(12);
    platform::Keyboard::setMouseDown(true);
    w->Canvas1->moveMouse(100, 100);
    w->Canvas1->pressMouse(100, 100);
    // The first step also parts the picture from the history's copy of it: not a cost per step.
    w->Canvas1->moveMouse(101, 100);
    int x = 100;
    for (auto _ : state) {
        x = x >= 300 ? 100 : x + 3;
        w->Canvas1->moveMouse(x, 100 + x % 7);
    }
    state.counters["stroke_drawn"] = w->p->rgbSurface().pixel(150, 100) == platform::RGB(0, 0, 0);
    state.counters["picture_side"] = w->p->width();
    w->Canvas1->releaseMouse(x, 100);
    platform::Keyboard::setMouseDown(false);
    closeDocument(w);
}
BENCHMARK(BM_PencilDragStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The first drag step of a stroke right after a history state was recorded: the picture is shared
// with that state until the pencil writes into it, so this step also pays for one copy of it.
void BM_FirstPencilStepOfAStroke(benchmark::State& state) {
    PaintingWindow* w = openLargeDocument();
    w->setCurrentToolThicknessTo(12);
    platform::Keyboard::setMouseDown(true);
    w->Canvas1->moveMouse(100, 100);
    w->Canvas1->pressMouse(100, 100);
    int x = 100;
    for (auto _ : state) {
        state.PauseTiming();
        w->appendCurrentStateToHistory();
        x = x >= 300 ? 100 : x + 3;
        state.ResumeTiming();
        w->Canvas1->moveMouse(x, 100);
    }
    w->Canvas1->releaseMouse(x, 100);
    platform::Keyboard::setMouseDown(false);
    closeDocument(w);
}
BENCHMARK(BM_FirstPencilStepOfAStroke)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::setTickSource([] { return fakeTicks; });
    PreferencesModule::loadDefaultPreferences();
    PreferencesModule::pMaximumHistoryStates = 2;
    TessivarImages::loadEditorImages();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

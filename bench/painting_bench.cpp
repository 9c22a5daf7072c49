// Painting on a 4096 x 4096 picture at zoom 1 with the default history limit, against one plain
// copy of the whole picture: a marching-ants frame, a pencil drag step, a short stroke with its
// history state, Undo and Redo, and the history's memory after 50 strokes.
//   painting_bench [benchmark options]
#include "app/subsystemwiring.h"
#include "document/paintingwindow.h"
#include "platform/canvas.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/rgbsurface.h"
#include "platform/ticks.h"
#include "session/preferencesmodule.h"
#include "session/tessivarimages.h"
#include "session/tessivarmodule.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

constexpr int kSide = 4096;

qint64 fakeTicks = 1000;

PaintingWindow* openLargeDocument() {
    TessivarModule::newPictureWidth = kSide;
    TessivarModule::newPictureHeight = kSide;
    TessivarModule::pictureBeingOpened = nullptr;
    return platform::Window::create<PaintingWindow>();
}

// Closes without the save-changes prompt, whose modal loop would wait for an answer forever.
void closeDocument(PaintingWindow* w) {
    w->changesHaveBeenMadeSinceFileWasLastSaved = false;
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

// The yardstick of the history goals: one copy of the picture into memory already in use.
void BM_CopyWholePictureWarm(benchmark::State& state) {
    PaintingWindow* w = openLargeDocument();
    const platform::PicturePtr target = w->p->clone();
    for (auto _ : state) {
        std::memcpy(target->image().bits(), std::as_const(*w->p).image().constBits(),
                    std::size_t(w->p->image().sizeInBytes()));
        benchmark::ClobberMemory();
    }
    closeDocument(w);
}
BENCHMARK(BM_CopyWholePictureWarm)->Unit(benchmark::kMicrosecond);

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
    w->setSelectedToolTo("PencilTool");
    if (state.range(0) != 0) {
        w->performSelectAllAction(true);
        w->updateSelectionPicture();
    }
    w->setCurrentToolThicknessTo(12);
    platform::Keyboard::setMouseDown(true);
    w->Canvas1->moveMouse(100, 100);
    w->Canvas1->pressMouse(100, 100);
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

// A short pencil stroke as the user makes it: press, 8 drag steps, release, and the history state
// the release records. Strokes go to places spread over the view, each changing a few tiles.
int strokeNumber = 0;
void shortStroke(PaintingWindow& w) {
    const int n = strokeNumber++;
    // Inside the canvas, so that no step scrolls the view.
    const int x = 10 + (n * 397) % std::max(1, w.Canvas1->width() - 50);
    const int y = 10 + (n * 131) % std::max(1, w.Canvas1->height() - 20);
    w.Canvas1->moveMouse(x, y);
    w.Canvas1->pressMouse(x, y);
    for (int step = 1; step <= 8; ++step)
        w.Canvas1->moveMouse(x + 3 * step, y + step % 3);
    w.Canvas1->releaseMouse(x + 24, y + 2);
}

PaintingWindow* strokeDocument() {
    PaintingWindow* w = openLargeDocument();
    w->setSelectedToolTo("PencilTool");
    w->setCurrentToolThicknessTo(3);
    return w;
}

long residentBytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

void BM_ShortStroke(benchmark::State& state) {
    PaintingWindow* w = strokeDocument();
    platform::Keyboard::setMouseDown(true);
    for (auto _ : state)
        shortStroke(*w);
    platform::Keyboard::setMouseDown(false);
    state.counters["states"] = double(w->history.size() - 1);
    closeDocument(w);
}
BENCHMARK(BM_ShortStroke)->Unit(benchmark::kMicrosecond);

// The first drag step of a stroke right after a history state was recorded.
void BM_FirstPencilStepOfAStroke(benchmark::State& state) {
    PaintingWindow* w = strokeDocument();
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

// Recording the state after a small change by a writer that does not say where it drew (the
// change itself untimed): every tile is compared, the worst case of a small change.
void BM_AppendAfterUntrackedSmallChange(benchmark::State& state) {
    PaintingWindow* w = strokeDocument();
    for (auto _ : state) {
        state.PauseTiming();
        const int n = strokeNumber++;
        w->p->graphics().drawLine(40 + (n * 397) % 3900, 40, 60 + (n * 397) % 3900, 45);
        state.ResumeTiming();
        w->appendCurrentStateToHistory();
    }
    closeDocument(w);
}
BENCHMARK(BM_AppendAfterUntrackedSmallChange)->Unit(benchmark::kMicrosecond);

// Undo and then Redo of one short stroke, with the view redrawn as the user sees it.
void BM_UndoRedo(benchmark::State& state) {
    PaintingWindow* w = strokeDocument();
    platform::Keyboard::setMouseDown(true);
    for (int i = 0; i < 3; ++i)
        shortStroke(*w);
    platform::Keyboard::setMouseDown(false);
    const bool undo = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!undo)
            w->_EditUndo_Action();
        state.ResumeTiming();
        w->_EditUndo_Action();
        state.PauseTiming();
        w->_EditRedo_Action();
        if (!undo)
            w->_EditRedo_Action();
        state.ResumeTiming();
    }
    closeDocument(w);
}
BENCHMARK(BM_UndoRedo)->Arg(1)->Unit(benchmark::kMicrosecond)->Name("BM_Undo");

void BM_Redo(benchmark::State& state) {
    PaintingWindow* w = strokeDocument();
    platform::Keyboard::setMouseDown(true);
    for (int i = 0; i < 3; ++i)
        shortStroke(*w);
    platform::Keyboard::setMouseDown(false);
    for (auto _ : state) {
        state.PauseTiming();
        w->_EditUndo_Action();
        state.ResumeTiming();
        w->_EditRedo_Action();
    }
    closeDocument(w);
}
BENCHMARK(BM_Redo)->Unit(benchmark::kMicrosecond);

// The history's memory after 50 short strokes at the default limit: the bytes its states hold
// (tiles shared between states counted once) and the growth of the process's resident memory.
void BM_HistoryMemoryAfter50Strokes(benchmark::State& state) {
    for (auto _ : state) {
        PaintingWindow* w = strokeDocument();
        const long before = residentBytes();
        platform::Keyboard::setMouseDown(true);
        for (int i = 0; i < 50; ++i)
            shortStroke(*w);
        platform::Keyboard::setMouseDown(false);
        constexpr double kMiB = 1024.0 * 1024.0;
        state.counters["history_MiB"] = double(historyBytes(w->history)) / kMiB;
        state.counters["history_MiB_per_stroke"] = double(historyBytes(w->history)) / kMiB / 50;
        state.counters["rss_growth_MiB"] = double(residentBytes() - before) / kMiB;
        state.counters["rss_MiB"] = double(residentBytes()) / kMiB;
        state.counters["states"] = double(w->history.size() - 1);
        closeDocument(w);
    }
}
BENCHMARK(BM_HistoryMemoryAfter50Strokes)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installSubsystemHooks();
    platform::setTickSource([] { return fakeTicks; });
    PreferencesModule::loadDefaultPreferences();
    TessivarImages::loadEditorImages();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

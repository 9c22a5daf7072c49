// Paint-bucket fills of 4096 x 4096 pictures against one plain copy of the same pixels: the fill
// alone, the fill as the paint bucket makes it in a document window, its history state and the
// view's redraw included, and a press and release with the bucket on the canvas.
//   floodfill_bench [benchmark options]
//   floodfill_bench --write-pictures DIR   writes each picture and its fill in red as PNG, and prints
//                                          "name x y" per picture (DIR/name.png, DIR/name-filled.png)
#include "app/subsystemwiring.h"
#include "document/paintingwindow.h"
#include "platform/canvas.h"
#include "platform/keyboard.h"
#include "platform/rgbsurface.h"
#include "platform/text.h"
#include "session/preferencesmodule.h"
#include "session/tessivarimages.h"
#include "session/tessivarmodule.h"
#include "tools/filler.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr int kSide = 4096;
constexpr QRgb kRegion = 0xffffffffu;
constexpr QRgb kWall = 0xff000000u;
constexpr QRgb kPaint = 0xffff0000u;

struct Scene {
    const char* name;
    QImage image;
    QPoint seed;
};

QImage blank(QRgb colour) {
    QImage image(kSide, kSide, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

void setPixel(QImage& image, int x, int y, QRgb colour) {
    reinterpret_cast<QRgb*>(image.scanLine(y))[x] = colour;
}

// One-pixel corridors between one-pixel walls, each wall open at alternate ends: a single path
// that turns at every row.
QImage serpentine() {
    QImage image = blank(kRegion);
    for (int y = 1; y < kSide; y += 2) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::fill(line, line + kSide, kWall);
        line[(y / 2) % 2 == 0 ? kSide - 1 : 0] = kRegion;
    }
    return image;
}

// A perfect maze (depth-first carving, fixed seed) on a grid of cells `pitch` pixels apart, with
// one-pixel walls and corridors pitch - 1 pixels wide.
QImage labyrinth(int pitch) {
    QImage image = blank(kWall);
    const int cells = kSide / pitch;
    auto carve = [&](int left, int top, int width, int height) {
        for (int y = top; y < top + height && y < kSide; ++y)
            for (int x = left; x < left + width && x < kSide; ++x)
                setPixel(image, x, y, kRegion);
    };
    std::vector<bool> visited(std::size_t(cells) * cells, false);
    std::vector<std::pair<int, int>> path{{0, 0}};
    visited[0] = true;
    carve(1, 1, pitch - 1, pitch - 1);
    std::mt19937 random(7);
    while (!path.empty()) {
        const auto [cx, cy] = path.back();
        std::pair<int, int> options[4];
        int count = 0;
        for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
            const int nx = cx + dx, ny = cy + dy;
            if (nx >= 0 && ny >= 0 && nx < cells && ny < cells && !visited[std::size_t(ny) * cells + nx])
                options[count++] = {nx, ny};
        }
        if (count == 0) {
            path.pop_back();
            continue;
        }
        const auto [nx, ny] = options[random() % count];
        visited[std::size_t(ny) * cells + nx] = true;
        carve(nx * pitch + 1, ny * pitch + 1, pitch - 1, pitch - 1);
        // The wall between the two cells.
        carve(std::min(cx, nx) * pitch + 1 + (nx != cx ? pitch - 1 : 0),
              std::min(cy, ny) * pitch + 1 + (ny != cy ? pitch - 1 : 0), nx != cx ? 1 : pitch - 1,
              ny != cy ? 1 : pitch - 1);
        path.push_back({nx, ny});
    }
    return image;
}

// A white picture with a closed square outline: a fill inside it changes a few tiles.
QImage smallRegion() {
    QImage image = blank(kRegion);
    for (int i = 0; i <= 200; ++i) {
        setPixel(image, 1000 + i, 1000, kWall);
        setPixel(image, 1000 + i, 1200, kWall);
        setPixel(image, 1000, 1000 + i, kWall);
        setPixel(image, 1200, 1000 + i, kWall);
    }
    return image;
}

std::vector<Scene>& scenes() {
    static std::vector<Scene> all = [] {
        std::vector<Scene> list;
        list.push_back({"uniform", blank(kRegion), QPoint(kSide / 2, kSide / 2)});
        list.push_back({"serpentine", serpentine(), QPoint(0, 0)});
        list.push_back({"labyrinth7px", labyrinth(8), QPoint(1, 1)});
        list.push_back({"labyrinth1px", labyrinth(2), QPoint(1, 1)});
        return list;
    }();
    return all;
}

// The scene of that name; a few scenes serve only the cases in a document window (the comparison
// with ImageMagick fills every scene of scenes()).
Scene& sceneNamed(std::string_view name) {
    static std::vector<Scene> documentOnly = [] {
        std::vector<Scene> list;
        list.push_back({"smallRegion", smallRegion(), QPoint(1100, 1100)});
        return list;
    }();
    for (std::vector<Scene>* list : {&scenes(), &documentOnly})
        for (Scene& scene : *list)
            if (scene.name == name)
                return scene;
    std::abort();
}

// Fills the region back and forth between two colours, so that every iteration does the same work
// on the same picture without a copy in the timed loop. With newFiller, every fill has a Filler of
// its own, as the paint bucket does, whose tables are made afresh.
void fill(benchmark::State& state, std::string_view name, bool newFiller) {
    Scene& scene = sceneNamed(name);
    QImage& image = scene.image;
    Filler filler;
    QRgb from = kRegion, to = kPaint;
    for (auto _ : state) {
        if (newFiller)
            filler = Filler();
        benchmark::DoNotOptimize(filler.Fill(scene.seed.x(), scene.seed.y(), to, from, image));
        benchmark::ClobberMemory();
        std::swap(from, to);
    }
    if (from != kRegion) // leave the picture as made
        filler.Fill(scene.seed.x(), scene.seed.y(), kRegion, from, image);
    state.SetBytesProcessed(state.iterations() * image.sizeInBytes());
}

// The paint bucket in a document window showing the scene: the fill into the document picture
// (which shares nothing with the history), the redraw of the view and the history state the
// release records, colours alternating so that every press fills the same region. Each state of a
// fill that changes most of the picture holds most of a picture, so the history is kept short.
void bucketInDocument(benchmark::State& state, std::string_view name) {
    Scene& scene = sceneNamed(name);
    PreferencesModule::pMaximumHistoryStates = 4;
    TessivarModule::pictureBeingOpened = platform::Picture::fromImage(scene.image.copy());
    PaintingWindow* w = platform::Window::create<PaintingWindow>();
    w->setSelectedToolTo("PaintBucketTool");
    w->lastClickPositionXAdjustedForScrolling = scene.seed.x();
    w->lastClickPositionYAdjustedForScrolling = scene.seed.y();
    bool paint = true;
    for (auto _ : state) {
        w->currentForegroundColor = platform::Color::fromRgb(paint ? kPaint : kRegion);
        paint = !paint;
        w->spillPaint();
        w->updateCanvas();
        w->appendCurrentStateToHistory();
    }
    state.counters["filled"] = w->p->rgbSurface().pixel(scene.seed.x(), scene.seed.y()) ==
                               platform::Color::fromRgb(paint ? kRegion : kPaint);
    w->changesHaveBeenMadeSinceFileWasLastSaved = false;
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    PreferencesModule::pMaximumHistoryStates = 50;
}

// What the user waits for after a press with the paint bucket in a window showing the scene: the
// press (the fill and the view's redraw) and the release with the history state it records.
// Colours alternate so that every press fills the same region; the history is kept short as above.
void bucketPress(benchmark::State& state, std::string_view name) {
    Scene& scene = sceneNamed(name);
    PreferencesModule::pMaximumHistoryStates = 4;
    TessivarModule::pictureBeingOpened = platform::Picture::fromImage(scene.image.copy());
    PaintingWindow* w = platform::Window::create<PaintingWindow>();
    w->setSelectedToolTo("PaintBucketTool");
    // The canvas point that shows the seed, at zoom 1.
    const int x = platform::toInt((scene.seed.x() - w->distanceScrolledX) * w->currentZoom) + w->canvasXStart;
    const int y = platform::toInt((scene.seed.y() - w->distanceScrolledY) * w->currentZoom) + w->canvasYStart;
    bool paint = true;
    for (auto _ : state) {
        w->currentForegroundColor = platform::Color::fromRgb(paint ? kPaint : kRegion);
        paint = !paint;
        w->Canvas1->moveMouse(x, y);
        platform::Keyboard::setMouseDown(true);
        w->Canvas1->pressMouse(x, y);
        platform::Keyboard::setMouseDown(false);
        w->Canvas1->releaseMouse(x, y);
    }
    state.counters["filled"] = w->p->rgbSurface().pixel(scene.seed.x(), scene.seed.y()) ==
                               platform::Color::fromRgb(paint ? kRegion : kPaint);
    state.counters["states"] = double(w->history.size() - 1);
    w->changesHaveBeenMadeSinceFileWasLastSaved = false;
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    PreferencesModule::pMaximumHistoryStates = 50;
}

void copyPixels(benchmark::State& state) {
    const QImage source = blank(kRegion);
    QImage target = blank(kWall);
    for (auto _ : state) {
        std::memcpy(target.bits(), source.constBits(), std::size_t(source.sizeInBytes()));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * source.sizeInBytes());
}

int writePictures(const std::string& folder) {
    for (const Scene& scene : scenes()) {
        QImage filled = scene.image.copy();
        Filler().Fill(scene.seed.x(), scene.seed.y(), kPaint, kRegion, filled);
        const QString base = QString::fromStdString(folder + "/" + scene.name);
        if (!scene.image.save(base + ".png", "PNG") || !filled.save(base + "-filled.png", "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(base));
            return 1;
        }
        std::printf("%s %d %d\n", scene.name, scene.seed.x(), scene.seed.y());
    }
    return 0;
}

} // namespace

BENCHMARK(copyPixels)->Name("memcpy_64MiB")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(fill, uniform, "uniform", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(fill, serpentine, "serpentine", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(fill, labyrinth7px, "labyrinth7px", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(fill, labyrinth1px, "labyrinth1px", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(fill, labyrinth7px_newfiller, "labyrinth7px", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(fill, labyrinth1px_newfiller, "labyrinth1px", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bucketInDocument, uniform, "uniform")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bucketInDocument, labyrinth7px, "labyrinth7px")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bucketPress, uniform, "uniform")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bucketPress, labyrinth7px, "labyrinth7px")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bucketPress, smallRegion, "smallRegion")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--write-pictures") == 0)
        return writePictures(argv[2]);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installSubsystemHooks();
    PreferencesModule::loadDefaultPreferences();
    TessivarImages::loadEditorImages();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

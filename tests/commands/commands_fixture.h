#pragma once

#include "platform/cursor.h"
#include "platform/pictureops.h"
#include "platform/picturetesting.h"
#include "tools/painting_fixture.h"

#include <functional>

namespace commandstest {

using namespace paintingtest;

// Document windows holding a picture of deterministic noise, with the three kinds of selection the
// image commands meet, and the modal dialogs driven by scripts.
class CommandsTest : public PaintingTest {
protected:
    void TearDown() override {
        platform::setApplicationBusy(false);
        PaintingTest::TearDown();
    }

    static PicturePtr noise(int width, int height, std::uint32_t seed = 1) {
        PicturePtr picture = Picture::create(width, height);
        testing_pictures::fillNoise(*picture, seed);
        return picture;
    }
    PaintingWindow* noisy(int width = 60, int height = 40, std::uint32_t seed = 1) {
        PaintingWindow* w = open(noise(width, height, seed));
        w->currentBackgroundColor = RGB(0, 200, 0);
        return w;
    }

    enum class Selection { None, Marked, Floating };
    static const char* name(Selection s) {
        return s == Selection::None ? "no selection" : (s == Selection::Marked ? "marked" : "floating");
    }

    // A marked selection of the rectangle, its picture the copy under it.
    static void mark(PaintingWindow& w, QRect rect) {
        w.setSelectedToolTo("MarqueeTool");
        select(w, rect);
        w.updateSelectionPicture();
    }
    // A picture floating over the document at `at`, as a paste leaves it (one history state more).
    static void floatPicture(PaintingWindow& w, PicturePtr floating, QPoint at) {
        w.flattenPicture(true);
        w.setSelectedToolTo("MoveFloatTool");
        w.selHasBeenClearedSinceMoveFloatToolWasChosen = true;
        select(w, QRect(at, floating->image().size()));
        w.selectionPicture = std::move(floating);
        w.appendCurrentStateToHistory();
    }
    static void select(PaintingWindow& w, QRect rect) {
        w.selectionExists = true;
        w.marchingAntsShouldBeHidden = false;
        w.selectionLeft = rect.left();
        w.selectionTop = rect.top();
        w.selectionWidth = rect.width();
        w.selectionHeight = rect.height();
        w.selectionRight = rect.left() + rect.width();
        w.selectionBottom = rect.top() + rect.height();
    }
    // Gives the window one of the three kinds of selection; returns the picture the user sees.
    QImage withSelection(PaintingWindow& w, Selection kind) {
        if (kind == Selection::Marked)
            mark(w, QRect(5, 4, 20, 10));
        if (kind == Selection::Floating)
            floatPicture(w, noise(12, 9, 77), QPoint(30, 20));
        return shown(w);
    }

    // The document as the user sees it: p with a held selection picture drawn in at its place.
    static QImage shown(PaintingWindow& w) {
        PicturePtr copy = w.p->clone();
        if (w.selectionExists && w.selectionPicture)
            copy->graphics().drawPicture(*w.selectionPicture, w.selectionLeft, w.selectionTop);
        return copy->image();
    }
    static QImage newestState(PaintingWindow& w) { return w.history.back()->statePicture->image(); }
    static int states(PaintingWindow& w) { return int(w.history.size()) - 1; }

    // The next modal showing runs the script on the dialog (of class D).
    template <class D> void answer(std::function<void(D&)> script) {
        seams.modalScripts.push_back([script](platform::Window& window) {
            D* dialog = dynamic_cast<D*>(&window);
            ASSERT_NE(dialog, nullptr);
            script(*dialog);
        });
    }

    // Closes the window without the save-changes prompt.
    static void discard(PaintingWindow* w) {
        w->changesHaveBeenMadeSinceFileWasLastSaved = false;
        w->close();
    }

    static QRgb at(const QImage& image, int x, int y) {
        return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x] | 0xff000000u;
    }
};

} // namespace commandstest

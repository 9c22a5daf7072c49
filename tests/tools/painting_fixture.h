#pragma once

#include "document/document_fixture.h"
#include "platform/keyboard.h"
#include "platform/text.h"
#include "platform/ticks.h"
#include "session/tessivarimages.h"
#include "tools/toolnames.h"

#include <QSet>

namespace paintingtest {

using namespace documenttest;

// Document windows driven through their canvas as a person would: pointer moves, a press, drag
// events and a release, with the key and mouse state set through the keyboard's test seam and the
// clock through the ticks seam.
class PaintingTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        platform::Keyboard::clear();
        platform::setTickSource([this] { return ticks; });
        static const bool loaded = TessivarImages::loadEditorImages();
        ASSERT_TRUE(loaded);
    }
    void TearDown() override {
        DocumentTest::TearDown();
        platform::Keyboard::clear();
        platform::setTickSource({});
    }

    // A blank white document of that size at zoom 1 (a small one centred on the canvas).
    PaintingWindow* window(int width = 100, int height = 80) { return openBlank(width, height); }

    static void choose(PaintingWindow& w, const QString& tool) { w.setSelectedToolTo(tool); }

    // The canvas point that shows the picture point (x, y).
    static QPoint onCanvas(const PaintingWindow& w, int x, int y) {
        return {platform::toInt((x - w.distanceScrolledX) * w.currentZoom) + w.canvasXStart,
                platform::toInt((y - w.distanceScrolledY) * w.currentZoom) + w.canvasYStart};
    }
    // The pointer events, at picture points.
    void move(PaintingWindow& w, int x, int y) {
        pointer = onCanvas(w, x, y);
        w.Canvas1->moveMouse(pointer.x(), pointer.y());
    }
    void press(PaintingWindow& w, int x, int y) {
        move(w, x, y);
        platform::Keyboard::setMouseDown(true);
        const QPoint c = onCanvas(w, x, y);
        w.Canvas1->pressMouse(c.x(), c.y());
    }
    void drag(PaintingWindow& w, int x, int y) { move(w, x, y); }
    // The release, where the pointer was moved last.
    void release(PaintingWindow& w) {
        platform::Keyboard::setMouseDown(false);
        w.Canvas1->releaseMouse(pointer.x(), pointer.y());
    }
    // The part of the canvas that shows the picture, at zoom 1.
    static QImage pictureOnCanvas(PaintingWindow& w) {
        return w.Canvas1->backing()->image().copy(w.canvasXStart, w.canvasYStart, w.p->width(),
                                                  w.p->height());
    }
    // Press at from, drag to each point in turn, release (picture points).
    void gesture(PaintingWindow& w, QPoint from, std::initializer_list<QPoint> path) {
        press(w, from.x(), from.y());
        drag(w, from.x(), from.y());
        for (QPoint point : path)
            drag(w, point.x(), point.y());
        release(w);
    }

    // Where an image differs from white.
    static QSet<std::pair<int, int>> marked(const QImage& image, QRect area = {}) {
        if (area.isEmpty())
            area = image.rect();
        QSet<std::pair<int, int>> out;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = area.left(); x <= area.right(); ++x)
                if ((row[x] & 0xffffffu) != 0xffffffu)
                    out.insert({x, y});
        }
        return out;
    }
    static QSet<std::pair<int, int>> marked(PaintingWindow& w) { return marked(w.p->image()); }

    qint64 ticks = 1000;
    QPoint pointer; // canvas point of the last pointer event
};

} // namespace paintingtest

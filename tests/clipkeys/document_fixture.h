#pragma once

#include "document/paintingwindow.h"
#include "platform/clipboard.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/scriptedseams.h"
#include "platform/text.h"
#include "platform/ticks.h"
#include "session/preferencesmodule.h"
#include "session/tessivarimages.h"
#include "session/tessivarmodule.h"

#include <QCoreApplication>
#include <QImage>
#include <QPointer>
#include <gtest/gtest.h>

#include <ostream>

namespace platform {
inline void PrintTo(const Color& c, std::ostream* os) {
    *os << "RGB(" << int(c.red) << ", " << int(c.green) << ", " << int(c.blue) << ")";
}
} // namespace platform

namespace clipkeys {

using platform::Color;
using platform::PicturePtr;
using platform::RGB;

// A picture whose every pixel tells its place: red = x, green = y (both below 256), blue 77.
inline PicturePtr placeTelling(int width, int height) {
    PicturePtr picture = platform::Picture::create(width, height);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture->image().scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgb(x & 0xff, y & 0xff, 77);
    }
    return picture;
}

inline Color pixelOf(const platform::Picture& picture, int x, int y) {
    if (x < 0 || y < 0 || x >= picture.width() || y >= picture.height()) {
        ADD_FAILURE() << "pixel " << x << ", " << y << " lies outside the picture";
        return {};
    }
    return Color::fromRgb(reinterpret_cast<const QRgb*>(picture.image().constScanLine(y))[x]);
}

// A document window over a test clipboard, a test clock, scripted dialogs and no keys held.
class DocumentTest : public ::testing::Test {
protected:
    platform::ScriptedSeams seams;
    platform::ScopedSeams installedSeams{seams};
    platform::MemoryClipboard clipboard;
    qint64 ticks = 10000;

    void SetUp() override {
        PreferencesModule::loadDefaultPreferences();
        ASSERT_TRUE(TessivarImages::loadEditorImages());
        TessivarModule::newPictureWidth = 100;
        TessivarModule::newPictureHeight = 100;
        platform::setClipboardStore(&clipboard);
        platform::setTickSource([this] { return ticks; });
        platform::Keyboard::clear();
    }

    void TearDown() override {
        platform::Keyboard::clear();
        while (platform::Window* w = platform::Window::front())
            delete w;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::setTickSource({});
        platform::setClipboardStore(nullptr);
        TessivarModule::reset();
        TessivarImages::reset();
        PreferencesModule::reset();
    }

    // A new document window showing a copy of picture (a blank 100 by 100 one when null), its view
    // drawn at the window's fitted size as the user first sees it.
    PaintingWindow* openDocument(PicturePtr picture = nullptr) {
        TessivarModule::pictureBeingOpened = std::move(picture);
        auto* w = platform::Window::create<PaintingWindow>();
        w->updateCanvas();
        return w;
    }

    // A marquee selection of the rectangle, as a marquee drag leaves it.
    static void select(PaintingWindow& w, int left, int top, int width, int height) {
        w.selectionExists = true;
        w.selectionLeft = left;
        w.selectionTop = top;
        w.selectionWidth = width;
        w.selectionHeight = height;
        w.selectionRight = left + width;
        w.selectionBottom = top + height;
        w.updateSelectionPicture();
    }

    static int historyStates(const PaintingWindow& w) { return int(w.history.size()) - 1; }
};

} // namespace clipkeys

#pragma once

#include "document/paintingwindow.h"
#include "document/savechangesprompt.h"
#include "files/savechangesprompt.h"
#include "platform/test_window.h"
#include "session/preferencesmodule.h"
#include "session/tessivarmodule.h"

#include "platform/controls.h"
#include "platform/graphics.h"
#include "platform/rgbsurface.h"

namespace documenttest {

using platform::Color;
using platform::Picture;
using platform::PicturePtr;
using platform::RGB;

// Document windows on a fixed 1600 x 1200 screen with the default preferences.
class DocumentTest : public platform::testing::PlatformTest {
protected:
    void SetUp() override {
        seams.screen = QRect(0, 0, 1600, 1200);
        TessivarModule::reset();
        PreferencesModule::loadDefaultPreferences();
        TessivarModule::newPictureWidth = 640;
        TessivarModule::newPictureHeight = 480;
    }
    void TearDown() override {
        platform::testing::PlatformTest::TearDown();
        saveChangesPrompt() = [](PaintingWindow& window) { showSaveChangesPrompt(window); };
        TessivarModule::reset();
        PreferencesModule::reset();
    }

    // A new document window: blank of the new-picture size, or showing the picture.
    PaintingWindow* open(PicturePtr picture = nullptr) {
        TessivarModule::pictureBeingOpened = std::move(picture);
        return platform::Window::create<PaintingWindow>();
    }
    PaintingWindow* openBlank(int width, int height) {
        TessivarModule::newPictureWidth = width;
        TessivarModule::newPictureHeight = height;
        return open();
    }

    static Color pixel(Picture& picture, int x, int y) { return picture.rgbSurface().pixel(x, y); }
    static Color canvasPixel(PaintingWindow& w, int x, int y) { return pixel(*w.Canvas1->backing(), x, y); }
    // A mark of one pixel in the document picture, as a tool would draw it.
    static void mark(PaintingWindow& w, int x, int y, Color color = RGB(255, 0, 0)) {
        w.p->rgbSurface().setPixel(x, y, color);
    }
};

} // namespace documenttest

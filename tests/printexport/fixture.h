#pragma once

#include "document/paintingwindow.h"
#include "files/filetypes.h"
#include "files/printing.h"
#include "platform/picture.h"
#include "platform/scriptedseams.h"
#include "platform/window.h"
#include "session/preferencesmodule.h"
#include "session/tessivarmodule.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdint>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

// Images compare by pixels; a failure names their sizes rather than dumping bytes.
inline void PrintTo(const QImage& image, std::ostream* os) {
    *os << "QImage " << image.width() << "x" << image.height() << " format " << int(image.format());
}

namespace printexport {

// A document window the tests can make directly.
class TestDocument : public PaintingWindow {
public:
    TestDocument() = default;
};

// Deterministic pixels, different in every channel, so that any resampling or lossy coding shows.
inline platform::PicturePtr noisePicture(int width, int height, std::uint32_t seed = 7) {
    platform::PicturePtr picture = platform::Picture::create(width, height);
    QImage& image = picture->image();
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            line[x] = 0xff000000u | (seed >> 8);
        }
    }
    return picture;
}

// Scripted dialogs, the file types, a fresh module state and a folder for the files written.
class DocumentTest : public ::testing::Test {
protected:
    platform::ScriptedSeams seams;
    platform::ScopedSeams installed{seams};
    QTemporaryDir folder;

    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        TessivarModule::reset();
        TessivarModule::myPrinterSetup.reset();
        PreferencesModule::loadDefaultPreferences();
        FileTypes::initialize();
    }

    void TearDown() override {
        while (platform::Window* window = platform::Window::front())
            delete window;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TessivarModule::myPrinterSetup.reset();
        TessivarModule::reset();
        PreferencesModule::reset();
    }

    QString path(const QString& name) const { return folder.filePath(name); }

    // A document window showing picture, as opening a file makes one.
    static TestDocument* openDocument(const QString& title, platform::PicturePtr picture) {
        TessivarModule::pictureBeingOpened = std::move(picture);
        auto* document = platform::Window::create<TestDocument>();
        EXPECT_FALSE(document->isClosed());
        document->setTitle(title);
        return document;
    }

    // Floats a solid picture over the document at (left, top), as a paste or a move leaves it.
    static void floatSelection(PaintingWindow& document, int left, int top, int width, int height,
                               QRgb color) {
        platform::PicturePtr floating = platform::Picture::create(width, height);
        floating->image().fill(color);
        document.selectionExists = true;
        document.selectionLeft = left;
        document.selectionTop = top;
        document.selectionWidth = width;
        document.selectionHeight = height;
        document.selectionRight = left + width;
        document.selectionBottom = top + height;
        document.selectionPicture = floating;
    }

    // The picture as the user sees it: p with the floating selection drawn in.
    static QImage shownImage(const PaintingWindow& document) {
        QImage image = document.p->toImage();
        if (document.selectionExists && document.selectionPicture) {
            QPainter painter(&image);
            painter.drawImage(QPoint(document.selectionLeft, document.selectionTop),
                              document.selectionPicture->toImage());
        }
        return image;
    }
};

} // namespace printexport

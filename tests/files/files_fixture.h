#pragma once

#include "app/app.h"
#include "document/paintingwindow.h"
#include "files/documentfiles.h"
#include "files/filetypes.h"
#include "files/recentitems.h"
#include "platform/rgbsurface.h"
#include "platform/scriptedseams.h"
#include "platform/test_window.h"
#include "platform/window.h"
#include "session/menubar1.h"
#include "session/preferencesmodule.h"
#include "session/tessivarmodule.h"
#include "session/windowmenuitem.h"
#include "support/shell_fixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace filestest {

// The application as start-up leaves it, with the nine file types and a folder for the files of
// one test.
class FilesTest : public testsupport::ShellTest {
protected:
    std::unique_ptr<QTemporaryDir> folder;

    void SetUp() override {
        seams = platform::ScriptedSeams(); // restart() begins with nothing asked or answered
        seams.screen = QRect(0, 0, 1600, 1200);
        FileTypes::initialize();
        ShellTest::SetUp();
        TessivarModule::newPictureWidth = 64;
        TessivarModule::newPictureHeight = 48;
        folder = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(folder->isValid());
    }

    void TearDown() override {
        ShellTest::TearDown();
        folder.reset();
    }

    QString path(const QString& name) const { return folder->filePath(name); }

    static QStringList recentMenuTexts() {
        QStringList texts;
        const platform::MenuItemPtr menu = FileOpenRecent();
        for (int i = 0; menu && i < menu->count(); ++i)
            texts << menu->item(i)->text();
        return texts;
    }

    static QStringList recentSlots() {
        QStringList list;
        for (const QString& slot : PreferencesModule::recentItems)
            list << slot;
        return list;
    }

    // A document window made the way File > New makes one, with its Window-menu entry.
    PaintingWindow* newDocument(int width = 64, int height = 48) {
        TessivarModule::newPictureWidth = width;
        TessivarModule::newPictureHeight = height;
        auto* window = platform::Window::create<PaintingWindow>();
        appendWindowMenuEntry(*window);
        return window;
    }

    // Opens a file through File > Open.
    void openThroughDialog(const QString& file) {
        seams.openAnswers << file;
        app->performFileOpenCommand();
    }

    // Hands a file over as the system does.
    void handOver(const QString& file) { app->raiseOpenDocument(file); }
};

// A small picture whose pixels all differ between neighbours, in few enough colours for GIF.
inline QImage sampleImage(int width = 23, int height = 17) {
    QImage image(width, height, QImage::Format_RGB32);
    static const QRgb colours[] = {0xffff0000, 0xff00ff00, 0xff0000ff, 0xffffffff,
                                   0xff000000, 0xffffff00, 0xff00ffff, 0xffff00ff};
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = colours[(x * 3 + y * 5 + (x * y) % 7) % 8];
    }
    return image;
}

// Gentle gradients, which JPEG keeps within a few levels.
inline QImage smoothImage(int width = 48, int height = 32) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgb(40 + x * 3, 60 + y * 4, 200 - x - y);
    }
    return image;
}

// An uncompressed 24-bit Targa file, rows from the top.
inline QByteArray targaImage(const QImage& image) {
    QByteArray out(18, '\0');
    out[2] = 2; // true colour
    out[12] = char(image.width() & 0xff);
    out[13] = char(image.width() >> 8);
    out[14] = char(image.height() & 0xff);
    out[15] = char(image.height() >> 8);
    out[16] = 24;
    out[17] = 0x20; // origin at the top left
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            out.append(char(qBlue(p))).append(char(qGreen(p))).append(char(qRed(p)));
        }
    }
    return out;
}

// The document picture as an image, for comparing pixels.
inline QImage pixelsOf(const platform::Picture& picture) {
    return picture.toImage().convertToFormat(QImage::Format_RGB32);
}

// The largest difference of one colour component between two images of the same size; -1 when the
// sizes differ.
inline int largestDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return -1;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    int worst = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int i = 0; i < x.width(); ++i) {
            worst = std::max({worst, std::abs(qRed(p[i]) - qRed(q[i])), std::abs(qGreen(p[i]) - qGreen(q[i])),
                              std::abs(qBlue(p[i]) - qBlue(q[i]))});
        }
    }
    return worst;
}

inline QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// ImageMagick's convert, or empty when it is not installed.
inline QString imageMagick() {
    static const QString found = [] {
        const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
        if (convert.isEmpty())
            return QString();
        QProcess process;
        process.start(convert, {QStringLiteral("-version")});
        if (!process.waitForFinished(30000) || !process.readAllStandardOutput().contains("ImageMagick"))
            return QString();
        return convert;
    }();
    return found;
}

inline bool runConvert(const QStringList& arguments) {
    QProcess process;
    process.start(imageMagick(), arguments);
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// A QuickTime image file: an image description naming the codec, then the codec's data.
inline QByteArray quickTimeImage(const char codec[4], const QByteArray& data, int width, int height) {
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s << quint32(8 + 86);
    s.writeRawData("idsc", 4);
    s << quint32(86);
    s.writeRawData(codec, 4);
    s << quint32(0) << quint16(0) << quint16(0) << quint16(0) << quint16(0);
    s.writeRawData("appl", 4);
    s << quint32(0) << quint32(0x200) << quint16(width) << quint16(height) << quint32(72u << 16)
      << quint32(72u << 16) << quint32(data.size()) << quint16(1);
    const char name[32] = {3, 'P', 'N', 'G'};
    s.writeRawData(name, 32);
    s << qint16(24) << qint16(-1);
    s << quint32(8 + data.size());
    s.writeRawData("idat", 4);
    s.writeRawData(data.constData(), int(data.size()));
    return out;
}

} // namespace filestest

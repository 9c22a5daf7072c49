#include "picturetesting.h"

#include "platform/atomicfile.h"
#include "platform/pictureops.h"
#include "platform/pngchunks.h"
#include "support/filesizelimit.h"

#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <stdexcept>

#include <sys/stat.h>

using namespace testing_pictures;
using platform::Color;
using platform::Picture;
using platform::PicturePtr;
using platform::RGB;

namespace {

// A 4 by 3 picture whose every pixel has its own colour: (x, y) holds RGB(x, y, 7).
PicturePtr numbered(int width = 4, int height = 3) {
    auto picture = Picture::create(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture->rgbSurface().setPixel(x, y, RGB(x, y, 7));
    return picture;
}

} // namespace

struct TurnCase {
    const char* name;
    PicturePtr (*turn)(const Picture&);
    bool swapsSides;
    QPoint (*to)(int x, int y, int width, int height); // where source (x, y) lands
};

class ExactTurn : public ::testing::TestWithParam<TurnCase> {};

TEST_P(ExactTurn, MovesEveryPixelAndItsMask) {
    const TurnCase c = GetParam();
    auto source = numbered();
    auto mask = source->mask(true);
    mask->rgbSurface().setPixel(0, 0, RGB(0, 0, 0)); // the top-left pixel opaque
    const int w = source->width(), h = source->height();
    auto result = c.turn(*source);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->depth(), 32);
    EXPECT_EQ(result->width(), c.swapsSides ? h : w);
    EXPECT_EQ(result->height(), c.swapsSides ? w : h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const QPoint p = c.to(x, y, w, h);
            EXPECT_EQ(result->rgbSurface().pixel(p.x(), p.y()), RGB(x, y, 7)) << x << "," << y;
        }
    }
    ASSERT_TRUE(result->hasMask());
    const QPoint corner = c.to(0, 0, w, h);
    EXPECT_EQ(result->mask(false)->rgbSurface().pixel(corner.x(), corner.y()), RGB(0, 0, 0));
    EXPECT_EQ(source->rgbSurface().pixel(3, 2), RGB(3, 2, 7)); // the input is untouched
}

INSTANTIATE_TEST_SUITE_P(
    Turns, ExactTurn,
    ::testing::Values(TurnCase{"rotate90", platform::rotate90, true,
                               [](int x, int y, int w, int) { return QPoint(y, w - 1 - x); }},
                      TurnCase{"rotate270", platform::rotate270, true,
                               [](int x, int y, int, int h) { return QPoint(h - 1 - y, x); }},
                      TurnCase{"rotate180", platform::rotate180, false,
                               [](int x, int y, int w, int h) { return QPoint(w - 1 - x, h - 1 - y); }},
                      TurnCase{"mirrorHorizontal", platform::mirrorHorizontal, false,
                               [](int x, int y, int w, int) { return QPoint(w - 1 - x, y); }},
                      TurnCase{"mirrorVertical", platform::mirrorVertical, false,
                               [](int x, int y, int, int h) { return QPoint(x, h - 1 - y); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExactTurn, LargeMirrorsMatchARowByRowReversal) {
    // Past the size that splits the work over threads, with a width that is no multiple of four.
    auto source = Picture::create(1031, 1100);
    fillNoise(*source, 5);
    const QImage& in = std::as_const(*source).image();
    const QImage horizontal = platform::mirrorHorizontal(*source)->image();
    const QImage vertical = platform::mirrorVertical(*source)->image();
    for (int y = 0; y < in.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(in.constScanLine(y));
        const auto* flipped = reinterpret_cast<const QRgb*>(horizontal.constScanLine(y));
        for (int x = 0; x < in.width(); ++x)
            ASSERT_EQ(flipped[x], row[in.width() - 1 - x]) << x << "," << y;
        ASSERT_EQ(std::memcmp(vertical.constScanLine(in.height() - 1 - y), row, size_t(in.width()) * 4), 0)
            << y;
    }
}

TEST(ExactTurn, LargeQuarterTurnsMoveEveryPixel) {
    // Past the size that splits the work over threads: ragged sizes, and sizes whose rows suit
    // aligned 16-byte stores.
    for (const QSize size : {QSize(1030, 1027), QSize(1056, 1032)}) {
        auto source = Picture::create(size.width(), size.height());
        fillNoise(*source, 9);
        const QImage& in = std::as_const(*source).image();
        const int w = in.width(), h = in.height();
        const QImage ccw = platform::rotate90(*source)->image();
        const QImage cw = platform::rotate270(*source)->image();
        ASSERT_EQ(ccw.size(), QSize(h, w));
        ASSERT_EQ(cw.size(), QSize(h, w));
        for (int y = 0; y < h; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(in.constScanLine(y));
            for (int x = 0; x < w; ++x) {
                ASSERT_EQ(reinterpret_cast<const QRgb*>(ccw.constScanLine(w - 1 - x))[y], row[x])
                    << x << "," << y;
                ASSERT_EQ(reinterpret_cast<const QRgb*>(cw.constScanLine(x))[h - 1 - y], row[x])
                    << x << "," << y;
            }
        }
    }
}

TEST(ExactTurn, LargeQuarterTurnsRoundTrip) {
    // Larger than one cache tile in both directions, with ragged edges.
    auto source = Picture::create(150, 77);
    fillNoise(*source, 42);
    auto back = platform::rotate270(*platform::rotate90(*source));
    EXPECT_EQ(back->image(), source->image());
    auto fourTimes =
        platform::rotate90(*platform::rotate90(*platform::rotate90(*platform::rotate90(*source))));
    EXPECT_EQ(fourTimes->image(), source->image());
    EXPECT_EQ(platform::rotate(*source, 90, RGB(0, 0, 0))->image(), platform::rotate90(*source)->image());
    EXPECT_EQ(platform::rotate(*source, -90, RGB(0, 0, 0))->image(), platform::rotate270(*source)->image());
    EXPECT_EQ(platform::rotate(*source, 540, RGB(0, 0, 0))->image(), platform::rotate180(*source)->image());
    for (const double whole : {0.0, 360.0, -720.0}) {
        auto same = platform::rotate(*source, whole, RGB(0, 0, 0));
        EXPECT_EQ(same->image(), source->image()) << whole;
        EXPECT_NE(same.get(), source.get());
    }
}

TEST(Rotate, ArbitraryAngleFillsTheBoundingBoxAroundTheTurnedPicture) {
    // A white picture with a black dot right of its centre, turned 30 degrees counter-clockwise.
    const int w = 40, h = 20;
    auto source = Picture::create(w, h);
    source->graphics().foreColor = RGB(0, 0, 0);
    source->graphics().fillRect(32, 9, 2, 2); // centre (33, 10): 13 right of the centre (20, 10)
    const Color background = RGB(10, 200, 30);
    auto turned = platform::rotate(*source, 30, background);
    ASSERT_NE(turned, nullptr);
    const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
    EXPECT_EQ(turned->width(), int(std::ceil(w * c + h * s)));
    EXPECT_EQ(turned->height(), int(std::ceil(w * s + h * c)));
    // Corners are uncovered; the centre stays the centre.
    EXPECT_EQ(turned->rgbSurface().pixel(0, 0), background);
    EXPECT_EQ(turned->rgbSurface().pixel(turned->width() - 1, turned->height() - 1), background);
    EXPECT_EQ(turned->rgbSurface().pixel(turned->width() / 2, turned->height() / 2), RGB(255, 255, 255));
    // The dot moves up and to the right: counter-clockwise on screen.
    const double cx = turned->width() / 2.0 + 13 * c, cy = turned->height() / 2.0 - 13 * s;
    EXPECT_EQ(turned->rgbSurface().pixel(int(cx), int(cy)), RGB(0, 0, 0));
    // Only the source's colours and the background appear (nearest neighbour).
    const QImage image = turned->image();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const Color p = turned->rgbSurface().pixel(x, y);
            ASSERT_TRUE(p == background || p == RGB(0, 0, 0) || p == RGB(255, 255, 255)) << x << "," << y;
        }
    }
    // Clockwise is the mirror image: the dot moves down.
    auto clockwise = platform::rotate(*source, -30, background);
    EXPECT_EQ(clockwise->rgbSurface().pixel(int(cx), int(turned->height() / 2.0 + 13 * s)), RGB(0, 0, 0));
}

TEST(Rotate, CoversEverySourcePixelOnceAtAQuarterTurnPlusNoise) {
    // Just off a quarter turn the result is the exact turn but for rounding at the edges.
    auto source = numbered(9, 5);
    auto nearly = platform::rotate(*source, 90.0000001, RGB(0, 0, 0));
    auto exact = platform::rotate90(*source);
    ASSERT_EQ(nearly->image().size(), exact->image().size());
    int differing = 0;
    for (int y = 0; y < exact->height(); ++y)
        for (int x = 0; x < exact->width(); ++x)
            differing += nearly->rgbSurface().pixel(x, y) != exact->rgbSurface().pixel(x, y);
    EXPECT_LE(differing, 2);
}

TEST(Rotate, RefusesResultsPastTheSizeCapAndOddAngles) {
    auto thin = Picture::create(32000, 1);
    EXPECT_EQ(platform::rotate(*thin, 45, RGB(0, 0, 0)), nullptr); // 22628 x 22628 pixels
    auto small = numbered();
    for (const double odd : {std::nan(""), double(INFINITY), 1e300}) {
        auto result = platform::rotate(*small, odd, RGB(0, 0, 0));
        EXPECT_NE(result, nullptr);
    }
}

class Writers : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
    QStringList entries() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
};

TEST_F(Writers, RoundTripEveryFormat) {
    auto picture = Picture::create(33, 21);
    fillNoise(*picture, 8);
    ASSERT_TRUE(platform::savePng(*picture, path("a.png")));
    ASSERT_TRUE(platform::saveTiff(*picture, path("a.tif")));
    for (const char* name : {"a.png", "a.tif"}) {
        QImage read = QImageReader(path(name)).read().convertToFormat(QImage::Format_RGB32);
        read.setColorSpace(QColorSpace()); // the gamma chunk tags the image; the pixels are what count
        EXPECT_EQ(read, picture->image()) << name;
    }
    // JPEG: a smooth picture comes back close.
    auto smooth = Picture::create(64, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            smooth->rgbSurface().setPixel(x, y, RGB(x * 4, y * 5, 128));
    ASSERT_TRUE(platform::saveJpeg(*smooth, path("a.jpg"), 90));
    const QImage jpeg = QImageReader(path("a.jpg")).read().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(jpeg.size(), QSize(64, 48));
    int worst = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            const QRgb a = jpeg.pixel(x, y), b = smooth->image().pixel(x, y);
            worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b))});
        }
    EXPECT_LE(worst, 12);
    EXPECT_EQ(entries(), (QStringList{"a.jpg", "a.png", "a.tif"})); // no temporary files left
}

TEST_F(Writers, PngCarriesTheGammaChunkOnlyForAPositiveGamma) {
    auto picture = numbered();
    struct Case {
        double gamma;
        std::optional<quint32> stored;
    };
    for (const Case c :
         {Case{2.2, 45455u}, Case{1.0, 100000u}, Case{0.0, std::nullopt}, Case{-1.0, std::nullopt}}) {
        ASSERT_TRUE(platform::savePng(*picture, path("g.png"), c.gamma));
        QFile file(path("g.png"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_EQ(platform::png::storedGamma(bytes), c.stored) << c.gamma;
        EXPECT_FALSE(QImageReader(path("g.png")).read().isNull());
    }
}

TEST_F(Writers, GammaChunkRewriteRejectsBrokenData) {
    EXPECT_TRUE(platform::png::withGamma("not a png at all", 2.2).isEmpty());
    QByteArray truncated("\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR", 16);
    EXPECT_TRUE(platform::png::withGamma(truncated, 2.2).isEmpty());
    QByteArray huge("\x89PNG\r\n\x1a\n\xff\xff\xff\xf0IHDRxxxx", 20);
    EXPECT_TRUE(platform::png::withGamma(huge, 2.2).isEmpty());
}

TEST_F(Writers, FailureLeavesNoFileAndKeepsTheOldOne) {
    auto picture = numbered();
    EXPECT_FALSE(platform::savePng(*picture, path("missing/a.png")));
    EXPECT_FALSE(platform::saveTiff(*picture, path("missing/a.tif")));
    EXPECT_FALSE(platform::saveJpeg(*picture, dir.path())); // a folder is no file
    EXPECT_TRUE(entries().isEmpty());

    const QString target = path("old.txt");
    ASSERT_TRUE(platform::writeBytesAtomically(target, "old contents"));
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    auto failing = [](QIODevice& device) { return device.write("half") && false; };
    auto throwing = [](QIODevice& device) -> bool {
        device.write("half");
        throw std::runtime_error("disk on fire");
    };
    EXPECT_FALSE(platform::writeFileAtomically(target, failing));
    EXPECT_FALSE(platform::writeFileAtomically(target, throwing));
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "old contents");
    file.close();
    EXPECT_EQ(entries(), QStringList{"old.txt"});

    // A successful write replaces the contents and keeps the file's permissions.
    ASSERT_TRUE(platform::writeBytesAtomically(target, "new"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "new");
    const auto ownerGroupOther = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                 QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther |
                                 QFile::ExeOther;
    EXPECT_EQ(QFile::permissions(target) & ownerGroupOther, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(entries(), QStringList{"old.txt"});
}

// A writer that carries on after the disk refused its bytes and then reports success does not get
// the old file replaced: not after a write the disk took only part of (which the file does not
// count as an error), nor after a flush before a seek was refused (the next seek that succeeds
// wipes the file's error state).
TEST_F(Writers, AWriterCannotHideARefusedWrite) {
    const QString target = path("old.tif");
    ASSERT_TRUE(platform::writeBytesAtomically(target, "old contents"));
    using Write = std::function<bool(QIODevice&)>;
    const Write writes[] = {
        [](QIODevice& device) {
            device.write(QByteArray(64 * 1024, 'x')); // more than the file's buffer: written at once
            return true;
        },
        [](QIODevice& device) {
            device.write(QByteArray(64 * 1024, 'x'));
            device.seek(4);
            device.write("head");
            return true;
        },
        [](QIODevice& device) {
            device.write(QByteArray(4000, 'x')); // still in the file's buffer
            device.seek(4);                      // the flush before it is refused
            device.seek(4);
            device.write("head");
            return true;
        },
    };
    for (const Write& write : writes) {
        bool written = true;
        {
            const testsupport::FileSizeLimit limit{1000};
            written = platform::writeFileAtomically(target, write);
        }
        EXPECT_FALSE(written);
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), "old contents");
        EXPECT_EQ(entries(), QStringList{"old.tif"});
    }
}

TEST_F(Writers, LinksAreFollowedAndNewFilesHonourTheUmask) {
    const auto modeBits = [](const QString& file) {
        struct stat info {};
        return ::lstat(QFile::encodeName(file).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
    };
    // Through a link: the target gets the new bytes and keeps its mode; the link stays a link.
    const QString target = path("target.pct");
    ASSERT_TRUE(platform::writeBytesAtomically(target, "old"));
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0640), 0);
    ASSERT_TRUE(QFile::link(target, path("link.pct")));
    ASSERT_TRUE(platform::writeBytesAtomically(path("link.pct"), "new"));
    EXPECT_TRUE(QFileInfo(path("link.pct")).isSymLink());
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "new");
    EXPECT_EQ(modeBits(target), 0640);

    // New files: everything the umask allows of rw-rw-rw-.
    for (const mode_t mask : {mode_t(022), mode_t(077), mode_t(002)}) {
        const mode_t previous = ::umask(mask);
        const QString fresh = path(QStringLiteral("new%1.txt").arg(int(mask)));
        const bool written = platform::writeBytesAtomically(fresh, "x");
        ::umask(previous);
        ASSERT_TRUE(written);
        EXPECT_EQ(modeBits(fresh), int(0666 & ~mask)) << std::oct << mask;
    }
}

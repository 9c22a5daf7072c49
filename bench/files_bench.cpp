// Opening and saving 4000 x 3000 pictures the way the document files do (read the file, decode,
// make the document picture; write through a temporary file), and our PICT codec against a plain
// copy of the pixels plus PackBits.
//   files_bench [--pictures DIR] [benchmark options]
//       times opening DIR/picture.EXT for every EXT present (png jpg tif pct gif bmp psd tga qtif),
//       the JPEG also with an EXIF orientation that turns it a quarter, and saving into DIR in the
//       four save formats; without DIR, into a temporary folder, with the files to open written by
//       our own writers
//   files_bench --write-source FILE.ppm     writes the test picture for ImageMagick to start from
//   files_bench --make-qtif IN.jpg OUT.qtif wraps a JPEG file in a QuickTime image file
#include "bench/openfile.h"
#include "codecs/pict.h"
#include "codecs/pict_packbits.h"
#include "codecs/registration.h"
#include "files/pictureformats.h"
#include "platform/folderitem.h"
#include "platform/imagebuffer.h"
#include "platform/picture.h"
#include "tests/support/turnedjpeg.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// A picture with what photographs have: smooth gradients, edges and fine noise (so that neither
// compression nor PackBits has it too easy or too hard).
QImage testImage() {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    quint32 seed = 12345;
    for (int y = 0; y < kHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kWidth; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int noise = int(seed >> 28) - 8;
            const bool band = ((x / 250) + (y / 250)) % 3 == 0;
            const int r = (x * 255 / kWidth) + noise;
            const int g = (y * 255 / kHeight) + (band ? 40 : 0) + noise / 2;
            const int b = ((x + y) * 255 / (kWidth + kHeight)) + (band ? -30 : 0);
            line[x] = qRgb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
        }
    }
    return image;
}

const platform::PicturePtr& testPicture() {
    static const platform::PicturePtr picture = platform::Picture::fromImage(testImage());
    return picture;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A QuickTime image file: an image description naming the JPEG codec, then the JPEG data.
QByteArray quickTimeImage(const QByteArray& jpeg, int width, int height) {
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s << quint32(8 + 86);
    s.writeRawData("idsc", 4);
    s << quint32(86);
    s.writeRawData("jpeg", 4);
    s << quint32(0) << quint16(0) << quint16(0) << quint16(0) << quint16(0);
    s.writeRawData("appl", 4);
    s << quint32(0) << quint32(0x200) << quint16(width) << quint16(height) << quint32(72u << 16)
      << quint32(72u << 16) << quint32(jpeg.size()) << quint16(1);
    char name[32] = {};
    const char label[] = "Photo - JPEG";
    name[0] = char(sizeof label - 1);
    std::memcpy(name + 1, label, sizeof label - 1);
    s.writeRawData(name, 32);
    s << qint16(24) << qint16(-1);
    s << quint32(8 + jpeg.size());
    s.writeRawData("idat", 4);
    s.writeRawData(jpeg.constData(), int(jpeg.size()));
    return out;
}

struct Setup {
    QString folder;
    std::unique_ptr<QTemporaryDir> temporary;
};

Setup& setup() {
    static Setup instance;
    return instance;
}

void saveFile(benchmark::State& state, files::SaveFormat format, const QString& path) {
    const platform::PicturePtr& picture = testPicture();
    for (auto _ : state) {
        if (!files::writePicture(*picture, format, path)) {
            state.SkipWithError("the write failed");
            return;
        }
    }
}

// The colour planes of every row, one after the other, as a PICT file stores them.
const std::vector<uchar>& pixelPlanes() {
    static const std::vector<uchar> planes = [] {
        const QImage& source = testPicture()->image();
        std::vector<uchar> out(size_t(3) * kWidth * kHeight);
        for (int y = 0; y < kHeight; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
            uchar* row = out.data() + size_t(3) * kWidth * y;
            for (int x = 0; x < kWidth; ++x) {
                row[x] = uchar(qRed(line[x]));
                row[kWidth + x] = uchar(qGreen(line[x]));
                row[2 * kWidth + x] = uchar(qBlue(line[x]));
            }
        }
        return out;
    }();
    return planes;
}

// The baselines: one copy of the pixels into a new picture buffer (as the program copies a
// picture), plus packing (or unpacking) the three colour planes of every row, as much work as a
// PICT file of the picture holds.
void copyAndPack(benchmark::State& state) {
    const QImage& source = testPicture()->image();
    const std::vector<uchar>& planes = pixelPlanes();
    std::vector<uchar> packed(size_t(3 * codecs::pict::packBitsBound(kWidth)) * kHeight);
    for (auto _ : state) {
        QImage copy = platform::copyImageBuffer(source);
        benchmark::DoNotOptimize(copy.constBits());
        uchar* out = packed.data();
        for (size_t row = 0; row < size_t(3) * kHeight; ++row)
            out += codecs::pict::packBits(planes.data() + row * kWidth, kWidth, out);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
}

void copyAndUnpack(benchmark::State& state) {
    const QImage& source = testPicture()->image();
    const std::vector<uchar>& planes = pixelPlanes();
    // Each plane of each row packed on its own, as the writer packs them.
    std::vector<std::vector<uchar>> packed(size_t(3) * kHeight);
    for (size_t row = 0; row < packed.size(); ++row) {
        packed[row].resize(size_t(codecs::pict::packBitsBound(kWidth)));
        packed[row].resize(
            size_t(codecs::pict::packBits(planes.data() + row * kWidth, kWidth, packed[row].data())));
    }
    std::vector<uchar> unpacked(planes.size());
    for (auto _ : state) {
        QImage copy = platform::copyImageBuffer(source);
        benchmark::DoNotOptimize(copy.constBits());
        for (size_t row = 0; row < packed.size(); ++row) {
            const std::vector<uchar>& data = packed[row];
            if (!codecs::pict::unpackBits(data.data(), qsizetype(data.size()), unpacked.data() + row * kWidth,
                                          kWidth)) {
                state.SkipWithError("unpacking failed");
                return;
            }
        }
        benchmark::DoNotOptimize(unpacked.data());
        benchmark::ClobberMemory();
    }
}

void pictWrite(benchmark::State& state) {
    const QImage& image = testPicture()->image();
    for (auto _ : state) {
        QByteArray bytes = codecs::writePict(image);
        benchmark::DoNotOptimize(bytes.data());
    }
}

void pictRead(benchmark::State& state) {
    const QByteArray bytes = codecs::writePict(testPicture()->image());
    for (auto _ : state) {
        QImage image = codecs::readPict(bytes);
        if (image.isNull()) {
            state.SkipWithError("our own PICT does not read");
            return;
        }
        benchmark::DoNotOptimize(image.constBits());
    }
}

struct Format {
    const char* extension;
    std::optional<files::SaveFormat> save;
};

const Format kFormats[] = {
    {"png", files::SaveFormat::Png},
    {"jpg", files::SaveFormat::Jpeg},
    {"tif", files::SaveFormat::Tiff},
    {"pct", files::SaveFormat::Pict},
    {"gif", {}},
    {"bmp", {}},
    {"psd", {}},
    {"tga", {}},
    {"qtif", {}},
};

void registerBenchmarks() {
    const QDir folder(setup().folder);
    for (const Format& format : kFormats) {
        QString input = folder.filePath(QStringLiteral("picture.") + format.extension);
        if (!QFile::exists(input) && format.save) {
            // No file to open given: our own writer makes one.
            input = folder.filePath(QStringLiteral("ours.") + format.extension);
            if (!files::writePicture(*testPicture(), *format.save, input))
                continue;
        }
        if (QFile::exists(input))
            benchmark::RegisterBenchmark((std::string("open/") + format.extension).c_str(), openFile, input)
                ->Unit(benchmark::kMillisecond);
        if (qstrcmp(format.extension, "jpg") != 0)
            continue;
        // The same JPEG as a camera held sideways writes it: the picture is turned as it opens.
        QFile jpeg(input);
        const QString turned = folder.filePath(QStringLiteral("turned.jpg"));
        if (jpeg.open(QIODevice::ReadOnly) &&
            writeFile(turned, turnedjpeg::withOrientation(jpeg.readAll(), 6)))
            benchmark::RegisterBenchmark("open/jpg turned", openFile, turned)->Unit(benchmark::kMillisecond);
    }
    for (const Format& format : kFormats)
        if (format.save)
            benchmark::RegisterBenchmark((std::string("save/") + format.extension).c_str(), saveFile,
                                         *format.save,
                                         folder.filePath(QStringLiteral("saved.") + format.extension))
                ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("pict/write", pictWrite)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("baseline/memcpy+packbits", copyAndPack)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("pict/read", pictRead)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("baseline/memcpy+unpackbits", copyAndUnpack)->Unit(benchmark::kMillisecond);
}

bool writeSource(const QString& path) {
    const QImage image = testImage().convertToFormat(QImage::Format_RGB888);
    QByteArray bytes = QByteArrayLiteral("P6\n") + QByteArray::number(kWidth) + ' ' +
                       QByteArray::number(kHeight) + QByteArrayLiteral("\n255\n");
    for (int y = 0; y < kHeight; ++y)
        bytes.append(reinterpret_cast<const char*>(image.constScanLine(y)), 3 * kWidth);
    return writeFile(path, bytes);
}

bool makeQuickTimeImage(const QString& jpegPath, const QString& out) {
    QFile in(jpegPath);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    return writeFile(out, quickTimeImage(in.readAll(), kWidth, kHeight));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    codecs::registerDecoders();
    if (argc == 3 && std::strcmp(argv[1], "--write-source") == 0)
        return writeSource(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    if (argc == 4 && std::strcmp(argv[1], "--make-qtif") == 0)
        return makeQuickTimeImage(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3])) ? 0 : 1;

    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--pictures") == 0 && i + 1 < argc)
            setup().folder = QString::fromLocal8Bit(argv[++i]);
        else
            rest.push_back(argv[i]);
    }
    if (setup().folder.isEmpty()) {
        setup().temporary = std::make_unique<QTemporaryDir>();
        setup().folder = setup().temporary->path();
    }
    registerBenchmarks();
    int count = int(rest.size());
    benchmark::Initialize(&count, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

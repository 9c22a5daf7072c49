/*
 * Supplies the shared helpers for the codec tests: pictures drawn from pixel formulas, reference
 * files and decodings from external tools, pixel comparison, damage sweeps and a byte builder. The
 * reference decodings come from ImageMagick's convert, GraphicsMagick's gm or Pillow, each run on
 * files in a temporary folder. Every tool run goes through run(), which records a test failure and
 * returns false when the tool fails, so callers check haveConvert, haveGm or havePillow first.
 * Those answers are worked out once per process and kept in static locals. Each temporary folder
 * is deleted when its function returns, so outputs are read before then.
 */
#include "codec_test_util.h"

#include "platform/picture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <vector>

namespace codectest {
namespace {

using Pattern = QRgb (*)(int x, int y);

// The left third of each row is one run of a colour; the rest changes at every pixel.
QImage patternImage(int width, int height, Pattern pattern) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = pattern(x < width / 3 ? 0 : x, y);
    }
    return image;
}

} // namespace

QImage readCopy(Reader reader, QByteArrayView bytes, QString* error) {
    // std::vector holds exactly the view's bytes with nothing after them, so the reader gets a
    // heap block that ends where the data does.
    const std::vector<char> copy(bytes.begin(), bytes.end());
    return reader(QByteArrayView(copy.data(), qsizetype(copy.size())), error);
}

QImage colorfulImage(int width, int height) {
    return patternImage(width, height, [](int x, int y) {
        // Each channel is its own linear mix of x and y, masked to 0..255. At (0,0) the colour is
        // (5, 17, 200); at (1,0) it is (42, 76, 213).
        return qRgb((x * 37 + y * 11 + 5) & 255, (x * 59 + y * 101 + 17) & 255,
                    (x * 13 + y * 67 + 200) & 255);
    });
}

QImage greyImage(int width, int height) {
    return patternImage(width, height, [](int x, int y) {
        const int v = (x * 23 + y * 41 + 9) & 255;
        return qRgb(v, v, v);
    });
}

QImage fewColorsImage(int width, int height) {
    return patternImage(width, height, [](int x, int y) {
        static constexpr QRgb colors[] = {0xffcc2200, 0xff0055ee, 0xff11aa33,
                                          0xffffffff, 0xff000000, 0xfff0e010};
        // Pixels pair up along x, and each row shifts the cycle by one. At y=0, x=0 and 1 take
        // colors[0] and x=2 and 3 take colors[1]; at y=1, x=0 takes colors[1].
        return colors[(x / 2 + y) % 6];
    });
}

QImage blackAndWhiteImage(int width, int height) {
    return patternImage(width, height,
                        [](int x, int y) { return ((x + y / 2) % 3) ? qRgb(255, 255, 255) : qRgb(0, 0, 0); });
}

QImage withTransparency(const QImage& image) {
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < result.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            // Every fifth column from 0 is fully clear and the next is fully opaque; the other
            // three get a level from x and y. At (2,0) the alpha is 58.
            const int alpha = x % 5 == 0 ? 0 : x % 5 == 1 ? 255 : (x * 29 + y * 53) & 255;
            // Keeps the pixel's red, green and blue and replaces only the top byte, which is the
            // alpha of a non-premultiplied ARGB32 pixel.
            line[x] = (line[x] & 0xffffffu) | (uint(alpha) << 24);
        }
    }
    return result;
}

bool haveConvert() {
    static const bool found = !QStandardPaths::findExecutable(QStringLiteral("convert")).isEmpty();
    return found;
}

namespace {

// Runs a program with these arguments, keeping what it prints when asked; false (with a test
// failure recorded) when it fails.
bool run(const QString& program, const QStringList& args, QByteArray* printed = nullptr) {
    QProcess process;
    process.start(program, args);
    // Waits without a time limit. A program that cannot start, crashes or exits with a nonzero
    // code counts as failed, and its standard error goes into the failure message.
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " " << args.join(' ').toStdString()
                      << " failed: " << process.readAllStandardError().toStdString();
        return false;
    }
    // Standard output is handed back only after a successful run; on failure *printed is left as
    // it was.
    if (printed)
        *printed = process.readAllStandardOutput();
    return true;
}

bool runConvert(const QStringList& args, QByteArray* printed = nullptr) {
    return run(QStringLiteral("convert"), args, printed);
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    // A file that cannot be opened yields an empty array and records no test failure.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

QByteArray convertImage(const QImage& image, const QStringList& args, const QString& outputFormat) {
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("in.png"));
    const QString output = dir.filePath(QStringLiteral("out"));
    if (!dir.isValid() || !image.save(input, "PNG")) {
        ADD_FAILURE() << "cannot write " << input.toStdString();
        return {};
    }
    // The output name has no extension, so the format is given as a prefix: an outputFormat of BMP
    // writes to BMP:<dir>/out.
    if (!runConvert(QStringList{input} + args + QStringList{outputFormat + ':' + output}))
        return {};
    return readFile(output);
}

namespace {

// Writes a file's bytes to path in dir for a converter to read; false (with a test failure
// recorded) when it cannot.
bool writeInput(const QTemporaryDir& dir, const QString& path, const QByteArray& file) {
    QFile in(path);
    if (!dir.isValid() || !in.open(QIODevice::WriteOnly) || in.write(file) != file.size()) {
        ADD_FAILURE() << "cannot write " << path.toStdString();
        return false;
    }
    return true;
}

// Runs convert <readOptions> <input> <args> PNG24:out, where input names the file (as %1) with its
// format and frame, and reads the result.
QImage convertToPng(const QByteArray& file, const QStringList& readOptions, const QString& input,
                    const QStringList& args) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("in"));
    const QString output = dir.filePath(QStringLiteral("out.png"));
    if (!writeInput(dir, path, file))
        return {};
    QByteArray colorSpace;
    // This first run only prints the input's colour space name followed by a newline, which
    // trimmed() reduces to the bare name.
    if (!runConvert(readOptions + QStringList{input.arg(path), "-format", "%[colorspace]", "info:"},
                    &colorSpace))
        return {};
    // ImageMagick flattens CMYK in its own space, dropping the black; grey pictures lose their alpha
    // on the way to RGB. So CMYK alone is turned into RGB before flattening.
    const QStringList toRgb =
        colorSpace.trimmed() == "CMYK" ? QStringList{"-colorspace", "sRGB"} : QStringList();
    // readOptions come before the input name so that they govern how it is read. The colour-space
    // switch and args come after it, and PNG24 forces 8-bit RGB output.
    if (!runConvert(readOptions + QStringList{input.arg(path)} + toRgb + args +
                    QStringList{QStringLiteral("PNG24:") + output}))
        return {};
    return QImage(output);
}

} // namespace

QImage readWithConvert(const QByteArray& file, const QString& inputFormat) {
    // convertToPng fills the %1 with the temporary path, so TIFF:%1 becomes TIFF:<dir>/in.
    // -auto-orient applies the orientation the file records.
    return convertToPng(file, {}, inputFormat + QStringLiteral(":%1"), {QStringLiteral("-auto-orient")});
}

QImage readFlattenedWithConvert(const QByteArray& file, const QString& inputFormat,
                                const QStringList& readOptions) {
    // The [0] suffix selects the first frame, and -background white with -alpha remove composites
    // the picture over white.
    return convertToPng(file, readOptions, inputFormat + QStringLiteral(":%1[0]"),
                        {"-auto-orient", "-background", "white", "-alpha", "remove"});
}

bool haveGm() {
    static const bool found = !QStandardPaths::findExecutable(QStringLiteral("gm")).isEmpty();
    return found;
}

QImage readFlattened(Magick tool, const QByteArray& file, const QString& inputFormat) {
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("in"));
    const QString output = dir.filePath(QStringLiteral("out.png"));
    if (!writeInput(dir, input, file))
        return {};
    const QString source = inputFormat + ':' + input + QStringLiteral("[0]");
    const QString target = QStringLiteral("PNG24:") + output;
    // ImageMagick composites onto white and then switches the alpha channel off, while gm reaches
    // the same result with -flatten over white. Both are held to 8 bits a sample and PNG24 output
    // so that their results compare alike.
    const bool done =
        tool == Magick::Image
            ? run(QStringLiteral("convert"),
                  {source, QStringLiteral("-background"), QStringLiteral("white"), QStringLiteral("-alpha"),
                   QStringLiteral("remove"), QStringLiteral("-alpha"), QStringLiteral("off"),
                   QStringLiteral("-depth"), QStringLiteral("8"), target})
            : run(QStringLiteral("gm"),
                  {QStringLiteral("convert"), source, QStringLiteral("-background"), QStringLiteral("white"),
                   QStringLiteral("-flatten"), QStringLiteral("-depth"), QStringLiteral("8"), target});
    return done ? QImage(output) : QImage();
}

namespace {

// Debian's own interpreter, which has Pillow, whatever other Python comes first on the path.
const QString kPython = QStringLiteral("/usr/bin/python3");

} // namespace

bool havePillow() {
    // Unlike run(), a failure here records nothing, since a missing Pillow only means the answer
    // is false.
    static const bool found = [] {
        QProcess process;
        // The interpreter exits with 0 only when the PIL package imports.
        process.start(kPython, {QStringLiteral("-c"), QStringLiteral("import PIL")});
        return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit &&
               process.exitCode() == 0;
    }();
    return found;
}

QImage readFlattenedWithPillow(const QByteArray& file) {
    // Opens argv[1] as RGBA, composites it over an opaque white canvas of the same size, and saves
    // the RGB result as PNG to argv[2]. The two paths follow the script in the argument list.
    static const QString script =
        QStringLiteral("import sys\n"
                       "from PIL import Image\n"
                       "image = Image.open(sys.argv[1]).convert('RGBA')\n"
                       "white = Image.new('RGBA', image.size, (255, 255, 255, 255))\n"
                       "Image.alpha_composite(white, image).convert('RGB').save(sys.argv[2], 'PNG')\n");
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("in"));
    const QString output = dir.filePath(QStringLiteral("out.png"));
    if (!writeInput(dir, input, file))
        return {};
    return run(kPython, {QStringLiteral("-c"), script, input, output}) ? QImage(output) : QImage();
}

::testing::AssertionResult sameImage(const QImage& actual, const QImage& expected, int tolerance) {
    // Only actual is checked for null, and a null actual fails before any size comparison.
    if (actual.isNull())
        return ::testing::AssertionFailure() << "the image is null";
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << "size " << actual.width() << "x" << actual.height()
                                             << ", expected " << expected.width() << "x" << expected.height();
    // Both images go to RGB32 so that each pixel reads as one QRgb word, whatever format it came
    // in.
    const QImage a = actual.convertToFormat(QImage::Format_RGB32);
    const QImage e = expected.convertToFormat(QImage::Format_RGB32);
    int wrong = 0;
    QString first;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* la = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* le = reinterpret_cast<const QRgb*>(e.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const QRgb pa = la[x];
            const QRgb pe = le[x];
            // Each channel may differ by up to tolerance. With tolerance 2, red 100 against 103 is
            // a mismatch, but 100 against 102 is not.
            if (std::abs(qRed(pa) - qRed(pe)) <= tolerance &&
                std::abs(qGreen(pa) - qGreen(pe)) <= tolerance &&
                std::abs(qBlue(pa) - qBlue(pe)) <= tolerance)
                continue;
            // Every mismatch is counted, but only the first one's position and colours are kept
            // for the message, as six zero-padded hex digits with the alpha masked off.
            if (wrong++ == 0)
                first = QStringLiteral("(%1,%2) is #%3, expected #%4")
                            .arg(x)
                            .arg(y)
                            .arg(pa & 0xffffff, 6, 16, QChar('0'))
                            .arg(pe & 0xffffff, 6, 16, QChar('0'));
        }
    }
    if (wrong)
        return ::testing::AssertionFailure() << wrong << " pixels differ; first " << first.toStdString();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult wellFormedResult(const QImage& image, const QString& error) {
    // A refusal is acceptable only when it comes with a nonempty reason.
    if (image.isNull()) {
        if (error.isEmpty())
            return ::testing::AssertionFailure() << "failed without a reason";
        return ::testing::AssertionSuccess();
    }
    if (image.format() != QImage::Format_RGB32)
        return ::testing::AssertionFailure() << "format " << image.format() << " instead of RGB32";
    // The area is formed in 64 bits so that two sides that each fit in int cannot overflow before
    // the comparison.
    if (image.width() > platform::kMaxPictureSide || image.height() > platform::kMaxPictureSide ||
        qint64(image.width()) * image.height() > platform::kMaxPicturePixels)
        return ::testing::AssertionFailure() << "picture past the size cap";
    return ::testing::AssertionSuccess();
}

void expectEveryTruncationFails(Reader reader, const QByteArray& file) {
    // Lengths run from 0 to size - 1, so the whole file is never tried. Each prefix goes through
    // readCopy and must come back null with a reason.
    for (qsizetype length = 0; length < file.size(); ++length) {
        QString error;
        const QImage image = readCopy(reader, QByteArrayView(file).first(length), &error);
        EXPECT_TRUE(image.isNull()) << "cut to " << length << " of " << file.size() << " bytes";
        EXPECT_FALSE(error.isEmpty()) << "cut to " << length << " bytes";
    }
}

void expectEveryByteChangeHandled(Reader reader, const QByteArray& file) {
    for (qsizetype i = 0; i < file.size(); ++i) {
        // Five values per position give 5n reads for a file of n bytes. Each read needs only a
        // well-formed result, not a refusal.
        for (const char value : {'\x00', '\x01', '\x7f', '\x80', '\xff'}) {
            QByteArray changed = file;
            // Each change is made on a fresh copy, so only one byte differs from the valid file at
            // a time.
            changed[i] = value;
            QString error;
            const QImage image = readCopy(reader, changed, &error);
            EXPECT_TRUE(wellFormedResult(image, error)) << "byte " << i << " set to " << int(uchar(value));
        }
    }
}

Bytes& Bytes::u8(int v) {
    // char(v) keeps only the low 8 bits, so u8(0x1ff) appends 0xff; the wider writers rely on this
    // to drop the upper bits.
    data_.append(char(v));
    return *this;
}
Bytes& Bytes::be16(int v) {
    // High byte first: be16(0x1234) appends 0x12 then 0x34.
    return u8(v >> 8).u8(v);
}
Bytes& Bytes::be32(quint32 v) {
    // be32(0x12345678) appends 12 34 56 78, as two big-endian halves.
    return be16(int(v >> 16)).be16(int(v & 0xffff));
}
Bytes& Bytes::be64(quint64 v) {
    return be32(quint32(v >> 32)).be32(quint32(v));
}
Bytes& Bytes::le16(int v) {
    return u8(v).u8(v >> 8);
}
Bytes& Bytes::le32(quint32 v) {
    // The low half goes first, so le32(0x12345678) appends 78 56 34 12.
    return le16(int(v & 0xffff)).le16(int(v >> 16));
}
Bytes& Bytes::raw(QByteArrayView v) {
    data_.append(v);
    return *this;
}
Bytes& Bytes::fill(int count, int value) {
    data_.append(count, char(value));
    return *this;
}

} // namespace codectest

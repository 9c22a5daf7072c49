#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

// Helpers shared by the codec tests: test pictures, ImageMagick fixtures, byte builders, and
// sweeps that feed a reader damaged copies of a valid file.
namespace codectest {

using Reader = QImage (*)(QByteArrayView, QString*);

// Test pictures (Format_RGB32) with runs and single pixels, so run-length writers use both packet
// kinds: many colours; grey levels only; a few colours (ImageMagick can keep it as a palette
// image); black and white only.
QImage colorfulImage(int width, int height);
QImage greyImage(int width, int height);
QImage fewColorsImage(int width, int height);
QImage blackAndWhiteImage(int width, int height);

// The image as ARGB32 with every kind of alpha: clear, opaque and levels between.
QImage withTransparency(const QImage& image);

// Whether ImageMagick's convert can be run.
bool haveConvert();
// Writes the image as PNG, runs `convert in.png <args> <outputFormat>:out` and returns the file, or
// an empty array (with a test failure recorded) when convert fails.
QByteArray convertImage(const QImage& image, const QStringList& args, const QString& outputFormat);
// ImageMagick's own reading of a file, turned the way its header says: a reference for files that
// ImageMagick writes lossily. A null image (with a test failure recorded) when convert fails.
QImage readWithConvert(const QByteArray& file, const QString& inputFormat);
// The same for the file's first picture, flattened over white; readOptions go before the file name,
// such as -define settings.
QImage readFlattenedWithConvert(const QByteArray& file, const QString& inputFormat,
                                const QStringList& readOptions = {});

// Whether GraphicsMagick's gm can be run.
bool haveGm();
enum class Magick { Image, Graphics };
// ImageMagick's or GraphicsMagick's reading of the first picture of a file, composited over white,
// in 8 bits a sample. A null image (with a test failure recorded) when the tool fails.
QImage readFlattened(Magick tool, const QByteArray& file, const QString& inputFormat);

// Whether Python's imaging library (Pillow) can be run.
bool havePillow();
// Pillow's reading of a file, composited over white: a reference for variants that neither
// ImageMagick nor GraphicsMagick reads. A null image (with a test failure recorded) when it fails.
QImage readFlattenedWithPillow(const QByteArray& file);

// Pixel-for-pixel comparison of two images as opaque RGB; tolerance is per channel.
::testing::AssertionResult sameImage(const QImage& actual, const QImage& expected, int tolerance = 0);
// What every reader must give back: a null image with a reason, or an opaque RGB32 picture.
::testing::AssertionResult wellFormedResult(const QImage& image, const QString& error);

// Reads through an exactly sized copy, so that any read past the end shows under AddressSanitizer.
QImage readCopy(Reader reader, QByteArrayView bytes, QString* error);

// Every strict prefix of a valid file must fail cleanly with a reason.
void expectEveryTruncationFails(Reader reader, const QByteArray& file);
// Sets every byte in turn to a few telling values: the reader must neither crash nor misbehave.
void expectEveryByteChangeHandled(Reader reader, const QByteArray& file);

// Builds a file byte by byte.
class Bytes {
public:
    Bytes& u8(int v);
    Bytes& be16(int v);
    Bytes& be32(quint32 v);
    Bytes& be64(quint64 v);
    Bytes& le16(int v);
    Bytes& le32(quint32 v);
    Bytes& raw(QByteArrayView v);
    Bytes& fill(int count, int value);
    qsizetype size() const { return data_.size(); }
    const QByteArray& data() const { return data_; }
    operator QByteArray() const { return data_; }

private:
    QByteArray data_;
};

} // namespace codectest

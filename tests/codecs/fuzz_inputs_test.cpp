// Every seed of the fuzz targets and every broken input kept from fuzzing goes through the reader
// its fuzz target feeds: fuzz/corpus/<name>/ and fuzz/regressions/<name>/ for fuzz/fuzz_<name>.cpp.
#include "codec_test_util.h"
#include "codecs/decoders.h"
#include "codecs/pict.h"
#include "platform/picturedecoding.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <vector>

using namespace codectest;

namespace {

// Decoding as a file is opened, where the pixels a cut-off GIF or JPEG lacks are made white.
QImage decodeLeavingGapsWhite(QByteArrayView data, QString* error) {
    const platform::PicturePtr picture = platform::decodePicture(data, error);
    return picture ? picture->toImage().convertToFormat(QImage::Format_RGB32) : QImage();
}

struct Target {
    const char* name;
    Reader reader;
};

constexpr Target kTargets[] = {
    {"photoshop", codecs::readPhotoshop},      {"pict", codecs::readPict},   {"png", codecs::readPng},
    {"quicktime", codecs::readQuickTimeImage}, {"targa", codecs::readTarga}, {"tiff", codecs::readTiff},
    {"gaps", decodeLeavingGapsWhite},          {"bmp", codecs::readBmp},
};

Reader readerFor(const QString& name) {
    for (const Target& target : kTargets)
        if (name == QLatin1String(target.name))
            return target.reader;
    return nullptr;
}

QDir fuzzFolder(const QString& sub = {}) {
    return QDir(QStringLiteral(TESSIVAR_FUZZ_DIR "/") + sub);
}

QStringList subfolders(const QDir& dir) {
    return dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

struct Input {
    QString target;
    QString path;
};

// The files of fuzz/<kind>/<target>/ for every target folder there.
std::vector<Input> inputs(const QString& kind) {
    std::vector<Input> result;
    const QDir root = fuzzFolder(kind);
    for (const QString& target : subfolders(root))
        for (const QFileInfo& file : QDir(root.filePath(target)).entryInfoList(QDir::Files, QDir::Name))
            result.push_back({target, file.filePath()});
    return result;
}

QByteArray contents(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// The reader's verdict on the file, as the fuzz target would see it.
::testing::AssertionResult readsLikeTheFuzzTarget(const Input& input, bool mustRead) {
    const Reader reader = readerFor(input.target);
    if (!reader)
        return ::testing::AssertionFailure() << "no reader for " << input.target.toStdString();
    QString error;
    const QImage image = readCopy(reader, contents(input.path), &error);
    ::testing::AssertionResult result = wellFormedResult(image, error);
    if (result && mustRead && image.isNull())
        return ::testing::AssertionFailure() << "refused: " << error.toStdString();
    return result;
}

TEST(FuzzInputs, EveryTargetHasAReaderAndSeedsAndEveryFolderATarget) {
    const QStringList sources = fuzzFolder().entryList({QStringLiteral("fuzz_*.cpp")}, QDir::Files);
    ASSERT_FALSE(sources.isEmpty()) << "no fuzz targets in " TESSIVAR_FUZZ_DIR;
    for (QString name : sources) {
        name = name.mid(5).chopped(4);
        EXPECT_TRUE(readerFor(name)) << "fuzz_" << name.toStdString() << " has no reader here";
        EXPECT_FALSE(QDir(fuzzFolder(QStringLiteral("corpus")).filePath(name)).isEmpty(QDir::Files))
            << "no seeds for fuzz_" << name.toStdString();
    }
    for (const QString& kind : {QStringLiteral("corpus"), QStringLiteral("regressions")})
        for (const QString& folder : subfolders(fuzzFolder(kind)))
            EXPECT_TRUE(sources.contains("fuzz_" + folder + ".cpp"))
                << kind.toStdString() << "/" << folder.toStdString() << " names no fuzz target";
}

TEST(FuzzInputs, EverySeedReads) {
    const std::vector<Input> seeds = inputs(QStringLiteral("corpus"));
    EXPECT_FALSE(seeds.empty());
    for (const Input& seed : seeds)
        EXPECT_TRUE(readsLikeTheFuzzTarget(seed, true)) << seed.path.toStdString();
}

// A regression may read as a picture within the size cap, or be refused with a reason.
TEST(FuzzInputs, EveryRegressionIsRefusedOrBounded) {
    const std::vector<Input> regressions = inputs(QStringLiteral("regressions"));
    EXPECT_FALSE(regressions.empty());
    for (const Input& regression : regressions)
        EXPECT_TRUE(readsLikeTheFuzzTarget(regression, false)) << regression.path.toStdString();
}

} // namespace

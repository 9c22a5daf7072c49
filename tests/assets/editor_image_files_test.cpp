/*
 * Checks the editor's picture resources against the table from expectedImages. The folder must
 * hold exactly the listed .pct names, each picture must decode at its listed size, and no two may
 * decode alike. When ImageMagick's identify is installed, it must read every file at the size our
 * reader gives. Pictures come through editorImage, which decodes each name once and reuses it
 * across these tests.
 */
#include "editor_images_support.h"

#include <QDir>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>

#include <gtest/gtest.h>

using assets_test::editorImage;
using assets_test::editorImagesFolder;
using assets_test::expectedImages;

TEST(EditorImageFiles, FolderHoldsExactlyTheSixtyOneNamesTheEditorOpens) {
    QSet<QString> expected;
    for (const auto& image : expectedImages())
        expected.insert(image.fileName);
    // A name listed twice would shrink the set below 61, so this also catches duplicates in the
    // table itself.
    ASSERT_EQ(expected.size(), 61);
    const QStringList found = QDir(editorImagesFolder()).entryList({"*.pct"}, QDir::Files);
    // Letter case matters: the editor opens these by their exact names.
    EXPECT_EQ(QSet<QString>(found.begin(), found.end()), expected);
}

TEST(EditorImageFiles, EveryPictureDecodesAtItsLayoutSize) {
    for (const auto& expected : expectedImages()) {
        SCOPED_TRACE(expected.fileName.toStdString());
        const QImage& image = editorImage(expected.fileName);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.width(), expected.width);
        // A height of -1 (the colour palette) leaves the height free, so only the width is checked
        // for it.
        if (expected.height > 0) {
            EXPECT_EQ(image.height(), expected.height);
        }
    }
}

// Two names drawn from one picture by mistake would show the wrong state somewhere in the editor.
TEST(EditorImageFiles, NoTwoPicturesAreTheSame) {
    const auto& images = expectedImages();
    for (size_t i = 0; i < images.size(); ++i) {
        for (size_t j = i + 1; j < images.size(); ++j) {
            // Compares every pair once, i before j: 61 pictures give 61 × 60 / 2 = 1830
            // comparisons.
            EXPECT_NE(editorImage(images[i].fileName), editorImage(images[j].fileName))
                << images[i].fileName.toStdString() << " and " << images[j].fileName.toStdString();
        }
    }
}

// An independent PICT reader (ImageMagick) accepts every file, so they are sound outside our own codec.
TEST(EditorImageFiles, ImageMagickReadsEveryPicture) {
    const QString identify = QStandardPaths::findExecutable("identify");
    if (identify.isEmpty())
        GTEST_SKIP() << "ImageMagick's identify is not installed";
    QStringList paths;
    for (const auto& expected : expectedImages())
        paths << QDir(editorImagesFolder()).filePath(expected.fileName);
    QProcess process;
    // identify writes one line per file, holding the format, width and height, in argument order;
    // the lines are matched back to the table by index below.
    process.start(identify, QStringList{"-format", "%m %w %h\n"} + paths);
    // Waits up to 120000 ms, so a stuck identify fails the test instead of hanging it.
    ASSERT_TRUE(process.waitForFinished(120000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QStringList lines =
        QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), paths.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& name = expectedImages()[i].fileName;
        const QImage& ours = editorImage(name);
        // The sizes come from our decode, not from the table, so the palette with its free height
        // is compared too.
        EXPECT_EQ(lines[i], QString("PICT %1 %2").arg(ours.width()).arg(ours.height())) << name.toStdString();
    }
}

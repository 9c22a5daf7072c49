/*
 * Checks FolderItem against a temporary folder. It covers name lookup with a case-insensitive
 * fallback, path normalisation and removal, reading lines in any line ending, atomic text writes,
 * and opening pictures. Picture opening includes refusing non-pictures and oversized headers, and
 * using a registered decoder. A last test checks that the preferences folder follows
 * XDG_CONFIG_HOME.
 */
#include "picturetesting.h"

#include "platform/folderitem.h"
#include "platform/picturedecoding.h"
#include "platform/pictureops.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>

using platform::FolderItem;

class Folder : public ::testing::Test {
protected:
    // dir is declared before root, so it is constructed first and root gets an existing path;
    // swapping the two would hand root an empty path.
    QTemporaryDir dir;
    FolderItem root{dir.path()};

    void write(const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        // A failed ASSERT in a void helper returns only from the helper, and the calling test goes
        // on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

TEST_F(Folder, ChildLookupTriesTheExactNameFirstThenIgnoresCase) {
    write("Photo.PNG", "a");
    write("exact.txt", "b");
    write("EXACT.txt", "c");
    struct Case {
        const char* asked;
        const char* found;
        bool exists;
    };
    for (const Case c : {Case{"Photo.PNG", "Photo.PNG", true}, Case{"photo.png", "Photo.PNG", true},
                         Case{"exact.txt", "exact.txt", true}, Case{"EXACT.txt", "EXACT.txt", true},
                         Case{"Exact.TXT", nullptr, true}, Case{"missing.png", "missing.png", false}}) {
        const FolderItem child = root.child(QString::fromLatin1(c.asked));
        EXPECT_EQ(child.exists(), c.exists) << c.asked;
        EXPECT_EQ(child.parent(), root);
        if (c.found)
            EXPECT_EQ(child.name(), QString::fromLatin1(c.found)) << c.asked;
        else
            EXPECT_TRUE(child.name() == "exact.txt" || child.name() == "EXACT.txt");
    }
    // An empty name and a name with a separator give a null item rather than a child.
    EXPECT_TRUE(root.child("").isNull());
    EXPECT_TRUE(root.child("a/b").isNull());
}

TEST_F(Folder, PathsNamesAndRemoval) {
    write("x.txt", "1");
    const FolderItem file = root.child("x.txt");
    EXPECT_EQ(file.absolutePath(), QDir::cleanPath(dir.filePath("x.txt")));
    EXPECT_TRUE(root.isDirectory());
    EXPECT_FALSE(file.isDirectory());
    // The paths compare equal once cleaned, even though "sub" does not exist.
    EXPECT_EQ(FolderItem(dir.path() + "/sub/../x.txt"), file);
    EXPECT_TRUE(file.remove());
    EXPECT_FALSE(file.exists());
    // Removing a file that is already gone reports failure.
    EXPECT_FALSE(file.remove());
    EXPECT_TRUE(FolderItem("/").parent().isNull());
    EXPECT_FALSE(FolderItem().exists());
}

TEST_F(Folder, TextLinesInEveryLineEndingAndAtomicWrites) {
    struct Case {
        QByteArray bytes;
        QStringList lines;
    };
    // A trailing line end adds no empty line, so "\n" gives one empty line and "" gives none. A
    // lone "\r" also ends a line.
    const Case cases[] = {{"a\nb\n", {"a", "b"}},
                          {"a\r\nb\r\n", {"a", "b"}},
                          {"a\rb", {"a", "b"}},
                          {"a\n\nb", {"a", "", "b"}},
                          {"", {}},
                          {"\n", {""}},
                          {"x=1\r\n\r\ny", {"x=1", "", "y"}},
                          {"Grüße\n", {"Grüße"}}};
    for (const Case& c : cases) {
        write("t.txt", c.bytes);
        const auto lines = root.child("t.txt").readLines();
        ASSERT_TRUE(lines.has_value());
        EXPECT_EQ(*lines, c.lines) << c.bytes.toStdString();
    }
    EXPECT_FALSE(root.child("none.txt").readLines().has_value());
    // The root is a folder, and reading it as text fails rather than giving an empty list.
    EXPECT_FALSE(root.readLines().has_value());

    const QStringList lines{"1.0=tessivarVersion", "", "RecentItems:", "/a b/c.png"};
    const FolderItem target = root.child("Tessivar Preferences");
    ASSERT_TRUE(target.writeTextAtomically(lines));
    EXPECT_EQ(target.readLines(), lines);
    // A shorter second write must replace the file completely, with no tail left from the longer
    // text.
    ASSERT_TRUE(target.writeTextAtomically({"short"}));
    EXPECT_EQ(target.readLines(), QStringList{"short"});
    // The parent folder is missing, so the write fails rather than creating it.
    EXPECT_FALSE(root.child("no folder").child("x").writeTextAtomically(lines));
}

TEST_F(Folder, OpensPicturesAndRefusesEverythingElse) {
    auto picture = platform::Picture::create(6, 4);
    testing_pictures::fillNoise(*picture, 2);
    ASSERT_TRUE(platform::savePng(*picture, dir.filePath("p.png")));
    ASSERT_TRUE(platform::saveTiff(*picture, dir.filePath("p.tif")));
    for (const char* name : {"p.png", "p.tif"}) {
        const auto opened = root.child(name).openAsPicture();
        ASSERT_NE(opened, nullptr) << name;
        EXPECT_EQ(opened->image(), picture->image());
        // Pictures opened from either format come back as 32-bit colour.
        EXPECT_EQ(opened->depth(), 32);
    }

    write("text.png", "just some text, not a picture");
    write("empty.gif", "");
    write("wbmp", QByteArray(64, '\0')); // what Qt's WBMP reader would take for a picture
    for (const char* name : {"text.png", "empty.gif", "wbmp", "missing.png"}) {
        QString error;
        EXPECT_EQ(root.child(name).openAsPicture(&error), nullptr) << name;
    }
    // A folder is not a picture either.
    EXPECT_EQ(root.openAsPicture(), nullptr);

    // A PNG header claiming 40000 x 40000 pixels is refused before any pixel is decoded.
    QFile file(dir.filePath("p.png"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray huge = file.readAll();
    const char side[4] = {0, 0, char(0x9c), 0x40};
    // The same four bytes are written into both the width and the height field.
    huge.replace(16, 4, side, 4);
    huge.replace(20, 4, side, 4);
    write("huge.png", huge);
    QString error;
    EXPECT_EQ(root.child("huge.png").openAsPicture(&error), nullptr);
    // The refusal also fills in an error message.
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(Folder, RegisteredDecodersReadWhatQtCannot) {
    platform::registerPictureDecoder([](QByteArrayView data, QString* error) {
        // A null image here means this data is not the decoder's format.
        if (!data.startsWith("TESTPIC")) {
            return QImage();
        }
        if (data.size() < 9) {
            *error = "truncated";
            return QImage();
        }
        // The bytes after the 7-byte prefix are read as unsigned width and height, so "ours.pct"
        // decodes as 3 × 2.
        QImage image(int(uchar(data[7])), int(uchar(data[8])), QImage::Format_RGB32);
        image.fill(qRgb(1, 2, 3));
        return image;
    });
    write("ours.pct", QByteArray("TESTPIC") + char(3) + char(2));
    write("broken.pct", "TESTPIC");
    const auto opened = root.child("ours.pct").openAsPicture();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->image().size(), QSize(3, 2));
    EXPECT_EQ(opened->rgbSurface().pixel(2, 1), platform::RGB(1, 2, 3));
    QString error;
    EXPECT_EQ(root.child("broken.pct").openAsPicture(&error), nullptr);
    // The decoder's own error text reaches the caller unchanged.
    EXPECT_EQ(error, "truncated");
}

TEST_F(Folder, PreferencesFolderFollowsTheEnvironment) {
    // The variable's prior value is kept so it can be restored at the end, and a null value means
    // it was unset.
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    const QString configured = dir.filePath("config/deeper");
    qputenv("XDG_CONFIG_HOME", configured.toUtf8());
    const FolderItem preferences = platform::SpecialFolder::preferences();
    EXPECT_EQ(preferences.absolutePath(), configured);
    // The folder is created when asked for if it does not exist yet.
    EXPECT_TRUE(preferences.isDirectory()); // made when missing
    qputenv("XDG_CONFIG_HOME", "relative/path");
    // A relative value is ignored, and the default under the home folder is used instead.
    EXPECT_EQ(platform::SpecialFolder::preferences().absolutePath(), QDir::homePath() + "/.config");
    if (saved.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", saved);
}

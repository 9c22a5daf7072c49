/*
 * Checks the file-type table that FileTypes::initialize builds and what is derived from it: the
 * nine entries in order with their extensions and Mac type and creator codes, the Open dialog's
 * filters and the save filter picked by name, and the MimeType line of the desktop entry. It also
 * checks how TessivarModule strips a name's extension and which endings let a save skip the
 * dialog, through files::formatFromFileName and formatFromWord. Each FileTypes test calls
 * initialize itself, since plain TEST runs no fixture SetUp.
 */
#include "files_fixture.h"

#include "files/pictureformats.h"

namespace filestest {
namespace {

TEST(FileTypes, DeclaresTheNineTypesInOrder) {
    FileTypes::initialize();
    struct Expected {
        const char* name;
        const char* extensions;
        const char* macType;
        const char* macCreator;
    };
    // Extensions are stored as one semicolon-joined string, each with its leading dot; JPEG
    // carries four of them.
    const Expected expected[] = {
        {"image/png", ".png", "PNGf", "????"},
        {"image/jpg", ".jfif;.jpe;.jpeg;.jpg", "JPEG", "prvw"},
        {"image/gif", ".gif", "GIFf", "prvw"},
        {"image/pict", ".pict;.pic;.pct", "PICT", "????"},
        {"image/tif", ".jfx;.tif;.tiff", "TIFF", "????"},
        {"image/x-targa", ".targa;.tga", "TPIC", "ogle"},
        {"image/x-quicktime", ".qtif;.qti", "qtif", "ogle"},
        {"image/psd", ".psd", "8BPS", "8BIM"},
        {"image/bmp", ".bmp", "BMP ", "????"},
    };
    const std::vector<FileTypes::FileTypePtr> types = FileTypes::all();
    // An ASSERT here stops the test before the loop could index expected past its end when the
    // counts differ.
    ASSERT_EQ(types.size(), std::size(expected));
    for (size_t i = 0; i < types.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(types[i]->Name, expected[i].name);
        EXPECT_EQ(types[i]->Extensions, expected[i].extensions);
        EXPECT_EQ(types[i]->MacType, expected[i].macType);
        EXPECT_EQ(types[i]->MacCreator, expected[i].macCreator);
    }
    // The Photoshop entry is the eighth in the table, and pImagePsd must be that same pointer.
    EXPECT_EQ(FileTypes::pImagePsd, types[7]);
}

// The Open dialog offers all nine, Photoshop and BMP before Targa and QuickTime image; the save
// dialog's filter "image/" + format word names one type; an unknown word names none.
TEST(FileTypes, FiltersFollowTheFilterText) {
    FileTypes::initialize();
    const std::vector<platform::FileFilter> open = FileTypes::filters(FileTypes::kOpenFilter);
    QStringList names;
    for (const platform::FileFilter& filter : open)
        names << filter.name;
    EXPECT_EQ(names, QStringList({"PNG image", "JPEG image", "GIF image", "PICT image", "TIFF image",
                                  "Photoshop image", "BMP image", "Targa image", "QuickTime image"}));
    // Filter extensions come without dots, split from ".jfif;.jpe;.jpeg;.jpg" in the stored order.
    EXPECT_EQ(open[1].extensions, QStringList({"jfif", "jpe", "jpeg", "jpg"}));

    struct Case {
        const char* filter;
        QStringList extensions; // empty: no type
    };
    // Matching ignores case, as "IMAGE/TIF" shows; "image/jpeg" finds nothing because the declared
    // name is "image/jpg", and "image/" has no word at all.
    const Case cases[] = {
        {"image/pict", {"pict", "pic", "pct"}},
        {"image/jpg", {"jfif", "jpe", "jpeg", "jpg"}},
        {"IMAGE/TIF", {"jfx", "tif", "tiff"}},
        {"image/jpeg", {}},
        {"image/", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        const std::vector<platform::FileFilter> found = FileTypes::filters(c.filter);
        if (c.extensions.isEmpty()) {
            EXPECT_TRUE(found.empty());
        } else {
            ASSERT_EQ(found.size(), 1u);
            EXPECT_EQ(found[0].extensions, c.extensions);
        }
    }
}

// The desktop entry announces the program for exactly the types it opens.
TEST(FileTypes, DesktopEntryDeclaresTheNineMimeTypes) {
    FileTypes::initialize();
    // The desktop entry is found relative to the test data folder, two levels up and then in
    // files.
    const QString entry =
        QDir::cleanPath(QStringLiteral(TESSIVAR_TEST_DATA_DIR "/../../files/tessivar.desktop"));
    const QByteArray text = readBytes(entry);
    ASSERT_FALSE(text.isEmpty()) << entry.toStdString();
    QStringList declared;
    QStringList execLines;
    for (const QByteArray& line : text.split('\n')) {
        // mid(9) drops the nine characters of "MimeType="; SkipEmptyParts drops the empty piece
        // after a trailing semicolon.
        if (line.startsWith("MimeType="))
            declared = QString::fromUtf8(line.mid(9)).split(u';', Qt::SkipEmptyParts);
        if (line.startsWith("Exec="))
            execLines << QString::fromUtf8(line.mid(5));
    }
    QStringList expected;
    for (const FileTypes::FileTypePtr& type : FileTypes::all())
        expected << type->mimeType;
    EXPECT_EQ(declared, expected);
    // Exactly one Exec line is allowed, and %F hands the program a list of file paths.
    EXPECT_EQ(execLines, QStringList({"tessivar %F"}));
}

TEST(FileNames, RemoveFileNameExtension) {
    // Only the last dot counts: "archive.tar.gz" keeps ".tar"; "name." and "." stay whole, while
    // "a.b." becomes "a" and ".png" becomes empty.
    const std::pair<const char*, const char*> cases[] = {
        {"photo.png", "photo"},
        {"archive.tar.gz", "archive.tar"},
        {"Untitled 1", "Untitled 1"},
        {"name.", "name."},
        {"a.b.", "a"},
        {".png", ""},
        {"", ""},
        {".", "."},
        {"a", "a"},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(TessivarModule::removeFileNameExtension(name), expected) << name;
}

// Which names are saved into without the dialog, and in which format.
TEST(FileNames, SavingWithoutTheDialogGoesByTheEnding) {
    using files::SaveFormat;
    // Endings match without regard to case, but only png, jpg, jpeg, pct, pict, tif and tiff save
    // directly; pic, jpe, jfif and gif do not, nor a name without a dot or with a further ending
    // after ".png".
    const std::pair<const char*, std::optional<SaveFormat>> cases[] = {
        {"a.png", SaveFormat::Png},   {"Photo.JPG", SaveFormat::Jpeg},
        {"a.jpeg", SaveFormat::Jpeg}, {"a.Pct", SaveFormat::Pict},
        {"a.pict", SaveFormat::Pict}, {"a.TIFF", SaveFormat::Tiff},
        {"a.tif", SaveFormat::Tiff},  {"a.pic", std::nullopt},
        {"a.jpe", std::nullopt},      {"a.jfif", std::nullopt},
        {"a.gif", std::nullopt},      {"png", std::nullopt},
        {"a.png.bak", std::nullopt},  {"", std::nullopt},
    };
    for (const auto& [name, format] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(files::formatFromFileName(name), format);
        // canFileBeSavedInCurrentFormat must agree with formatFromFileName having a value, checked
        // on a full path in /tmp.
        EXPECT_EQ(TessivarModule::canFileBeSavedInCurrentFormat(
                      platform::FolderItem(QStringLiteral("/tmp/") + name)),
                  format.has_value());
    }
    // formatFromWord maps the uppercase word "PICT" but not "jpeg", which is no save format's
    // word.
    EXPECT_EQ(files::formatFromWord("PICT"), SaveFormat::Pict);
    EXPECT_EQ(files::formatFromWord("jpeg"), std::nullopt);
}

} // namespace
} // namespace filestest

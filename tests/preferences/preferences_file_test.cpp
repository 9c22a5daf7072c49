/*
 * Tests reading and writing the preferences text file and the palette picture in the folder the
 * fixture sets up. savePreferences writes one "value=name" line per preference after a version
 * line, then a RecentItems block, and also writes the palette as a PICT file; loadPreferences
 * reads both files back. readPreferencesLines parses lines directly and returns a
 * PreferencesReading that reports whether the version matched and which lines were unknown.
 * preferencesFileLines gives the lines that would be written, which the tests compare with exact
 * text constants.
 */
#include "preferences_fixture.h"

#include "codecs/pict.h"
#include "platform/text.h"
#include "preferences/preferencestext.h"

#include "tessivar_version.h"

#include <QDir>
#include <QFileInfo>

#include <functional>

namespace {

using namespace PreferencesModule;

// The version line as it is written; readBody puts it in front of the test lines.
const QString kVersionLine = QStringLiteral(TESSIVAR_LONG_VERSION "=tessivarVersion");

// Values that differ from the defaults, zeros and range ends among them.
void setSampleValues() {
    // Several of these values are zero, so reading them back shows that a stored 0 is kept rather
    // than taken as missing.
    pCreateNewImageAtStartup = 0;
    pCurrentBackgroundColorB = 10;
    pCurrentBackgroundColorG = 20;
    pCurrentBackgroundColorR = 30;
    pCurrentForegroundColorB = 40;
    pCurrentForegroundColorG = 50;
    pCurrentForegroundColorR = 0;
    pCurrentToolThickness = 12;
    pDefaultImageFileFormat = "tif";
    pDegreesToRotate = 12.5;
    pFadeOpacity = 0;
    pMaintainProportionsWhenChangingImageSize = 1;
    pMaximumHistoryStates = 7;
    pNewImageSizeH = 2047;
    pNewImageSizeW = 1;
    pRotateCW = 0;
    recentItems = {"/home/u/a.png", "/home/u/b b.jpg"};
}

// The exact file text for setSampleValues. After the marker the block takes ten lines: two paths,
// then eight empty lines.
const char kSampleText[] = TESSIVAR_LONG_VERSION "=tessivarVersion\n"
                                                 "0=pCreateNewImageAtStartup\n"
                                                 "10=pCurrentBackgroundColorB\n"
                                                 "20=pCurrentBackgroundColorG\n"
                                                 "30=pCurrentBackgroundColorR\n"
                                                 "40=pCurrentForegroundColorB\n"
                                                 "50=pCurrentForegroundColorG\n"
                                                 "0=pCurrentForegroundColorR\n"
                                                 "12=pCurrentToolThickness\n"
                                                 "tif=pDefaultImageFileFormat\n"
                                                 "12.5=pDegreesToRotate\n"
                                                 "0=pFadeOpacity\n"
                                                 "1=pMaintainProportionsWhenChangingImageSize\n"
                                                 "7=pMaximumHistoryStates\n"
                                                 "2047=pNewImageSizeH\n"
                                                 "1=pNewImageSizeW\n"
                                                 "0=pRotateCW\n"
                                                 "RecentItems:\n"
                                                 "/home/u/a.png\n"
                                                 "/home/u/b b.jpg\n"
                                                 "\n\n\n\n\n\n\n\n";

// The file text for the defaults, for example 50 history states, a 640×480 new image size, 100
// fade opacity and png.
const char kDefaultText[] = TESSIVAR_LONG_VERSION "=tessivarVersion\n"
                                                  "1=pCreateNewImageAtStartup\n"
                                                  "255=pCurrentBackgroundColorB\n"
                                                  "255=pCurrentBackgroundColorG\n"
                                                  "255=pCurrentBackgroundColorR\n"
                                                  "0=pCurrentForegroundColorB\n"
                                                  "0=pCurrentForegroundColorG\n"
                                                  "0=pCurrentForegroundColorR\n"
                                                  "1=pCurrentToolThickness\n"
                                                  "png=pDefaultImageFileFormat\n"
                                                  "30=pDegreesToRotate\n"
                                                  "100=pFadeOpacity\n"
                                                  "0=pMaintainProportionsWhenChangingImageSize\n"
                                                  "50=pMaximumHistoryStates\n"
                                                  "480=pNewImageSizeH\n"
                                                  "640=pNewImageSizeW\n"
                                                  "1=pRotateCW\n"
                                                  "RecentItems:\n"
                                                  "\n\n\n\n\n\n\n\n\n\n";

// Adds the final line feed so the result can be compared with whole file texts, which end every
// line with one.
QString currentText() {
    return preferencesFileLines().join(u'\n') + u'\n';
}

// Reads a file of this version holding the given lines after its version line.
PreferencesReading readBody(const QStringList& body) {
    return readPreferencesLines(QStringList{kVersionLine} + body);
}

class PreferencesFileTest : public PreferencesTest {};

TEST_F(PreferencesFileTest, WrittenTextIsExactAndReadsBackWithPalette) {
    setSampleValues();
    // A copy of the palette image is taken before saving, so later changes to the module cannot
    // affect the comparison.
    const QImage palette = TessivarImages::colorPalette->image();
    savePreferences();
    EXPECT_EQ(read("Tessivar Preferences"), QByteArray(kSampleText));
    EXPECT_EQ(codecs::readPict(read("Tessivar Palette.pct")), palette);

    PreferencesModule::reset();
    // A different 3×3 palette is put in place so the test proves that loading replaces it with the
    // picture from the file.
    TessivarImages::colorPalette = filledPicture(3, 3, qRgb(1, 2, 3));
    loadPreferences();
    EXPECT_TRUE(seams.messages.isEmpty()) << qPrintable(seams.messages.join('|'));
    EXPECT_EQ(currentText(), QString(kSampleText)); // zeros came back as zeros, not defaults
    EXPECT_EQ(pRotateCW, 0);
    EXPECT_EQ(TessivarImages::colorPalette->image(), palette);
    EXPECT_EQ(TessivarImages::colorPalette->depth(), 32);
}

// With no files, loading gives the defaults, keeps the current palette pointer and reports
// nothing. Saving then writes both files.
TEST_F(PreferencesFileTest, NoFileGivesDefaultsAndQuitWritesBothFiles) {
    const platform::PicturePtr editorPalette = TessivarImages::colorPalette;
    loadPreferences();
    EXPECT_EQ(currentText(), QString(kDefaultText));
    EXPECT_EQ(TessivarImages::colorPalette, editorPalette);
    EXPECT_TRUE(seams.messages.isEmpty());

    savePreferences();
    EXPECT_EQ(read("Tessivar Preferences"), QByteArray(kDefaultText));
    EXPECT_FALSE(read("Tessivar Palette.pct").isEmpty());
    // Nothing but the two files: the temporary files are gone.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 2);
}

// The version line differs, so every setting falls back to its default, but the saved 5×2 palette
// is still loaded; pixel (4,1) is its last pixel.
TEST_F(PreferencesFileTest, AnotherVersionGivesDefaultsButKeepsTheSavedPalette) {
    write("Tessivar Preferences",
          "Tessivar 0.9=tessivarVersion\n7=pMaximumHistoryStates\nRecentItems:\n/a.png\n");
    write("Tessivar Palette.pct", codecs::writePict(filledPicture(5, 2, qRgb(200, 0, 0))->image()));
    loadPreferences();
    EXPECT_EQ(currentText(), QString(kDefaultText));
    ASSERT_EQ(TessivarImages::colorPalette->width(), 5);
    EXPECT_EQ(TessivarImages::colorPalette->image().pixel(4, 1), qRgb(200, 0, 0));
    EXPECT_TRUE(seams.messages.isEmpty());
}

// The version is the text before the first "=", trimmed and compared regardless of letter case.
// Without an "=" the whole line is compared untrimmed, so the case with leading spaces and no "="
// fails.
TEST_F(PreferencesFileTest, VersionLineIsTheTextBeforeTheFirstEqualsSign) {
    const struct {
        QString line;
        bool sameVersion;
    } cases[] = {
        {kVersionLine, true},
        {QStringLiteral(TESSIVAR_LONG_VERSION), true}, // no "=": compared whole
        {QString(TESSIVAR_LONG_VERSION).toUpper() + "=tessivarVersion", true},
        {QStringLiteral("  " TESSIVAR_LONG_VERSION " =anything else"), true},
        {QStringLiteral("  " TESSIVAR_LONG_VERSION), false}, // no "=": not trimmed
        {QStringLiteral("Tessivar 0.9=tessivarVersion"), false},
        {QString(), false},
    };
    for (const auto& c : cases) {
        PreferencesModule::reset();
        const PreferencesReading reading = readPreferencesLines({c.line, "9=pMaximumHistoryStates"});
        EXPECT_EQ(reading.sameVersion, c.sameVersion) << qPrintable(c.line);
        // reset leaves the history at 0, so a result of 50 shows that a version mismatch loads the
        // defaults rather than keeping what was there.
        EXPECT_EQ(pMaximumHistoryStates, c.sameVersion ? 9 : 50) << qPrintable(c.line);
    }
    // An empty list has no version line, so it never counts as the same version.
    EXPECT_FALSE(readPreferencesLines({}).sameVersion);
}

// Every preference that is missing, out of range or not a number keeps its default.
TEST_F(PreferencesFileTest, UnusableValuesKeepTheDefaults) {
    const auto fade = [] { return QString::number(pFadeOpacity); };
    const auto width = [] { return QString::number(pNewImageSizeW); };
    const auto height = [] { return QString::number(pNewImageSizeH); };
    const auto history = [] { return QString::number(pMaximumHistoryStates); };
    const auto angle = [] { return platform::Str(pDegreesToRotate); };
    const auto format = [] { return pDefaultImageFileFormat; };
    // Worked cases: "2047.9" for the width truncates to 2047 within 1..2047, while "0.5" truncates
    // to 0 and keeps 640. "12abc" uses its leading 12. 2147483648 overflows an int and keeps 50,
    // while 2147483647 is accepted. The colours allow 0..255, the tool thickness 1..12 and the
    // flags 0..1. The formats are png, tif, jpg and pict, trimmed and lowercased. Preference names
    // match regardless of case and surrounding spaces.
    const struct {
        const char* line;
        std::function<QString()> value;
        const char* expected;
    } cases[] = {
        {"  7 = pMaximumHistoryStates", history, "7"},
        {"7=PMAXIMUMHISTORYSTATES", history, "7"},
        {"0=pMaximumHistoryStates", history, "50"},
        {"1e30=pMaximumHistoryStates", history, "50"},
        {"2147483648=pMaximumHistoryStates", history, "50"},
        {"2147483647=pMaximumHistoryStates", history, "2147483647"},
        {"99999999999999999999999=pFadeOpacity", fade, "100"},
        {"101=pFadeOpacity", fade, "100"},
        {"0=pFadeOpacity", fade, "0"},
        {"abc=pFadeOpacity", fade, "100"},
        {"=pFadeOpacity", fade, "100"},
        {"pFadeOpacity", fade, "100"}, // no value at all
        {"12abc=pFadeOpacity", fade, "12"},
        {"-0.5=pFadeOpacity", fade, "0"},
        {"0.5=pNewImageSizeW", width, "640"},
        {"2048=pNewImageSizeW", width, "640"},
        {"2047.9=pNewImageSizeW", width, "2047"},
        {"-5=pNewImageSizeH", height, "480"},
        {"-4294967295=pNewImageSizeH", height, "480"},
        {"1e999=pDegreesToRotate", angle, "30"},
        {"-1e999=pDegreesToRotate", angle, "30"},
        {"nan=pDegreesToRotate", angle, "30"},
        {"-45.25=pDegreesToRotate", angle, "-45.25"},
        {"0=pDegreesToRotate", angle, "0"},
        {"bmp=pDefaultImageFileFormat", format, "png"},
        {"0=pDefaultImageFileFormat", format, "png"},
        {"pDefaultImageFileFormat", format, "png"},
        {"JPG=pDefaultImageFileFormat", format, "jpg"},
        {" pict =pDefaultImageFileFormat", format, "pict"},
        {"256=pCurrentBackgroundColorG", [] { return QString::number(pCurrentBackgroundColorG); }, "255"},
        {"-1=pCurrentForegroundColorR", [] { return QString::number(pCurrentForegroundColorR); }, "0"},
        {"13=pCurrentToolThickness", [] { return QString::number(pCurrentToolThickness); }, "1"},
        {"0=pCurrentToolThickness", [] { return QString::number(pCurrentToolThickness); }, "1"},
        {"2=pRotateCW", [] { return QString::number(pRotateCW); }, "1"},
        {"0=pRotateCW", [] { return QString::number(pRotateCW); }, "0"},
        {"2=pCreateNewImageAtStartup", [] { return QString::number(pCreateNewImageAtStartup); }, "1"},
        {"-1=pMaintainProportionsWhenChangingImageSize",
         [] { return QString::number(pMaintainProportionsWhenChangingImageSize); }, "0"},
    };
    for (const auto& c : cases) {
        PreferencesModule::reset();
        const PreferencesReading reading = readBody({c.line});
        EXPECT_EQ(c.value(), c.expected) << c.line;
        // None of these lines, not even a name without a value, counts as unknown.
        EXPECT_TRUE(reading.unknownLines.isEmpty()) << c.line;
    }
    // A file with nothing but its version line: every default, whatever the module held before.
    setSampleValues();
    // The sample values are set first, so the defaults must actually be written, not just left in
    // place.
    readBody({});
    EXPECT_EQ(currentText(), QString(kDefaultText));
}

TEST_F(PreferencesFileTest, CommentsAndBlankLinesAreSkippedAndUnknownLinesReported) {
    // Lines starting with "//" or "'" and blank lines are skipped, and "somethingRetired" is
    // passed over silently. A trailing space after the name makes the line unknown, which is why
    // the message shows two spaces. The last valid line sets the value, so the result is 9.
    write("Tessivar Preferences", (kVersionLine + "\n"
                                                  "// 5=pFadeOpacity\n"
                                                  "'6=pFadeOpacity\n"
                                                  "\n"
                                                  "0=somethingRetired\n"
                                                  "7=pFadeOpacity \n"
                                                  "8=pNoSuchThing\n"
                                                  "9=pFadeOpacity\n")
                                      .toUtf8());
    loadPreferences();
    EXPECT_EQ(pFadeOpacity, 9);
    EXPECT_EQ(seams.messages,
              QStringList({"Sorry, but there is no property called 7=pFadeOpacity  that can be read in as a "
                           "preference.",
                           "Sorry, but there is no property called 8=pNoSuchThing that can be read in as a "
                           "preference."}));
}

// The first garbage line is over 5000 characters long, and a line of raw bytes follows the
// garbage. Only three messages are given, the first one shortened to under 200 characters. The
// valid line at the end is still read.
TEST_F(PreferencesFileTest, GarbageGivesAFewShortMessagesAndTheRestOfTheFile) {
    QByteArray text = (kVersionLine + "\n").toUtf8();
    for (int i = 0; i < 1000; ++i)
        text += "garbage " + QByteArray::number(i) + QByteArray(i == 0 ? 5000 : 0, 'x') + "\n";
    text += QByteArray("\x00\xff\xfe binary\n", 11);
    text += "33=pFadeOpacity\n";
    write("Tessivar Preferences", text);
    loadPreferences();
    EXPECT_EQ(pFadeOpacity, 33);
    ASSERT_EQ(seams.messages.size(), 3);
    EXPECT_LT(seams.messages[0].size(), 200);
    EXPECT_TRUE(seams.messages[0].contains("garbage 0xxx"));
    EXPECT_TRUE(seams.messages[2].contains("garbage 2 that"));
}

TEST_F(PreferencesFileTest, RecentBlockKeepsAbsolutePathsOnceNewestFirst) {
    // After the marker, the next ten lines form the block. Empty, relative and repeated paths are
    // dropped, and so is a preference line inside it. The absolute paths are kept in file order.
    const QStringList block{"RecentItems:", "/one.png",        "",           "relative/two.png",
                            "/one.png",     "50=pFadeOpacity", "/three.tif", "/ONE.PNG",
                            "/four.jpg",    "/five.gif",       "/six.bmp"};
    // "/seven.png" follows the ten block lines, so it is not taken as a recent item.
    readBody(block + QStringList{"/seven.png", "44=pFadeOpacity"});
    // Paths differing only in letter case are different files.
    const std::array<QString, kRecentItemCount> expected{"/one.png",  "/three.tif", "/ONE.PNG",
                                                         "/four.jpg", "/five.gif",  "/six.bmp"};
    EXPECT_EQ(recentItems, expected);
    // The block is ten lines as they stand; after it lines are preferences again.
    EXPECT_EQ(pFadeOpacity, 44);

    // A block that the file cuts short, its marker in any letter case.
    readBody({"recentitems:", "/a.png", "/b.png"});
    EXPECT_EQ(recentItems[0], "/a.png");
    EXPECT_EQ(recentItems[1], "/b.png");
    EXPECT_TRUE(recentItems[2].isEmpty());
}

TEST_F(PreferencesFileTest, PathWithALineBreakIsNotWrittenAndTheFileStaysReadable) {
    loadDefaultPreferences();
    // Paths holding a line feed or a carriage return are dropped on writing, so the
    // "12=pFadeOpacity" inside one can never become a line of its own.
    recentItems = {"/a.png", "/evil\n12=pFadeOpacity", "/b\rc.png", "/d.png"};
    savePreferences();
    const QStringList lines = QString::fromUtf8(read("Tessivar Preferences")).split('\n');
    // 1 version line, 16 preferences, the marker and 10 block lines make 28 lines; splitting on
    // the final line feed adds one empty string.
    EXPECT_EQ(lines.size(), 29); // 28 lines, each ended by a line feed
    PreferencesModule::reset();
    loadPreferences();
    EXPECT_EQ(pFadeOpacity, 100);
    EXPECT_EQ(recentItems[0], "/a.png");
    EXPECT_EQ(recentItems[1], "/d.png");
    EXPECT_TRUE(recentItems[2].isEmpty());
}

TEST_F(PreferencesFileTest, BrokenPaletteFileIsIgnoredWithTheLoadMessage) {
    write("Tessivar Preferences", QByteArray(kSampleText));
    // A text file and a PICT cut to its first 600 bytes, each of which is not a readable palette.
    const QByteArray broken[] = {QByteArray("not a picture"),
                                 codecs::writePict(QImage(8, 8, QImage::Format_RGB32)).left(600)};
    for (const QByteArray& bytes : broken) {
        seams.messages.clear();
        write("Tessivar Palette.pct", bytes);
        const platform::PicturePtr editorPalette = TessivarImages::colorPalette;
        loadPreferences();
        // The palette pointer is kept, there is one general load message, and the settings are
        // still read.
        EXPECT_EQ(TessivarImages::colorPalette, editorPalette);
        EXPECT_EQ(seams.messages, QStringList{"Exception at PreferencesModule.loadPreferences"});
        EXPECT_EQ(pMaximumHistoryStates, 7); // the settings were read all the same
    }
}

TEST_F(PreferencesFileTest, UnreadablePreferencesFileGivesDefaultsAndTheMessage) {
    // A folder in place of the file makes it unreadable, which gives the defaults and the load
    // message.
    ASSERT_TRUE(QDir(folder.path()).mkdir("Tessivar Preferences"));
    loadPreferences();
    EXPECT_EQ(currentText(), QString(kDefaultText));
    EXPECT_EQ(seams.messages, QStringList{"Exception at PreferencesModule.loadPreferences"});
}

// Quit writes defaults over a file that could not be read only after moving it aside as
// "<name>.bak", the latest such file replacing an earlier copy; a readable file is just replaced.
TEST_F(PreferencesFileTest, UnreadableFilesAreKeptAsBackupsWhenQuitReplacesThem) {
    // The folder holds a child so the backup can be seen to move the whole folder, contents
    // included.
    ASSERT_TRUE(QDir(folder.path()).mkpath("Tessivar Preferences/inside"));
    write("Tessivar Palette.pct", "first broken palette");
    loadPreferences();
    savePreferences();
    EXPECT_EQ(read("Tessivar Preferences"), QByteArray(kDefaultText));
    EXPECT_TRUE(QFileInfo(path("Tessivar Preferences.bak/inside")).isDir());
    EXPECT_EQ(read("Tessivar Palette.pct.bak"), "first broken palette");
    EXPECT_NE(platform::FolderItem(path("Tessivar Palette.pct")).openAsPicture(), nullptr);

    // Only the palette is unreadable this time; the preferences file written on the first quit is
    // simply replaced, so its earlier backup remains.
    write("Tessivar Palette.pct", "second");
    loadPreferences();
    savePreferences();
    EXPECT_EQ(read("Tessivar Palette.pct.bak"), "second");
    EXPECT_NE(platform::FolderItem(path("Tessivar Palette.pct")).openAsPicture(), nullptr);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList({"Tessivar Palette.pct", "Tessivar Palette.pct.bak", "Tessivar Preferences",
                           "Tessivar Preferences.bak"}));
}

TEST_F(PreferencesFileTest, QuitWithoutAPalettePictureKeepsTheSavedPalette) {
    const QByteArray saved = codecs::writePict(filledPicture(2, 2, qRgb(9, 9, 9))->image());
    write("Tessivar Palette.pct", saved);
    // With no palette picture in memory, saving must leave the existing palette file's bytes
    // untouched.
    TessivarImages::colorPalette.reset();
    loadDefaultPreferences();
    savePreferences();
    EXPECT_EQ(read("Tessivar Palette.pct"), saved);
    EXPECT_EQ(read("Tessivar Preferences"), QByteArray(kDefaultText));
}

TEST_F(PreferencesFileTest, LeftOfEqualsSignIsTrimmedOnlyWhenThereIsOne) {
    // With an "=", the text before the first one is returned trimmed; without one, the line is
    // returned as it stands; "=x" gives an empty string.
    EXPECT_EQ(leftOrRightOfEqualsSign("  12 = x = y", 3), "12");
    EXPECT_EQ(leftOrRightOfEqualsSign("  12  ", 3), "  12  ");
    EXPECT_EQ(leftOrRightOfEqualsSign("=x", 3), "");
}

} // namespace

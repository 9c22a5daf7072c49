#include "files_fixture.h"

#include "files/recentitems.h"

namespace filestest {
namespace {

using RecentTest = FilesTest;

// Ten files in a full list, named f1.png (newest) to f10.png, and an eleventh.
class FullList : public RecentTest {
protected:
    void SetUp() override {
        RecentTest::SetUp();
        for (int i = 11; i >= 1; --i) {
            ASSERT_TRUE(writeBytes(file(i), "x"));
            if (i <= 10)
                TessivarModule::addFileToRecentItemsMenu(file(i));
        }
    }
    QString file(int i) const { return path(QStringLiteral("f%1.png").arg(i)); }
    QStringList files(std::initializer_list<int> numbers) const {
        QStringList list;
        for (int i : numbers)
            list << (i ? file(i) : QString());
        return list;
    }
};

// The list keeps the ten newest, newest first, each path once; the menu follows it.
TEST_F(FullList, AddingMovesEntriesAndRebuildsTheMenu) {
    struct Case {
        const char* name;
        int added;
        std::initializer_list<int> after; // 0: an empty slot
    };
    const Case cases[] = {
        {"an eleventh file drops the oldest", 11, {11, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"the newest again: slot 10 drops out", 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0}},
        {"one from the middle moves up; slot 10 drops out", 5, {5, 1, 2, 3, 4, 6, 7, 8, 9, 0}},
        {"the oldest moves up; the list stays full", 10, {10, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(recentSlots(), files({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
        TessivarModule::addFileToRecentItemsMenu(file(c.added));
        EXPECT_EQ(recentSlots(), files(c.after));
        QStringList shown = files(c.after);
        shown.removeAll(QString());
        EXPECT_EQ(recentMenuTexts(), shown);
        for (int i = 10; i >= 1; --i) // back to the full list
            TessivarModule::addFileToRecentItemsMenu(file(i));
    }
}

// Paths that name no file, or could not be stored one a line, leave the list as it is. Linux file
// names are case-sensitive: a path differing only in case is another entry.
TEST_F(FullList, IgnoresWhatIsNoFileAndKeepsCase) {
    const QString withBreak = path("two\nlines.png");
    ASSERT_TRUE(writeBytes(withBreak, "x"));
    ASSERT_TRUE(QDir().mkpath(path("folder.png")));
    const QStringList before = recentSlots();
    for (const QString& ignored :
         {QString(), path("gone.png"), withBreak, path("folder.png"), path("carriage\rreturn.png")}) {
        TessivarModule::addFileToRecentItemsMenu(ignored);
        EXPECT_EQ(recentSlots(), before) << ignored.toStdString();
    }
    const QString upper = path("F3.png");
    ASSERT_TRUE(writeBytes(upper, "x"));
    TessivarModule::addFileToRecentItemsMenu(upper);
    EXPECT_EQ(recentSlots(), QStringList({upper}) + files({1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(RecentTest, EmptyListLeavesTheMenuEmpty) {
    FileOpenRecent()->append(std::make_shared<OpenRecentMenuItem>("/left/over.png"));
    app->refillRecentItemsMenu();
    EXPECT_TRUE(recentMenuTexts().isEmpty());
    PreferencesModule::recentItems[0] = "/loaded/from/preferences.png";
    app->refillRecentItemsMenu();
    EXPECT_EQ(recentMenuTexts(), QStringList({"/loaded/from/preferences.png"}));
}

// Choosing an entry opens its own path (also among entries with equal texts) and moves it first.
TEST_F(RecentTest, ChoosingAnEntryOpensItsFile) {
    const QString a = path("a.png");
    const QString b = path("b.png");
    ASSERT_TRUE(sampleImage(9, 4).save(a));
    ASSERT_TRUE(sampleImage(6, 2).save(b));
    TessivarModule::addFileToRecentItemsMenu(a);
    TessivarModule::addFileToRecentItemsMenu(b);
    ASSERT_EQ(recentMenuTexts(), QStringList({b, a}));
    EXPECT_TRUE(platform::chooseMenuItem(*FileOpenRecent()->item(1)));
    ASSERT_EQ(documents().size(), 1u);
    EXPECT_EQ(documents().front()->title(), "a.png");
    EXPECT_EQ(documents().front()->p->width(), 9);
    EXPECT_EQ(recentSlots().mid(0, 3), QStringList({a, b, QString()}));
    EXPECT_EQ(recentMenuTexts(), QStringList({a, b}));

    // The file is gone: the entry stays and says so.
    ASSERT_TRUE(QFile::remove(b));
    EXPECT_TRUE(platform::chooseMenuItem(*FileOpenRecent()->item(1)));
    EXPECT_EQ(seams.messages, QStringList({"Sorry, but the selected file could not be found."}));
    EXPECT_EQ(documents().size(), 1u);
    EXPECT_EQ(recentMenuTexts(), QStringList({a, b}));
}

// Saving through the dialog puts the file first; saving into the document's own file does not.
TEST_F(RecentTest, SavingThroughTheDialogOnlyEntersTheList) {
    PreferencesModule::pDefaultImageFileFormat = "png";
    PaintingWindow* window = newDocument();
    window->changesHaveBeenMadeSinceFileWasLastSaved = true;
    seams.saveAnswers << path("saved.png");
    ASSERT_TRUE(window->performFileSaveOperation(false));
    EXPECT_EQ(recentSlots().front(), path("saved.png"));
    const QString other = path("other.png");
    ASSERT_TRUE(writeBytes(other, "x"));
    TessivarModule::addFileToRecentItemsMenu(other);
    ASSERT_TRUE(window->performFileSaveOperation(false));
    EXPECT_EQ(recentSlots().mid(0, 2), QStringList({other, path("saved.png")}));
}

} // namespace
} // namespace filestest

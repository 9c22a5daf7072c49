/*
 * Tests of start-up, New, Quit, File > Close, About and the Window menu, each driven through the
 * AppTest fixture. A test sets module statics in TessivarModule, PreferencesModule and
 * TessivarImages, raises application events or chooses menu commands, then checks the window
 * titles front to back, the Window-menu entries and the messages the scripted seams recorded.
 * Modal dialogs are answered by the functions in seams.modalScripts, one per showing, in order.
 * Table-driven tests call restart() after each case so the next case begins with no windows left
 * over.
 */
#include "app_fixture.h"

#include "app/aboutbox.h"
#include "app/newpicturedialog.h"
#include "platform/controls.h"
#include "platform/folderitem.h"

#include "tessivar_version.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace apptest;

namespace {

// The bool from the cast adds 0 or 1, so the result counts About boxes among all open windows; the
// tests expect it never to exceed one.
int aboutBoxCount() {
    int count = 0;
    for (int i = 0; i < platform::windowCount(); ++i)
        count += qobject_cast<AboutBox*>(platform::windowAt(i)) != nullptr;
    return count;
}

// The static_cast is unchecked, so this is only for modal scripts answering the New dialog; the
// tests treat PushButton1 as its OK button and PushButton2 as Cancel.
void pressOk(platform::Window& window) {
    static_cast<NewPictureDialog&>(window).PushButton1->push();
}

// --- Start-up -------------------------------------------------------------------------------------

TEST_F(AppTest, OpeningLoadsImagesAndPreferencesThenMakesUntitled1) {
    // Clearing the images and preferences makes raiseOpen load both again, as a fresh launch
    // would.
    TessivarImages::reset();
    PreferencesModule::reset();
    app->raiseOpen();
    EXPECT_FALSE(app->isQuitting());
    EXPECT_TRUE(seams.messages.isEmpty());
    EXPECT_NE(TessivarImages::appIcon64, nullptr);
    EXPECT_FALSE(QApplication::windowIcon().isNull());
    EXPECT_EQ(PreferencesModule::pNewImageSizeW, 640);
    EXPECT_EQ(windowTitles(), QStringList{"Untitled 1"});
    EXPECT_EQ(documents().size(), 1u);
    // The new-picture size is taken from the preference read above: 640 wide, and 480 high.
    EXPECT_EQ(TessivarModule::newPictureWidth, 640);
    EXPECT_EQ(TessivarModule::newPictureHeight, 480);
    EXPECT_EQ(TessivarModule::numberOfWindowsCreated, 1);
    EXPECT_EQ(windowMenuTexts(), QStringList{"Untitled 1"});
    EXPECT_TRUE(windowMenuEntries().front()->IsWindow(documents().front()));
}

// A message while the preferences are read lets the application be activated behind it; start-up
// still ends with exactly one blank document.
TEST_F(AppTest, MessageAboutThePreferencesAtStartUpLeavesOneUntitledDocument) {
    // Records the message as usual, then deactivates and reactivates the application from inside
    // the message box. If activation made a blank document here, start-up would end with two
    // windows instead of one.
    struct ActivatingSeams : platform::ScriptedSeams {
        App* app = nullptr;
        void msgBox(const QString& text) override {
            ScriptedSeams::msgBox(text);
            app->setActive(false);
            app->setActive(true);
        }
    };
    // Each case points XDG_CONFIG_HOME at its own temporary folder, so the saved value is restored
    // after the loop.
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    // An empty array stands for the unreadable case and is handled by the branch below.
    const QByteArray files[] = {
        QByteArray("not a version line\n"),                          // another version: no message
        QByteArray(TESSIVAR_LONG_VERSION "=tessivarVersion\nx=y\n"), // an unknown line
        QByteArray(),                                                // not readable: a folder
    };
    for (const QByteArray& contents : files) {
        SCOPED_TRACE(contents.constData());
        QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        // A folder carrying the preferences file's name exists but cannot be read as a file.
        if (contents.isEmpty()) {
            ASSERT_TRUE(QDir(config.path()).mkdir("Tessivar Preferences"));
        } else {
            QFile file(config.filePath("Tessivar Preferences"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(contents);
        }
        ActivatingSeams activating;
        activating.app = app.get();
        {
            const platform::ScopedSeams installed(activating);
            TessivarImages::reset();
            PreferencesModule::reset();
            app->raiseOpen();
        }
        EXPECT_EQ(windowTitles(), QStringList{"Untitled 1"});
        restart();
    }
    qputenv("XDG_CONFIG_HOME", savedConfig);
}

// Without its editor images the program says what is missing and ends before anything else.
TEST_F(AppTest, MissingEditorImagesEndTheProgramWithAMessageNamingThem) {
    // Each case gets a numbered subfolder of this root, so what one case leaves behind cannot
    // satisfy the next.
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QDir realImages(QString(TESSIVAR_RESOURCES_DIR) + "/Editor Images");
    ASSERT_TRUE(realImages.exists());
    // Builds a complete Editor Images folder from the real one; the cases below then take one
    // image away or spoil it.
    const auto copyImages = [&](const QString& resources) {
        QDir().mkpath(resources + "/Editor Images");
        for (const QString& name : realImages.entryList(QDir::Files))
            QFile::copy(realImages.filePath(name), resources + "/Editor Images/" + name);
    };
    // prepare builds the folder state under the given root and returns the path used as the
    // resources folder; named is the quoted name the message must contain.
    const struct {
        const char* what;
        std::function<QString(const QString&)> prepare; // returns the resources folder
        const char* named;
    } cases[] = {
        {"no Resources folder", [](const QString& root) { return root + "/Resources"; }, "\"Resources\""},
        {"no Editor Images folder",
         [](const QString& root) {
             QDir().mkpath(root + "/Resources");
             return root + "/Resources";
         },
         "\"Editor Images\""},
        {"one image missing",
         [&](const QString& root) {
             copyImages(root + "/Resources");
             QFile::remove(root + "/Resources/Editor Images/lockBracket.pct");
             return root + "/Resources";
         },
         "\"lockBracket.pct\""},
        {"one image unreadable",
         [&](const QString& root) {
             copyImages(root + "/Resources");
             // The file still exists, but its bytes are not a picture, so loading it must fail.
             QFile mask(root + "/Resources/Editor Images/AppMask64.pct");
             EXPECT_TRUE(mask.open(QIODevice::WriteOnly | QIODevice::Truncate));
             mask.write("not a picture");
             return root + "/Resources";
         },
         "\"AppMask64.pct\""},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString root = temp.filePath(QString::number(n++));
        QDir().mkpath(root);
        TessivarModule::setResourcesFolderForTesting(platform::FolderItem(c.prepare(root)));
        TessivarImages::reset();
        PreferencesModule::reset();
        seams.messages.clear();
        // The old App is destroyed before the new one is made, so start-up runs from scratch
        // against the prepared folder.
        app.reset();
        app = std::make_unique<App>();
        app->raiseOpen();
        ASSERT_EQ(seams.messages.size(), 1);
        EXPECT_TRUE(seams.messages[0].startsWith("Sorry, but ")) << seams.messages[0].toStdString();
        EXPECT_TRUE(seams.messages[0].contains(c.named)) << seams.messages[0].toStdString();
        EXPECT_TRUE(app->isQuitting());
        EXPECT_TRUE(app->startUpFailed());
        EXPECT_EQ(platform::windowCount(), 0);
        // Nothing half-loaded, and the preferences were never read (so never written back).
        EXPECT_EQ(TessivarImages::ArrowButtonsTopPressed, nullptr);
        EXPECT_EQ(TessivarImages::colorPalette, nullptr);
        EXPECT_EQ(PreferencesModule::pCreateNewImageAtStartup, 0);
        // Even after a failed start-up, activation must not make a document.
        app->setActive(true);
        EXPECT_EQ(platform::windowCount(), 0);
    }
}

// Each case sets the preference, may show an About box and may open a document, then checks the
// titles front to back. The About box's title is empty, so {"Untitled 1", ""} means a blank
// document appeared in front of it: an About box alone does not count as a document.
TEST_F(AppTest, ActivatingWithoutADocumentMakesOneOnlyWhenThePreferenceAsks) {
    const struct {
        int createAtStartup;
        bool about, document;
        QStringList titlesAfter; // front to back
    } cases[] = {
        {1, false, false, {"Untitled 1"}},    {0, false, false, {}},
        {1, true, false, {"Untitled 1", ""}}, {0, true, false, {""}},
        {1, false, true, {"Mine"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.titlesAfter.join(",").toStdString());
        PreferencesModule::pCreateNewImageAtStartup = c.createAtStartup;
        // Resetting the counter makes the document this activation creates "Untitled 1".
        TessivarModule::numberOfWindowsCreated = 0;
        if (c.about)
            aboutBox()->show();
        if (c.document)
            openDocument("Mine");
        // Going inactive and then active again is what raises the activation handling under test.
        app->setActive(false);
        app->setActive(true);
        EXPECT_EQ(windowTitles(), c.titlesAfter);
        restart();
    }
}

// --- New ------------------------------------------------------------------------------------------

TEST_F(AppTest, NewCancelledInBetweenLeavesNoGapInTheNumbers) {
    // The three scripts answer three New commands: OK, then Cancel, then a check that the dialog
    // proposes "Untitled 2" (the cancelled showing used no number) before it sets 30×20 and
    // presses OK.
    seams.modalScripts = {
        pressOk,
        [](platform::Window& w) { static_cast<NewPictureDialog&>(w).PushButton2->push(); },
        [](platform::Window& w) {
            auto& dialog = static_cast<NewPictureDialog&>(w);
            EXPECT_EQ(dialog.NameEditField->text(), "Untitled 2");
            dialog.NewWidthEditField->setText("30");
            dialog.NewHeightEditField->setText("20");
            dialog.PushButton1->push();
        },
    };
    for (int i = 0; i < 3; ++i)
        choose("FileNew");
    EXPECT_EQ(seams.modalShowings, 3);
    // Window titles run front to back, while the Window menu lists entries in the order they were
    // opened.
    EXPECT_EQ(windowTitles(), QStringList({"Untitled 2", "Untitled 1"}));
    EXPECT_EQ(windowMenuTexts(), QStringList({"Untitled 1", "Untitled 2"}));
    EXPECT_EQ(TessivarModule::numberOfWindowsCreated, 2);
    EXPECT_EQ(TessivarModule::newPictureWidth, 30);
    EXPECT_EQ(TessivarModule::newPictureHeight, 20);
}

// An earlier OK must not carry over to a dialog closed with its close box (or left by a script).
TEST_F(AppTest, NewDialogClosedOtherThanByOkCountsAsCancel) {
    // The second showing is closed by its close box, and the third returns with the dialog still
    // open. Neither may reuse the OK from the first, so the flag must end false.
    seams.modalScripts = {
        pressOk, [](platform::Window& w) { w.close(); },
        [](platform::Window&) {}, // left open: the showing closes it
    };
    for (int i = 0; i < 3; ++i)
        app->performFileNewCommand(true);
    EXPECT_EQ(windowTitles(), QStringList{"Untitled 1"});
    EXPECT_FALSE(TessivarModule::continueWithNewPicture);
}

// Coming back to the application while the New dialog is up must not slip a document in behind it
// under the number the dialog is proposing.
TEST_F(AppTest, ActivationDuringTheNewDialogMakesNoDocument) {
    // Reactivating while the modal dialog is up, before OK, must produce no document of its own;
    // OK then makes the only one.
    seams.modalScripts = {[this](platform::Window& w) {
        app->setActive(false);
        app->setActive(true);
        pressOk(w);
    }};
    choose("FileNew");
    EXPECT_EQ(windowTitles(), QStringList{"Untitled 1"});
}

// --- Quit -----------------------------------------------------------------------------------------

enum class Answer { Closes, Cancels, Refuses };

// keep returns true for Cancels and for Refuses, but only Cancels sets quitCancelled. A silent
// refusal must still stop the quit after one prompt instead of asking again forever. In "second
// cancels", D0 closes, D1 cancels and D2 is never asked, which leaves two windows.
TEST_F(AppTest, QuitClosesFrontToBackAndStopsAtTheFirstCancel) {
    const struct {
        const char* what;
        bool aboutInFront;
        std::vector<Answer> answers; // front to back: documents "D0", "D1", ...
        QStringList prompted;
        int windowsLeft;
        bool quits;
    } cases[] = {
        {"no window", false, {}, {}, 0, true},
        {"all close", false, {Answer::Closes, Answer::Closes}, {"CancelClose D0", "CancelClose D1"}, 0, true},
        {"second cancels",
         false,
         {Answer::Closes, Answer::Cancels, Answer::Closes},
         {"CancelClose D0", "CancelClose D1"},
         2,
         false},
        {"about box first", true, {Answer::Cancels}, {"CancelClose D0"}, 1, false},
        {"about box first, then closes", true, {Answer::Closes}, {"CancelClose D0"}, 0, true},
        // Keeping the window open without saying so must not spin for ever.
        {"refuses silently", false, {Answer::Refuses, Answer::Closes}, {"CancelClose D0"}, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList log;
        // Opening from the last index down leaves D0 in front, matching the order of the answers.
        for (int i = int(c.answers.size()) - 1; i >= 0; --i) {
            TestDocument* document = openDocument("D" + QString::number(i), &log);
            const Answer answer = c.answers[size_t(i)];
            document->keep = [answer] {
                if (answer == Answer::Cancels)
                    TessivarModule::quitCancelled = true;
                return answer != Answer::Closes;
            };
        }
        if (c.aboutInFront)
            aboutBox()->show();
        choose("FileQuit");
        EXPECT_EQ(log, c.prompted);
        EXPECT_EQ(platform::windowCount(), c.windowsLeft);
        // In every case the About box is closed without a prompt, including the cases where the
        // quit stops.
        EXPECT_EQ(aboutBoxCount(), 0);
        EXPECT_EQ(app->isQuitting(), c.quits);
        // The flag is set only by a Cancels answer, so in "refuses silently" it stays false even
        // though the quit stops.
        EXPECT_EQ(TessivarModule::quitCancelled,
                  c.answers.end() != std::find(c.answers.begin(), c.answers.end(), Answer::Cancels));
        // TestDocument::eventClose removes its own entry, so the number of entries matches the
        // number of windows left.
        EXPECT_EQ(int(windowMenuEntries().size()), c.windowsLeft);
        restart();
    }
}

// --- File > Close ---------------------------------------------------------------------------------

TEST_F(AppTest, CloseIsEnabledWithAnyWindowAndActsOnTheFrontOne) {
    const struct {
        QStringList windows; // front to back; "about" or a document title
        bool enabled;
        QStringList left;
    } cases[] = {
        {{}, false, {}},
        {{"about"}, true, {}},
        {{"about", "Doc"}, true, {"Doc"}},
        {{"Doc", "about"}, true, {"about"}},
        {{"Doc", "Other"}, true, {"Other"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.windows.join(",").toStdString());
        // Creating the windows back to front leaves windows[0] as the front window.
        for (int i = int(c.windows.size()) - 1; i >= 0; --i) {
            if (c.windows[i] == "about")
                aboutBox()->show();
            else
                openDocument(c.windows[i]);
        }
        // Menu items are enabled again here, so the check reflects the windows that are open now.
        platform::EnableMenuItems();
        EXPECT_EQ(FileClose()->enabled(), c.enabled);
        if (c.enabled)
            choose("FileClose");
        QStringList left = windowTitles();
        // The About box's empty title is renamed "about" to match the table.
        left.replaceInStrings(QRegularExpression("^$"), "about");
        EXPECT_EQ(left, c.left);
        restart();
    }
}

TEST_F(AppTest, ApplicationCloseFindsNoDocumentBehindTheAboutBox) {
    aboutBox()->show();
    // With only the About box open, the application-level close finds no document, returns false
    // and leaves the box open.
    EXPECT_FALSE(app->_FileClose_Action());
    EXPECT_EQ(aboutBoxCount(), 1);
}

// --- About ----------------------------------------------------------------------------------------

TEST_F(AppTest, AboutShowsOneBoxWithoutBlockingHoweverOftenChosen) {
    openDocument("Doc");
    for (int i = 0; i < 3; ++i)
        choose("AppleAbout");
    EXPECT_EQ(aboutBoxCount(), 1);
    // Choosing About three times shows one box, and never modally.
    EXPECT_EQ(seams.modalShowings, 0);
    AboutBox* box = aboutBox();
    EXPECT_TRUE(box->isFront());
    EXPECT_EQ(box->title(), "");
    EXPECT_EQ(QSize(box->width(), box->height()), QSize(283, 228));
    EXPECT_FALSE(box->resizable());
    EXPECT_EQ(box->ApplicationNameText->text(), "Tessivar");
    EXPECT_EQ(box->VersionInfoText->text(), TESSIVAR_LONG_VERSION);
    EXPECT_EQ(box->StaticText1->text().split('\r'),
              QStringList({"Create images and edit pixel art.", "Save pictures in multiple file formats."}));
    EXPECT_FALSE(box->RightsText->text().isEmpty());
    EXPECT_EQ(box->Canvas1->backdrop(), TessivarImages::appIcon64);

    // flush() lets the close finish before About is chosen again, so the check below sees a newly
    // made box.
    box->close();
    flush();
    choose("AppleAbout");
    EXPECT_EQ(aboutBoxCount(), 1);
    EXPECT_EQ(aboutBox()->VersionInfoText->text(), TESSIVAR_LONG_VERSION);
}

// --- Window menu ----------------------------------------------------------------------------------

TEST_F(AppTest, WindowMenuEntriesFollowTheirWindowsNotTheirTitles) {
    // The first two windows share a title, so only the window each entry belongs to can tell those
    // entries apart.
    TestDocument* first = openDocument("Same");
    TestDocument* second = openDocument("Same");
    TestDocument* third = openDocument("Other");
    EXPECT_EQ(windowMenuTexts(), QStringList({"Same", "Same", "Other"}));

    // Choosing the first and second entry must bring up their own windows even though the two
    // entries read the same.
    for (auto [index, window] : {std::pair{0, static_cast<platform::Window*>(first)}, {1, second}}) {
        platform::chooseMenuItem(*windowMenuEntries()[size_t(index)]);
        EXPECT_EQ(platform::Window::front(), window) << "entry " << index;
    }

    // Only the given window's entry ends up checked: the result is false, true, false.
    checkWindowMenuEntries(second);
    std::vector<bool> checks;
    for (const auto& entry : windowMenuEntries())
        checks.push_back(entry->checked());
    EXPECT_EQ(checks, std::vector<bool>({false, true, false}));

    // Closing the middle one removes only its entry; the others keep their order and windows.
    second->close();
    flush();
    const auto entries = windowMenuEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_TRUE(entries[0]->IsWindow(first));
    EXPECT_TRUE(entries[1]->IsWindow(third));
    EXPECT_FALSE(entries[0]->IsWindow(third));
    EXPECT_EQ(windowMenuTexts(), QStringList({"Same", "Other"}));
    // The menu holds its fixed items plus one entry for each remaining document.
    EXPECT_EQ(windowMenu()->count(), kFixedWindowMenuItems + 2);
}

TEST_F(AppTest, ChoosingTheEntryOfAMinimisedWindowRestoresIt) {
    TestDocument* document = openDocument("Doc");
    openDocument("Front");
    // The collapsed document is behind "Front"; choosing its entry must both uncollapse it and
    // bring it to the front.
    document->setCollapsed(true);
    platform::chooseMenuItem(*windowMenuEntryFor(document));
    EXPECT_FALSE(document->collapsed());
    EXPECT_TRUE(document->isFront());
}

} // namespace

// The document window's layout, opening, picture installation and closing.
#include "document_fixture.h"

#include "platform/text.h"

namespace documenttest {
namespace {

// The canvas takes the window size less 73 by 45. At 719 by 471 it is 646 by 426 at (58, 30). The
// scroll bars are 16 wide, placed 15 from the edge. The info text width is W - 608 held at 0, so
// at 479 wide it is 0.
TEST_F(DocumentTest, ControlsFollowTheirLocksAtEverySize) {
    PaintingWindow* w = open();
    ASSERT_EQ(w->controls().size(), 34u);
    EXPECT_EQ(w->WindowWidthMinusCanvasWidth, 73);
    EXPECT_EQ(w->windowHeightMinusCanvasHeight, 45);
    for (const QSize size : {QSize(719, 471), QSize(900, 640), QSize(479, 294), QSize(1200, 900)}) {
        w->setSize(size.width(), size.height());
        const int W = w->width(), H = w->height();
        ASSERT_EQ(QSize(W, H), size);
        EXPECT_EQ(w->Canvas1->bounds(), QRect(58, 30, W - 73, H - 45));
        EXPECT_EQ(w->ScrollBarY->bounds(), QRect(W - 15, 30, 16, H - 45));
        EXPECT_EQ(w->ScrollBarX->bounds(), QRect(58, H - 15, W - 73, 16));
        EXPECT_EQ(w->ColorsPaletteCanvas->bounds(), QRect(0, 2, 56, H - 17));
        EXPECT_EQ(w->ZoomText->bounds(), QRect(0, H - 17, 57, 20));
        EXPECT_EQ(w->InfoText->bounds(), QRect(603, 4, std::max(0, W - 608), 20));
        EXPECT_EQ(w->LowerLeftLine->y1(), H - 15);
        EXPECT_EQ(w->LowerLeftLine->y2(), H - 15);
        // The tool strip stays where it is.
        EXPECT_EQ(w->MarqueeToolCanvas->bounds(), QRect(65, 3, 27, 25));
        EXPECT_EQ(w->ZoomToolCanvas->bounds(), QRect(276, 3, 26, 25));
        EXPECT_EQ(w->ThicknessText->bounds(), QRect(380, 4, 20, 20));
        EXPECT_EQ(w->FilledCheckbox->bounds(), QRect(437, 4, 52, 20));
    }
}

// The size comes from SetUp's 640 by 480. The selection rectangle covers the whole picture even
// though no selection exists.
TEST_F(DocumentTest, ANewDocumentOpensBlankAtFullSize) {
    PaintingWindow* w = open();
    EXPECT_EQ(w->title(), "Untitled 1");
    ASSERT_TRUE(w->p);
    EXPECT_EQ(QSize(w->p->width(), w->p->height()), QSize(640, 480));
    EXPECT_EQ(w->p->depth(), 32);
    EXPECT_TRUE(w->p->graphics().useOldRenderer);
    EXPECT_FALSE(w->isNoLongerABlankNewDocument);
    EXPECT_TRUE(w->associatedFile.isNull());
    ASSERT_EQ(w->history.size(), 2u);
    EXPECT_FALSE(w->history[0]);
    EXPECT_EQ(w->currentUndoState, 1);
    EXPECT_FALSE(w->selectionExists);
    EXPECT_EQ(QRect(w->selectionLeft, w->selectionTop, w->selectionWidth, w->selectionHeight),
              QRect(0, 0, 640, 480));
    EXPECT_EQ(w->selectionRight, 640);
    EXPECT_EQ(w->selectionBottom, 480);
    EXPECT_EQ(w->selectedTool, "PencilTool");
    EXPECT_EQ(w->currentTool, "PencilTool");
    EXPECT_EQ(w->currentZoom, 1.0);
    EXPECT_EQ(w->locationOfSelectedColorOnPaletteX, -999);
    EXPECT_EQ(w->locationOfSelectedColorOnPaletteY, 0);
    EXPECT_EQ(w->ZoomText->text(), "100%");
    EXPECT_EQ(w->ThicknessText->text(), "1");
    EXPECT_EQ(w->InfoText->text(), "");
    EXPECT_TRUE(w->Canvas1->graphics().useOldRenderer);
    // The window shows the whole picture: 640 + 73 by 480 + 45.
    EXPECT_EQ(QSize(w->width(), w->height()), QSize(713, 525));
    EXPECT_TRUE(w->TempToolSenserTimer->isRunning());
    EXPECT_FALSE(w->MarqueeTimer->isRunning()); // no selection: the ants rest
}

// Both a 32-bit and a 1-bit picture end up as 32-bit copies. pictureBeingOpened is cleared once
// taken, so the next window opens blank.
TEST_F(DocumentTest, AHandedOverPictureIsCopiedNeverShared) {
    for (const int depth : {32, 1}) {
        PicturePtr given = Picture::create(30, 20, depth);
        given->graphics().fillRect(0, 0, 5, 5); // black corner
        PaintingWindow* w = open(given);
        ASSERT_TRUE(w->p);
        EXPECT_NE(w->p, given);
        EXPECT_EQ(w->p->depth(), 32);
        EXPECT_EQ(QSize(w->p->width(), w->p->height()), QSize(30, 20));
        EXPECT_EQ(pixel(*w->p, 4, 4), RGB(0, 0, 0));
        EXPECT_TRUE(w->isNoLongerABlankNewDocument);
        EXPECT_FALSE(TessivarModule::pictureBeingOpened);
        // Drawing into the document leaves the given picture as it was, and the other way round.
        w->p->graphics().fillRect(10, 10, 3, 3);
        given->graphics().foreColor = RGB(0, 0, 255);
        given->graphics().fillRect(20, 0, 3, 3);
        EXPECT_EQ(pixel(*given, 11, 11), RGB(255, 255, 255)) << depth;
        EXPECT_EQ(pixel(*w->p, 21, 1), RGB(255, 255, 255)) << depth;
        EXPECT_EQ(pixel(*w->history[1]->statePicture, 11, 11), RGB(255, 255, 255)) << depth;
    }
}

// Thickness is held to 1 through 12: 0 becomes 1, 40 becomes 12 and 7 stays. Colour components are
// held to 0 through 255: -5 becomes 0 and 300 becomes 255.
TEST_F(DocumentTest, PreferencesOutOfRangeAreBroughtIntoRange) {
    struct Case {
        int thickness, red, green, blue;
        int expectedThickness;
        Color expectedColor;
    };
    const Case cases[] = {{0, -5, 300, 128, 1, RGB(0, 255, 128)},
                          {40, 12, 34, 56, 12, RGB(12, 34, 56)},
                          {7, 255, 0, -1, 7, RGB(255, 0, 0)}};
    for (const Case& c : cases) {
        PreferencesModule::pCurrentToolThickness = c.thickness;
        PreferencesModule::pCurrentForegroundColorR = PreferencesModule::pCurrentBackgroundColorR = c.red;
        PreferencesModule::pCurrentForegroundColorG = PreferencesModule::pCurrentBackgroundColorG = c.green;
        PreferencesModule::pCurrentForegroundColorB = PreferencesModule::pCurrentBackgroundColorB = c.blue;
        PaintingWindow* w = open();
        EXPECT_EQ(w->currentToolThickness, c.expectedThickness);
        EXPECT_EQ(w->p->graphics().penWidth, c.expectedThickness);
        EXPECT_EQ(w->p->graphics().penHeight, c.expectedThickness);
        EXPECT_EQ(w->currentForegroundColor, c.expectedColor);
        EXPECT_EQ(w->currentBackgroundColor, c.expectedColor);
        EXPECT_EQ(w->p->graphics().foreColor, c.expectedColor);
    }
}

// A zero width, a negative height and a 40000 width each fail. The window closes itself after
// exactly one message starting "Sorry, but ". flushDeletes then leaves no windows.
TEST_F(DocumentTest, AWindowWhosePictureCannotBeMadeClosesWithAMessage) {
    for (const QSize size : {QSize(0, 480), QSize(640, -1), QSize(40000, 10)}) {
        seams.messages.clear();
        PaintingWindow* w = openBlank(size.width(), size.height());
        EXPECT_TRUE(w->isClosed());
        ASSERT_EQ(seams.messages.size(), 1);
        EXPECT_TRUE(seams.messages[0].startsWith("Sorry, but ")) << seams.messages[0].toStdString();
        flushDeletes();
    }
    EXPECT_EQ(platform::windowCount(), 0);
}

// With nullptr, a blank of the new-picture size (50 by 60) replaces the picture. Only the
// selection rectangle is reset; selectionExists and selectionPicture stay. The current colour and
// thickness go to the new graphics, and the history and the change flag are untouched.
TEST_F(DocumentTest, SetPToInstallsANewPictureAndResetsTheRectangleOnly) {
    PaintingWindow* w = open();
    w->selectionExists = true;
    w->selectionLeft = w->selectionTop = 5;
    w->selectionWidth = w->selectionHeight = 10;
    w->selectionPicture = Picture::create(10, 10);
    w->currentForegroundColor = RGB(1, 2, 3);
    w->currentToolThickness = 4;
    const PicturePtr previous = w->p;

    TessivarModule::newPictureWidth = 50;
    TessivarModule::newPictureHeight = 60;
    w->setPTo(nullptr);
    EXPECT_NE(w->p, previous);
    EXPECT_EQ(QSize(w->p->width(), w->p->height()), QSize(50, 60));
    EXPECT_FALSE(w->isNoLongerABlankNewDocument); // a blank picture is no handed-over one
    EXPECT_TRUE(w->selectionExists);
    EXPECT_TRUE(w->selectionPicture);
    EXPECT_EQ(QRect(w->selectionLeft, w->selectionTop, w->selectionWidth, w->selectionHeight),
              QRect(0, 0, 50, 60));
    EXPECT_EQ(w->selectionRight, 50);
    EXPECT_EQ(w->selectionBottom, 60);
    const platform::Graphics& g = w->p->graphics();
    EXPECT_TRUE(g.useOldRenderer);
    EXPECT_EQ(g.foreColor, RGB(1, 2, 3));
    EXPECT_EQ(g.penWidth, 4);
    EXPECT_EQ(g.penHeight, 4);
    EXPECT_EQ(w->history.size(), 2u);
    EXPECT_FALSE(w->changesHaveBeenMadeSinceFileWasLastSaved);

    w->setPTo(Picture::create(7, 8));
    EXPECT_TRUE(w->isNoLongerABlankNewDocument);
    w->setPTo(nullptr);
    EXPECT_TRUE(w->isNoLongerABlankNewDocument); // never set back
}

// A width of 0 makes setPTo throw, and the old picture stays installed.
TEST_F(DocumentTest, SetPToKeepsTheOldPictureWhenTheNewOneCannotBeMade) {
    PaintingWindow* w = open();
    const PicturePtr previous = w->p;
    TessivarModule::newPictureWidth = 0;
    EXPECT_THROW(w->setPTo(nullptr), std::exception);
    EXPECT_EQ(w->p, previous);
}

// The tool name is matched without regard to case. The move tool keeps the float unless force is
// set. (13, 23) is the last pixel of the 4 by 4 float at (10, 20). Stamping sets both document
// flags, and selectionExists stays true either way.
TEST_F(DocumentTest, FlattenStampsTheFloatUnlessTheMoveToolKeepsIt) {
    struct Case {
        const char* tool;
        bool force;
        bool stamped;
    };
    const Case cases[] = {{"PencilTool", false, true},
                          {"MoveFloatTool", false, false},
                          {"movefloattool", false, false},
                          {"MoveFloatTool", true, true}};
    for (const Case& c : cases) {
        PaintingWindow* w = open();
        w->selectedTool = c.tool;
        w->selectionExists = true;
        w->selectionLeft = 10;
        w->selectionTop = 20;
        w->selectionPicture = Picture::create(4, 4);
        w->selectionPicture->graphics().fillRect(0, 0, 4, 4);
        w->flattenPicture(c.force);
        EXPECT_EQ(pixel(*w->p, 13, 23) == RGB(0, 0, 0), c.stamped) << c.tool << c.force;
        EXPECT_EQ(w->selectionPicture == nullptr, c.stamped);
        EXPECT_EQ(w->changesHaveBeenMadeSinceFileWasLastSaved, c.stamped);
        EXPECT_EQ(w->isNoLongerABlankNewDocument, c.stamped);
        EXPECT_TRUE(w->selectionExists);
    }
    PaintingWindow* w = open();
    w->flattenPicture(true); // nothing floats: nothing changes
    EXPECT_FALSE(w->changesHaveBeenMadeSinceFileWasLastSaved);
}

// Activation makes the window the module's target window.
TEST_F(DocumentTest, ActivationMakesTheWindowTheTarget) {
    PaintingWindow* first = open();
    PaintingWindow* second = open();
    second->activate();
    EXPECT_EQ(TessivarModule::targetWindow, second);
    first->activate();
    EXPECT_EQ(TessivarModule::targetWindow, first);
}

// What the close prompt answers: a text it leaves, nothing at all (dismissed), or a failure.
struct CloseCase {
    const char* what;
    std::optional<QString> answer; // nothing: the prompt closes without an answer
    bool promptFails;
    bool staysOpen;
    bool quitCancelled;
};

// Runs ActsOnTheAnswer once per CloseCase.
class ClosePromptTest : public DocumentTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(ClosePromptTest, ActsOnTheAnswer) {
    const CloseCase& c = GetParam();
    PaintingWindow* w = open();
    w->changesHaveBeenMadeSinceFileWasLastSaved = true;
    // An earlier prompt's answer must not decide this one.
    TessivarModule::saveChangesState = "Don't Save";
    int shown = 0;
    // Stands in for the prompt; TearDown puts the real prompt back.
    saveChangesPrompt() = [&](PaintingWindow& window) {
        EXPECT_EQ(&window, w);
        ++shown;
        if (c.promptFails)
            throw std::runtime_error("no prompt");
        if (c.answer)
            TessivarModule::saveChangesState = *c.answer;
    };
    const bool closed = w->close();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(closed, !c.staysOpen) << c.what;
    EXPECT_EQ(TessivarModule::quitCancelled, c.quitCancelled) << c.what;
    // A window that stays open loses nothing: the change flag and both history slots remain.
    if (c.staysOpen) {
        EXPECT_TRUE(w->changesHaveBeenMadeSinceFileWasLastSaved);
        EXPECT_EQ(w->history.size(), 2u);
    }
}

// "cancel" in lower case still cancels, so the answer is matched without regard to case. An
// unknown answer such as "Later" closes like Don't Save. A dismissed or failing prompt keeps the
// window open and cancels the quit.
INSTANTIATE_TEST_SUITE_P(Answers, ClosePromptTest,
                         ::testing::Values(
                             // A new document: the save dialog comes up and is cancelled.
                             CloseCase{"Save", QString("Save"), false, true, true},
                             CloseCase{"Cancel", QString("cancel"), false, true, true},
                             CloseCase{"DontSave", QString("Don't Save"), false, false, false},
                             CloseCase{"Other", QString("Later"), false, false, false},
                             CloseCase{"Dismissed", std::nullopt, false, true, true},
                             CloseCase{"Failure", std::nullopt, true, true, true}),
                         [](const auto& info) { return std::string(info.param.what); });

// An unchanged window closes without the prompt and leaves quitCancelled as it was.
TEST_F(DocumentTest, AnUnchangedWindowClosesWithoutAsking) {
    PaintingWindow* w = open();
    TessivarModule::quitCancelled = true;
    saveChangesPrompt() = [](PaintingWindow&) { ADD_FAILURE() << "asked"; };
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(TessivarModule::quitCancelled);
}

} // namespace
} // namespace documenttest

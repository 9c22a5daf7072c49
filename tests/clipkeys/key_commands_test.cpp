/*
 * Tests the document window's keyboard commands by calling raiseKeyDown with a typed string while
 * Keyboard holds the chosen Mac key codes and modifiers. A table of KeyCase rows drives one
 * parameterised test. Each row prepares a window from a Start, snapshots it as an Observed, and
 * lets its expect lambda turn the snapshot into the prediction; after the press the whole snapshot
 * is compared, so any field a row leaves alone must stay as it was. The KeyEdits tests then check
 * pixels after arrows and the move tool, Delete against the Clear menu item, Undo after a nudge,
 * and real Qt key events once Keyboard::install is in place.
 */
#include "document_fixture.h"

#include "platform/canvas.h"
#include "platform/scrollbar.h"
#include "session/menubar1.h"

#include <QApplication>
#include <QKeyEvent>
#include <QRect>

#include <functional>
#include <vector>

namespace clipkeys {
namespace {

namespace MacKey = platform::MacKey;
using platform::Keyboard;

// What a key command can change, read from a window.
struct Observed {
    bool selectionExists;
    // Built from two corner points, so right() and bottom() return selectionRight and
    // selectionBottom exactly as stored.
    QRect rect; // left, top, right, bottom
    bool marqueeIsBeingMoved;
    // Lower-cased, so tool names compare without regard to letter case.
    QString tool;
    Color foreground, background;
    int thickness;
    int scrollX, scrollY;
    // History size minus one, counted the way historyStates counts it.
    int states;
    bool changed;
    friend bool operator==(const Observed&, const Observed&) = default;
};

// Lets gtest print a mismatched Observed. Colours show only their red channel, which is enough to
// tell the prepared foreground (1) and background (4) apart.
void PrintTo(const Observed& o, std::ostream* os) {
    *os << "{selected " << o.selectionExists << ", rect " << o.rect.left() << "," << o.rect.top() << ","
        << o.rect.right() << "," << o.rect.bottom() << ", moved " << o.marqueeIsBeingMoved << ", tool "
        << o.tool.toStdString() << ", fg " << int(o.foreground.red) << ", bg " << int(o.background.red)
        << ", thickness " << o.thickness << ", scroll " << o.scrollX << "," << o.scrollY << ", states "
        << o.states << ", changed " << o.changed << "}";
}

Observed observe(const PaintingWindow& w) {
    return {w.selectionExists,
            QRect(QPoint(w.selectionLeft, w.selectionTop), QPoint(w.selectionRight, w.selectionBottom)),
            w.marqueeIsBeingMoved,
            w.selectedTool.toLower(),
            w.currentForegroundColor,
            w.currentBackgroundColor,
            w.currentToolThickness,
            w.ScrollBarX->value(),
            w.ScrollBarY->value(),
            int(w.history.size()) - 1,
            w.changesHaveBeenMadeSinceFileWasLastSaved};
}

// The window's starting state for a row: the tool it opens with, the move tool or the paint
// bucket, with or without the 20 by 20 selection at 10,10.
enum class Start { Pencil, PencilSelection, MoveFloat, MoveFloatSelection, Bucket };

struct KeyCase {
    const char* label;
    // The character the key produces, given as a string.
    QString typed;
    // Mac key codes marked as down while the string is raised; as the table rows show, arrow
    // movement and the bracket commands follow these rather than the typed character.
    std::vector<int> held;
    Qt::KeyboardModifiers modifiers;
    Start setup;
    // The tool thickness set before the key, so the [ and ] limits can be reached.
    int thickness;
    // Turns the observation before the key into the expected one after it.
    std::function<void(Observed&, const PaintingWindow&)> expect;
};

// An arrow on a selection both shifts the rectangle and marks it as being moved.
void moveRect(Observed& o, int dx, int dy) {
    o.rect.translate(dx, dy);
    o.marqueeIsBeingMoved = true;
}

void tool(Observed& o, const char* name) {
    o.tool = QString(name).toLower();
}

const Qt::KeyboardModifiers none = Qt::NoModifier;
const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
const Qt::KeyboardModifiers command = Qt::ControlModifier;
const Qt::KeyboardModifiers option = Qt::AltModifier;

// The prediction is the snapshot itself: the key must change nothing observed.
auto unchanged = [](Observed&, const PaintingWindow&) {};
// A cleared selection leaves the stored rectangle spanning the whole picture, from (0,0) to its
// width and height, and adds one state.
auto deselected = [](Observed& o, const PaintingWindow& w) {
    o.selectionExists = false;
    o.rect = QRect(QPoint(0, 0), QPoint(w.p->width(), w.p->height()));
    o.states += 1;
    o.changed = true;
};

// With PencilSelection the rectangle starts at (10,10)-(30,30), so Shift Left predicts
// (0,10)-(20,30). Scroll rows start at 100 and 40, so Left predicts 92 and Shift Up clamps at 0
// rather than -40.
const KeyCase kKeyCases[] = {
    {"Delete without selection", "\x08", {MacKey::Delete}, none, Start::Pencil, 5, unchanged},
    {"Delete clears", "\x08", {MacKey::Delete}, none, Start::PencilSelection, 5, deselected},
    {"Forward Delete clears", "\x7f", {MacKey::ForwardDelete}, none, Start::PencilSelection, 5, deselected},
    {"Up moves",
     "\x1e",
     {MacKey::UpArrow},
     none,
     Start::PencilSelection,
     5,
     [](Observed& o, auto&) { moveRect(o, 0, -1); }},
    {"Down moves",
     "\x1f",
     {MacKey::DownArrow},
     none,
     Start::PencilSelection,
     5,
     [](Observed& o, auto&) { moveRect(o, 0, 1); }},
    {"Shift Left moves 10",
     "\x1c",
     {MacKey::LeftArrow},
     shift,
     Start::PencilSelection,
     5,
     [](Observed& o, auto&) { moveRect(o, -10, 0); }},
    {"Up and Left move diagonally",
     "\x1c",
     {MacKey::UpArrow, MacKey::LeftArrow},
     none,
     Start::PencilSelection,
     5,
     [](Observed& o, auto&) { moveRect(o, -1, -1); }},
    {"Right moves a float",
     "\x1d",
     {MacKey::RightArrow},
     none,
     Start::MoveFloatSelection,
     5,
     [](Observed& o, auto&) { moveRect(o, 1, 0); }},
    {"A letter with an arrow held also moves",
     "g",
     {MacKey::RightArrow},
     none,
     Start::PencilSelection,
     5,
     [](Observed& o, auto&) {
         // The held arrow moves the selection, and the letter still picks its tool in the same
         // press.
         moveRect(o, 1, 0);
         tool(o, "PaintBucketTool");
         o.changed = true; // the marquee's copy went back into the picture
     }},
    {"Right scrolls",
     "\x1d",
     {MacKey::RightArrow},
     none,
     Start::Pencil,
     5,
     [](Observed& o, auto&) { o.scrollX += 8; }},
    {"Shift Right scrolls 80",
     "\x1d",
     {MacKey::RightArrow},
     shift,
     Start::Pencil,
     5,
     [](Observed& o, auto&) { o.scrollX += 80; }},
    {"Left scrolls",
     "\x1c",
     {MacKey::LeftArrow},
     none,
     Start::Pencil,
     5,
     [](Observed& o, auto&) { o.scrollX -= 8; }},
    {"Down scrolls",
     "\x1f",
     {MacKey::DownArrow},
     none,
     Start::Pencil,
     5,
     [](Observed& o, auto&) { o.scrollY += 8; }},
    {"Shift Up stops at the top",
     "\x1e",
     {MacKey::UpArrow},
     shift,
     Start::Pencil,
     5,
     [](Observed& o, auto&) { o.scrollY = 0; }},
    {"Right with the move tool shifts, not scrolls",
     "\x1d",
     {MacKey::RightArrow},
     none,
     Start::MoveFloat,
     5,
     unchanged},
    {"Page Down",
     "\x0c",
     {MacKey::PageDown},
     none,
     Start::Pencil,
     5,
     [](Observed& o, const PaintingWindow& w) {
         // Page Down moves one page step but never past the scroll bar's maximum.
         o.scrollY = std::min(w.ScrollBarY->maximum(), o.scrollY + w.ScrollBarY->pageStep());
     }},
    {"Page Up", "\x0b", {MacKey::PageUp}, none, Start::Pencil, 5, [](Observed& o, auto&) { o.scrollY = 0; }},
    {"Home", "\x01", {MacKey::Home}, none, Start::Pencil, 5, [](Observed& o, auto&) { o.scrollY = 0; }},
    {"End",
     "\x04",
     {MacKey::End},
     none,
     Start::Pencil,
     5,
     [](Observed& o, const PaintingWindow& w) { o.scrollY = w.ScrollBarY->maximum(); }},
    {"[ thinner",
     "[",
     {MacKey::LeftBracket},
     none,
     Start::Pencil,
     5,
     [](Observed& o, auto&) { o.thickness = 4; }},
    {"] thicker",
     "]",
     {MacKey::RightBracket},
     none,
     Start::Pencil,
     5,
     [](Observed& o, auto&) { o.thickness = 6; }},
    {"[ at 1", "[", {MacKey::LeftBracket}, none, Start::Pencil, 1, unchanged},
    {"] at 12", "]", {MacKey::RightBracket}, none, Start::Pencil, 12, unchanged},
    {"] without a pen", "]", {MacKey::RightBracket}, none, Start::Bucket, 5, unchanged},
    {"[ by position on another layout",
     QString::fromUtf8("ü"),
     {MacKey::LeftBracket},
     none,
     Start::Pencil,
     5,
     [](Observed& o, auto&) { o.thickness = 4; }},
    {"[ typed at another position", "[", {MacKey::Digit5}, none, Start::Pencil, 5, unchanged},
    {"z", "z", {MacKey::Z}, none, Start::Pencil, 5, [](Observed& o, auto&) { tool(o, "ZoomTool"); }},
    {"Command z", "z", {MacKey::Z}, command, Start::Pencil, 5, unchanged},
    {"b", "b", {MacKey::B}, none, Start::Bucket, 5, [](Observed& o, auto&) { tool(o, "PencilTool"); }},
    {"B", "B", {MacKey::B}, shift, Start::Bucket, 5, [](Observed& o, auto&) { tool(o, "PencilTool"); }},
    {"Command b",
     "b",
     {MacKey::B},
     command,
     Start::Bucket,
     5,
     [](Observed& o, auto&) { tool(o, "PencilTool"); }},
    {"g", "g", {MacKey::G}, none, Start::Pencil, 5, [](Observed& o, auto&) { tool(o, "PaintBucketTool"); }},
    {"u", "u", {MacKey::U}, none, Start::Pencil, 5, [](Observed& o, auto&) { tool(o, "LineTool"); }},
    {"h", "h", {MacKey::H}, none, Start::Pencil, 5, [](Observed& o, auto&) { tool(o, "HandTool"); }},
    {"i", "i", {MacKey::I}, none, Start::Pencil, 5, [](Observed& o, auto&) { tool(o, "EyedropperTool"); }},
    {"r", "r", {MacKey::R}, none, Start::Pencil, 5, [](Observed& o, auto&) { tool(o, "RectangleTool"); }},
    {"t",
     "t",
     {MacKey::T},
     none,
     Start::Pencil,
     5,
     [](Observed& o, auto&) { tool(o, "RectangleFilledTool"); }},
    {"o", "o", {MacKey::O}, none, Start::Pencil, 5, [](Observed& o, auto&) { tool(o, "OvalTool"); }},
    {"p", "p", {MacKey::P}, none, Start::Pencil, 5, [](Observed& o, auto&) { tool(o, "OvalFilledTool"); }},
    {"m", "m", {MacKey::M}, none, Start::Pencil, 5, [](Observed& o, auto&) { tool(o, "MarqueeTool"); }},
    {"v", "v", {MacKey::V}, none, Start::Pencil, 5, [](Observed& o, auto&) { tool(o, "MoveFloatTool"); }},
    {"x swaps",
     "x",
     {MacKey::X},
     none,
     Start::Pencil,
     5,
     [](Observed& o, auto&) { std::swap(o.foreground, o.background); }},
    {"d resets",
     "d",
     {MacKey::D},
     none,
     Start::Pencil,
     5,
     [](Observed& o, auto&) {
         // d resets to black on white whatever the colours were.
         o.foreground = RGB(0, 0, 0);
         o.background = RGB(255, 255, 255);
     }},
    {"Command d", "d", {MacKey::D}, command, Start::Pencil, 5, unchanged},
    // Option held is a temporary tool, not a letter command.
    {"Option b", "b", {MacKey::B}, option, Start::Bucket, 5, unchanged},
    {"Option x", "x", {MacKey::X}, option, Start::Pencil, 5, unchanged},
    {"Option d", "d", {MacKey::D}, option, Start::Pencil, 5, unchanged},
    {"Return drops a float",
     "\r",
     {MacKey::Return},
     none,
     Start::MoveFloatSelection,
     5,
     [](Observed& o, auto&) {
         // Return drops the float and switches to the marquee tool, while the history-state count
         // stays as it was.
         tool(o, "MarqueeTool");
         o.changed = true;
     }},
    {"Enter drops a float",
     "\x03",
     {MacKey::KeypadEnter},
     none,
     Start::MoveFloatSelection,
     5,
     [](Observed& o, auto&) {
         tool(o, "MarqueeTool");
         o.changed = true;
     }},
    {"Return without selection", "\r", {MacKey::Return}, none, Start::MoveFloat, 5, unchanged},
};

// Shared window setup and key presses for the table and for the pixel-level tests.
class KeyFixture : public DocumentTest {
protected:
    PaintingWindow* prepare(Start setup, int thickness) {
        // A 2000 by 1500 picture is larger than the view, so both scroll bars have room to move
        // both ways from 100 and 40.
        PaintingWindow* w = openDocument(placeTelling(2000, 1500));
        w->ScrollBarX->setValue(100);
        w->ScrollBarY->setValue(40);
        // Distinct foreground and background colours make swaps and resets visible.
        w->setCurrentForegroundColorTo(RGB(1, 2, 3));
        w->setCurrentBackgroundColorTo(RGB(4, 5, 6));
        w->setCurrentToolThicknessTo(thickness);
        if (setup == Start::PencilSelection || setup == Start::MoveFloatSelection)
            select(*w, 10, 10, 20, 20);
        // The tool is chosen after the selection is made, so a MoveFloatSelection start begins
        // with the marquee rectangle under the move tool.
        if (setup == Start::MoveFloat || setup == Start::MoveFloatSelection)
            w->setSelectedToolTo("MoveFloatTool");
        if (setup == Start::Bucket)
            w->setSelectedToolTo("PaintBucketTool");
        return w;
    }

    static void press(PaintingWindow& w, const QString& typed, const std::vector<int>& held = {},
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Clears first so that keys held for an earlier press don't carry into this one.
        Keyboard::clear();
        for (int key : held)
            Keyboard::setKeyDown(key, true);
        Keyboard::setModifiers(modifiers);
        EXPECT_FALSE(w.raiseKeyDown(typed)); // menu shortcuts stay unaffected
    }
};

class KeyCommands : public KeyFixture, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyCommands, ActAsTheTableSays) {
    const KeyCase& c = GetParam();
    PaintingWindow* w = prepare(c.setup, c.thickness);
    // Guards the scroll rows: if the view could show the whole picture, the value would not have
    // stayed at 40.
    ASSERT_EQ(w->ScrollBarY->value(), 40) << "the picture must be larger than the view";
    Observed expected = observe(*w);
    // The prediction is made before the press; lambdas that need limits, as Page Down and End do,
    // read them from the window.
    c.expect(expected, *w);

    press(*w, c.typed, c.held, c.modifiers);

    EXPECT_EQ(observe(*w), expected);
}

// gtest names allow only letters, digits and underscores, so other characters become '_': "[
// thinner" becomes "__thinner".
INSTANTIATE_TEST_SUITE_P(Table, KeyCommands, ::testing::ValuesIn(kKeyCases), [](const auto& info) {
    std::string name;
    for (const char ch : std::string(info.param.label))
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
});

using KeyEdits = KeyFixture;

TEST_F(KeyEdits, ArrowsRefreshAMarqueeCopyButCarryAFloat) {
    PaintingWindow* w = prepare(Start::PencilSelection, 5);
    // Right moves the marquee from 10 to 11, and its copy is read again from the document at the
    // new place.
    press(*w, "\x1d", {MacKey::RightArrow});
    ASSERT_TRUE(w->selectionPicture);
    EXPECT_EQ(pixelOf(*w->selectionPicture, 0, 0), RGB(11, 10, 77)); // the pixels at the new place
    EXPECT_EQ(pixelOf(*w->p, 11, 10), RGB(11, 10, 77));              // the document does not change

    // With the move tool, or a float under a temporary tool, the pixels travel with the rectangle.
    for (const char* inEffect : {"MoveFloatTool", "HandTool", "eyeDropperTool"}) {
        SCOPED_TRACE(inEffect);
        PaintingWindow* f = prepare(Start::MoveFloatSelection, 5);
        // Sets the tool in effect without changing the selected move tool, as a temporarily held
        // tool would.
        f->currentTool = inEffect;
        const PicturePtr floating = f->selectionPicture;
        ASSERT_TRUE(floating);
        // Shift Down moves 10 pixels. The top goes from 10 to 20 while the float still holds the
        // pixel from (10,10), and the document below is left as it was.
        press(*f, "\x1f", {MacKey::DownArrow}, Qt::ShiftModifier);
        EXPECT_EQ(f->selectionPicture, floating);
        EXPECT_EQ(pixelOf(*f->selectionPicture, 0, 0), RGB(10, 10, 77));
        EXPECT_EQ(f->selectionTop, 20);
        EXPECT_EQ(pixelOf(*f->p, 10, 20), RGB(10, 20, 77));
    }
}

TEST_F(KeyEdits, ArrowsMoveTheSelectionPastThePictureEdge) {
    PaintingWindow* w = prepare(Start::PencilSelection, 5);
    // Three Shift Left presses take left from 10 to 10 - 30 = -20 while the width stays 20.
    for (int i = 0; i < 3; ++i)
        press(*w, "\x1c", {MacKey::LeftArrow}, Qt::ShiftModifier);
    EXPECT_EQ(w->selectionLeft, -20);
    EXPECT_EQ(w->selectionRight, 0);
    EXPECT_EQ(w->selectionWidth, 20);
}

TEST_F(KeyEdits, MoveToolWithoutSelectionShiftsThePicture) {
    const struct {
        int key;
        const char* typed;
        Qt::KeyboardModifiers modifiers;
        int dx, dy;
    } cases[] = {
        {MacKey::RightArrow, "\x1d", Qt::NoModifier, 1, 0},
        {MacKey::LeftArrow, "\x1c", Qt::NoModifier, -1, 0},
        {MacKey::UpArrow, "\x1e", Qt::ShiftModifier, 0, -10},
        {MacKey::DownArrow, "\x1f", Qt::ShiftModifier, 0, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "shift by " << c.dx << ", " << c.dy);
        // A fresh 40 by 30 window per case makes each shift start from the unshifted picture.
        PaintingWindow* w = openDocument(placeTelling(40, 30));
        w->setCurrentBackgroundColorTo(RGB(4, 5, 6));
        w->setSelectedToolTo("MoveFloatTool");
        const int states = historyStates(*w);
        press(*w, c.typed, {c.key}, c.modifiers);
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 40; ++x) {
                // Each pixel should come from (x - dx, y - dy), and one pulled from outside the
                // picture shows the background. For a Right shift, column 0 is background and
                // (5,3) holds RGB(4,3,77).
                const int fromX = x - c.dx, fromY = y - c.dy;
                const bool uncovered = fromX < 0 || fromX >= 40 || fromY < 0 || fromY >= 30;
                ASSERT_EQ(pixelOf(*w->p, x, y), uncovered ? RGB(4, 5, 6) : RGB(fromX, fromY, 77))
                    << x << ", " << y;
            }
        }
        // The uncovered area is filled with the background colour, yet the pen is left on the
        // foreground.
        EXPECT_EQ(w->p->graphics().foreColor, w->currentForegroundColor);
        EXPECT_EQ(historyStates(*w), states);
        EXPECT_FALSE(w->changesHaveBeenMadeSinceFileWasLastSaved);
        delete w;
    }
}

// Delete does what Edit > Clear allows. A move-tool click without a selection lifts the whole
// picture unseen: Clear is disabled then, and Delete must not wipe the picture.
TEST_F(KeyEdits, DeleteActsOnlyWhereClearIsEnabled) {
    enum class Before { Nothing, Marquee, MoveToolClick, MoveToolClickOnASelection };
    const struct {
        Before before;
        bool clears;
    } cases[] = {
        {Before::Nothing, false},
        {Before::Marquee, true},
        {Before::MoveToolClick, false},
        {Before::MoveToolClickOnASelection, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.before));
        PaintingWindow* w = openDocument(placeTelling(40, 30));
        w->setCurrentBackgroundColorTo(RGB(4, 5, 6));
        // The selection covers x 10 to 17 and y 10 to 15, so (12,12) is inside it and (30,25) is
        // outside any selection.
        if (c.before == Before::Marquee || c.before == Before::MoveToolClickOnASelection)
            select(*w, 10, 10, 8, 6);
        if (c.before == Before::MoveToolClick || c.before == Before::MoveToolClickOnASelection) {
            w->setSelectedToolTo("MoveFloatTool");
            // A click point 12 pixels from where the canvas starts drawing the picture.
            const int x = w->canvasXStart + 12, y = w->canvasYStart + 12;
            w->Canvas1->moveMouse(x, y);
            // The mouse is marked down before the press and up before the release, so each handler
            // sees the button state a real click gives.
            Keyboard::setMouseDown(true);
            w->Canvas1->pressMouse(x, y);
            Keyboard::setMouseDown(false);
            w->Canvas1->releaseMouse(x, y);
        }
        // Menu enabling is run explicitly, so the Clear item reflects this setup before Delete is
        // pressed.
        w->runEnableMenuItems();
        const platform::MenuItemPtr clear = menuItem("EditClear");
        ASSERT_TRUE(clear);
        EXPECT_EQ(clear->enabled(), c.clears);
        const int states = historyStates(*w);

        press(*w, "\x08", {MacKey::Delete});

        EXPECT_EQ(historyStates(*w), states + (c.clears ? 1 : 0));
        w->flattenPicture(true); // what the user sees, a float dropped into the picture
        // (12,12) shows a cleared pixel only where Delete was allowed to act.
        EXPECT_EQ(pixelOf(*w->p, 12, 12), c.clears ? RGB(4, 5, 6) : RGB(12, 12, 77));
        EXPECT_EQ(pixelOf(*w->p, 30, 25), RGB(30, 25, 77));
        delete w;
    }
}

// Arrow keys leave the selection's move pending for Undo; Delete and Cut record it with their own
// state, so one Undo brings back the pixels they cleared.
TEST_F(KeyEdits, OneUndoBringsBackWhatANudgedSelectionLostToDeleteOrCut) {
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "Cut" : "Delete");
        PaintingWindow* w = openDocument(placeTelling(40, 30));
        w->setSelectedToolTo("MarqueeTool");
        w->setCurrentBackgroundColorTo(RGB(4, 5, 6));
        select(*w, 10, 10, 8, 6);
        // The nudge moves the rectangle to x 11 to 18 and leaves the move pending rather than
        // recorded.
        press(*w, "\x1d", {MacKey::RightArrow});
        ASSERT_TRUE(w->marqueeIsBeingMoved);
        if (cut)
            w->_EditCut_Action();
        else
            press(*w, "\x08", {MacKey::Delete});
        ASSERT_EQ(pixelOf(*w->p, 11, 10), RGB(4, 5, 6));

        // One Undo must restore both the nudged rectangle's first pixel (11,10) and its far corner
        // (18,15), given by 11 + 8 - 1 and 10 + 6 - 1.
        w->_EditUndo_Action();

        EXPECT_EQ(pixelOf(*w->p, 11, 10), RGB(11, 10, 77));
        EXPECT_EQ(pixelOf(*w->p, 18, 15), RGB(18, 15, 77));
        delete w;
    }
}

// Real key events through the application: the keys' state is read from the event filter.
TEST_F(KeyEdits, RealKeyPressesReachTheCommands) {
    // Installs the keyboard's event filter, so key state comes from real events instead of
    // setKeyDown.
    Keyboard::install();
    PaintingWindow* w = prepare(Start::Pencil, 5);
    // Sends a press and then its release to the window frame, as typing a key does.
    auto key = [w](int code, const QString& text) {
        QKeyEvent down(QEvent::KeyPress, code, Qt::NoModifier, text);
        QApplication::sendEvent(w->frame(), &down);
        QKeyEvent up(QEvent::KeyRelease, code, Qt::NoModifier, text);
        QApplication::sendEvent(w->frame(), &up);
    };
    key(Qt::Key_BracketRight, "]");
    // ] takes the thickness from the prepared 5 to 6.
    EXPECT_EQ(w->currentToolThickness, 6);
    key(Qt::Key_X, "x");
    // x swaps the colours, so the foreground becomes the prepared background RGB(4,5,6).
    EXPECT_EQ(w->currentForegroundColor, RGB(4, 5, 6));
    key(Qt::Key_M, "m");
    EXPECT_TRUE(platform::textEquals(w->selectedTool, "MarqueeTool"));
    // The release reached the filter too, so M no longer reads as down.
    EXPECT_FALSE(Keyboard::AsyncKeyDown(MacKey::M));
}

} // namespace
} // namespace clipkeys

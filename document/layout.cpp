// The document window's layout table and the binding of its controls' events.
#include "document/documentlayout.h"
#include "document/paintingwindow.h"
#include "document/subsystemhooks.h"

#include "platform/controls.h"

#include <vector>

namespace documentlayout {

using namespace platform;

namespace {

// The darker grey draws the lines that bound the canvas and the palette; the lighter one draws the
// short separators between toolbar groups (Line3 to Line6).
constexpr Color kLineGrey = RGB(128, 128, 128);
constexpr Color kSeparatorGrey = RGB(170, 170, 170);

// Only the first character is upper-cased, so "key R, filled key T" becomes "Key R, filled key T";
// the empty text passed for the Move tool, which no key chooses, stays empty.
QString capitalised(const char* text) {
    QString result = QString::fromLatin1(text);
    if (!result.isEmpty())
        result[0] = result[0].toUpper();
    return result;
}

// A tool's button, one of the set of tools, described by the key that chooses the tool ("" when no
// key does); the name is not said again.
ControlRow toolButton(const char* name, int left, int width, int tab, const char* tool, const char* keys) {
    // Every tool button sits at top 3 and is 25 high inside ToolsGroup, takes focus and has the
    // radio-button role, so a screen reader presents the tools as one choice; the tool's name
    // becomes the accessible name.
    return {.kind = ControlKind::Canvas,
            .name = name,
            .left = left,
            .top = 3,
            .width = width,
            .height = 25,
            .parent = "ToolsGroup",
            .tabIndex = tab,
            .acceptFocus = true,
            .accessibleName = tool,
            .accessibleDescription = capitalised(keys),
            .accessibleRole = AccessibleRole::RadioButton};
}

// Only the end points and colour are set. Line1 runs to x 4052 and Line2 to y 4087, far past the
// largest window size of 1040 x 816, so both reach the window's edge at any size without locks.
ControlRow line(const char* name, int x1, int y1, int x2, int y2, Color color) {
    return {
        .kind = ControlKind::Line, .name = name, .x1 = x1, .y1 = y1, .x2 = x2, .y2 = y2, .lineColor = color};
}

// Both scroll bars get the same range of 0 to 100, line step 16, page step 20 and live scrolling;
// only place, locks, tab order and accessible name differ.
ControlRow scrollBar(const char* name, int left, int top, int width, int height, unsigned locks, int tab,
                     const char* accessible) {
    return {.kind = ControlKind::ScrollBar,
            .name = name,
            .left = left,
            .top = top,
            .width = width,
            .height = height,
            .locks = locks,
            .tabIndex = tab,
            .value = 0,
            .minimum = 0,
            .maximum = 100,
            .lineStep = 16,
            .pageStep = 20,
            .liveScroll = true,
            .accessibleName = accessible};
}

// Labels use text size 11 in black and are 20 high. Only ThicknessText passes a parent, which puts
// its number over ThicknessNumberCanvas (left 380 lies within that canvas's 375 to 402).
ControlRow label(const char* name, int left, int top, int width, unsigned locks, int tab, const char* text,
                 TextAlign align, const char* parent = "") {
    return {.kind = ControlKind::StaticText,
            .name = name,
            .left = left,
            .top = top,
            .width = width,
            .height = 20,
            .locks = locks,
            .parent = parent,
            .text = text,
            .textSize = 11,
            .align = align,
            .textColor = RGB(0, 0, 0),
            .tabIndex = tab};
}

// A row whose text alone leaves a screen reader's listener guessing ("100%" of what?).
ControlRow described(ControlRow row, const char* description) {
    // The row is taken by value and handed back with the description set, so this wraps the row of
    // any builder; the table uses it for ZoomText.
    row.accessibleDescription = description;
    return row;
}

// Check boxes sit at top 4, one below the tool buttons' 3, take focus and start unchecked.
ControlRow checkBox(const char* name, int left, int width, int tab, const char* caption) {
    return {.kind = ControlKind::CheckBox,
            .name = name,
            .left = left,
            .top = 4,
            .width = width,
            .height = 20,
            .text = caption,
            .textSize = 11,
            .tabIndex = tab,
            .acceptFocus = true,
            .checked = false};
}

// Both timers repeat with period 10; bindEvents below attaches no handler to them itself.
ControlRow timer(const char* name) {
    return {.kind = ControlKind::Timer, .name = name, .mode = TimerMode::Multiple, .period = 10};
}

// Only kind and name are set; bindEvents attaches open and action handlers to the zoom menu, and
// none to the thickness menu itself.
ControlRow contextualMenu(const char* name) {
    return {.kind = ControlKind::ContextualMenu, .name = name};
}

} // namespace

// Made once on first call as a function-local static, so every caller gets the same object. The
// default size of 719 x 471, less kChromeWidth 73 and kChromeHeight 45, leaves 646 x 426, which is
// exactly Canvas1's size in the table.
const WindowLayout& windowLayout() {
    static const WindowLayout spec{.title = {},
                                   .width = 719,
                                   .height = 471,
                                   .minWidth = 300,
                                   .minHeight = 100,
                                   .maxWidth = 1040,
                                   .maxHeight = 816,
                                   .frame = FrameKind::Document,
                                   .placement = Placement::Default,
                                   .resizable = true,
                                   .closeButton = true,
                                   .minimizeButton = true,
                                   .maximizeButton = true,
                                   .hasBackColor = true,
                                   .backColor = RGB(237, 237, 237),
                                   .showsMenuBar = true,
                                   .visible = true};
    return spec;
}

// Tab walks the controls group by group as they stand on screen: the tools, their options, the
// thickness, the colours, then the picture, which has the focus when the window opens.
std::span<const ControlRow> controls() {
    // Canvas1 at 58,30 is locked on all sides, so it grows with the window. ScrollBarY at x 704
    // (58 + 646) and ScrollBarX at y 456 (30 + 426) sit against its right and bottom edges. The
    // palette spans x 0 to 56, Line2 sits at x 57 and the canvas starts at kCanvasLeft 58.
    // ZoomText, locked to the bottom, sits below the palette, whose bottom is 456 (2 + 454), the
    // same y as LowerLeftLine. The tool buttons' tab indices follow their left edges: Marquee at
    // 65 is 1, Move at 92 is 2, and so on up to Zoom at 276, which is 10.
    static const std::vector<ControlRow> table{
        {.kind = ControlKind::Canvas,
         .name = "Canvas1",
         .left = 58,
         .top = 30,
         .width = 646,
         .height = 426,
         .locks = LockAll,
         .tabIndex = 17,
         .acceptFocus = true,
         .accessibleName = "Picture"},
        contextualMenu("ZoomContextualMenu"),
        contextualMenu("ToolThicknessContextualMenu"),
        timer("TempToolSenserTimer"),
        timer("MarqueeTimer"),
        line("Line1", 57, 29, 4052, 29, kLineGrey),
        // Draws nothing: gathers the tool buttons into one set for screen readers.
        {.kind = ControlKind::GroupBox,
         .name = "ToolsGroup",
         .left = 65,
         .top = 3,
         .width = 237,
         .height = 25,
         .bordered = false,
         .accessibleName = "Tools"},
        toolButton("PencilToolCanvas", 115, 23, 3, "Pencil", "key B"),
        toolButton("HandToolCanvas", 253, 23, 9, "Hand", "key H"),
        toolButton("LineToolCanvas", 161, 23, 5, "Line", "key U"),
        toolButton("RectangleToolCanvas", 184, 23, 6, "Rectangle", "key R, filled key T"),
        toolButton("PaintBucketToolCanvas", 138, 23, 4, "Paint Bucket", "key G"),
        scrollBar("ScrollBarY", 704, 30, 16, 426, LockTop | LockRight | LockBottom, 6, "Vertical scroll bar"),
        scrollBar("ScrollBarX", 58, 456, 646, 16, LockLeft | LockRight | LockBottom, 7,
                  "Horizontal scroll bar"),
        toolButton("ZoomToolCanvas", 276, 26, 10, "Zoom", "key Z"),
        described(label("ZoomText", 0, 454, 57, LockBottom, 9, "100%", TextAlign::Center), "Zoom"),
        toolButton("MarqueeToolCanvas", 65, 27, 1, "Marquee", "key M"),
        toolButton("EyedropperToolCanvas", 230, 23, 8, "Eyedropper", "key I"),
        toolButton("MoveFloatToolCanvas", 92, 23, 2, "Move", ""),
        line("Line2", 57, 30, 57, 4087, kLineGrey),
        {.kind = ControlKind::Canvas,
         .name = "ColorsPaletteCanvas",
         .left = 0,
         .top = 2,
         .width = 56,
         .height = 454,
         .locks = LockTop | LockBottom,
         .tabIndex = 16,
         .acceptFocus = true,
         .accessibleName = "Colour palette",
         .accessibleRole = AccessibleRole::Group},
        line("LowerLeftLine", -1, 456, 57, 456, kLineGrey),
        label("ThicknessLabelText", 317, 4, 60, LockNone, 14, "Thickness:", TextAlign::Left),
        {.kind = ControlKind::Canvas,
         .name = "ThicknessNumberCanvas",
         .left = 375,
         .top = 3,
         .width = 27,
         .height = 25,
         .tabIndex = 14,
         .acceptFocus = true,
         .accessibleName = "Thickness",
         .accessibleDescription = "The pen's thickness; click for a menu of thicknesses",
         .accessibleRole = AccessibleRole::PopUpButton},
        label("ThicknessText", 380, 4, 20, LockNone, 0, "1", TextAlign::Center, "ThicknessNumberCanvas"),
        {.kind = ControlKind::Canvas,
         .name = "ThicknessArrows",
         .left = 402,
         .top = 3,
         .width = 22,
         .height = 25,
         .tabIndex = 15,
         .acceptFocus = true,
         .accessibleName = "Thickness arrows",
         .accessibleDescription = "The upper arrow makes the pen thicker, the lower one thinner",
         .accessibleRole = AccessibleRole::Button},
        toolButton("OvalToolCanvas", 207, 23, 7, "Oval", "key O, filled key P"),
        checkBox("FilledCheckbox", 437, 52, 11, "Filled"),
        line("Line3", 58, 2, 58, 26, kSeparatorGrey),
        line("Line4", 308, 2, 308, 26, kSeparatorGrey),
        line("Line5", 430, 2, 430, 26, kSeparatorGrey),
        checkBox("AntialaisedCheckBox", 501, 87, 12, "Anti-alaised"),
        line("Line6", 494, 2, 494, 26, kSeparatorGrey),
        label("InfoText", 603, 4, 111, LockLeft | LockRight, 20, "", TextAlign::Right),
    };
    // The span borrows the static vector, so it stays valid after return and the rows are not
    // copied.
    return table;
}

} // namespace documentlayout

// Slot 0 is never a real state. Undo stops at index 1, showState restores only from index 1 up,
// and trimming erases begin() + 1, so the oldest real state always sits at 1.
PaintingWindow::PaintingWindow() {
    history.resize(1); // index 0 stays empty
}

// build must run first: each find looks up a control that build made from the table, by the name
// in its row, so a name here must match its row exactly. Every row is looked up except ToolsGroup,
// which no member keeps.
void PaintingWindow::layout() {
    build(documentlayout::windowLayout(), documentlayout::controls());
    using namespace platform;
    Canvas1 = find<Canvas>("Canvas1");
    ZoomContextualMenu = find<ContextualMenu>("ZoomContextualMenu");
    ToolThicknessContextualMenu = find<ContextualMenu>("ToolThicknessContextualMenu");
    TempToolSenserTimer = find<Timer>("TempToolSenserTimer");
    MarqueeTimer = find<Timer>("MarqueeTimer");
    Line1 = find<Line>("Line1");
    PencilToolCanvas = find<Canvas>("PencilToolCanvas");
    HandToolCanvas = find<Canvas>("HandToolCanvas");
    LineToolCanvas = find<Canvas>("LineToolCanvas");
    RectangleToolCanvas = find<Canvas>("RectangleToolCanvas");
    PaintBucketToolCanvas = find<Canvas>("PaintBucketToolCanvas");
    ScrollBarY = find<ScrollBar>("ScrollBarY");
    ScrollBarX = find<ScrollBar>("ScrollBarX");
    ZoomToolCanvas = find<Canvas>("ZoomToolCanvas");
    ZoomText = find<StaticText>("ZoomText");
    MarqueeToolCanvas = find<Canvas>("MarqueeToolCanvas");
    EyedropperToolCanvas = find<Canvas>("EyedropperToolCanvas");
    MoveFloatToolCanvas = find<Canvas>("MoveFloatToolCanvas");
    Line2 = find<Line>("Line2");
    ColorsPaletteCanvas = find<Canvas>("ColorsPaletteCanvas");
    LowerLeftLine = find<Line>("LowerLeftLine");
    ThicknessLabelText = find<StaticText>("ThicknessLabelText");
    ThicknessNumberCanvas = find<Canvas>("ThicknessNumberCanvas");
    ThicknessText = find<StaticText>("ThicknessText");
    ThicknessArrows = find<Canvas>("ThicknessArrows");
    OvalToolCanvas = find<Canvas>("OvalToolCanvas");
    FilledCheckbox = find<CheckBox>("FilledCheckbox");
    Line3 = find<Line>("Line3");
    Line4 = find<Line>("Line4");
    Line5 = find<Line>("Line5");
    AntialaisedCheckBox = find<CheckBox>("AntialaisedCheckBox");
    Line6 = find<Line>("Line6");
    InfoText = find<StaticText>("InfoText");
}

// Expects layout() to have run, since it dereferences Canvas1, ZoomContextualMenu and both scroll
// bars set there.
void PaintingWindow::bindEvents() {
    // The view's own controls; the canvas's presses and drags, the tools, the palette and the
    // thickness controls belong to tools/, which binds them through its hook.
    Canvas1->paint = [this](platform::Graphics& g) { Canvas1_Paint(g); };
    // Canvas coordinates are passed on unchanged.
    Canvas1->mouseMove = [this](int x, int y) { Canvas1_MouseMove(x, y); };
    Canvas1->mouseExit = [this] { Canvas1_MouseExit(); };
    Canvas1->mouseEnter = [this] { Canvas1_MouseEnter(); };

    ZoomContextualMenu->open = [this] { ZoomContextualMenu_Open(); };
    // The text of the chosen row is handed to the handler as it is.
    ZoomContextualMenu->action = [this](const QString& row) { ZoomContextualMenu_Action(row); };

    // Each bar calls its own handler with no argument when its value changes.
    ScrollBarY->valueChanged = [this] { ScrollBarY_ValueChanged(); };
    ScrollBarX->valueChanged = [this] { ScrollBarX_ValueChanged(); };

    // The hook runs after the view's own handlers are attached and receives the whole window.
    subsystemHooks().bindEvents(*this);
}

#pragma once

#include "platform/color.h"

#include <QString>
#include <QStringList>

namespace platform {

// The control classes a layout table can name.
enum class ControlKind {
    Canvas,
    PushButton,
    StaticText,
    EditField,
    CheckBox,
    RadioButton,
    Slider,
    ScrollBar,
    GroupBox,
    Line,
    Separator,
    PopupMenu,
    ContextualMenu,
    Timer,
};

// Window edges a control keeps its distance to when the window is resized. Locked to both edges of
// an axis it stretches; locked only to the right (bottom) edge it moves; otherwise it stays put.
enum Lock : unsigned {
    LockNone = 0,
    LockLeft = 1,
    LockTop = 2,
    LockRight = 4,
    LockBottom = 8,
    LockAll = LockLeft | LockTop | LockRight | LockBottom,
};

enum class TextAlign { Left = 0, Center = 1, Right = 2 };

enum class TimerMode { Off = 0, Single = 1, Multiple = 2 };

// What a control is to a screen reader where its kind alone does not tell: a canvas drawn as a
// button, for one. Automatic: what the kind implies (a canvas is a drawing area).
enum class AccessibleRole {
    Automatic,
    Picture,     // an image with nothing to press
    Button,      // pressed to act
    RadioButton, // one of a set of buttons, one of them chosen
    PopUpButton, // shows a value and opens a menu of values
    Group,       // holds parts of its own (a palette's swatches and cells)
};

// One row of a window's layout table: the design-time properties of one control. Plain data, meant
// for designated initialisers (keep the member order when writing a table). Positions and sizes are
// window content coordinates, also for a control nested in another (parent).
struct ControlRow {
    ControlKind kind = ControlKind::Canvas;
    QString name{};
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    unsigned locks = LockNone;
    QString parent{}; // name of an earlier control this one is placed inside; empty: the window
    QString text{};   // caption, label text, initial edit text or group-box caption
    int textSize = 0; // font size in pixels; 0: the system size
    bool bold = false;
    TextAlign align = TextAlign::Left;
    Color textColor = RGB(0, 0, 0);
    bool multiline = false;
    bool enabled = true;
    bool visible = true;
    int tabIndex = -1;        // keyboard focus order among the controls that take focus
    bool acceptFocus = false; // takes the keyboard focus by Tab (a drawing area also by a click);
                              // edit fields always do
    bool checked = false;     // check box and radio button value
    // Slider and scroll bar.
    int value = 0;
    int minimum = 0;
    int maximum = 100;
    int lineStep = 1;
    int pageStep = 10;
    bool liveScroll = true;
    // Push button.
    bool defaultButton = false; // Return presses it
    bool cancelButton = false;  // Escape presses it
    // Edit field.
    int maxLength = 0; // characters a user can type; 0: no limit
    bool readOnly = false;
    bool bordered = true;
    // Pop-up and contextual menu.
    QStringList rows{};
    int listIndex = -1;
    // Line: end points in window coordinates; left..height are ignored.
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    Color lineColor = RGB(0, 0, 0);
    int borderWidth = 1;
    // Timer.
    TimerMode mode = TimerMode::Off;
    int period = 1000;               // milliseconds
    QString accessibleName{};        // empty: the text; an edit field, pop-up or slider: its label
    QString accessibleDescription{}; // what the name alone leaves unclear; empty: none
    AccessibleRole accessibleRole = AccessibleRole::Automatic;
};

enum class FrameKind {
    Document,     // an ordinary titled window
    MovableModal, // a dialog with a title bar
    Modal,        // a dialog without a title bar
    Floating,     // a tool window that floats above documents
    Plain,        // a frameless box
};

enum class Placement { Default, CenteredOnScreen, CenteredOnParent };

// The design-time properties of a window. Sizes are content sizes: a menu bar lies outside them.
struct WindowLayout {
    QString title{};
    int width = 300;
    int height = 200;
    int minWidth = 64;
    int minHeight = 64;
    int maxWidth = 32000;
    int maxHeight = 32000;
    FrameKind frame = FrameKind::Document;
    Placement placement = Placement::Default;
    bool resizable = true;
    bool closeButton = true;
    bool minimizeButton = true;
    bool maximizeButton = true;
    bool hasBackColor = false;
    Color backColor = RGB(237, 237, 237);
    bool showsMenuBar = false; // carries the shared menu bar
    bool visible = true;       // shown once the Open event has run
};

// A dialog of one size, centred on its parent and shown by its modal showing.
inline WindowLayout fixedDialogLayout(const QString& title, int width, int height) {
    return {.title = title,
            .width = width,
            .height = height,
            .minWidth = width,
            .minHeight = height,
            .maxWidth = width,
            .maxHeight = height,
            .frame = FrameKind::MovableModal,
            .placement = Placement::CenteredOnParent,
            .resizable = false,
            .visible = false};
}

} // namespace platform

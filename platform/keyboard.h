#pragma once

#include <QObject>
#include <QPoint>
#include <Qt>

#include <optional>
#include <utility>

namespace platform {

// Mac virtual key codes (by key position on the keyboard), as the editor's key commands read them.
namespace MacKey {
inline constexpr int A = 0, S = 1, D = 2, F = 3, H = 4, G = 5, Z = 6, X = 7, C = 8, V = 9, B = 11, Q = 12,
                     W = 13, E = 14, R = 15, Y = 16, T = 17, O = 31, U = 32, I = 34, P = 35, L = 37, J = 38,
                     K = 40, N = 45, M = 46;
inline constexpr int Digit1 = 18, Digit2 = 19, Digit3 = 20, Digit4 = 21, Digit6 = 22, Digit5 = 23,
                     Digit9 = 25, Digit7 = 26, Digit8 = 28, Digit0 = 29;
inline constexpr int Equal = 24, Minus = 27, RightBracket = 30, LeftBracket = 33, Quote = 39, Semicolon = 41,
                     Backslash = 42, Comma = 43, Slash = 44, Period = 47, Grave = 50, Section = 10;
inline constexpr int RightCommand = 54;
inline constexpr int Return = 36, Tab = 48, Space = 49, Delete = 51, Escape = 53, Command = 55, Shift = 56,
                     CapsLock = 57, Option = 58, Control = 59, RightShift = 60, RightOption = 61,
                     RightControl = 62;
inline constexpr int KeypadDecimal = 65, KeypadMultiply = 67, KeypadPlus = 69, KeypadClear = 71,
                     KeypadDivide = 75, KeypadEnter = 76, KeypadMinus = 78, KeypadEquals = 81, Keypad0 = 82,
                     Keypad1 = 83, Keypad2 = 84, Keypad3 = 85, Keypad4 = 86, Keypad5 = 87, Keypad6 = 88,
                     Keypad7 = 89, Keypad8 = 91, Keypad9 = 92;
inline constexpr int F1 = 122, F2 = 120, F3 = 99, F4 = 118, F5 = 96, F6 = 97, F7 = 98, F8 = 100, F9 = 101,
                     F10 = 109, F11 = 103, F12 = 111;
inline constexpr int Help = 114, Home = 115, PageUp = 116, ForwardDelete = 117, End = 119, PageDown = 121,
                     LeftArrow = 123, RightArrow = 124, DownArrow = 125, UpArrow = 126;
inline constexpr int Count = 128;
} // namespace MacKey

// Raises arrived() on each key, mouse button, pointer, wheel, enter or leave event that the
// application receives, before the event is handled: what polls the input can rest in between.
class InputNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void arrived();
};

// The state of the keys, the mouse button and the pointer at the moment of the call, kept by an
// application-wide event filter (install()). Auto-repeated key events are ignored; the state is
// cleared when the application is deactivated. Command is the Ctrl key, Option the Alt key and
// Control the Meta (Super) key.
class Keyboard {
public:
    static bool AsyncKeyDown(int macKeyCode); // false for codes out of range
    static bool AsyncShiftKey();
    static bool AsyncOptionKey();
    static bool AsyncCommandKey();
    static bool AsyncControlKey();

    // How many mouse button presses the application has received so far. A key held across a
    // press (Space for the hand) was used for that gesture, not typed at the focused control.
    static quint64 pointerPressCount();

    // Installs the event filter on the application (once; later calls do nothing).
    static void install();
    // The filter's notifier, owned by the application; null before install().
    static InputNotifier* inputNotifier();

    // The Mac key code of a key event: the key's position from the native scan code where the
    // platform gives one, else from the Qt key (and the keypad modifier); -1 when unknown.
    static int macKeyCode(int qtKey, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode);

    // Test seam: set or clear the state directly.
    static void setKeyDown(int macKeyCode, bool down);
    static void setModifiers(Qt::KeyboardModifiers modifiers);
    static void setMouseDown(bool down);
    static void setMousePosition(QPoint globalPos);
    static void clear();
};

// Space on a focused button acts when it is let go, as a push button's does, and only when no
// mouse button was pressed while it was held: Space held over a picture is the hand, not a click.
class SpaceTap {
public:
    void pressed() { pressedAt_ = Keyboard::pointerPressCount(); }
    // Whether this release ends a tap that began here; the press is forgotten either way.
    bool released() {
        const std::optional<quint64> at = std::exchange(pressedAt_, std::nullopt);
        return at && *at == Keyboard::pointerPressCount();
    }
    void cancel() { pressedAt_.reset(); } // the focus left before the release

private:
    std::optional<quint64> pressedAt_; // the pointer press count when Space went down
};

// Whether a mouse button is held.
bool MouseDown();

// The pointer's screen position as the last mouse or enter event gave it. Over the application's
// windows that needs no round trip to the window system; once the pointer has left one (or
// before the first event), the window system is asked.
QPoint MousePosition();

// Whether the last pointer event found the pointer over one of the application's windows (false
// once it has left them, and before the first event). While another application is active, no
// key or pointer event comes but there.
bool PointerInsideApplication();

} // namespace platform

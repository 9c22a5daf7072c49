/*
 * Keeps one process-wide snapshot of input: which Mac-coded keys are down, four modifiers, whether
 * a mouse button is held, and where the pointer is. An event filter that Keyboard::install puts on
 * the application feeds it. The Async queries, MouseDown, MousePosition and
 * PointerInsideApplication read it. Keys are translated by physical position from the native scan
 * code on X11 and Wayland, and otherwise from Qt's key and keypad modifier. The filter emits
 * arrived() for each input event it handles. Deactivation wipes the snapshot, so keys released in
 * another application do not stay down. Setters let other code write the state directly.
 */
#include "platform/keyboard.h"

#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QObject>
#include <QPointer>
#include <QWheelEvent>

#include <bitset>
#include <optional>
#include <utility>

namespace platform {

namespace {

struct InputState {
    // One bit per Mac key code; MacKey::Count bounds the codes that can be stored.
    std::bitset<MacKey::Count> keys;
    bool shift = false;
    bool option = false;
    bool command = false;
    bool control = false;
    bool mouse = false;
    std::optional<QPoint> pointer; // global; none while the pointer is outside our windows
};

InputState& state() {
    // A function-local static, so it exists on first use from any caller.
    static InputState s;
    return s;
}

// Never cleared with the rest of the state: only its changes count.
quint64& pointerPresses() {
    // Counts presses and double clicks since start; callers compare two readings to see whether a
    // press happened in between.
    static quint64 presses = 0;
    return presses;
}

// Linux input (evdev) key codes to Mac key codes, by position. X11 and Wayland report the evdev
// code plus 8 as the native scan code.
constexpr std::pair<int, int> kEvdevToMac[] = {
    {1, MacKey::Escape},
    {2, MacKey::Digit1},
    {3, MacKey::Digit2},
    {4, MacKey::Digit3},
    {5, MacKey::Digit4},
    {6, MacKey::Digit5},
    {7, MacKey::Digit6},
    {8, MacKey::Digit7},
    {9, MacKey::Digit8},
    {10, MacKey::Digit9},
    {11, MacKey::Digit0},
    {12, MacKey::Minus},
    {13, MacKey::Equal},
    {14, MacKey::Delete},
    {15, MacKey::Tab},
    {16, MacKey::Q},
    {17, MacKey::W},
    {18, MacKey::E},
    {19, MacKey::R},
    {20, MacKey::T},
    {21, MacKey::Y},
    {22, MacKey::U},
    {23, MacKey::I},
    {24, MacKey::O},
    {25, MacKey::P},
    {26, MacKey::LeftBracket},
    {27, MacKey::RightBracket},
    {28, MacKey::Return},
    {29, MacKey::Command},
    {30, MacKey::A},
    {31, MacKey::S},
    {32, MacKey::D},
    {33, MacKey::F},
    {34, MacKey::G},
    {35, MacKey::H},
    {36, MacKey::J},
    {37, MacKey::K},
    {38, MacKey::L},
    {39, MacKey::Semicolon},
    {40, MacKey::Quote},
    {41, MacKey::Grave},
    {42, MacKey::Shift},
    {43, MacKey::Backslash},
    {44, MacKey::Z},
    {45, MacKey::X},
    {46, MacKey::C},
    {47, MacKey::V},
    {48, MacKey::B},
    {49, MacKey::N},
    {50, MacKey::M},
    {51, MacKey::Comma},
    {52, MacKey::Period},
    {53, MacKey::Slash},
    {54, MacKey::RightShift},
    {55, MacKey::KeypadMultiply},
    {56, MacKey::Option},
    {57, MacKey::Space},
    {58, MacKey::CapsLock},
    {59, MacKey::F1},
    {60, MacKey::F2},
    {61, MacKey::F3},
    {62, MacKey::F4},
    {63, MacKey::F5},
    {64, MacKey::F6},
    {65, MacKey::F7},
    {66, MacKey::F8},
    {67, MacKey::F9},
    {68, MacKey::F10},
    {69, MacKey::KeypadClear},
    {71, MacKey::Keypad7},
    {72, MacKey::Keypad8},
    {73, MacKey::Keypad9},
    {74, MacKey::KeypadMinus},
    {75, MacKey::Keypad4},
    {76, MacKey::Keypad5},
    {77, MacKey::Keypad6},
    {78, MacKey::KeypadPlus},
    {79, MacKey::Keypad1},
    {80, MacKey::Keypad2},
    {81, MacKey::Keypad3},
    {82, MacKey::Keypad0},
    {83, MacKey::KeypadDecimal},
    {86, MacKey::Section},
    {87, MacKey::F11},
    {88, MacKey::F12},
    {96, MacKey::KeypadEnter},
    {97, MacKey::RightCommand},
    {98, MacKey::KeypadDivide},
    {100, MacKey::RightOption},
    {102, MacKey::Home},
    {103, MacKey::UpArrow},
    {104, MacKey::PageUp},
    {105, MacKey::LeftArrow},
    {106, MacKey::RightArrow},
    {107, MacKey::End},
    {108, MacKey::DownArrow},
    {109, MacKey::PageDown},
    {110, MacKey::Help},
    {111, MacKey::ForwardDelete},
    {117, MacKey::KeypadEquals},
    {125, MacKey::Control},
    {126, MacKey::RightControl},
};

// Native codes below 8 have no evdev counterpart. The lookup is a linear search, and -1 means the
// key is not in the table. For example, native 38 gives evdev 30, which is MacKey::A.
int fromScanCode(quint32 scanCode) {
    if (scanCode < 8) {
        return -1;
    }
    const int evdev = int(scanCode) - 8;
    for (const auto& [code, mac] : kEvdevToMac) {
        if (code == evdev) {
            return mac;
        }
    }
    return -1;
}

bool scanCodesArePositions() {
    // Decided once from the platform name: xcb and any wayland platform report positional scan
    // codes.
    static const bool positions = [] {
        const QString name = QGuiApplication::platformName();
        return name == QLatin1String("xcb") || name.startsWith(QLatin1String("wayland"));
    }();
    return positions;
}

// Consulted only under the keypad modifier. Both Enter and Return become keypad Enter, and digits
// index a table by their distance from Qt::Key_0.
int keypadCode(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Enter:
    case Qt::Key_Return:
        return MacKey::KeypadEnter;
    case Qt::Key_Plus:
        return MacKey::KeypadPlus;
    case Qt::Key_Minus:
        return MacKey::KeypadMinus;
    case Qt::Key_Asterisk:
        return MacKey::KeypadMultiply;
    case Qt::Key_Slash:
        return MacKey::KeypadDivide;
    case Qt::Key_Period:
    case Qt::Key_Comma:
        return MacKey::KeypadDecimal;
    case Qt::Key_Equal:
        return MacKey::KeypadEquals;
    case Qt::Key_Clear:
        return MacKey::KeypadClear;
    default:
        break;
    }
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
        static constexpr int digits[] = {MacKey::Keypad0, MacKey::Keypad1, MacKey::Keypad2, MacKey::Keypad3,
                                         MacKey::Keypad4, MacKey::Keypad5, MacKey::Keypad6, MacKey::Keypad7,
                                         MacKey::Keypad8, MacKey::Keypad9};
        return digits[qtKey - Qt::Key_0];
    }
    // -1 lets fromQtKey fall through to the main keyboard mapping.
    return -1;
}

// The fallback by Qt key. Letters, digits and F1 to F12 are indexed by offset within Qt's
// consecutive key ranges. A shifted symbol maps to the key it shares (Key_Question gives Slash),
// and Control, Alt and Meta become Command, Option and Control, as setModifiers maps them.
int fromQtKey(int qtKey, Qt::KeyboardModifiers modifiers) {
    if (modifiers.testFlag(Qt::KeypadModifier)) {
        const int code = keypadCode(qtKey);
        if (code >= 0) {
            return code;
        }
    }
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) {
        static constexpr int letters[] = {
            MacKey::A, MacKey::B, MacKey::C, MacKey::D, MacKey::E, MacKey::F, MacKey::G, MacKey::H, MacKey::I,
            MacKey::J, MacKey::K, MacKey::L, MacKey::M, MacKey::N, MacKey::O, MacKey::P, MacKey::Q, MacKey::R,
            MacKey::S, MacKey::T, MacKey::U, MacKey::V, MacKey::W, MacKey::X, MacKey::Y, MacKey::Z};
        return letters[qtKey - Qt::Key_A];
    }
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
        static constexpr int digits[] = {MacKey::Digit0, MacKey::Digit1, MacKey::Digit2, MacKey::Digit3,
                                         MacKey::Digit4, MacKey::Digit5, MacKey::Digit6, MacKey::Digit7,
                                         MacKey::Digit8, MacKey::Digit9};
        return digits[qtKey - Qt::Key_0];
    }
    // F13 and above are outside the range and end at -1.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) {
        static constexpr int functions[] = {MacKey::F1, MacKey::F2,  MacKey::F3,  MacKey::F4,
                                            MacKey::F5, MacKey::F6,  MacKey::F7,  MacKey::F8,
                                            MacKey::F9, MacKey::F10, MacKey::F11, MacKey::F12};
        return functions[qtKey - Qt::Key_F1];
    }
    switch (qtKey) {
    case Qt::Key_Space:
        return MacKey::Space;
    case Qt::Key_Return:
        return MacKey::Return;
    case Qt::Key_Enter:
        return MacKey::KeypadEnter;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return MacKey::Tab;
    case Qt::Key_Backspace:
        return MacKey::Delete;
    case Qt::Key_Delete:
        return MacKey::ForwardDelete;
    case Qt::Key_Escape:
        return MacKey::Escape;
    case Qt::Key_Left:
        return MacKey::LeftArrow;
    case Qt::Key_Right:
        return MacKey::RightArrow;
    case Qt::Key_Up:
        return MacKey::UpArrow;
    case Qt::Key_Down:
        return MacKey::DownArrow;
    case Qt::Key_Home:
        return MacKey::Home;
    case Qt::Key_End:
        return MacKey::End;
    case Qt::Key_PageUp:
        return MacKey::PageUp;
    case Qt::Key_PageDown:
        return MacKey::PageDown;
    // Insert and Help both map to the Help key.
    case Qt::Key_Insert:
    case Qt::Key_Help:
        return MacKey::Help;
    case Qt::Key_Shift:
        return MacKey::Shift;
    case Qt::Key_Control:
        return MacKey::Command;
    case Qt::Key_Alt:
        return MacKey::Option;
    case Qt::Key_Meta:
        return MacKey::Control;
    case Qt::Key_CapsLock:
        return MacKey::CapsLock;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft:
        return MacKey::LeftBracket;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight:
        return MacKey::RightBracket;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        return MacKey::Minus;
    case Qt::Key_Equal:
    case Qt::Key_Plus:
        return MacKey::Equal;
    case Qt::Key_Semicolon:
    case Qt::Key_Colon:
        return MacKey::Semicolon;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl:
        return MacKey::Quote;
    case Qt::Key_Comma:
    case Qt::Key_Less:
        return MacKey::Comma;
    case Qt::Key_Period:
    case Qt::Key_Greater:
        return MacKey::Period;
    case Qt::Key_Slash:
    case Qt::Key_Question:
        return MacKey::Slash;
    case Qt::Key_Backslash:
    case Qt::Key_Bar:
        return MacKey::Backslash;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
        return MacKey::Grave;
    default:
        return -1;
    }
}

// Only the four modifier keys change the state; any other key is ignored.
void setModifierKey(int qtKey, bool down) {
    InputState& s = state();
    switch (qtKey) {
    case Qt::Key_Shift:
        s.shift = down;
        break;
    case Qt::Key_Control:
        s.command = down;
        break;
    case Qt::Key_Alt:
        s.option = down;
        break;
    case Qt::Key_Meta:
        s.control = down;
        break;
    default:
        break;
    }
}

bool isModifierKey(int qtKey) {
    return qtKey == Qt::Key_Shift || qtKey == Qt::Key_Control || qtKey == Qt::Key_Alt ||
           qtKey == Qt::Key_Meta;
}

class InputStateFilter : public InputNotifier {
public:
    using InputNotifier::InputNotifier;

protected:
    // Always returns false, so every event still reaches its receiver; the filter only watches.
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Emitted for auto-repeats too, before they are skipped.
            emit arrived();
            // A repeat changes no key state; only real presses and releases do.
            if (key->isAutoRepeat()) {
                break;
            }
            const bool down = event->type() == QEvent::KeyPress;
            const int code = Keyboard::macKeyCode(key->key(), key->modifiers(), key->nativeScanCode());
            if (code >= 0) {
                state().keys.set(std::size_t(code), down);
            }
            if (isModifierKey(key->key())) {
                // A modifier's own event carries the modifiers as they were before it.
                setModifierKey(key->key(), down);
            } else {
                // Any other key carries the current modifiers, so all four are set again from it.
                Keyboard::setModifiers(key->modifiers());
            }
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // Presses and double clicks each add one; releases and moves do not.
            if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
                ++pointerPresses();
            // True while any button at all is held.
            state().mouse = mouse->buttons() != Qt::NoButton;
            state().pointer = mouse->globalPosition().toPoint();
            Keyboard::setModifiers(mouse->modifiers());
            emit arrived();
            break;
        }
        case QEvent::Wheel:
            state().pointer = static_cast<QWheelEvent*>(event)->globalPosition().toPoint();
            emit arrived();
            break;
        case QEvent::Enter:
            state().pointer = static_cast<QEnterEvent*>(event)->globalPosition().toPoint();
            emit arrived();
            break;
        case QEvent::Leave:
            // Outside our windows no event tells where the pointer goes: ask when it is read.
            // Moving between two widgets, the Enter that follows gives it again.
            state().pointer.reset();
            emit arrived();
            break;
        case QEvent::ApplicationDeactivate:
            // Releases made while another application is active never arrive here, so every key
            // and button is dropped. pointerPresses keeps counting across this.
            Keyboard::clear();
            break;
        case QEvent::ApplicationStateChange:
            // Only the application's own state change counts; copies of the event delivered to
            // other watched objects are ignored.
            if (watched == qApp && static_cast<QApplicationStateChangeEvent*>(event)->applicationState() !=
                                       Qt::ApplicationActive) {
                Keyboard::clear();
            }
            break;
        default:
            break;
        }
        return false;
    }
};

} // namespace

// Codes outside 0 to Count - 1 answer false instead of reaching the bitset.
bool Keyboard::AsyncKeyDown(int macKeyCode) {
    return macKeyCode >= 0 && macKeyCode < MacKey::Count && state().keys.test(std::size_t(macKeyCode));
}

bool Keyboard::AsyncShiftKey() {
    return state().shift;
}

bool Keyboard::AsyncOptionKey() {
    return state().option;
}

bool Keyboard::AsyncCommandKey() {
    return state().command;
}

bool Keyboard::AsyncControlKey() {
    return state().control;
}

quint64 Keyboard::pointerPressCount() {
    return pointerPresses();
}

namespace {
QPointer<InputNotifier>& installedFilter() {
    // A QPointer empties itself if the filter is destroyed, which lets install make a new one.
    static QPointer<InputNotifier> filter;
    return filter;
}
} // namespace

void Keyboard::install() {
    // A second call does nothing, and so does a call before the application exists.
    if (installedFilter() || !qApp) {
        return;
    }
    // Parented to the application, so it is destroyed with it.
    auto* filter = new InputStateFilter(qApp);
    installedFilter() = filter;
    qApp->installEventFilter(filter);
}

InputNotifier* Keyboard::inputNotifier() {
    return installedFilter();
}

// The scan code wins only when it is non-zero and the platform reports positions. Unknown scan
// codes fall back to the Qt key, so on xcb native code 38 yields A whatever letter the layout
// types.
int Keyboard::macKeyCode(int qtKey, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode) {
    if (nativeScanCode != 0 && scanCodesArePositions()) {
        const int code = fromScanCode(nativeScanCode);
        if (code >= 0) {
            return code;
        }
    }
    return fromQtKey(qtKey, modifiers);
}

void Keyboard::setKeyDown(int macKeyCode, bool down) {
    // Out-of-range codes are ignored.
    if (macKeyCode >= 0 && macKeyCode < MacKey::Count) {
        state().keys.set(std::size_t(macKeyCode), down);
    }
}

void Keyboard::setModifiers(Qt::KeyboardModifiers modifiers) {
    InputState& s = state();
    s.shift = modifiers.testFlag(Qt::ShiftModifier);
    s.command = modifiers.testFlag(Qt::ControlModifier);
    s.option = modifiers.testFlag(Qt::AltModifier);
    s.control = modifiers.testFlag(Qt::MetaModifier);
}

void Keyboard::setMouseDown(bool down) {
    state().mouse = down;
}

void Keyboard::setMousePosition(QPoint globalPos) {
    state().pointer = globalPos;
}

// Resets everything to defaults. The pointer becomes unknown, so MousePosition asks QCursor until
// the next pointer event.
void Keyboard::clear() {
    state() = InputState{};
}

bool MouseDown() {
    return state().mouse;
}

QPoint MousePosition() {
    const std::optional<QPoint>& pointer = state().pointer;
    // With no recorded position, such as after Leave or clear, the cursor position is asked of Qt
    // instead.
    return pointer ? *pointer : QCursor::pos();
}

bool PointerInsideApplication() {
    // False from a Leave or clear until the next Enter, move, press or wheel event records a
    // position.
    return state().pointer.has_value();
}

} // namespace platform

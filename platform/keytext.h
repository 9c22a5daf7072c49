#pragma once

#include <QString>

class QKeyEvent;

namespace platform {

// The text a key event gives the framework's KeyDown events: the typed character; for a letter or
// digit typed with Ctrl the letter itself (lower case unless Shift); for the special keys the old
// control characters: Return "\r", keypad Enter "\x03", Escape "\x1b", Backspace "\x08", forward
// Delete "\x7f", Tab "\t", arrows "\x1c" (left) "\x1d" (right) "\x1e" (up) "\x1f" (down), Home
// "\x01", End "\x04", Page Up "\x0b", Page Down "\x0c". Empty for keys without text (modifiers).
QString keyText(const QKeyEvent& event);

} // namespace platform

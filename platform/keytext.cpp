/*
 * Turns a key event into the text the framework's KeyDown events carry, trying three sources in
 * order. special() gives fixed characters for the editing and navigation keys. Otherwise the
 * event's own text is used when it starts with a printable character. Failing that, the text is
 * rebuilt from the Qt key code.
 */
#include "platform/keytext.h"

#include <QKeyEvent>

namespace platform {

namespace {

QString special(int key, bool keypad) {
    switch (key) {
    case Qt::Key_Return:
        return QStringLiteral("\r");
    case Qt::Key_Enter:
        // Without the keypad modifier, Enter types the same as Return.
        return keypad ? QStringLiteral("\x03") : QStringLiteral("\r");
    case Qt::Key_Escape:
        return QStringLiteral("\x1b");
    case Qt::Key_Backspace:
        return QStringLiteral("\x08");
    case Qt::Key_Delete:
        return QStringLiteral("\x7f");
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return QStringLiteral("\t");
    case Qt::Key_Left:
        return QStringLiteral("\x1c");
    case Qt::Key_Right:
        return QStringLiteral("\x1d");
    case Qt::Key_Up:
        return QStringLiteral("\x1e");
    case Qt::Key_Down:
        return QStringLiteral("\x1f");
    case Qt::Key_Home:
        return QStringLiteral("\x01");
    case Qt::Key_End:
        return QStringLiteral("\x04");
    case Qt::Key_PageUp:
        return QStringLiteral("\x0b");
    case Qt::Key_PageDown:
        return QStringLiteral("\x0c");
    default:
        return {};
    }
}

} // namespace

QString keyText(const QKeyEvent& event) {
    const int key = event.key();
    const bool shift = event.modifiers().testFlag(Qt::ShiftModifier);
    QString text = special(key, event.modifiers().testFlag(Qt::KeypadModifier));
    if (!text.isEmpty())
        return text;
    const QString typed = event.text();
    // Text that starts with a control character, as Ctrl+letter produces, is not used; the key
    // code is read below instead.
    if (!typed.isEmpty() && typed.at(0).unicode() >= 0x20 && typed.at(0).unicode() != 0x7f)
        return typed;
    // Ctrl turns letters into control characters; KeyDown wants the letter.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        // Ctrl+C gives Qt::Key_C, which becomes 'c', or 'C' with Shift held.
        const QChar letter(char16_t('a' + (key - Qt::Key_A)));
        return shift ? QString(letter.toUpper()) : QString(letter);
    }
    // Qt key codes for printable ASCII equal their character, so Ctrl+1 (0x31) gives "1".
    if (key >= 0x20 && key < 0x7f)
        return QString(QChar(char16_t(key)));
    return {};
}

} // namespace platform

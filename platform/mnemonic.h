#pragma once

#include <QString>

class QAbstractButton;

namespace platform::mnemonic {

// Alt mnemonics, added where a text is shown and nowhere else: the texts the program keeps and
// compares stay as they are, and an "&" in them is shown as written.

// The index in text of the letter that becomes its mnemonic: the first word's initial not yet
// taken, else the first other letter not taken; -1 when every letter is. taken holds the letters
// already used (lower case); the chosen one is added.
int choose(const QString& text, QString& taken);

// What Qt is given to show text: every "&" doubled, one put before the letter at index (none when
// index is -1).
QString marked(const QString& text, int index = -1);

// A button's caption: shown literally, with the mnemonic given it by assign() kept.
void setCaption(QAbstractButton* button, const QString& caption);
QString caption(const QAbstractButton* button);
// Gives the button the first free letter of its caption as its mnemonic.
void assign(QAbstractButton* button, QString& taken);

} // namespace platform::mnemonic

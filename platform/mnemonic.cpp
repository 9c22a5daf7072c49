/*
 * Picks Alt mnemonics for button captions and keeps the plain caption apart from the marked text
 * Qt shows. The caption and the chosen letter are stored as dynamic properties on the button, so
 * caption() returns unmarked text and setCaption() can re-mark a new caption. Passing one taken
 * string through assign() for several buttons gives each button a different letter.
 */
#include "platform/mnemonic.h"

#include <QAbstractButton>
#include <QVariant>

namespace platform::mnemonic {

namespace {

constexpr const char* kCaption = "tessivarCaption";
constexpr const char* kMnemonic = "tessivarMnemonic";

bool free(QChar c, const QString& taken) {
    return c.isLetterOrNumber() && !taken.contains(c.toLower());
}

} // namespace

// There are two passes: first letters that start a word (index 0 or after a non-alphanumeric),
// then any letter. For example, with taken "f", "File Format" gets index 1, the 'i', and taken
// becomes "fi".
int choose(const QString& text, QString& taken) {
    int chosen = -1;
    for (int i = 0; i < text.size() && chosen < 0; ++i)
        if ((i == 0 || !text[i - 1].isLetterOrNumber()) && text[i].isLetter() && free(text[i], taken))
            chosen = i;
    for (int i = 0; i < text.size() && chosen < 0; ++i)
        if (text[i].isLetter() && free(text[i], taken))
            chosen = i;
    if (chosen >= 0)
        taken += text[chosen].toLower();
    return chosen;
}

// The marker goes before the doubling, so marked("A&B", 2) gives "A&&&B": the literal "&" doubled,
// then the mnemonic on B.
QString marked(const QString& text, int index) {
    QString shown;
    shown.reserve(text.size() + 2);
    for (int i = 0; i < text.size(); ++i) {
        if (i == index)
            shown += QLatin1Char('&');
        shown += text[i];
        if (text[i] == QLatin1Char('&'))
            shown += QLatin1Char('&');
    }
    return shown;
}

void setCaption(QAbstractButton* button, const QString& caption) {
    button->setProperty(kCaption, caption);
    // A new caption keeps the letter of the old one when it still has it.
    const QVariant letter = button->property(kMnemonic);
    // If the new caption lacks the old letter, index is -1 and nothing is marked.
    const int index = letter.isValid() ? int(caption.indexOf(letter.toChar(), 0, Qt::CaseInsensitive)) : -1;
    button->setText(marked(caption, index));
}

QString caption(const QAbstractButton* button) {
    const QVariant caption = button->property(kCaption);
    return caption.isValid() ? caption.toString() : button->text();
}

void assign(QAbstractButton* button, QString& taken) {
    const QString text = caption(button);
    const int index = choose(text, taken);
    if (index < 0)
        return;
    button->setProperty(kMnemonic, text[index]);
    button->setText(marked(text, index));
}

} // namespace platform::mnemonic

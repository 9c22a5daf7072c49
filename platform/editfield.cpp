/*
 * Wraps a QLineEdit as a control and raises TextChange, focus and key events through guarded
 * handlers. A validator enforces the typing limit by comparing each edit with the length recorded
 * at the last TextChange. For that reason raiseTextChange must run after every text change, or the
 * limit misjudges growth. Text set from code blocks Qt's signal and raises TextChange directly;
 * the selection setters block signals too.
 */
#include "platform/editfield.h"

#include "platform/dispatch.h"
#include "platform/keytext.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QValidator>

namespace platform {

// Limits what a person types, not what code sets: a text may only grow up to the limit, and a
// longer text set from code can still be shortened.
class LengthLimit : public QValidator {
public:
    LengthLimit(QObject* parent, int limit) : QValidator(parent), limit(limit) {}
    State validate(QString& input, int&) const override {
        // E.g. limit 5 with last length 5: typing a sixth character is refused. A code-set text of
        // 8 can still be shortened to 7, since that does not grow. A limit of 0 accepts
        // everything.
        if (limit > 0 && input.size() > limit && input.size() > lastLength)
            return Invalid;
        return Acceptable;
    }
    int limit;
    qsizetype lastLength = 0; // of the text before the edit being validated
};

EditField::EditField(Window& window, const ControlRow& spec)
    : Control(window, spec), edit_(new QLineEdit),
      limit_(new LengthLimit(edit_, std::max(0, spec.maxLength))) {
    edit_->setText(spec.text);
    // Seeds the baseline directly because the initial setText happens before textChanged is
    // connected.
    limit_->lastLength = spec.text.size();
    edit_->setFrame(spec.bordered);
    edit_->setReadOnly(spec.readOnly);
    edit_->setValidator(limit_);
    attachWidget(edit_);
    // Set after attachWidget, which sets NoFocus, so the field can take focus by tab and click.
    edit_->setFocusPolicy(Qt::StrongFocus);
    edit_->installEventFilter(this);
    // Code sets the text with the signals blocked and raises TextChange itself.
    connect(edit_, &QLineEdit::textChanged, this, [this] { raiseTextChange(); });
}

QString EditField::text() const {
    return edit_->text();
}

void EditField::setText(const QString& text) {
    if (text == edit_->text())
        return;
    {
        const QSignalBlocker blocker(edit_);
        edit_->setText(text);
    }
    raiseTextChange();
}

void EditField::raiseTextChange() {
    limit_->lastLength = edit_->text().size();
    if (textChange)
        guarded("EditField TextChange", textChange);
}

int EditField::selStart() const {
    // Without a selection, the start is the caret position.
    return edit_->hasSelectedText() ? edit_->selectionStart() : edit_->cursorPosition();
}

int EditField::selLength() const {
    return edit_->hasSelectedText() ? edit_->selectionLength() : 0;
}

QString EditField::selText() const {
    return edit_->selectedText();
}

void EditField::setSelStart(int start) {
    const QSignalBlocker blocker(edit_);
    edit_->deselect();
    edit_->setCursorPosition(std::clamp(start, 0, int(edit_->text().size())));
}

void EditField::setSelLength(int length) {
    select(selStart(), length);
}

void EditField::select(int start, int length) {
    const QSignalBlocker blocker(edit_);
    const int size = int(edit_->text().size());
    start = std::clamp(start, 0, size);
    // E.g. with a 10-character text, select(8, 5) becomes start 8, length 2, and select(-3, 4)
    // becomes start 0, length 4.
    length = std::clamp(length, 0, size - start);
    if (length == 0) {
        edit_->deselect();
        edit_->setCursorPosition(start);
    } else {
        edit_->setSelection(start, length);
    }
}

int EditField::maxLength() const {
    return limit_->limit;
}
void EditField::setMaxLength(int length) {
    // Lowering the limit does not cut the current text; it only stops typing that would grow it
    // further.
    limit_->limit = std::max(0, length);
}

bool EditField::readOnly() const {
    return edit_->isReadOnly();
}
void EditField::setReadOnly(bool readOnly) {
    edit_->setReadOnly(readOnly);
}

bool EditField::hasFocus() const {
    return edit_->hasFocus();
}
void EditField::setFocus() {
    edit_->setFocus(Qt::OtherFocusReason);
}

bool EditField::eventFilter(QObject* watched, QEvent* event) {
    if (watched != edit_)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        if (keyDown) {
            const QString key = keyText(*static_cast<QKeyEvent*>(event));
            // Keys that keyText maps to an empty string reach the field. A handler that throws
            // counts as not swallowing the key.
            if (!key.isEmpty() &&
                guardedResult("EditField KeyDown", false, [this, &key] { return keyDown(key); }))
                return true;
        }
        break;
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        // Focus moving between windows or to a menu is not the field's focus changing.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            break;
        const auto& handler = event->type() == QEvent::FocusIn ? gotFocus : lostFocus;
        if (handler)
            guarded("EditField focus", handler);
        break;
    }
    default:
        break;
    }
    return false;
}

} // namespace platform

#pragma once

#include "platform/control.h"

#include <functional>

class QLineEdit;

namespace platform {

class LengthLimit;

// A one-line text field. TextChange is raised for every change of the text, typed or set from
// code; setting the text from inside TextChange raises TextChange again for the new text before
// the setting returns. Setting the text it already holds changes nothing and raises nothing.
class EditField : public Control {
    Q_OBJECT
public:
    EditField(Window& window, const ControlRow& spec);

    QString text() const;
    void setText(const QString& text);

    int selStart() const;
    int selLength() const;
    void setSelStart(int start);   // collapses the selection there
    void setSelLength(int length); // from selStart
    void select(int start, int length);
    QString selText() const;

    int maxLength() const; // typing limit; 0: none
    void setMaxLength(int length);
    bool readOnly() const;
    void setReadOnly(bool readOnly);

    bool hasFocus() const;
    void setFocus();

    std::function<void()> textChange;
    std::function<void()> gotFocus;
    std::function<void()> lostFocus;
    // A key typed into the field; true swallows it.
    std::function<bool(const QString& key)> keyDown;

    QLineEdit* lineEdit() const { return edit_; }

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void raiseTextChange();

    QLineEdit* edit_;
    LengthLimit* limit_;
};

} // namespace platform

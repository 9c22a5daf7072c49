#pragma once

#include "platform/layout.h"

#include <QString>

#include <array>

// The default and Cancel buttons that end the program's small dialogs: 20 pixels high, 13-pixel
// captions, in the tab order of their places: Cancel first when it stands left of the default button.
struct DialogButtons {
    QString defaultName;
    QString defaultCaption;
    int defaultLeft = 0;
    QString cancelName;
    int cancelLeft = 0;
    int top = 0;
    int width = 0;
    int firstTab = 0; // the tab index of the first of the two
};

// The two layout rows: the default button, then Cancel.
std::array<platform::ControlRow, 2> dialogButtons(const DialogButtons& buttons);

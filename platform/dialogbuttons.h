#pragma once

#include "platform/layout.h"

#include <QString>

#include <array>

// The default and Cancel buttons that end the program's small dialogs: 20 pixels high, 13-pixel
// captions, the default button first in the tab order and Cancel second.
struct DialogButtons {
    QString defaultName;
    QString defaultCaption;
    int defaultLeft = 0;
    QString cancelName;
    int cancelLeft = 0;
    int top = 0;
    int width = 0;
};

// The two layout rows: the default button, then Cancel.
std::array<platform::ControlRow, 2> dialogButtons(const DialogButtons& buttons);

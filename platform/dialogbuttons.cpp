#include "platform/dialogbuttons.h"

using namespace platform;

std::array<ControlRow, 2> dialogButtons(const DialogButtons& buttons) {
    return {
        ControlRow{.kind = ControlKind::PushButton,
                   .name = buttons.defaultName,
                   .left = buttons.defaultLeft,
                   .top = buttons.top,
                   .width = buttons.width,
                   .height = 20,
                   .text = buttons.defaultCaption,
                   .textSize = 13,
                   .tabIndex = 0,
                   .acceptFocus = true,
                   .defaultButton = true},
        ControlRow{.kind = ControlKind::PushButton,
                   .name = buttons.cancelName,
                   .left = buttons.cancelLeft,
                   .top = buttons.top,
                   .width = buttons.width,
                   .height = 20,
                   .text = "Cancel",
                   .textSize = 13,
                   .tabIndex = 1,
                   .acceptFocus = true,
                   .cancelButton = true},
    };
}

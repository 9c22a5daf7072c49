/*
 * Builds the two layout rows for a dialog's default and Cancel buttons; both share the top, the
 * width, a 20-pixel height and a 13-pixel caption.
 */
#include "platform/dialogbuttons.h"

using namespace platform;

std::array<ControlRow, 2> dialogButtons(const DialogButtons& buttons) {
    // The focus goes through them as they stand on the screen: a Cancel button to the left of the
    // default button comes first.
    const bool cancelFirst = buttons.cancelLeft < buttons.defaultLeft;
    // E.g. firstTab 5 with Cancel at left 10 and the default at left 100 gives Cancel 5 and
    // default 6; otherwise the default gets 5 and Cancel 6. Equal lefts put the default first.
    return {
        ControlRow{.kind = ControlKind::PushButton,
                   .name = buttons.defaultName,
                   .left = buttons.defaultLeft,
                   .top = buttons.top,
                   .width = buttons.width,
                   .height = 20,
                   .text = buttons.defaultCaption,
                   .textSize = 13,
                   .tabIndex = buttons.firstTab + (cancelFirst ? 1 : 0),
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
                   .tabIndex = buttons.firstTab + (cancelFirst ? 0 : 1),
                   .acceptFocus = true,
                   .cancelButton = true},
    };
}

/*
 * Builds the Rotate Canvas dialog from a fixed window layout and control table, then fills the
 * angle field and direction buttons from PreferencesModule when their Open events run. OK checks
 * the typed angle, writes angle and direction back to the preferences and sets
 * TessivarModule::continueWithRotate; Cancel and the close box leave it false, as layout clears
 * it. rotateCanvasDialog keeps one dialog and builds a new one only after the last was closed or
 * destroyed.
 */
#include "commands/rotatecanvasdialog.h"

#include "platform/controls.h"
#include "platform/dialogbuttons.h"
#include "platform/seams.h"
#include "platform/text.h"
#include "session/preferencesmodule.h"
#include "session/tessivarmodule.h"

#include <QPointer>

#include <array>
#include <cmath>

using namespace platform;

namespace {

// A fixed-size modal window with no minimize or maximize buttons.
const WindowLayout kWindow{
    .title = "Rotate Canvas",
    .width = 320,
    .height = 120,
    .frame = FrameKind::MovableModal,
    .resizable = false,
    .minimizeButton = false,
    .maximizeButton = false,
    .visible = false, // the modal showing shows it
};

// The buttons (Cancel, then OK, as they stand), then the label, field, CW and CCW: from the field the
// focus goes round in screen order.
std::array<ControlRow, 7> controlTable() {
    // dialogButtons gives the OK row as the default button and the Cancel row to its left, both at
    // top 80 and 69 wide.
    const auto [ok, cancel] = dialogButtons({.defaultName = "PushButton1",
                                             .defaultCaption = "OK",
                                             .defaultLeft = 231,
                                             .cancelName = "PushButton2",
                                             .cancelLeft = 150,
                                             .top = 80,
                                             .width = 69});
    // The field's "30" and the CW button's checked state stand only until the Open events load the
    // stored preferences.
    return {
        ok,
        cancel,
        ControlRow{.kind = ControlKind::StaticText,
                   .name = "StaticText1",
                   .left = 20,
                   .top = 15,
                   .width = 55,
                   .height = 20,
                   .text = "Angle:",
                   .textSize = 13,
                   .tabIndex = 2},
        ControlRow{.kind = ControlKind::EditField,
                   .name = "DegreesField",
                   .left = 68,
                   .top = 15,
                   .width = 60,
                   .height = 22,
                   .text = "30",
                   .textSize = 13,
                   .tabIndex = 3},
        ControlRow{.kind = ControlKind::GroupBox,
                   .name = "DirectionGroup",
                   .left = 148,
                   .top = 15,
                   .width = 110,
                   .height = 45,
                   .bordered = false,
                   .accessibleName = "Direction"},
        ControlRow{.kind = ControlKind::RadioButton,
                   .name = "CWRadioButton",
                   .left = 148,
                   .top = 15,
                   .width = 110,
                   .height = 20,
                   .parent = "DirectionGroup",
                   .text = "Degrees CW",
                   .textSize = 12,
                   .tabIndex = 4,
                   .acceptFocus = true,
                   .checked = true},
        ControlRow{.kind = ControlKind::RadioButton,
                   .name = "CCWRadioButton",
                   .left = 148,
                   .top = 40,
                   .width = 110,
                   .height = 20,
                   .parent = "DirectionGroup",
                   .text = "Degrees CCW",
                   .textSize = 12,
                   .tabIndex = 5,
                   .acceptFocus = true},
    };
}

} // namespace

// Shared with the Rotate Arbitrary command, which checks the stored angle again before rotating.
QString RotateCanvasDialog::angleNotFiniteMessage() {
    return QStringLiteral("Sorry, but the angle is too large. Please type a number of degrees.");
}

void RotateCanvasDialog::layout() {
    // Controls can be found by name only after build has created them.
    build(kWindow, controlTable());
    PushButton1 = find<PushButton>("PushButton1");
    PushButton2 = find<PushButton>("PushButton2");
    StaticText1 = find<StaticText>("StaticText1");
    DegreesField = find<EditField>("DegreesField");
    CWRadioButton = find<RadioButton>("CWRadioButton");
    CCWRadioButton = find<RadioButton>("CCWRadioButton");
    // Only OK answers yes: the close box, like Cancel, turns nothing.
    TessivarModule::continueWithRotate = false;
}

void RotateCanvasDialog::bindEvents() {
    // Only the field and the CW button have Open handlers; the CW handler sets both radio buttons.
    DegreesField->open = [this] { DegreesField_Open(); };
    CWRadioButton->open = [this] { CWRadioButton_Open(); };
    PushButton1->action = [this] { PushButton1_Action(); };
    PushButton2->action = [this] { PushButton2_Action(); };
}

void RotateCanvasDialog::DegreesField_Open() {
    DegreesField->setText(Str(PreferencesModule::pDegreesToRotate));
    // The whole text is selected so that typing replaces the stored angle.
    DegreesField->select(0, int(DegreesField->text().size()));
}

void RotateCanvasDialog::CWRadioButton_Open() {
    // Any pRotateCW other than 1 shows counter-clockwise.
    const bool clockwise = PreferencesModule::pRotateCW == 1;
    CWRadioButton->setValue(clockwise);
    CCWRadioButton->setValue(!clockwise);
}

void RotateCanvasDialog::PushButton1_Action() {
    // Text that is not a positive number becomes "0"; written as !(x > 0), the test also fails a
    // NaN if Val gives one. Example: "-45" is replaced and accepted as 0 degrees.
    if (!(Val(DegreesField->text()) > 0))
        DegreesField->setText("0");
    const double degrees = Val(DegreesField->text());
    // An infinite value keeps the dialog open with the text selected and the flag still false, so
    // OK can be tried again.
    if (!std::isfinite(degrees)) {
        MsgBox(angleNotFiniteMessage());
        DegreesField->select(0, int(DegreesField->text().size()));
        return;
    }
    PreferencesModule::pDegreesToRotate = degrees;
    // The preferences are written only after the angle passes both checks.
    PreferencesModule::pRotateCW = CWRadioButton->value() ? 1 : 0;
    TessivarModule::continueWithRotate = true;
    close();
}

void RotateCanvasDialog::PushButton2_Action() {
    // Cleared here as well as in layout, so Cancel answers no even after an earlier yes.
    TessivarModule::continueWithRotate = false;
    close();
}

RotateCanvasDialog* rotateCanvasDialog() {
    // QPointer turns null when the dialog is destroyed, and a dialog that was only closed is
    // replaced too, so each call after closing gets a fresh one.
    static QPointer<RotateCanvasDialog> open;
    if (!open || open->isClosed())
        open = Window::create<RotateCanvasDialog>();
    return open;
}

#pragma once

#include "platform/window.h"

namespace platform {
class EditField;
class PushButton;
class RadioButton;
class StaticText;
} // namespace platform

// The Rotate Canvas dialog: an angle in degrees and its direction, proposed from and stored in
// PreferencesModule::pDegreesToRotate and pRotateCW. OK and Cancel answer in
// TessivarModule::continueWithRotate.
class RotateCanvasDialog : public platform::Window {
    Q_OBJECT
public:
    platform::PushButton* PushButton1 = nullptr; // OK
    platform::PushButton* PushButton2 = nullptr; // Cancel
    platform::StaticText* StaticText1 = nullptr;
    platform::EditField* DegreesField = nullptr;
    platform::RadioButton* CWRadioButton = nullptr;
    platform::RadioButton* CCWRadioButton = nullptr;

    void DegreesField_Open();
    void CWRadioButton_Open();
    void PushButton1_Action();
    void PushButton2_Action();

    // Shown when the typed angle is too large to be a number of degrees.
    static QString angleNotFiniteMessage();

protected:
    RotateCanvasDialog() = default;
    friend class platform::Window;

    void layout() override;
    void bindEvents() override;
};

// The Rotate Canvas dialog that is open, else a new one built from its layout (not yet shown).
RotateCanvasDialog* rotateCanvasDialog();

#pragma once

#include "platform/window.h"

namespace platform {
class EditField;
class PushButton;
class Slider;
class StaticText;
} // namespace platform

// The Brightness dialog: a slider 0..100 and its number field; every change previews on the picture
// of TessivarModule::targetWindow. OK and Cancel answer in TessivarModule::continueWithBrightnessChange.
class AdjustBrightnessDialog : public platform::Window {
    Q_OBJECT
public:
    platform::PushButton* OKButton = nullptr;
    platform::PushButton* CancelButton = nullptr;
    platform::StaticText* StaticText1 = nullptr;
    platform::EditField* BrightnessEditField = nullptr;
    platform::StaticText* StaticText2 = nullptr;
    platform::Slider* BrightnessSlider = nullptr;

    void OKButton_Action();
    void CancelButton_Action();
    void BrightnessEditField_Open();
    void BrightnessEditField_TextChange();
    void BrightnessSlider_ValueChanged();

protected:
    AdjustBrightnessDialog() = default;
    friend class platform::Window;

    void layout() override;
    void bindEvents() override;
};

// The Brightness dialog that is open, else a new one built from its layout (not yet shown).
AdjustBrightnessDialog* adjustBrightnessDialog();

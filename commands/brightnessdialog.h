#pragma once

#include "commands/percentdialog.h"

// The Brightness dialog: a slider 0..100 and its number field; every change previews on the picture
// of TessivarModule::targetWindow. OK and Cancel answer in TessivarModule::continueWithBrightnessChange.
class AdjustBrightnessDialog : public PercentDialog {
    Q_OBJECT
public:
    platform::EditField* BrightnessEditField = nullptr;
    platform::Slider* BrightnessSlider = nullptr;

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

#pragma once

#include "commands/percentdialog.h"

// The Fade dialog: an opacity slider 0..100 and its number field, starting at the stored opacity;
// every change stores it and previews on the picture of TessivarModule::targetWindow. OK and Cancel
// answer in TessivarModule::continueWithFade; closing it any other way counts as Cancel.
class FadeDialog : public PercentDialog {
    Q_OBJECT
public:
    platform::EditField* OpacityEditField = nullptr;
    platform::Slider* OpacitySlider = nullptr;

    void OpacityEditField_Open();
    void OpacityEditField_TextChange();
    void OpacitySlider_ValueChanged();

protected:
    FadeDialog() = default;
    friend class platform::Window;

    void layout() override;
    void bindEvents() override;
};

// The Fade dialog that is open, else a new one built from its layout (not yet shown).
FadeDialog* fadeDialog();

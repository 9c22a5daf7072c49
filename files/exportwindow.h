#pragma once

#include "platform/window.h"

namespace platform {
class PushButton;
class RadioButton;
class Separator;
class StaticText;
} // namespace platform

// The export dialog: the user picks one of the four formats, and Next closes it, asks for the file
// and writes a copy of TessivarModule::exportSourceWindow's picture there. The document is left
// as it is: its file, title and changes flag do not change.
class ExportWindow : public platform::Window {
    Q_OBJECT
public:
    static constexpr int kWidth = 436;
    static constexpr int kHeight = 311;

    platform::StaticText* StaticText1 = nullptr;
    platform::RadioButton* PNGRadioButton = nullptr;
    platform::StaticText* StaticText2 = nullptr;
    platform::RadioButton* TIFFRadioButton = nullptr;
    platform::StaticText* StaticText3 = nullptr;
    platform::RadioButton* JPEGRadioButton = nullptr;
    platform::StaticText* StaticText5 = nullptr;
    platform::RadioButton* PICTRadioButton = nullptr;
    platform::StaticText* StaticText6 = nullptr;
    platform::Separator* Separator1 = nullptr;
    platform::PushButton* CancelButton = nullptr;
    platform::PushButton* NextButton = nullptr;

    void NextButton_Action();
    void CancelButton_Action();

protected:
    ExportWindow() = default;
    friend class platform::Window;

    void layout() override;
    void bindEvents() override;
};

// The export dialog that is open, or a new one built from its layout (not yet shown).
ExportWindow* exportWindow();

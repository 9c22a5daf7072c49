#pragma once

#include "platform/layout.h"
#include "platform/window.h"

#include <vector>

namespace platform {
class EditField;
class GroupBox;
class PushButton;
class StaticText;
} // namespace platform

// What the Image Size and Canvas Size dialogs share: the current size of the picture
// (TessivarModule::currentWidth x currentHeight) in pixels and as a data size, two fields for the
// new size with its data size kept up to date, and OK accepting only sizes of 1 to 2047.
class SizeDialog : public platform::Window {
    Q_OBJECT
public:
    platform::PushButton* PushButton1 = nullptr; // OK
    platform::PushButton* PushButton2 = nullptr; // Cancel
    platform::GroupBox* CurrentSizeGroupBox = nullptr;
    platform::StaticText* StaticText1 = nullptr; // the current width
    platform::StaticText* StaticText2 = nullptr; // the current height
    platform::GroupBox* NewSizeGroupBox = nullptr;
    platform::EditField* NewWidthEditField = nullptr;
    platform::EditField* NewHeightEditField = nullptr;

    void PushButton1_Action();
    void PushButton2_Action();
    void CurrentSizeGroupBox_Open();
    void StaticText1_Open();
    void StaticText2_Open();
    void NewWidthEditField_Open();
    void NewHeightEditField_Open();
    virtual void NewWidthEditField_TextChange();
    virtual void NewHeightEditField_TextChange();

protected:
    SizeDialog() = default;

    // The controls both dialogs have, for a new-size group of that height.
    static std::vector<platform::ControlRow> sharedControls(int newSizeGroupHeight);
    // Builds the window and finds the shared controls.
    void buildSizeDialog(const platform::WindowLayout& window,
                         const std::vector<platform::ControlRow>& controls);
    void bindEvents() override;

    void updateNewSizeCaption();
    // Hands the accepted size to the command (the dialog then closes).
    virtual void accept(int width, int height) = 0;
};

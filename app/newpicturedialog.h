#pragma once

#include "platform/window.h"

namespace platform {
class EditField;
class GroupBox;
class PushButton;
} // namespace platform

// The dialog of File > New: the name and size of a new blank document, with a live estimate of its
// memory size. Shown modally; it answers through TessivarModule (continueWithNewPicture,
// newPictureName, newPictureWidth, newPictureHeight).
class NewPictureDialog : public platform::Window {
    Q_OBJECT
public:
    platform::EditField* NameEditField = nullptr;
    platform::GroupBox* NewSizeGroupBox = nullptr;
    platform::EditField* NewWidthEditField = nullptr;
    platform::EditField* NewHeightEditField = nullptr;
    platform::PushButton* PushButton1 = nullptr; // OK
    platform::PushButton* PushButton2 = nullptr; // Cancel

    void NameEditField_Open();
    void NewWidthEditField_TextChange();
    void NewWidthEditField_Open();
    void NewHeightEditField_TextChange();
    void NewHeightEditField_Open();
    void PushButton1_Action();
    void PushButton2_Action();

protected:
    NewPictureDialog() = default;
    friend class platform::Window;

    void layout() override;
    void bindEvents() override;
};

// The New dialog that is open, else a new one built from its layout (not yet shown).
NewPictureDialog* newPictureDialog();

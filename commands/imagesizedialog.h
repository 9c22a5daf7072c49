#pragma once

#include "commands/sizedialog.h"

namespace platform {
class Canvas;
class CheckBox;
} // namespace platform

// The Image Size dialog: the new width and height of the scaled picture, optionally kept in the
// proportions of the current picture (remembered in
// PreferencesModule::pMaintainProportionsWhenChangingImageSize). OK answers in
// TessivarModule::continueWithImageSizeChange, desiredNewImageSizeW and desiredNewImageSizeH.
class ImageSizeDialog : public SizeDialog {
    Q_OBJECT
public:
    platform::CheckBox* ConstrainProportionsCheckBox = nullptr;
    platform::Canvas* Constrainanvas = nullptr; // the lock bracket beside the two fields

    void NewWidthEditField_TextChange() override;
    void NewHeightEditField_TextChange() override;
    void ConstrainProportionsCheckBox_Open();
    void ConstrainProportionsCheckBox_Action();
    void Constrainanvas_Open();

protected:
    ImageSizeDialog() = default;
    friend class platform::Window;

    void layout() override;
    void bindEvents() override;
    void accept(int width, int height) override;

private:
    // Rewrites the other field when the typed one leaves the proportions of the current picture
    // (only while they are constrained).
    void keepProportions(bool widthTyped);
};

// The Image Size dialog that is open, else a new one built from its layout (not yet shown).
ImageSizeDialog* imageSizeDialog();

/*
 * Builds the Image Size dialog on the shared size layout and adds a Constrain Proportions check
 * box and a lock bracket canvas inside the new-size group. While the box is checked, typing in one
 * field rewrites the other to the proportions of TessivarModule::currentWidth x currentHeight, and
 * the bracket shows only then. The box starts from the stored preference, and toggling it writes
 * the preference back. accept records the chosen size and the go-ahead in TessivarModule, and
 * imageSizeDialog keeps a single live instance.
 */
#include "commands/imagesizedialog.h"

#include "commands/imagemath.h"
#include "platform/controls.h"
#include "platform/text.h"
#include "session/preferencesmodule.h"
#include "session/tessivarimages.h"
#include "session/tessivarmodule.h"

#include <QPointer>

using namespace platform;

void ImageSizeDialog::layout() {
    const WindowLayout window{
        .title = "Image Size",
        .width = 487,
        .height = 258,
        .frame = FrameKind::MovableModal,
        .resizable = false,
        .minimizeButton = false,
        .maximizeButton = false,
        .visible = false, // the modal showing shows it
    };
    auto controls = sharedControls(125);
    controls.push_back({.kind = ControlKind::CheckBox,
                        .name = "ConstrainProportionsCheckBox",
                        .left = 180,
                        .top = 205,
                        .width = 160,
                        .height = 20,
                        .parent = "NewSizeGroupBox",
                        .text = "Constrain Proportions",
                        .textSize = 12,
                        .acceptFocus = true});
    controls.push_back({.kind = ControlKind::Canvas,
                        .name = "Constrainanvas",
                        .left = 290,
                        .top = 156,
                        .width = 22,
                        .height = 32,
                        .parent = "NewSizeGroupBox"});
    // Both extra rows must be in the list before the window is built, or the find calls below
    // would have no control of those names.
    buildSizeDialog(window, controls);
    ConstrainProportionsCheckBox = find<CheckBox>("ConstrainProportionsCheckBox");
    Constrainanvas = find<Canvas>("Constrainanvas");
}

void ImageSizeDialog::bindEvents() {
    SizeDialog::bindEvents();
    ConstrainProportionsCheckBox->open = [this] { ConstrainProportionsCheckBox_Open(); };
    ConstrainProportionsCheckBox->action = [this] { ConstrainProportionsCheckBox_Action(); };
    Constrainanvas->open = [this] { Constrainanvas_Open(); };
}

void ImageSizeDialog::NewWidthEditField_TextChange() {
    // Runs before updateNewSizeCaption, so the caption is refreshed after the other field may have
    // been rewritten.
    keepProportions(true);
    updateNewSizeCaption();
}

void ImageSizeDialog::NewHeightEditField_TextChange() {
    keepProportions(false);
    updateNewSizeCaption();
}

void ImageSizeDialog::keepProportions(bool widthTyped) {
    const int currentWidth = TessivarModule::currentWidth, currentHeight = TessivarModule::currentHeight;
    // Returns while unconstrained or while the current size is not positive, which also keeps the
    // proportional divisions off a zero divisor.
    if (!ConstrainProportionsCheckBox || !ConstrainProportionsCheckBox->value() || currentWidth <= 0 ||
        currentHeight <= 0)
        return;
    const double width = Val(NewWidthEditField->text());
    const double height = Val(NewHeightEditField->text());
    // A pair within a pixel is left alone. For a 400 x 300 picture, width 200 with height 150
    // changes nothing, but height 100 is rewritten to "150".
    if (!commands::outOfProportion(width, height, currentWidth, currentHeight))
        return;
    if (widthTyped)
        NewHeightEditField->setText(commands::proportionalFieldText(
            commands::proportionalHeight(width, currentWidth, currentHeight)));
    else
        NewWidthEditField->setText(commands::proportionalFieldText(
            commands::proportionalWidth(height, currentWidth, currentHeight)));
}

void ImageSizeDialog::ConstrainProportionsCheckBox_Open() {
    // Only the value 1 means checked; any other stored value leaves the box clear.
    const bool constrained = PreferencesModule::pMaintainProportionsWhenChangingImageSize == 1;
    ConstrainProportionsCheckBox->setValue(constrained);
    Constrainanvas->setVisible(constrained);
}

void ImageSizeDialog::ConstrainProportionsCheckBox_Action() {
    const bool constrained = ConstrainProportionsCheckBox->value();
    PreferencesModule::pMaintainProportionsWhenChangingImageSize = constrained ? 1 : 0;
    // Rechecking rewrites the height from the width, unlike typing, which floors: width 250 on a
    // 400 x 300 picture shows 187.5 here, but typing it gives 187.
    if (constrained && TessivarModule::currentWidth > 0) {
        // The exact quotient, so the field may show a fraction.
        NewHeightEditField->setText(Str(commands::proportionalHeight(
            Val(NewWidthEditField->text()), TessivarModule::currentWidth, TessivarModule::currentHeight)));
    }
    Constrainanvas->setVisible(constrained);
}

void ImageSizeDialog::Constrainanvas_Open() {
    Constrainanvas->setBackdrop(TessivarImages::lockBracket);
}

void ImageSizeDialog::accept(int width, int height) {
    // Sets the go-ahead flag along with the two sizes, so readers of TessivarModule find all three
    // together.
    TessivarModule::continueWithImageSizeChange = true;
    TessivarModule::desiredNewImageSizeW = width;
    TessivarModule::desiredNewImageSizeH = height;
}

ImageSizeDialog* imageSizeDialog() {
    // The same single-instance pattern as the other dialogs: a closed or destroyed dialog is
    // replaced by a fresh one.
    static QPointer<ImageSizeDialog> open;
    if (!open || open->isClosed())
        open = Window::create<ImageSizeDialog>();
    return open;
}

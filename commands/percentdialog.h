#pragma once

#include "platform/window.h"

#include <QString>

class PaintingWindow;

namespace platform {
class EditField;
class PushButton;
class Slider;
class StaticText;
} // namespace platform

// What the Brightness and Fade dialogs share: a percentage 0..100 in a number field and in a
// slider under it, each following the other, and OK and Cancel answering in a flag of
// TessivarModule.
class PercentDialog : public platform::Window {
    Q_OBJECT
public:
    platform::PushButton* OKButton = nullptr;
    platform::PushButton* CancelButton = nullptr;
    platform::StaticText* StaticText1 = nullptr; // names the value
    platform::StaticText* StaticText2 = nullptr; // "%"

    void OKButton_Action();
    void CancelButton_Action();

protected:
    // Where the dialogs differ.
    struct Design {
        QString title;
        bool closeButton = true;
        QString caption; // before the field
        QString fieldName;
        int fieldLeft = 0; // the "%" follows the field
        QString sliderName;
        int value = 0;          // the field's and the slider's until their Open events
        bool* answer = nullptr; // set by OK, cleared by Cancel
    };

    PercentDialog() = default;

    // Builds the window and finds its controls.
    void buildPercentDialog(const Design& design);
    void bindEvents() override;

    platform::EditField* field() const { return field_; }
    platform::Slider* slider() const { return slider_; }

    // Moves the slider to the value (truncated) unless it stands there; its ValueChanged runs before
    // this returns.
    void moveSliderTo(double value);
    // Writes the slider's value into the field unless the field shows it already (its TextChange runs
    // before this returns); gives the value.
    int showSliderValue();
    // One preview step on the picture of TessivarModule::targetWindow; a failure is reported, not
    // thrown into the slider.
    static void previewOnTarget(void (*step)(PaintingWindow&, int), int value, const QString& failure);

private:
    platform::EditField* field_ = nullptr;
    platform::Slider* slider_ = nullptr;
    bool* answer_ = nullptr;
};

#pragma once

#include "platform/window.h"

namespace platform {
class PushButton;
}

// Asks whether the colour palette is to be replaced by that of the editor images; the answer is
// left in TessivarModule.resetColorPalette (Reset or Return: true; Cancel, Escape, Command-D or
// closing it otherwise: false).
class ResetColorPaletteDialog : public platform::Window {
    Q_OBJECT
public:
    platform::PushButton* PushButton1 = nullptr; // "Reset", the default button
    platform::PushButton* PushButton2 = nullptr; // "Cancel", the cancel button

    void PushButton1_Action();
    void PushButton2_Action();
    void performDontSaveButtonAction();

protected:
    ResetColorPaletteDialog() = default;
    friend class platform::Window; // create<ResetColorPaletteDialog>() constructs it

    void layout() override;
    void bindEvents() override;
    bool eventKeyDown(const QString& key) override;
    void eventClose() override;

private:
    void answer(bool reset);

    bool answered_ = false;
};

// The dialog that is open, else a new one (built hidden; the caller shows it modally).
ResetColorPaletteDialog* resetColorPaletteDialog();

#pragma once

#include "platform/questiondialog.h"

// Asks whether the colour palette is to be replaced by that of the editor images; the answer is
// left in TessivarModule.resetColorPalette (Reset or Return: true; Cancel, Escape, Command-D or
// closing it otherwise: false).
class ResetColorPaletteDialog : public QuestionDialog {
    Q_OBJECT
protected:
    ResetColorPaletteDialog() = default;
    friend class platform::Window; // create<ResetColorPaletteDialog>() constructs it

    void layout() override;
    void record(Answer answer) override;
};

// The dialog that is open, else a new one (built hidden; the caller shows it modally).
ResetColorPaletteDialog* resetColorPaletteDialog();

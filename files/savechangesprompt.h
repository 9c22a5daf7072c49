#pragma once

#include "platform/questiondialog.h"

#include <QString>

class PaintingWindow;

// Asks, modally, whether the window's changes are to be saved before it closes, and leaves the
// answer ("Save", "Cancel" or "Don't Save") in TessivarModule::saveChangesState (also returned).
QString showSaveChangesPrompt(PaintingWindow& window);

namespace platform {
class Canvas;
class Graphics;
class PushButton;
} // namespace platform

// The question asked before a window with unsaved changes closes. It knows nothing of the
// document: it leaves its answer, "Save", "Cancel" or "Don't Save", in
// TessivarModule::saveChangesState and closes. Return answers "Save", Escape "Cancel",
// Command-D "Don't Save"; closing it any other way (its close box) answers "Cancel".
class SaveChangesWindow : public QuestionDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 453;
    static constexpr int kHeight = 133;

    platform::Canvas* Canvas1 = nullptr;
    platform::PushButton* PushButton3 = nullptr; // Don't Save

    void PushButton3_Action();
    void StaticText1_Open();
    void Canvas1_Paint(platform::Graphics& g);

protected:
    SaveChangesWindow() = default;
    friend class platform::Window;

    void layout() override;
    void bindEvents() override;
    void eventOpen() override;
    void record(Answer answer) override;
};

// The prompt that is open, or a new one built from its layout (not yet shown).
SaveChangesWindow* saveChangesWindow();

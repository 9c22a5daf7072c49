#pragma once

#include "platform/window.h"

namespace platform {
class CheckBox;
class EditField;
class PopupMenu;
class PushButton;
class StaticText;
} // namespace platform

// The preferences window: every change is stored in PreferencesModule at once; there is no OK
// or Cancel. Not modal, one instance at a time (preferencesWindow()).
class PreferencesWindow : public platform::Window {
    Q_OBJECT
public:
    platform::EditField* EditField1 = nullptr; // maximum history states
    platform::CheckBox* CreateNewDocumentAtStartupCheckBox = nullptr;
    platform::StaticText* NewImageSizeText = nullptr;
    platform::StaticText* WidthText = nullptr;
    platform::EditField* NewWidthEditField = nullptr;
    platform::StaticText* WidthPixelsText = nullptr;
    platform::StaticText* HeightText = nullptr;
    platform::EditField* NewHeightEditField = nullptr;
    platform::StaticText* HeightPixelsText = nullptr;
    platform::PopupMenu* PopupMenu1 = nullptr; // default image file format
    platform::StaticText* ImageFormatText = nullptr;
    platform::PushButton* ResetColorPaletteButton = nullptr;

    void EditField1_Open();
    void EditField1_TextChange();
    void EditField1_LostFocus();
    void CreateNewDocumentAtStartupCheckBox_Open();
    void CreateNewDocumentAtStartupCheckBox_Action();
    void NewWidthEditField_Open();
    void NewWidthEditField_TextChange();
    void NewHeightEditField_Open();
    void NewHeightEditField_TextChange();
    void PopupMenu1_Open();
    void PopupMenu1_Change();
    void ResetColorPaletteButton_Action();

    bool _FileClose_Action();

protected:
    PreferencesWindow() = default;
    friend class platform::Window; // create<PreferencesWindow>() constructs it

    void layout() override;
    void bindEvents() override;
    void addMenuHandlers() override;
    void eventOpen() override;
};

// The preferences window that is open, else a new one (shown, with the current preferences).
PreferencesWindow* preferencesWindow();

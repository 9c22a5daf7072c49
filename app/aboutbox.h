#pragma once

#include "platform/window.h"

namespace platform {
class Canvas;
class StaticText;
} // namespace platform

// The about box: the application icon, name, version and a short description. Shown without
// blocking; while it is in front, File > Close closes it.
class AboutBox : public platform::Window {
    Q_OBJECT
public:
    platform::Canvas* Canvas1 = nullptr;
    platform::StaticText* ApplicationNameText = nullptr;
    platform::StaticText* VersionInfoText = nullptr;
    platform::StaticText* StaticText1 = nullptr;
    platform::StaticText* RightsText = nullptr;

    void ApplicationNameText_Open();
    void VersionInfoText_Open();
    void RightsText_Open();
    void Canvas1_Open();
    bool _FileClose_Action();

protected:
    AboutBox() = default;
    friend class platform::Window;

    void layout() override;
    void bindEvents() override;
    void addMenuHandlers() override;
    void eventEnableMenuItems() override;
};

// The about box that is open, else a new one built from its layout (not yet shown).
AboutBox* aboutBox();

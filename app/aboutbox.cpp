/*
 * Builds the about box from a fixed window layout and control table, then looks up each named
 * control so that the open handlers can fill in the icon, the application name, the version and
 * the rights line. layout must run before bindEvents, because bindEvents dereferences the control
 * pointers that only the find calls in layout set. The aboutBox accessor hands back the window it
 * made while that window is alive and not closed; otherwise it builds a new one, which stays
 * hidden until the caller shows it.
 */
#include "app/aboutbox.h"

#include "app/app.h"
#include "platform/controls.h"
#include "session/menubar1.h"
#include "session/tessivarimages.h"

#include <QPointer>

#include <array>

using namespace platform;

namespace {

// Width 283 leaves a 20-pixel margin on both sides of the 243-wide text rows: 20 + 243 + 20 = 283.
const WindowLayout kWindow{
    .title = "",
    .width = 283,
    .height = 228,
    .frame = FrameKind::Document,
    .placement = Placement::CenteredOnScreen,
    .resizable = false,
    .closeButton = true,
    .minimizeButton = false,
    .maximizeButton = false,
    .visible = false, // shown by the About command
};

// The 64-by-64 icon canvas at left 109 sits near the centre: (283 − 64) / 2 = 109.5. The name and
// version rows hold placeholder text that their open handlers replace. The rights row starts empty
// and gets its text when opened. The description row keeps the text given here.
const std::array kControls{
    ControlRow{.kind = ControlKind::Canvas,
               .name = "Canvas1",
               .left = 109,
               .top = 21,
               .width = 64,
               .height = 64,
               .accessibleName = "Tessivar icon",
               .accessibleRole = AccessibleRole::Picture},
    ControlRow{.kind = ControlKind::StaticText,
               .name = "ApplicationNameText",
               .left = 20,
               .top = 99,
               .width = 243,
               .height = 29,
               .text = "Application Name",
               .textSize = 14,
               .bold = true,
               .align = TextAlign::Center},
    ControlRow{.kind = ControlKind::StaticText,
               .name = "VersionInfoText",
               .left = 20,
               .top = 132,
               .width = 243,
               .height = 15,
               .text = "Version Number",
               .textSize = 10,
               .align = TextAlign::Center,
               .multiline = true},
    ControlRow{.kind = ControlKind::StaticText,
               .name = "StaticText1",
               .left = 20,
               .top = 155,
               .width = 243,
               .height = 39,
               .text = "Create images and edit pixel art.\rSave pictures in multiple file formats.",
               .textSize = 11,
               .align = TextAlign::Center,
               .multiline = true},
    ControlRow{.kind = ControlKind::StaticText,
               .name = "RightsText",
               .left = 20,
               .top = 189,
               .width = 243,
               .height = 20,
               .textSize = 10,
               .align = TextAlign::Center},
};

} // namespace

// Each string must match a name in kControls, since that table is the only source these lookups
// search.
void AboutBox::layout() {
    build(kWindow, kControls);
    Canvas1 = find<Canvas>("Canvas1");
    ApplicationNameText = find<StaticText>("ApplicationNameText");
    VersionInfoText = find<StaticText>("VersionInfoText");
    StaticText1 = find<StaticText>("StaticText1");
    RightsText = find<StaticText>("RightsText");
}

// StaticText1 gets no open handler because its text comes straight from the control table.
void AboutBox::bindEvents() {
    Canvas1->open = [this] { Canvas1_Open(); };
    ApplicationNameText->open = [this] { ApplicationNameText_Open(); };
    VersionInfoText->open = [this] { VersionInfoText_Open(); };
    RightsText->open = [this] { RightsText_Open(); };
}

void AboutBox::addMenuHandlers() {
    addMenuHandler("FileClose", [this] { return _FileClose_Action(); });
}

void AboutBox::ApplicationNameText_Open() {
    ApplicationNameText->setText("Tessivar");
}

void AboutBox::VersionInfoText_Open() {
    VersionInfoText->setText(App::LongVersion());
}

void AboutBox::RightsText_Open() {
    RightsText->setText(QString::fromUtf8("\u00a9 The Tessivar developers"));
}

void AboutBox::Canvas1_Open() {
    Canvas1->setBackdrop(TessivarImages::appIcon64);
}

// Close is enabled without condition, because the about box itself is always there to close; the
// test skips it when FileClose yields no item.
void AboutBox::eventEnableMenuItems() {
    if (const MenuItemPtr close = FileClose())
        close->setEnabled(true);
}

// Returns true once the box is closed, unlike the application's own File > Close, which returns
// false when no document window was found.
bool AboutBox::_FileClose_Action() {
    close();
    return true;
}

// The function-local QPointer remembers the last box made and goes null once that window is
// destroyed. isClosed catches a box that is closed but still alive. In both cases a fresh box is
// built, so a dead window is never returned.
AboutBox* aboutBox() {
    static QPointer<AboutBox> open;
    if (!open || open->isClosed())
        open = Window::create<AboutBox>();
    return open;
}

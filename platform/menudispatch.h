#pragma once

#include "platform/menu.h"

#include <Qt>

namespace platform {

// The enabling pass over the application's menu bar: every item starts enabled when its
// autoEnable is on and disabled when it is off, except that a command nothing would handle (no
// action of its own, no handler of its name in the front window or the application) starts
// disabled; then the application's EnableMenuItems event runs,
// then the front window's. Last, menu titles are kept usable: the bar's menus are enabled, and a
// submenu title is enabled while any item in it is. Runs before a menu opens and before a
// shortcut acts; code calls it to refresh the states at once. A call made while a pass runs (from
// an enabling event) does nothing.
void EnableMenuItems();

// Chooses the item as the user does: its action(); unless that took it, the front window's
// handler of the item's name, then, unless that returned true, the application's; when none took
// it, notHandled(). Every call into program code is guarded. Returns whether the item was taken.
bool chooseMenuItem(MenuItem& item);

// The first item below root (depth first) whose shortcut is that key press; separators and
// submenu titles have none. nullptr when no item has it.
MenuItemPtr findShortcutItem(const MenuItem& root, int qtKey, Qt::KeyboardModifiers modifiers);

// A key press: when it is the shortcut of an item of the application's menu bar, runs the enabling
// pass and, when an item with that shortcut is then enabled, chooses it and returns true. Returns
// false (the key goes on to its receiver) otherwise, and always while a modal window or a popup
// menu is showing or a canvas gesture is in progress.
bool handleMenuShortcut(int qtKey, Qt::KeyboardModifiers modifiers);

} // namespace platform

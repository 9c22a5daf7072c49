#pragma once

#include "platform/menu.h"

#include <memory>

// The one shared menu bar of the application and of every document window, built on first use.
platform::MenuBar& MenuBar1();
std::shared_ptr<platform::MenuBar> sharedMenuBar1();

// The item of that name anywhere in MenuBar1, or nullptr. Nothing is cached: each call looks again.
platform::MenuItemPtr menuItem(const QString& name);

// File > Close and File > Open Recent, looked up the same way.
platform::MenuItemPtr FileClose();
platform::MenuItemPtr FileOpenRecent();

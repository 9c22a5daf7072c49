#pragma once

#include "platform/color.h"

namespace PreferencesModule {

// Paints colour into the inside of the palette cell under palette-canvas point (x, y) of the shared
// palette picture, and has every open document window redraw its palette. A point outside the
// cells changes nothing.
void addCustomColorToPalette(platform::Color colour, int x, int y);

} // namespace PreferencesModule

#pragma once

#include "platform/layout.h"

#include <span>

// The document window as it is built: the window's design-time properties and its 33 controls in
// creation order.
namespace documentlayout {

const platform::WindowLayout& windowLayout();
std::span<const platform::ControlRow> controls();

// The window is this much wider and taller than its canvas.
inline constexpr int kChromeWidth = 73;
inline constexpr int kChromeHeight = 45;
// Left of the canvas: the palette column, where the zoom text sits in the bottom rows.
inline constexpr int kCanvasLeft = 58;

} // namespace documentlayout

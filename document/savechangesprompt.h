#pragma once

#include <functional>

class PaintingWindow;

// Asks, modally, whether the window's changes are to be saved before it closes, and leaves the
// answer ("Save", "Cancel" or "Don't Save") in TessivarModule::saveChangesState. A prompt closed
// without one of its answers leaves the state as it was. Defined with the document files.
void showSaveChangesPrompt(PaintingWindow& window);

// The prompt a closing document window shows: showSaveChangesPrompt unless a test has put its own
// in place.
std::function<void(PaintingWindow&)>& saveChangesPrompt();

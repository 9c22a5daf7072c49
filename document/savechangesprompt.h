#pragma once

#include <QString>

#include <functional>

class PaintingWindow;

// Asks, modally, whether the window's changes are to be saved before it closes, and leaves the
// answer ("Save", "Cancel" or "Don't Save") in TessivarModule::saveChangesState (also returned).
// Defined with the document files, which declare it alike.
QString showSaveChangesPrompt(PaintingWindow& window);

// The prompt a closing document window shows: showSaveChangesPrompt unless a test has put its own
// in place.
std::function<void(PaintingWindow&)>& saveChangesPrompt();

#pragma once

#include <QString>

#include <functional>

class PaintingWindow;

// The prompt a closing document window shows: the document files' save-changes question
// (installed at start-up) unless a test has put its own in place.
std::function<void(PaintingWindow&)>& saveChangesPrompt();

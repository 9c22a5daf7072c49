#pragma once

// The nine picture file types the program opens, used as filters of the open, save and export
// dialogs. initialize() declares them once at start-up.
namespace FileTypes {
void initialize();
} // namespace FileTypes

#pragma once

#include "platform/folderitem.h"

namespace PreferencesModule {

// The saved palette replaces TessivarImages.colorPalette when the file exists and holds a
// picture; a file that cannot be read leaves the palette as it is and returns false.
bool loadSavedColorPalette(const platform::FolderItem& file);

// Writes TessivarImages.colorPalette as a PICT file; returns whether the file was replaced.
// Without a palette picture nothing is written, so an earlier saved palette is kept; a file
// there that cannot be read is first moved aside as a backup.
bool saveColorPalette(const platform::FolderItem& file);

// Puts the palette of the editor images back in place of the user's palette; shows a message
// and changes nothing when that picture cannot be read. Returns whether the palette changed.
bool reloadEditorColorPalette();

// Has every open document window redraw its colour palette.
void refreshColorPaletteInEveryDocumentWindow();

} // namespace PreferencesModule

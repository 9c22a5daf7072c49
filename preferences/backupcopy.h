#pragma once

#include "platform/folderitem.h"

namespace PreferencesModule {

// Moves a file that could not be read out of the way as "<name>.bak" in its folder, replacing an
// earlier copy, so that writing defaults in its place loses nothing. False when the file is still
// there (it could not be moved); true when it is gone or was never there.
bool setAsideAsBackup(const platform::FolderItem& file);

} // namespace PreferencesModule

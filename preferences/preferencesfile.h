#pragma once

#include "platform/folderitem.h"

#include <QString>

namespace PreferencesModule {

// The two files kept in the user's preferences folder.
inline const QString kPreferencesFileName = QStringLiteral("Tessivar Preferences");
inline const QString kPaletteFileName = QStringLiteral("Tessivar Palette.pct");

// Writes the preferences file; returns whether it was replaced.
bool writePreferencesFile(const platform::FolderItem& file);

} // namespace PreferencesModule

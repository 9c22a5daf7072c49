#pragma once

#include <QString>

namespace PreferencesModule {

// The two files kept in the user's preferences folder.
inline const QString kPreferencesFileName = QStringLiteral("Tessivar Preferences");
inline const QString kPaletteFileName = QStringLiteral("Tessivar Palette.pct");

// Reads the preferences file and the saved palette (the defaults when the file is missing or from
// another version); writes them at quit.
void loadPreferences();
void savePreferences();

} // namespace PreferencesModule

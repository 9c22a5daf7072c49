#pragma once

#include <QString>

namespace PreferencesModule {

// The two files kept in the user's preferences folder.
inline const QString kPreferencesFileName = QStringLiteral("Tessivar Preferences");
inline const QString kPaletteFileName = QStringLiteral("Tessivar Palette.pct");

} // namespace PreferencesModule

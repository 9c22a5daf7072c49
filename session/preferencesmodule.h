#pragma once

#include <QString>

#include <array>

// The user's preferences as plain properties, written at quit and read at start-up. Every
// property is zero or empty until the preferences are loaded.
namespace PreferencesModule {

inline int pCreateNewImageAtStartup = 0;
inline int pNewImageSizeW = 0;
inline int pNewImageSizeH = 0;
inline int pCurrentForegroundColorR = 0;
inline int pCurrentForegroundColorG = 0;
inline int pCurrentForegroundColorB = 0;
inline int pCurrentBackgroundColorR = 0;
inline int pCurrentBackgroundColorG = 0;
inline int pCurrentBackgroundColorB = 0;
inline int pCurrentToolThickness = 0;
inline int pMaximumHistoryStates = 0;
inline QString pDefaultImageFileFormat; // "png", "tif", "jpg" or "pict"
inline int pFadeOpacity = 0;
inline double pDegreesToRotate = 0.0;
inline int pRotateCW = 0;
inline int pMaintainProportionsWhenChangingImageSize = 0;

// recentItems01 to recentItems10: absolute paths, newest first; empty text for an empty slot.
inline constexpr int kRecentItemCount = 10;
inline std::array<QString, kRecentItemCount> recentItems;

// Sets every preference to its default.
void loadDefaultPreferences();

// Puts every property back to its start value (for tests).
void reset();

} // namespace PreferencesModule

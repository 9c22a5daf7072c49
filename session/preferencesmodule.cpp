/*
 * Gives two ways to fill every preference. loadDefaultPreferences sets first-run values: a black
 * foreground, a white background, a 640 by 480 new image and 50 history states. reset puts each
 * preference back to zero or empty, the state before anything is loaded.
 */
#include "session/preferencesmodule.h"

namespace PreferencesModule {

void loadDefaultPreferences() {
    pCreateNewImageAtStartup = 1;
    pCurrentBackgroundColorB = 255;
    pCurrentBackgroundColorG = 255;
    pCurrentBackgroundColorR = 255;
    pCurrentForegroundColorB = 0;
    pCurrentForegroundColorG = 0;
    pCurrentForegroundColorR = 0;
    pCurrentToolThickness = 1;
    pDefaultImageFileFormat = "png";
    pDegreesToRotate = 30.0;
    pFadeOpacity = 100;
    pMaximumHistoryStates = 50;
    pMaintainProportionsWhenChangingImageSize = 0;
    pNewImageSizeH = 480;
    pNewImageSizeW = 640;
    pRotateCW = 1;
    // Both functions empty all ten recent slots, so no earlier path survives either call.
    recentItems.fill(QString());
}

void reset() {
    pCreateNewImageAtStartup = 0;
    pNewImageSizeW = 0;
    pNewImageSizeH = 0;
    pCurrentForegroundColorR = pCurrentForegroundColorG = pCurrentForegroundColorB = 0;
    pCurrentBackgroundColorR = pCurrentBackgroundColorG = pCurrentBackgroundColorB = 0;
    pCurrentToolThickness = 0;
    pMaximumHistoryStates = 0;
    pDefaultImageFileFormat.clear();
    pFadeOpacity = 0;
    pDegreesToRotate = 0.0;
    pRotateCW = 0;
    pMaintainProportionsWhenChangingImageSize = 0;
    recentItems.fill(QString());
}

} // namespace PreferencesModule

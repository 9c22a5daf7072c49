// Placeholders for the preferences subsystem until it is built: defaults only, nothing written.
#include "app/preferencesmodule.h"
#include "preferences/preferenceswindow.h"

namespace PreferencesModule {
void loadPreferences() {
    loadDefaultPreferences();
}
void savePreferences() {}
} // namespace PreferencesModule

void showPreferencesWindow() {}

#pragma once

// Shows the preferences window without blocking: the one that is open, else a new one.
void showPreferencesWindow();

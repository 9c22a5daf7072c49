#pragma once

// Fills in document/'s hooks into the subsystems (tools/, files/, commands/) and the save-changes
// prompt a closing window shows. Called once at start-up, before the first document window.
void installSubsystemHooks();

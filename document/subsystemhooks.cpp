/*
 * Holds the single hook table, made on first use and shared by every window.
 */
#include "document/subsystemhooks.h"

SubsystemHooks& subsystemHooks() {
    static SubsystemHooks hooks;
    return hooks;
}

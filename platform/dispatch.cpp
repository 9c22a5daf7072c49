/*
 * Logs each exception caught by guarded() through qWarning, naming where it arose.
 */
#include "platform/dispatch.h"

#include <QtGlobal>

namespace platform {

void reportException(const char* where, const char* what) {
    qWarning("Exception in %s: %s", where, what);
}

} // namespace platform

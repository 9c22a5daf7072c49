/*
 * Answers screen and executable queries: the available area goes through the installed seams, the
 * executable paths come from QCoreApplication, and the menu bar height is always 0.
 */
#include "platform/screen.h"

#include "platform/seams.h"

#include <QCoreApplication>

namespace platform {

QRect ScreenAvailableGeometry(const Window* window) {
    return seams().availableGeometry(window);
}

int MenuBarHeight() {
    return 0;
}

QString ApplicationExecutableFile() {
    return QCoreApplication::applicationFilePath();
}

QString ApplicationExecutableFolder() {
    return QCoreApplication::applicationDirPath();
}

} // namespace platform

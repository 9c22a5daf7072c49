#pragma once

#include <QRect>
#include <QSize>
#include <QString>

namespace platform {

class Window;

// The available area (without panels and docks) of the screen that shows the window, in screen
// coordinates; the main screen's for nullptr. It comes from the seams (seams.h), where tests fix it.
QRect ScreenAvailableGeometry(const Window* window = nullptr);
inline QSize ScreenAvailableSize(const Window* window = nullptr) {
    return ScreenAvailableGeometry(window).size();
}

// Height of a system menu bar above the windows: 0 here, each window shows its menu bar inside.
int MenuBarHeight();

// The running program's executable file and the folder that holds it (absolute paths).
QString ApplicationExecutableFile();
QString ApplicationExecutableFolder();

} // namespace platform

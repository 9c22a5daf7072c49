#pragma once

#include <QRect>
#include <QString>

#include <optional>

class QWidget;

namespace platform {

// The available area (without panels and docks) of the screen that shows the window, in screen
// coordinates; the primary screen's for nullptr or a window not on a screen yet.
QRect ScreenAvailableGeometry(const QWidget* window = nullptr);
inline QSize ScreenAvailableSize(const QWidget* window = nullptr) {
    return ScreenAvailableGeometry(window).size();
}

// Test seam: every window sees this available area; std::nullopt restores the real screens.
void setScreenAvailableGeometry(std::optional<QRect> geometry);

// Height of a system menu bar above the windows: 0 here, each window shows its menu bar inside.
int MenuBarHeight();

// The running program's executable file and the folder that holds it (absolute paths).
QString ApplicationExecutableFile();
QString ApplicationExecutableFolder();

} // namespace platform

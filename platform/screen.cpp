#include "platform/screen.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace platform {

namespace {

std::optional<QRect>& injected() {
    static std::optional<QRect> geometry;
    return geometry;
}

} // namespace

QRect ScreenAvailableGeometry(const QWidget* window) {
    if (injected()) {
        return *injected();
    }
    QScreen* screen = window ? window->screen() : nullptr;
    if (!screen) {
        screen = QGuiApplication::primaryScreen();
    }
    return screen ? screen->availableGeometry() : QRect();
}

void setScreenAvailableGeometry(std::optional<QRect> geometry) {
    injected() = geometry;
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

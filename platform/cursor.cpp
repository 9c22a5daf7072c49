/*
 * Builds Cursor values from Qt's standard shapes or from images, and keeps one process-wide busy
 * flag that drives Qt's override cursor.
 */
#include "platform/cursor.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <algorithm>

namespace platform {

Cursor Cursor::arrow() {
    return Cursor(QCursor(Qt::ArrowCursor));
}
Cursor Cursor::watch() {
    return Cursor(QCursor(Qt::WaitCursor));
}
Cursor Cursor::crosshair() {
    return Cursor(QCursor(Qt::CrossCursor));
}

Cursor Cursor::fromImage(const QImage& image, int hotX, int hotY) {
    if (image.isNull())
        return {};
    // Keeps the hot spot inside the image; e.g. on a 16x16 image, hotX 20 becomes 15 and -3
    // becomes 0.
    hotX = std::clamp(hotX, 0, image.width() - 1);
    hotY = std::clamp(hotY, 0, image.height() - 1);
    return Cursor(QCursor(QPixmap::fromImage(image), hotX, hotY));
}

Cursor Cursor::load(const QString& path) {
    QImage image(path);
    if (image.isNull())
        return {};
    int x = 0;
    int y = 0;
    // Anything other than exactly two integers separated by one comma leaves the hot spot at 0,0.
    const QStringList parts = image.text(QStringLiteral("hotspot")).split(QLatin1Char(','));
    if (parts.size() == 2) {
        bool okX = false;
        bool okY = false;
        const int px = parts[0].trimmed().toInt(&okX);
        const int py = parts[1].trimmed().toInt(&okY);
        if (okX && okY) {
            x = px;
            y = py;
        }
    }
    return fromImage(image, x, y);
}

const QCursor& Cursor::qcursor() const {
    static const QCursor arrowCursor(Qt::ArrowCursor);
    return cursor_ ? *cursor_ : arrowCursor;
}

namespace {
bool busy = false;
}

void setApplicationBusy(bool on) {
    // The flag turns repeated calls into no-ops, so only one override cursor is pushed and one
    // restore pops it.
    if (on == busy)
        return;
    busy = on;
    if (on)
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QApplication::restoreOverrideCursor();
}

bool applicationBusy() {
    return busy;
}

void repaintWindowsNow() {
    // Without a widget application there are no windows to paint.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible())
            window->repaint();
}

} // namespace platform

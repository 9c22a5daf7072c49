#pragma once

#include <QCursor>
#include <QString>

#include <optional>

class QImage;

namespace platform {

// A mouse cursor as a value. A default-constructed cursor is nil: "no cursor of its own", so the
// window's, the control's or the system's cursor shows.
class Cursor {
public:
    Cursor() = default;
    explicit Cursor(const QCursor& cursor) : cursor_(cursor) {}

    static Cursor arrow();
    static Cursor watch(); // the busy cursor
    static Cursor crosshair();
    // From an image with its hot spot (clamped into the image).
    static Cursor fromImage(const QImage& image, int hotX, int hotY);
    // From a PNG file; its text key "hotspot" holds "x,y" (default 0,0). Nil when unreadable.
    static Cursor load(const QString& path);

    bool isNil() const { return !cursor_.has_value(); }
    explicit operator bool() const { return cursor_.has_value(); }
    const QCursor& qcursor() const; // the arrow for a nil cursor

    friend bool operator==(const Cursor& a, const Cursor& b) { return a.cursor_ == b.cursor_; }

private:
    std::optional<QCursor> cursor_;
};

// The application-wide busy cursor (the framework's Application.MouseCursor = WatchCursor, and nil
// to end it). Nested calls do not stack: one false ends it.
void setApplicationBusy(bool busy);
bool applicationBusy();
// Paints every window now, after the window system's pending exposures (a dialog that has just
// closed) have come in: long work on this thread that follows would otherwise leave stale pixels
// on screen until it ends. User input and sockets wait for the next turn of the event loop.
void repaintWindowsNow();

} // namespace platform

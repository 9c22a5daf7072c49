/*
 * Gives the canvas cursor for each tool role, read from cursor<id>.png in the Cursors folder of
 * the resources folder, where id is the enum's value. A standard Qt cursor stands in when the file
 * cannot be read. Each result is kept in a map, so later calls do no file work. The global
 * functions at the end each return one role's cursor through toolCursor.
 */
#include "tools/toolcursors.h"

#include "session/tessivarmodule.h"

#include <QDir>

#include <map>

namespace tools {

namespace {

// Pencil, eyedropper, marquee, paint bucket and both zoom roles have no case of their own here, so
// they get the crosshair.
platform::Cursor fallback(ToolCursor id) {
    switch (id) {
    case ToolCursor::Hand:
        return platform::Cursor(QCursor(Qt::OpenHandCursor));
    case ToolCursor::MoveOutline:
    case ToolCursor::MoveFloat:
        return platform::Cursor(QCursor(Qt::SizeAllCursor));
    case ToolCursor::NoZoom:
        return platform::Cursor(QCursor(Qt::ForbiddenCursor));
    default:
        return platform::Cursor::crosshair();
    }
}

// A null resources folder and a file that loads as nil both lead to the fallback; for example,
// Hand reads cursor171.png.
platform::Cursor loadCursor(ToolCursor id) {
    const platform::FolderItem resources = TessivarModule::getResourcesFolder();
    if (!resources.isNull()) {
        const QString path =
            QDir(resources.child("Cursors").absolutePath()).filePath(QString("cursor%1.png").arg(int(id)));
        platform::Cursor cursor = platform::Cursor::load(path);
        if (!cursor.isNil())
            return cursor;
    }
    return fallback(id);
}

} // namespace

// A fallback is cached as well, so a file that appears later is not read by this process.
platform::Cursor toolCursor(ToolCursor id) {
    // Read once: the temporary-tool timer asks a hundred times a second.
    static std::map<ToolCursor, platform::Cursor> cache;
    auto it = cache.find(id);
    if (it == cache.end())
        it = cache.emplace(id, loadCursor(id)).first;
    return it->second;
}

} // namespace tools

using tools::ToolCursor;
using tools::toolCursor;

// Each wrapper returns the cached cursor for one role.
platform::Cursor CrosshairCursorResource() {
    return toolCursor(ToolCursor::Crosshair);
}
platform::Cursor EyeDropperCursorResource() {
    return toolCursor(ToolCursor::EyeDropper);
}
platform::Cursor HandCursorResource() {
    return toolCursor(ToolCursor::Hand);
}
platform::Cursor MarqueeCursorResource() {
    return toolCursor(ToolCursor::Marquee);
}
platform::Cursor MoveOutlineCursorResource() {
    return toolCursor(ToolCursor::MoveOutline);
}
platform::Cursor NoZoomCursorResource() {
    return toolCursor(ToolCursor::NoZoom);
}
platform::Cursor PaintBucketCursorResource() {
    return toolCursor(ToolCursor::PaintBucket);
}
platform::Cursor PencilCursorResource() {
    return toolCursor(ToolCursor::Pencil);
}
platform::Cursor ZoomOutCursorResource() {
    return toolCursor(ToolCursor::ZoomOut);
}
platform::Cursor ZoomInCursorResource() {
    return toolCursor(ToolCursor::ZoomIn);
}
platform::Cursor MoveFloatCursorResource() {
    return toolCursor(ToolCursor::MoveFloat);
}

// Draws the editor's own pictures and cursors into a resources folder:
//   draw_editor_images <resources folder> [--preview <folder>]
// writes "Editor Images/*.pct", "Cursors/cursor<id>.png" and the desktop icon "Icons/tessivar.png"
// under the resources folder, and with --preview also every picture as PNG, for looking at them.
#include "codecs/pict.h"
#include "drawing/editor_images.h"

#include <QDir>
#include <QGuiApplication>
#include <QSaveFile>

#include <cstdio>
#include <cstdlib>

namespace {

// QSaveFile replaces the target only on commit; a failed open, a short write or a failed commit
// prints a message and returns false.
bool writeBytes(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        std::fprintf(stderr, "draw_editor_images: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

bool makeFolder(const QString& path) {
    if (QDir().mkpath(path))
        return true;
    std::fprintf(stderr, "draw_editor_images: cannot make the folder %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char** argv) {
    // The last argument 0 keeps any platform the caller already chose. It must run before
    // QGuiApplication is built so that the tool works without a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Only one argument, or three with "--preview" second, are accepted; anything else exits with
    // 2.
    if (args.size() != 2 && !(args.size() == 4 && args[2] == "--preview")) {
        std::fprintf(stderr, "usage: draw_editor_images <resources folder> [--preview <folder>]\n");
        return 2;
    }
    const QDir resources(args[1]);
    const QString imagesFolder = resources.filePath("Editor Images");
    const QString cursorsFolder = resources.filePath("Cursors");
    const QString iconsFolder = resources.filePath("Icons");
    // An empty previewFolder means no previews; every later preview step checks isEmpty.
    const QString previewFolder = args.size() == 4 ? args[3] : QString();
    if (!makeFolder(imagesFolder) || !makeFolder(cursorsFolder) || !makeFolder(iconsFolder) ||
        (!previewFolder.isEmpty() && !makeFolder(previewFolder)))
        return 1;

    bool ok = true;
    for (const assets::NamedImage& named : assets::allEditorImages()) {
        const QByteArray pict = codecs::writePict(named.image);
        // ok comes last in the chain, so a picture is still written after an earlier failure; an
        // empty PICT counts as a failure and writes no file.
        ok = !pict.isEmpty() && writeBytes(QDir(imagesFolder).filePath(named.fileName), pict) && ok;
        if (!previewFolder.isEmpty())
            ok = named.image.save(QDir(previewFolder).filePath(named.fileName + ".png")) && ok;
    }
    for (const assets::CursorImage& cursor : assets::allCursors()) {
        QImage image = cursor.image;
        // The hot spot is kept as PNG text under "hotspot" as "x,y", for example "15,15" for the
        // crosshairs.
        image.setText("hotspot", QString("%1,%2").arg(cursor.hotSpot.x()).arg(cursor.hotSpot.y()));
        const QString name = QString("cursor%1.png").arg(cursor.id);
        ok = image.save(QDir(cursorsFolder).filePath(name), "PNG") && ok;
        if (!previewFolder.isEmpty())
            ok = image.save(QDir(previewFolder).filePath(name), "PNG") && ok;
    }
    ok = assets::desktopIcon().save(QDir(iconsFolder).filePath("tessivar.png"), "PNG") && ok;
    if (!ok)
        std::fprintf(stderr, "draw_editor_images: some pictures could not be written\n");
    // Exits with 1 only after every picture has been tried, if any of them failed.
    return ok ? 0 : 1;
}

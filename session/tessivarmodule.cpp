/*
 * Shared session helpers. They cover a size label for a new picture, the location of the resources
 * folder (with an override for tests), a sink for debug messages in debug builds, and reset, which
 * clears the shared hand-off state declared in the header.
 */
#include "session/tessivarmodule.h"

#include "platform/text.h"

#include <QCoreApplication>
#include <QDir>

namespace TessivarModule {

QString calculateFileSize(double width, double height) {
    // The unit is 1024 x 1000 bytes, as the program has always shown it.
    const double v = width * height * 24 / 8 / 1024 / 1000;
    // Worked example: 640 by 480 gives 921600 bytes, so v = 0.9 and the KB branch shows "900 KB".
    // 1000 by 1024 gives v = 3, formatted as "3." and chopped to "3 MB". A v of exactly 1 stays in
    // KB and shows "1000 KB".
    QString number = v > 1 ? platform::Format(v, "#.##") : platform::Format(v * 1000, "#");
    if (number.endsWith('.'))
        number.chop(1);
    return number + (v > 1 ? " MB" : " KB");
}

namespace {
// A function-local static, so the override exists before its first use; a null folder means there
// is no override.
platform::FolderItem& resourcesFolderForTesting() {
    static platform::FolderItem folder;
    return folder;
}
} // namespace

void setResourcesFolderForTesting(const platform::FolderItem& folder) {
    resourcesFolderForTesting() = folder;
}

platform::FolderItem getResourcesFolder() {
    if (!resourcesFolderForTesting().isNull())
        return resourcesFolderForTesting();
    // For an executable in Contents/MacOS, cdUp reaches Contents and the result is
    // Contents/Resources. An empty path or a failed cdUp gives a null folder.
    const QString executableFolder = QCoreApplication::applicationDirPath();
    if (executableFolder.isEmpty())
        return {};
    QDir dir(executableFolder);
    if (!dir.cdUp())
        return {};
    return platform::FolderItem(dir.absolutePath()).child("Resources");
}

void displayDebugMessage(const QString& message) {
#ifndef NDEBUG
    // Only builds without NDEBUG print; release builds drop the text.
    qDebug("%s", qPrintable(message));
#else
    (void)message;
#endif
}

void reset() {
    pictureBeingOpened.reset();
    newPictureWidth = 0;
    newPictureHeight = 0;
    newPictureName.clear();
    numberOfWindowsCreated = 0;
    continueWithNewPicture = false;
    quitCancelled = false;
    saveChangesState.clear();
    documentIsBeingOpenedExternally = false;
    targetWindow.clear();
    exportSourceWindow.clear();
    myPrinterSetup.reset();
    myPrinterSetupSettings.clear();
    currentWidth = 0;
    currentHeight = 0;
    continueWithImageSizeChange = false;
    desiredNewImageSizeW = 0;
    desiredNewImageSizeH = 0;
    continueWithCanvasSizeChange = false;
    desiredNewCanvasSizeW = 0;
    desiredNewCanvasSizeH = 0;
    cropAnchor = 0;
    continueWithBrightnessChange = false;
    continueWithFade = false;
    continueWithRotate = false;
    resetColorPalette = false;
}

} // namespace TessivarModule

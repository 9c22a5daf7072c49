#pragma once

#include "platform/folderitem.h"
#include "platform/picture.h"
#include "platform/printersetup.h"

#include <QPointer>
#include <QString>

#include <optional>

class PaintingWindow;

// State shared between windows and subsystems, and the hand-offs between commands and their
// dialogs. Held in memory only; everything starts at zero, false, empty or null.
namespace TessivarModule {

// A picture being opened, handed to the next new document window (null: a blank picture).
inline platform::PicturePtr pictureBeingOpened;
inline int newPictureWidth = 0;
inline int newPictureHeight = 0;
inline QString newPictureName;
inline int numberOfWindowsCreated = 0;
inline bool continueWithNewPicture = false;
inline bool quitCancelled = false;
inline QString saveChangesState; // "Save", "Cancel" or "Don't Save"
inline bool documentIsBeingOpenedExternally = false;
inline QPointer<PaintingWindow> targetWindow;
inline QPointer<PaintingWindow> exportSourceWindow;
// The page setup shared by every document window for the run, made by the first Page Setup or
// Print, and its confirmed settings text.
inline std::optional<platform::PrinterSetup> myPrinterSetup;
inline QString myPrinterSetupSettings;
inline int currentWidth = 0;
inline int currentHeight = 0;
inline bool continueWithImageSizeChange = false;
inline int desiredNewImageSizeW = 0;
inline int desiredNewImageSizeH = 0;
inline bool continueWithCanvasSizeChange = false;
inline int desiredNewCanvasSizeW = 0;
inline int desiredNewCanvasSizeH = 0;
inline int cropAnchor = 0;
inline bool continueWithBrightnessChange = false;
inline bool continueWithFade = false;
inline bool continueWithRotate = false;
inline bool resetColorPalette = false;

// The memory size of an uncompressed 24-bit picture, e.g. "900 KB" or "2.3 MB".
QString calculateFileSize(double width, double height);
// "Resources" beside the folder that holds the executable; null when it cannot be found.
platform::FolderItem getResourcesFolder();
// Points getResourcesFolder at another folder (tests); a null folder goes back to the real one.
void setResourcesFolderForTesting(const platform::FolderItem& folder);
// Sink of diagnostic texts from caught failures; shows nothing in the product.
void displayDebugMessage(const QString& message);

// Puts every property back to its start value (for tests).
void reset();

} // namespace TessivarModule

// The application's document-file events: File > Open, a file the system hands over, and the
// Open Recent menu.
#include "app/app.h"
#include "files/documentfiles.h"
#include "files/filetypes.h"
#include "files/recentitems.h"
#include "platform/seams.h"
#include "session/tessivarmodule.h"

void App::performFileOpenCommand() {
    platform::OpenFileRequest request;
    request.title = QStringLiteral("Open");
    request.filters = FileTypes::filters(FileTypes::kOpenFilter);
    const std::optional<QString> chosen = platform::seams().openFile(request, nullptr);
    if (!chosen || chosen->isEmpty())
        return;
    const platform::FolderItem file(*chosen);
    if (const platform::PicturePtr picture = files::readPictureToOpen(file))
        TessivarModule::openImageFile(file, picture);
}

void App::eventOpenDocument(const QString& path) {
    // Only the reuse test of openImageFile reads the flag; it is down again however this ends.
    struct Flag {
        Flag() { TessivarModule::documentIsBeingOpenedExternally = true; }
        ~Flag() { TessivarModule::documentIsBeingOpenedExternally = false; }
    } flag;
    const platform::FolderItem file(path);
    if (const platform::PicturePtr picture = files::readPictureToOpen(file))
        TessivarModule::openImageFile(file, picture);
}

void App::refillRecentItemsMenu() {
    files::refillRecentItemsMenu();
}

// Placeholders for the application's file commands until they are built.
#include "app/app.h"

void App::performFileOpenCommand() {}
void App::refillRecentItemsMenu() {}
void App::eventOpenDocument(const QString&) {}

#include "files/filetypes.h"

void FileTypes::initialize() {}

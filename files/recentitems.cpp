#include "files/recentitems.h"

#include "files/documentfiles.h"
#include "platform/folderitem.h"
#include "platform/seams.h"
#include "session/menubar1.h"
#include "session/preferencesmodule.h"

#include <algorithm>

namespace {

bool namesExistingFile(const platform::FolderItem& file) {
    return !file.isNull() && file.exists() && !file.isDirectory();
}

} // namespace

OpenRecentMenuItem::OpenRecentMenuItem(const QString& path) : platform::MenuItem(path), path_(path) {}

bool OpenRecentMenuItem::action() {
    // The entry opens the path it shows: the menu is rebuilt whenever the list changes.
    const platform::FolderItem file(path_);
    if (path_.isEmpty() || !namesExistingFile(file)) {
        platform::MsgBox(QStringLiteral("Sorry, but the selected file could not be found."));
        return true;
    }
    if (const platform::PicturePtr picture = files::readPictureToOpen(file))
        TessivarModule::openImageFile(file, picture);
    return true;
}

void TessivarModule::addFileToRecentItemsMenu(const QString& path) {
    // The list is stored one path a line: a path with a line break would corrupt it.
    if (path.isEmpty() || path.contains(u'\n') || path.contains(u'\r'))
        return;
    const platform::FolderItem file(path);
    if (!namesExistingFile(file))
        return;
    auto& list = PreferencesModule::recentItems;
    const QString newest = file.absolutePath();
    // Every entry moves down one slot (the last one drops out), the path goes first, and an
    // older copy of it further down is taken out. Linux file names are case-sensitive: only the
    // very same path is the same entry.
    std::move_backward(list.begin(), list.end() - 1, list.end());
    list.front() = newest;
    const auto end = std::remove(list.begin() + 1, list.end(), newest);
    std::fill(end, list.end(), QString());
    files::refillRecentItemsMenu();
}

void files::refillRecentItemsMenu() {
    const platform::MenuItemPtr submenu = FileOpenRecent();
    if (!submenu)
        return;
    while (submenu->count() > 0)
        submenu->remove(0);
    for (const QString& path : PreferencesModule::recentItems)
        if (!path.isEmpty())
            submenu->append(std::make_shared<OpenRecentMenuItem>(path));
}

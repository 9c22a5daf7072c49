#pragma once

#include "platform/menu.h"

#include <QString>

// An entry of File > Open Recent: choosing it opens the file whose path it shows.
class OpenRecentMenuItem : public platform::MenuItem {
public:
    explicit OpenRecentMenuItem(const QString& path);

    const QString& path() const { return path_; }
    bool action() override;
    bool actsOnItsOwn() const override { return true; }

private:
    QString path_;
};

namespace files {

// Rebuilds File > Open Recent from the recent-file slots: one entry per non-empty slot, in order.
void refillRecentItemsMenu();

} // namespace files

#pragma once

#include "platform/menu.h"

#include <QMainWindow>
#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

class QMenu;
class QMenuBar;
class QWidget;

namespace platform {

// Shows a menu tree in a QMenuBar. The bar's menus follow the tree's menus; a menu's content is
// rebuilt from the tree each time it is about to show, after the enabling pass, so texts, checks,
// enabled states and items added or removed are always current. Shortcuts are shown beside the
// texts but never fire through Qt: the application-wide shortcut filter acts on them.
class MenuBarView : public QObject {
    Q_OBJECT
public:
    // Becomes a child of the bar.
    MenuBarView(QMenuBar* bar, std::shared_ptr<MenuBar> model);
    ~MenuBarView() override;

    QMenuBar* bar() const { return bar_; }
    const std::shared_ptr<MenuBar>& model() const { return model_; }

    // Brings the bar's menus in line with the tree now (changes are otherwise picked up soon after
    // they happen, and when a menu opens).
    void sync();

private:
    void scheduleSync();
    // barWhenLast: the bar, when `item` is its last menu (it then also shows the application's items).
    void fill(QMenu* menu, const MenuItem& item, const MenuBar* barWhenLast);
    void menuAboutToShow(QMenu* menu, const std::weak_ptr<MenuItem>& item);

    QMenuBar* bar_;
    std::shared_ptr<MenuBar> model_;
    int observerId_ = 0;
    bool syncPending_ = false;
    // The tree's menus as the bar shows them, to rebuild the bar only when they change.
    struct Shown {
        std::weak_ptr<MenuItem> item;
        QString text;
        QPointer<QMenu> menu;
    };
    std::vector<Shown> shown_;
};

// A new menu bar showing the tree (the caller owns it).
QMenuBar* createMenuBar(const std::shared_ptr<MenuBar>& model);

// The small window that holds only the menu bar while no window shows one. Closing it asks the
// application to quit.
class MenuBarWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MenuBarWindow(const std::shared_ptr<MenuBar>& model);

protected:
    void closeEvent(QCloseEvent* event) override;
};

// Installs the application-wide filter that acts on menu shortcuts (once).
void installMenuShortcutFilter();

// F10: opens the first menu of the window's menu bar for keyboard use (Alt alone stays the Option
// modifier). False when the window has no bar to open or a dialog or menu is in the way.
bool openMenuBar(QWidget* window);

} // namespace platform

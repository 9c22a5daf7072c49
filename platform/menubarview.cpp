#include "platform/menubarview.h"

#include "platform/application.h"
#include "platform/dispatch.h"
#include "platform/menudispatch.h"
#include "platform/mnemonic.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QShortcutEvent>

namespace platform {

namespace {

// Shows its shortcut in the menu; the key itself is left to the shortcut filter, which runs the
// enabling pass first (Qt's own shortcut would act on a stale enabled state). Qt still takes the
// key as this shortcut while the menu bar has the keyboard focus, so it is handed on from here then.
class MenuAction : public QAction {
public:
    using QAction::QAction;

protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::Shortcut) {
            const QKeySequence keys = static_cast<QShortcutEvent*>(e)->key();
            if (!keys.isEmpty())
                handleMenuShortcut(keys[0].key(), keys[0].keyboardModifiers());
            return true;
        }
        return QAction::event(e);
    }
};

bool isAncestor(const QObject* ancestor, const QObject* object) {
    for (const QObject* p = object ? object->parent() : nullptr; p; p = p->parent()) {
        if (p == ancestor) {
            return true;
        }
    }
    return false;
}

// Acts on key presses that are menu shortcuts. A key press that its receiver does not accept is
// offered to the receiver's parents too; it is looked at only once.
class MenuShortcutFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) {
            return false;
        }
        auto* key = static_cast<QKeyEvent*>(event);
        if (key == lastEvent_ && key->timestamp() == lastTimestamp_ && isAncestor(watched, lastReceiver_)) {
            lastReceiver_ = watched;
            return false;
        }
        lastEvent_ = key;
        lastTimestamp_ = key->timestamp();
        lastReceiver_ = watched;
        if (key->key() == Qt::Key_unknown || key->key() == 0) {
            return false;
        }
        if (key->key() == Qt::Key_F10 && !(key->modifiers() & ~Qt::KeypadModifier) &&
            openMenuBar(static_cast<QWidget*>(watched)->window())) {
            lastEvent_ = nullptr;
            key->accept();
            return true;
        }
        if (handleMenuShortcut(key->key(), key->modifiers())) {
            lastEvent_ = nullptr;
            key->accept();
            return true;
        }
        return false;
    }

private:
    const QKeyEvent* lastEvent_ = nullptr;
    quint64 lastTimestamp_ = 0;
    QPointer<QObject> lastReceiver_;
};

} // namespace

bool openMenuBar(QWidget* window) {
    if (!window || QApplication::activePopupWidget() || QApplication::activeModalWidget())
        return false;
    auto* bar = window->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
    if (!bar || !bar->isVisible())
        return false;
    for (QAction* action : bar->actions()) {
        if (action->isVisible() && action->isEnabled() && !action->isSeparator()) {
            // The menu bar gives the keyboard back to the widget that had it; a window with no focused
            // control takes it itself, or the bar would keep it once the menus close.
            if (!window->focusWidget())
                window->setFocus(Qt::OtherFocusReason);
            bar->setActiveAction(action);
            // As a menu opened from the keyboard: its first item is chosen, so Return takes it and a
            // screen reader reads it.
            if (QMenu* menu = action->menu(); menu && menu->isVisible())
                for (QAction* item : menu->actions())
                    if (item->isVisible() && item->isEnabled() && !item->isSeparator()) {
                        menu->setActiveAction(item);
                        break;
                    }
            return true;
        }
    }
    return false;
}

namespace {

bool isApplicationItem(const MenuItemPtr& item) {
    return dynamic_cast<const AppleMenuItem*>(item.get()) != nullptr;
}

// A menu's items in the order this desktop shows them, a null entry standing for a separator. On the
// Mac the application menu takes About, Preferences and Quit; here the application's own items
// (About) end the bar's last menu (Help, by convention), and Preferences and Quit end their menu, each
// after a separator. Qt folds the separators that end up doubled or at an end.
std::vector<MenuItemPtr> shownItems(const MenuItem& menu, const MenuBar* barWhenLast) {
    std::vector<MenuItemPtr> items;
    std::vector<MenuItemPtr> preferences;
    std::vector<MenuItemPtr> quit;
    for (int i = 0; i < menu.count(); ++i) {
        MenuItemPtr child = menu.item(i);
        if (isApplicationItem(child))
            continue;
        if (dynamic_cast<const PrefsMenuItem*>(child.get()))
            preferences.push_back(std::move(child));
        else if (dynamic_cast<const QuitMenuItem*>(child.get()))
            quit.push_back(std::move(child));
        else
            items.push_back(std::move(child));
    }
    for (const auto* moved : {&preferences, &quit}) {
        if (moved->empty())
            continue;
        items.push_back(nullptr);
        items.insert(items.end(), moved->begin(), moved->end());
    }
    if (!barWhenLast)
        return items;
    std::vector<MenuItemPtr> application;
    for (int m = 0; m < barWhenLast->count(); ++m) {
        const MenuItemPtr top = barWhenLast->item(m);
        for (int i = 0; i < top->count(); ++i) {
            if (isApplicationItem(top->item(i)))
                application.push_back(top->item(i));
        }
    }
    if (!application.empty()) {
        items.push_back(nullptr);
        items.insert(items.end(), application.begin(), application.end());
    }
    return items;
}

} // namespace

void installMenuShortcutFilter() {
    static bool installed = false;
    if (installed || !qApp) {
        return;
    }
    installed = true;
    qApp->installEventFilter(new MenuShortcutFilter(qApp));
}

MenuBarView::MenuBarView(QMenuBar* bar, std::shared_ptr<MenuBar> model)
    : QObject(bar), bar_(bar), model_(std::move(model)) {
    if (model_) {
        observerId_ = model_->addObserver([this] { scheduleSync(); });
    }
    sync();
}

MenuBarView::~MenuBarView() {
    if (model_) {
        model_->removeObserver(observerId_);
    }
}

void MenuBarView::scheduleSync() {
    if (syncPending_) {
        return;
    }
    syncPending_ = true;
    QMetaObject::invokeMethod(
        this, [this] { sync(); }, Qt::QueuedConnection);
}

void MenuBarView::sync() {
    syncPending_ = false;
    if (!model_) {
        return;
    }
    bool same = int(shown_.size()) == model_->count();
    for (int i = 0; same && i < model_->count(); ++i) {
        const MenuItemPtr item = model_->item(i);
        same = shown_[std::size_t(i)].item.lock() == item && shown_[std::size_t(i)].text == item->text() &&
               shown_[std::size_t(i)].menu;
    }
    if (same) {
        return;
    }
    // A menu of the bar that is open keeps showing until it closes; rebuild after that.
    for (const Shown& s : shown_) {
        if (s.menu && s.menu->isVisible()) {
            connect(s.menu, &QMenu::aboutToHide, this, &MenuBarView::scheduleSync, Qt::SingleShotConnection);
            return;
        }
    }
    bar_->clear();
    for (Shown& s : shown_) {
        delete s.menu;
    }
    shown_.clear();
    QString taken; // Alt and the first free letter of each title opens that menu
    for (int i = 0; i < model_->count(); ++i) {
        const MenuItemPtr item = model_->item(i);
        auto* menu = new QMenu(mnemonic::marked(item->text(), mnemonic::choose(item->text(), taken)), bar_);
        menu->setAccessibleName(item->text());
        const std::weak_ptr<MenuItem> weak = item;
        connect(menu, &QMenu::aboutToShow, this, [this, menu, weak] { menuAboutToShow(menu, weak); });
        bar_->addMenu(menu);
        shown_.push_back({item, item->text(), menu});
    }
}

void MenuBarView::menuAboutToShow(QMenu* menu, const std::weak_ptr<MenuItem>& weak) {
    EnableMenuItems();
    if (const MenuItemPtr item = weak.lock()) {
        const bool last = model_ && model_->count() > 0 && model_->item(model_->count() - 1) == item;
        fill(menu, *item, last ? model_.get() : nullptr);
    }
}

void MenuBarView::fill(QMenu* menu, const MenuItem& item, const MenuBar* barWhenLast) {
    for (QMenu* sub : menu->findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) {
        delete sub;
    }
    menu->clear();
    for (const MenuItemPtr& child : shownItems(item, barWhenLast)) {
        if (!child || child->isSeparator()) {
            menu->addSeparator();
            continue;
        }
        if (child->count() > 0) {
            auto* sub = new QMenu(menuDisplayText(child->text()), menu);
            sub->setAccessibleName(child->text());
            fill(sub, *child, nullptr);
            menu->addMenu(sub)->setEnabled(child->enabled());
            continue;
        }
        auto* action = new MenuAction(menuDisplayText(child->text()), menu);
        const QKeySequence keys = child->shortcut().keySequence();
        if (!keys.isEmpty()) {
            action->setShortcut(keys);
            action->setShortcutContext(Qt::WidgetShortcut);
        }
        action->setEnabled(child->enabled());
        action->setCheckable(child->checked());
        action->setChecked(child->checked());
        const std::weak_ptr<MenuItem> weak = child;
        connect(action, &QAction::triggered, this, [weak] {
            if (const MenuItemPtr chosen = weak.lock()) {
                chooseMenuItem(*chosen);
            }
        });
        menu->addAction(action);
    }
}

// Option (Alt) is a painting modifier: pressing and releasing it alone must not move the keyboard
// into the menu bar, which would then swallow the pointer's clicks.
namespace {

class NoAltNavigationStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_MenuBar_AltKeyNavigation)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

} // namespace

QMenuBar* createMenuBar(const std::shared_ptr<MenuBar>& model) {
    auto* bar = new QMenuBar;
    bar->setNativeMenuBar(false);
    auto* style = new NoAltNavigationStyle;
    style->setParent(bar);
    bar->setStyle(style);
    new MenuBarView(bar, model);
    return bar;
}

MenuBarWindow::MenuBarWindow(const std::shared_ptr<MenuBar>& model) {
    setWindowTitle(QGuiApplication::applicationDisplayName());
    QMenuBar* bar = createMenuBar(model);
    setMenuBar(bar);
    resize(360, bar->sizeHint().height());
}

void MenuBarWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    // Quitting may close windows, this one among them: let the close event finish first.
    QMetaObject::invokeMethod(
        qApp,
        [] {
            if (Application* app = Application::instance()) {
                app->requestQuit();
            }
        },
        Qt::QueuedConnection);
}

} // namespace platform

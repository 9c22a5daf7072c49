#pragma once

#include <QChar>
#include <QKeySequence>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace platform {

class MenuItem;
using MenuItemPtr = std::shared_ptr<MenuItem>;

// A keyboard shortcut written as "Cmd+N", "Cmd+Shift+S", "Cmd+=": modifier words joined by "+",
// the last character is the key. Cmd (or Command, Ctrl) is the Ctrl key, Option (or Alt) the Alt key.
struct MenuShortcut {
    QChar key; // upper case for letters; null when there is no shortcut
    bool command = false;
    bool shift = false;
    bool option = false;

    // An empty or malformed text (an unknown modifier word) gives no shortcut.
    static MenuShortcut parse(const QString& text);

    bool isEmpty() const { return key.isNull(); }
    QKeySequence keySequence() const;
    // Whether a key press (Qt key, modifiers) is this shortcut. For keys other than letters an
    // extra Shift is allowed: the layout may need it to type the character at all.
    bool matches(int qtKey, Qt::KeyboardModifiers modifiers) const;
};

// Names of menu items and handlers are compared ignoring letter case; an empty name matches nothing.
bool menuNamesEqual(const QString& a, const QString& b);

// One item of a menu tree: a command, a separator (text "-"), or a menu or submenu (an item with
// children). Items are shared (MenuItemPtr); a parent owns its children. Subclasses add behaviour
// through action() (chosen) and notHandled() (chosen, and no handler took it).
class MenuItem : public std::enable_shared_from_this<MenuItem> {
public:
    MenuItem() = default;
    explicit MenuItem(const QString& text);
    MenuItem(const QString& name, const QString& text, const QString& keyboardShortcut = {},
             bool autoEnable = true);
    virtual ~MenuItem();
    MenuItem(const MenuItem&) = delete;
    MenuItem& operator=(const MenuItem&) = delete;

    const QString& name() const { return name_; }
    void setName(const QString& name);
    const QString& text() const { return text_; }
    void setText(const QString& text);
    bool isSeparator() const { return text_ == QLatin1String("-"); }

    const QString& keyboardShortcut() const { return shortcutText_; }
    void setKeyboardShortcut(const QString& shortcut);
    const MenuShortcut& shortcut() const { return shortcut_; }

    // With autoEnable on, every enabling pass starts with the item enabled; with it off, disabled,
    // so that only an enabling event can enable it. New items have it on.
    bool autoEnable() const { return autoEnable_; }
    void setAutoEnable(bool on);
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool checked() const { return checked_; }
    void setChecked(bool on);

    // Children, in order.
    int count() const { return int(children_.size()); }
    MenuItemPtr item(int index) const; // nullptr out of range
    // An item appended or inserted leaves its former parent. Null items, the item itself and its
    // ancestors are refused (a menu cannot contain itself).
    void append(const MenuItemPtr& child);
    void insert(int index, const MenuItemPtr& child); // index clamped into 0..count
    void remove(int index);                           // out of range: nothing
    void remove(const MenuItem* child);               // not a child: nothing
    int indexOf(const MenuItem* child) const;         // -1 when not a child
    MenuItem* parent() const { return parent_; }

    // The direct child with that name, or nullptr.
    MenuItemPtr child(const QString& name) const;
    // The first item with that name below this one (depth first, in order), or nullptr.
    MenuItemPtr find(const QString& name) const;

    // Raised when the item is chosen, before any handler; true ends the choice there.
    virtual bool action() { return false; }
    // Raised when the item was chosen and neither its action nor a handler took it.
    virtual void notHandled() {}
    // Whether choosing the item does something through action() or notHandled() alone, with no
    // handler of its name: the enabling pass leaves such an item enabled without one.
    virtual bool actsOnItsOwn() const { return false; }

protected:
    // Something in this item's subtree changed (text, state or children).
    virtual void treeChanged();

private:
    void changed();
    bool isSelfOrAncestor(const MenuItem* item) const;
    void detach(const MenuItemPtr& child);

    QString name_;
    QString text_;
    QString shortcutText_;
    MenuShortcut shortcut_;
    bool autoEnable_ = true;
    bool enabled_ = true;
    bool checked_ = false;
    MenuItem* parent_ = nullptr;
    std::vector<MenuItemPtr> children_;
};

// The root of a menu tree: its children are the menus shown in a bar. Views of the tree register
// an observer to hear of every change below it.
class MenuBar : public MenuItem {
public:
    MenuBar() = default;

    int addObserver(std::function<void()> observer); // returns an id for removeObserver
    void removeObserver(int id);
    // Grows with every change in the tree.
    quint64 revision() const { return revision_; }

protected:
    void treeChanged() override;

private:
    struct Observer {
        int id;
        std::function<void()> call;
    };
    std::vector<Observer> observers_;
    int nextObserverId_ = 1;
    quint64 revision_ = 0;
};

// The framework's special item classes. The Quit item quits the application when no handler took
// it (a handler returning true stops the quit).
class QuitMenuItem : public MenuItem {
public:
    using MenuItem::MenuItem;
    void notHandled() override;
    bool actsOnItsOwn() const override { return true; }
};
class PrefsMenuItem : public MenuItem {
public:
    using MenuItem::MenuItem;
};
class AppleMenuItem : public MenuItem {
public:
    using MenuItem::MenuItem;
};

// The text as a Qt menu shows it literally ("&" is not a mnemonic).
QString menuDisplayText(const QString& text);

} // namespace platform

/*
 * Parses menu shortcut text into a key and modifier flags, and matches key events against it. Menu
 * items form a tree: children are held by shared pointers, and each child keeps a raw pointer to
 * its parent. Each change to an item's text, shortcut, enabled or checked state, or children calls
 * changed(), which climbs the parent chain through treeChanged(). MenuBar::treeChanged counts a
 * revision and calls its registered observers.
 */
#include "platform/menu.h"

#include <QStringList>

#include <algorithm>

namespace platform {

// The key is the last character and the modifiers are the words before it. "Cmd+Shift+s" gives
// command, shift and key 'S'. "Cmd++" splits "Cmd+" into ["Cmd"], with key '+'. Any unknown word
// makes the whole shortcut empty.
MenuShortcut MenuShortcut::parse(const QString& text) {
    if (text.trimmed().isEmpty()) {
        return {};
    }
    MenuShortcut result;
    const QChar key = text.back();
    const QStringList words = text.chopped(1).split(QLatin1Char('+'), Qt::SkipEmptyParts);
    for (const QString& raw : words) {
        const QString word = raw.trimmed().toLower();
        if (word == QLatin1String("cmd") || word == QLatin1String("command") ||
            word == QLatin1String("ctrl")) {
            // Both Cmd and Ctrl map to the same flag, which keySequence() sends as the Control
            // modifier.
            result.command = true;
        } else if (word == QLatin1String("shift")) {
            result.shift = true;
        } else if (word == QLatin1String("option") || word == QLatin1String("opt") ||
                   word == QLatin1String("alt")) {
            result.option = true;
        } else {
            return {};
        }
    }
    if (key.isSpace()) {
        return {};
    }
    // Stored upper case, so a letter compares equal to Qt's upper-case letter key codes.
    result.key = key.toUpper();
    return result;
}

QKeySequence MenuShortcut::keySequence() const {
    if (isEmpty()) {
        return {};
    }
    // The key's character code is ORed with the modifier flags into one combined key value.
    int combination = int(key.unicode());
    if (command) {
        combination |= int(Qt::ControlModifier);
    }
    if (shift) {
        combination |= int(Qt::ShiftModifier);
    }
    if (option) {
        combination |= int(Qt::AltModifier);
    }
    return QKeySequence(combination);
}

bool MenuShortcut::matches(int qtKey, Qt::KeyboardModifiers modifiers) const {
    // "=" and "+" share a key, and the keypad's plus goes with it, as the keypad's minus goes
    // with "-": a zoom-in key answers all three.
    const bool samePlusKey = key == QLatin1Char('=') && qtKey == Qt::Key_Plus;
    // A '=' shortcut also accepts Qt::Key_Plus.
    if (isEmpty() || (qtKey != int(key.unicode()) && !samePlusKey)) {
        return false;
    }
    // Ctrl and Alt must match exactly, and Meta held never matches.
    if (modifiers.testFlag(Qt::ControlModifier) != command || modifiers.testFlag(Qt::AltModifier) != option ||
        modifiers.testFlag(Qt::MetaModifier)) {
        return false;
    }
    const bool letter = key.isLetter();
    // Shift must match for letters and for shortcuts that name it. Other keys ignore Shift, so a
    // symbol typed with Shift on the user's layout still matches.
    if (letter || shift) {
        return modifiers.testFlag(Qt::ShiftModifier) == shift;
    }
    return true;
}

bool menuNamesEqual(const QString& a, const QString& b) {
    // An empty name never equals anything, not even another empty name.
    return !a.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0;
}

QString menuDisplayText(const QString& text) {
    QString shown = text;
    // Doubled so Qt shows a literal '&' instead of taking it as a mnemonic marker.
    return shown.replace(QLatin1Char('&'), QLatin1String("&&"));
}

MenuItem::MenuItem(const QString& text) : text_(text) {}

MenuItem::MenuItem(const QString& name, const QString& text, const QString& keyboardShortcut, bool autoEnable)
    : name_(name), text_(text), shortcutText_(keyboardShortcut),
      shortcut_(MenuShortcut::parse(keyboardShortcut)), autoEnable_(autoEnable) {}

// Children kept alive by other owners must not point at a freed parent.
MenuItem::~MenuItem() {
    for (const MenuItemPtr& child : children_) {
        child->parent_ = nullptr;
    }
}

void MenuItem::setName(const QString& name) {
    name_ = name;
}

void MenuItem::setText(const QString& text) {
    if (text_ != text) {
        text_ = text;
        changed();
    }
}

void MenuItem::setKeyboardShortcut(const QString& shortcut) {
    if (shortcutText_ != shortcut) {
        shortcutText_ = shortcut;
        shortcut_ = MenuShortcut::parse(shortcut);
        changed();
    }
}

void MenuItem::setAutoEnable(bool on) {
    autoEnable_ = on;
}

void MenuItem::setEnabled(bool on) {
    if (enabled_ != on) {
        enabled_ = on;
        changed();
    }
}

void MenuItem::setChecked(bool on) {
    if (checked_ != on) {
        checked_ = on;
        changed();
    }
}

MenuItemPtr MenuItem::item(int index) const {
    if (index < 0 || index >= count()) {
        return nullptr;
    }
    return children_[std::size_t(index)];
}

void MenuItem::append(const MenuItemPtr& child) {
    insert(count(), child);
}

void MenuItem::insert(int index, const MenuItemPtr& child) {
    // Refuses null, and inserting this item or one of its ancestors, which would make a cycle.
    if (!child || isSelfOrAncestor(child.get())) {
        return;
    }
    const MenuItemPtr keep = child; // the former parent may hold the last other reference
    if (keep->parent_) {
        keep->parent_->detach(keep);
    }
    // When the child moves within this same item, the index counts positions after its removal.
    // Out-of-range values clamp, so 99 with 3 children appends.
    index = std::clamp(index, 0, count());
    children_.insert(children_.begin() + index, keep);
    keep->parent_ = this;
    changed();
}

void MenuItem::remove(int index) {
    if (index < 0 || index >= count()) {
        return;
    }
    // Holding a copy keeps the child alive until its parent pointer is cleared.
    const MenuItemPtr child = children_[std::size_t(index)];
    children_.erase(children_.begin() + index);
    child->parent_ = nullptr;
    changed();
}

void MenuItem::remove(const MenuItem* child) {
    remove(indexOf(child));
}

int MenuItem::indexOf(const MenuItem* child) const {
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child) {
            return int(i);
        }
    }
    return -1;
}

MenuItemPtr MenuItem::child(const QString& name) const {
    for (const MenuItemPtr& c : children_) {
        if (menuNamesEqual(c->name(), name)) {
            return c;
        }
    }
    return nullptr;
}

// Searches depth-first, testing each child before its subtree, and returns the first match.
MenuItemPtr MenuItem::find(const QString& name) const {
    if (name.isEmpty()) {
        return nullptr;
    }
    for (const MenuItemPtr& c : children_) {
        if (menuNamesEqual(c->name(), name)) {
            return c;
        }
        if (MenuItemPtr below = c->find(name)) {
            return below;
        }
    }
    return nullptr;
}

void MenuItem::treeChanged() {
    if (parent_) {
        parent_->treeChanged();
    }
}

void MenuItem::changed() {
    treeChanged();
}

bool MenuItem::isSelfOrAncestor(const MenuItem* item) const {
    for (const MenuItem* p = this; p; p = p->parent_) {
        if (p == item) {
            return true;
        }
    }
    return false;
}

void MenuItem::detach(const MenuItemPtr& child) {
    remove(child.get());
}

int MenuBar::addObserver(std::function<void()> observer) {
    // Ids only increase, so a removed observer's id is never handed out again by this bar.
    const int id = nextObserverId_++;
    observers_.push_back({id, std::move(observer)});
    return id;
}

void MenuBar::removeObserver(int id) {
    std::erase_if(observers_, [id](const Observer& o) { return o.id == id; });
}

void MenuBar::treeChanged() {
    ++revision_;
    // An observer may remove itself or another one while being told: call by id, each only while
    // it is still registered.
    std::vector<int> ids;
    for (const Observer& o : observers_) {
        ids.push_back(o.id);
    }
    for (int id : ids) {
        auto it = std::find_if(observers_.begin(), observers_.end(),
                               [id](const Observer& o) { return o.id == id; });
        if (it != observers_.end() && it->call) {
            // Called through a copy, so an observer that removes itself does not destroy the
            // function while it runs. Observers added during the call wait for the next change.
            const std::function<void()> call = it->call;
            call();
        }
    }
}

} // namespace platform

/*
 * Exercises the menu model on its own, with no windows or application: MenuItem trees under a
 * MenuBar, lookup by name, ordering and ownership of children, change notices to the bar's
 * observers, shortcut parsing and matching, and escaping of display text. Each test builds its own
 * tree through item() and sampleBar(), so no state passes from one test to the next. The tests
 * here fix the rules that the view and dispatch code build on: names compare ignoring case,
 * indexes are clamped or ignored rather than rejected, and only a visible change bumps the bar's
 * revision.
 */
#include "platform/menu.h"

#include <gtest/gtest.h>

#include <memory>

using namespace platform;

namespace {

// Most tests care only about names, so the text defaults to a throwaway "x".
MenuItemPtr item(const QString& name, const QString& text = QStringLiteral("x")) {
    return std::make_shared<MenuItem>(name, text);
}

// File (New, Open Recent > [a, b]), Edit (Undo, -, Transform > [Flip])
std::shared_ptr<MenuBar> sampleBar() {
    auto bar = std::make_shared<MenuBar>();
    auto file = item("FileMenu", "File");
    file->append(item("FileNew", "New..."));
    auto recent = item("FileOpenRecent", "Open Recent");
    // The one-argument constructor gives an item with a text and no name; the empty-name lookup
    // case below relies on these two entries.
    recent->append(std::make_shared<MenuItem>("/tmp/a.png"));
    recent->append(std::make_shared<MenuItem>("/tmp/b.png"));
    file->append(recent);
    auto edit = item("EditMenu", "Edit");
    edit->append(item("EditUndo", "Undo"));
    edit->append(item("EditSeparator", "-"));
    auto transform = item("EditTransform", "Transform");
    transform->append(item("EditTransformFlipHorizontal", "Flip Horizontal"));
    edit->append(transform);
    bar->append(file);
    bar->append(edit);
    return bar;
}

TEST(MenuModel, FindsItemsByNameAnywhereIgnoringCase) {
    const auto bar = sampleBar();
    struct Case {
        const char* name;
        const char* text; // nullptr: not found
    };
    // find() searches every level and compares whole names ignoring case, so a prefix such as
    // "FileNe" finds nothing.
    const Case cases[] = {
        {"FileMenu", "File"},
        {"filenew", "New..."},
        {"FILEOPENRECENT", "Open Recent"},
        {"EditTransformFlipHorizontal", "Flip Horizontal"}, // two levels down
        {"editseparator", "-"},
        {"EditRedo", nullptr},
        {"", nullptr}, // unnamed items (the recent entries) are never found
        {"FileNe", nullptr},
    };
    for (const Case& c : cases) {
        const MenuItemPtr found = bar->find(c.name);
        if (c.text) {
            ASSERT_TRUE(found) << c.name;
            EXPECT_EQ(found->text(), c.text) << c.name;
        } else {
            EXPECT_FALSE(found) << c.name;
        }
    }
    // child() looks at direct children only.
    EXPECT_TRUE(bar->child("editmenu"));
    // EditUndo is a grandchild of the bar, so child() misses it while find() from EditMenu reaches
    // it.
    EXPECT_FALSE(bar->child("EditUndo"));
    EXPECT_TRUE(bar->find("EditMenu")->child("EditUndo"));
}

TEST(MenuModel, ChildrenAreAppendedInsertedAndRemovedInOrder) {
    auto menu = item("Window", "Window");
    auto a = item("a");
    auto b = item("b");
    auto c = item("c");
    menu->append(a);
    menu->append(c);
    // Inserting at 1 puts b between a and c. A negative index goes to the front and one past the
    // end goes to the back: [a,c] becomes [a,b,c], then [first,a,b,c], then [first,a,b,c,last].
    menu->insert(1, b);
    menu->insert(-5, item("first"));
    menu->insert(99, item("last"));
    ASSERT_EQ(menu->count(), 5);
    const char* order[] = {"first", "a", "b", "c", "last"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(menu->item(i)->name(), order[i]);
        EXPECT_EQ(menu->item(i)->parent(), menu.get());
    }
    // item() gives null for an index outside 0..count-1; it does not clamp the way insert() does.
    EXPECT_EQ(menu->item(5), nullptr);
    EXPECT_EQ(menu->item(-1), nullptr);

    // Removing b by pointer and then index 0 ("first") leaves [a,c,last]; the removed item's
    // parent is cleared.
    menu->remove(b.get());
    menu->remove(0);
    menu->remove(17); // out of range: nothing
    ASSERT_EQ(menu->count(), 3);
    EXPECT_EQ(menu->item(0), a);
    EXPECT_EQ(menu->item(1), c);
    EXPECT_EQ(b->parent(), nullptr);

    // An item moved to another menu leaves the first one.
    auto other = item("Other");
    // Appending to another menu detaches the item from its old parent, so the first menu drops
    // from 3 to 2.
    other->append(a);
    EXPECT_EQ(menu->count(), 2);
    EXPECT_EQ(menu->indexOf(a.get()), -1);
    EXPECT_EQ(a->parent(), other.get());
}

TEST(MenuModel, RefusesCyclesAndNull) {
    auto top = item("top");
    auto mid = item("mid");
    auto leaf = item("leaf");
    top->append(mid);
    mid->append(leaf);
    // append() ignores an ancestor, the item itself and null, so each count stays as it was and
    // top keeps no parent.
    leaf->append(top); // an ancestor
    mid->append(mid);  // itself
    top->append(nullptr);
    EXPECT_EQ(leaf->count(), 0);
    EXPECT_EQ(mid->count(), 1);
    EXPECT_EQ(top->count(), 1);
    EXPECT_EQ(top->parent(), nullptr);
}

// The menu holds shared ownership: the entry outlives its scope through the menu's reference and
// goes away only when it is removed.
TEST(MenuModel, RemovedItemLivesWhileReferenced) {
    auto menu = item("menu");
    std::weak_ptr<MenuItem> weak;
    {
        auto entry = item("entry");
        weak = entry;
        menu->append(entry);
    }
    EXPECT_FALSE(weak.expired());
    menu->remove(0);
    EXPECT_TRUE(weak.expired());
}

TEST(MenuModel, EveryVisibleChangeReachesTheBarObservers) {
    const auto bar = sampleBar();
    int calls = 0;
    // The returned id is the handle that removeObserver() takes later.
    const int id = bar->addObserver([&calls] { ++calls; });
    const MenuItemPtr flip = bar->find("EditTransformFlipHorizontal");
    const MenuItemPtr recent = bar->find("FileOpenRecent");

    struct Step {
        const char* what;
        std::function<void()> change;
        int notifications;
    };
    // Each step lists how many notices it must raise; setting the same text again raises none and
    // leaves the revision as it was.
    const Step steps[] = {
        {"text", [&] { flip->setText("Flip H"); }, 1},
        {"same text", [&] { flip->setText("Flip H"); }, 0},
        {"enabled", [&] { flip->setEnabled(false); }, 1},
        {"checked", [&] { flip->setChecked(true); }, 1},
        {"shortcut", [&] { flip->setKeyboardShortcut("Cmd+H"); }, 1},
        {"append", [&] { recent->append(item("c")); }, 1},
        {"remove", [&] { recent->remove(0); }, 1},
    };
    for (const Step& s : steps) {
        const int before = calls;
        const quint64 revision = bar->revision();
        s.change();
        EXPECT_EQ(calls - before, s.notifications) << s.what;
        // The revision must rise exactly when observers are told, no more and no less.
        EXPECT_EQ(bar->revision() > revision, s.notifications > 0) << s.what;
    }
    // A detached item no longer tells the bar.
    const MenuItemPtr undo = bar->find("EditUndo");
    // Once detached, changes to the item no longer travel up to the bar.
    undo->parent()->remove(undo.get());
    const int before = calls;
    undo->setText("Undo it");
    EXPECT_EQ(calls, before);

    bar->removeObserver(id);
    flip->setText("again");
    EXPECT_EQ(calls, before);
}

TEST(MenuModel, ObserverMayRemoveAnotherWhileBeingTold) {
    auto bar = std::make_shared<MenuBar>();
    int second = 0;
    int secondId = 0;
    // The first observer removes the second during the same notice; the second must not run even
    // once.
    bar->addObserver([&] { bar->removeObserver(secondId); });
    secondId = bar->addObserver([&] { ++second; });
    bar->append(item("File"));
    EXPECT_EQ(second, 0);
}

TEST(MenuShortcut, ParsesTheShortcutTexts) {
    struct Case {
        const char* text;
        QChar key;
        bool command, shift, option;
        QKeySequence sequence;
    };
    // Modifier names ignore case and the key is upper-cased ("p" becomes 'P'); "+" after "Cmd+" is
    // the key itself. Cmd maps to Ctrl and Option to Alt. Empty text, an unknown modifier or a
    // blank key all give an empty shortcut with every flag false.
    const Case cases[] = {
        {"Cmd+N", 'N', true, false, false, QKeySequence(Qt::CTRL | Qt::Key_N)},
        {"Cmd+Shift+S", 'S', true, true, false, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        {"cmd+shift+p", 'P', true, true, false, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P)},
        {"Cmd+=", '=', true, false, false, QKeySequence(Qt::CTRL | Qt::Key_Equal)},
        {"Cmd+-", '-', true, false, false, QKeySequence(Qt::CTRL | Qt::Key_Minus)},
        {"Cmd++", '+', true, false, false, QKeySequence(Qt::CTRL | Qt::Key_Plus)},
        {"Option+Cmd+K", 'K', true, false, true, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_K)},
        {"", QChar(), false, false, false, QKeySequence()},
        {"Hyper+N", QChar(), false, false, false, QKeySequence()}, // unknown modifier
        {"Cmd+ ", QChar(), false, false, false, QKeySequence()},
    };
    for (const Case& c : cases) {
        const MenuShortcut s = MenuShortcut::parse(c.text);
        EXPECT_EQ(s.key, c.key) << c.text;
        EXPECT_EQ(s.command, c.command) << c.text;
        EXPECT_EQ(s.shift, c.shift) << c.text;
        EXPECT_EQ(s.option, c.option) << c.text;
        EXPECT_EQ(s.keySequence(), c.sequence) << c.text;
    }
}

TEST(MenuShortcut, MatchesKeyPresses) {
    struct Case {
        const char* shortcut;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool matches;
    };
    const auto ctrl = Qt::ControlModifier;
    const auto shift = Qt::ShiftModifier;
    // Modifiers must match exactly, with two exceptions: KeypadModifier is ignored, and Cmd+= also
    // accepts Shift and Key_Plus so that Ctrl++ works. Ctrl is still required in every case.
    const Case cases[] = {
        {"Cmd+S", Qt::Key_S, ctrl, true},
        {"Cmd+S", Qt::Key_S, ctrl | shift, false}, // that is Save As
        {"Cmd+Shift+S", Qt::Key_S, ctrl | shift, true},
        {"Cmd+Shift+S", Qt::Key_S, ctrl, false},
        {"Cmd+S", Qt::Key_S, Qt::NoModifier, false},
        {"Cmd+S", Qt::Key_S, ctrl | Qt::AltModifier, false},
        {"Cmd+S", Qt::Key_S, ctrl | Qt::MetaModifier, false},
        {"Cmd+S", Qt::Key_D, ctrl, false},
        {"Cmd+-", Qt::Key_Minus, ctrl, true},
        {"Cmd+-", Qt::Key_Minus, ctrl | Qt::KeypadModifier, true}, // the keypad's minus
        {"Cmd+=", Qt::Key_Equal, ctrl, true},
        {"Cmd+=", Qt::Key_Equal, ctrl | shift, true},             // layouts where "=" needs Shift
        {"Cmd+=", Qt::Key_Plus, ctrl | shift, true},              // Ctrl++ on the same key
        {"Cmd+=", Qt::Key_Plus, ctrl | Qt::KeypadModifier, true}, // the keypad's plus
        {"Cmd+=", Qt::Key_Plus, Qt::KeypadModifier, false},
        {"Cmd+-", Qt::Key_Plus, ctrl, false},
        {"", Qt::Key_S, ctrl, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MenuShortcut::parse(c.shortcut).matches(c.key, c.modifiers), c.matches)
            << c.shortcut << " key " << c.key << " modifiers " << int(c.modifiers);
    }
}

TEST(MenuModel, AmpersandsAreShownLiterally) {
    // Each "&" is doubled so that Qt does not take it as a mnemonic: "&&" becomes "&&&&".
    EXPECT_EQ(menuDisplayText("Black & White"), "Black && White");
    EXPECT_EQ(menuDisplayText("&&"), "&&&&");
    EXPECT_EQ(menuDisplayText("Save"), "Save");
}

} // namespace

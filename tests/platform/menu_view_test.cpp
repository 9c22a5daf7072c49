/*
 * Checks that the shared MenuBar model is mirrored into each window's QMenuBar. It covers titles,
 * entries, shortcuts, enabled and checked states, submenus, dispatch when an entry is triggered,
 * the application's menuBarWindow shown while no window shows a bar, and keyboard access through
 * F10. The helpers find a top menu by its accessible name and pop it up to force the enabling pass
 * and a rebuild, then list its rows as text. Changes to the bar's titles are applied by queued
 * calls, so the tests call flushPostedEvents() before looking at them, while menu contents are
 * rebuilt each time a menu opens.
 */
#include "menu_fixture.h"

#include "platform/menubarview.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

using namespace menutest;

namespace {

using MenuView = MenuTest;

// The match is on accessibleName because text() carries the Alt mnemonic, for example "&File".
QMenu* topMenu(QMenuBar* bar, const QString& title) {
    for (QAction* action : bar->actions()) {
        if (action->menu() && action->menu()->accessibleName() == title) {
            return action->menu();
        }
    }
    return nullptr;
}

// Opens the menu the way a click does (which runs the enabling pass and rebuilds it) and returns
// its entries as "text[ shortcut][ (off)][ (checked)]", "---" for separators, "text >" for submenus.
QStringList openAndList(QMenu* menu) {
    // Popping the menu up runs its rebuild. Hiding it afterwards lets the next call rebuild it
    // again.
    menu->popup(QPoint(0, 0));
    QStringList rows;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator()) {
            rows << "---";
            continue;
        }
        QString row = action->text();
        if (action->menu()) {
            row += " >";
        }
        if (!action->shortcut().isEmpty()) {
            // QKeySequence prints the portable form, so "Cmd+M" is listed as "Ctrl+M".
            row += " " + action->shortcut().toString();
        }
        if (!action->isEnabled()) {
            row += " (off)";
        }
        if (action->isChecked()) {
            row += " (checked)";
        }
        rows << row;
    }
    menu->hide();
    return rows;
}

QAction* actionNamed(QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions()) {
        // Exact match against the displayed text, so a text that contains "&" would need it
        // doubled here.
        if (action->text() == text) {
            return action;
        }
    }
    return nullptr;
}

TEST_F(MenuView, EveryWindowBarShowsTheSharedMenusAsTheyAreNow) {
    TestWindow* first = openWindow("First");
    TestWindow* second = openWindow("Second");
    TestWindow* dialog = openWindow("Dialog", false);
    ASSERT_TRUE(first->menuBar());
    ASSERT_TRUE(second->menuBar());
    EXPECT_NE(first->menuBar(), second->menuBar());

    item("EditMenu").setText("Edit & Draw");
    // Title changes reach each QMenuBar only through queued calls, so nothing changes until they
    // run.
    flushPostedEvents();
    for (QMenuBar* bar : {first->menuBar(), second->menuBar()}) {
        QStringList titles;
        for (QAction* action : bar->actions()) {
            titles << action->text();
        }
        // Each title has an Alt mnemonic; its own "&" is shown as written.
        EXPECT_EQ(titles, QStringList({"&File", "&Edit && Draw", "&Window"}));
    }

    // Entries added at run time, with an "&" and a check mark, appear in both windows' menus.
    MenuItem& windowMenu = item("WindowMenu");
    auto entry = std::make_shared<WindowEntry>(first, "Black & White.png");
    windowMenu.append(entry);
    windowMenu.append(std::make_shared<WindowEntry>(second, "Untitled 2"));
    entry->setChecked(true);
    // Entries appended at run time show up without a flush because opening the menu rebuilds it.
    // Minimize is off because nothing enables it.
    const QStringList expected = {"Minimize Ctrl+M (off)", "Black && White.png (checked)", "Untitled 2"};
    EXPECT_EQ(openAndList(topMenu(first->menuBar(), "Window")), expected);
    EXPECT_EQ(openAndList(topMenu(second->menuBar(), "Window")), expected);

    // Removed entries disappear; the front window's enabling pass shows at the next opening.
    windowMenu.remove(entry.get());
    // The dialog was opened last, so it is the front window whose pass decides, even though it
    // shows no menu bar of its own.
    dialog->onEnable = [&] { item("WindowMinimize").setEnabled(true); };
    EXPECT_EQ(openAndList(topMenu(first->menuBar(), "Window")),
              QStringList({"Minimize Ctrl+M", "Untitled 2"}));
}

TEST_F(MenuView, ShowsShortcutsSeparatorsAndSubmenus) {
    TestWindow* window = openWindow("Doc");
    window->handle("EditZoomOut", [] { return true; });
    window->onEnable = [&] { item("EditFlip").setEnabled(true); };
    // Transform is usable because the pass enables Flip inside it; Zoom Out is on because the
    // window handles it.
    EXPECT_EQ(openAndList(topMenu(window->menuBar(), "Edit")),
              QStringList(
                  {"Undo Ctrl+Z (off)", "Redo Ctrl+Shift+Z (off)", "---", "Transform >", "Zoom Out Ctrl+-"}));
    window->onEnable = nullptr;
    EXPECT_EQ(openAndList(topMenu(window->menuBar(), "Edit")),
              QStringList({"Undo Ctrl+Z (off)", "Redo Ctrl+Shift+Z (off)", "---", "Transform > (off)",
                           "Zoom Out Ctrl+-"}));
}

TEST_F(MenuView, ChoosingAnEntryDispatchesIt) {
    TestWindow* window = openWindow("Doc");
    int minimized = 0;
    window->onEnable = [&] { item("WindowMinimize").setEnabled(true); };
    window->handle("WindowMinimize", [&] {
        ++minimized;
        return true;
    });
    QMenu* menu = topMenu(window->menuBar(), "Window");
    openAndList(menu);
    // The action exists only after the menu has been opened and built.
    QAction* action = actionNamed(menu, "Minimize");
    ASSERT_TRUE(action);
    action->trigger();
    EXPECT_EQ(minimized, 1);

    // An entry removed while its menu was built is gone: choosing it does nothing.
    MenuItem& windowMenu = item("WindowMenu");
    int chosen = 0;
    app->addMenuHandler("Gone", [&] {
        ++chosen;
        return true;
    });
    windowMenu.append(std::make_shared<MenuItem>("Gone", "Gone"));
    openAndList(menu);
    QAction* gone = actionNamed(menu, "Gone");
    ASSERT_TRUE(gone);
    // The action was built before the item was removed; triggering it afterwards must not reach
    // the "Gone" handler.
    windowMenu.remove(windowMenu.count() - 1);
    gone->trigger();
    EXPECT_EQ(chosen, 0);
}

TEST_F(MenuView, BarFollowsMenusAddedAndRemoved) {
    TestWindow* window = openWindow("Doc");
    bar->append(std::make_shared<MenuItem>("Help", "Help"));
    flushPostedEvents();
    EXPECT_TRUE(topMenu(window->menuBar(), "Help"));
    EXPECT_TRUE(openAndList(topMenu(window->menuBar(), "Help")).isEmpty());
    bar->remove(bar->indexOf(bar->child("FileMenu").get()));
    flushPostedEvents();
    EXPECT_FALSE(topMenu(window->menuBar(), "File"));
    // File is gone and Help was added, which leaves 3 titles.
    EXPECT_EQ(window->menuBar()->actions().size(), 3);
}

TEST_F(MenuView, StandInShowsWhileNoWindowShowsTheMenuBar) {
    app->setMenuBarWindowAllowed(true);
    ASSERT_TRUE(app->menuBarWindow());
    EXPECT_TRUE(app->menuBarWindow()->isVisible());
    // menuBarWindow is not counted among the program's windows.
    EXPECT_EQ(Window::count(), 0); // not one of the program's windows

    TestWindow* dialog = openWindow("About", false);
    flushPostedEvents();
    // A window without its own menu bar leaves menuBarWindow showing; only a window that shows the
    // bar hides it.
    EXPECT_TRUE(app->menuBarWindow()->isVisible());
    TestWindow* doc = openWindow("Doc");
    flushPostedEvents();
    EXPECT_FALSE(app->menuBarWindow()->isVisible());
    doc->close();
    flushPostedEvents();
    EXPECT_TRUE(app->menuBarWindow()->isVisible());
    dialog->close();

    // Closing it is Quit, which the Quit handler may stop.
    bool stop = true;
    app->addMenuHandler("FileQuit", [&] { return stop; });
    // Closing menuBarWindow goes through Quit, so a Quit handler that returns true keeps the
    // application running.
    app->menuBarWindow()->close();
    flushPostedEvents();
    EXPECT_FALSE(app->isQuitting());
    stop = false;
    app->menuBarWindow()->close();
    flushPostedEvents();
    EXPECT_TRUE(app->isQuitting());
    EXPECT_FALSE(app->menuBarWindow()->isVisible());
}

TEST_F(MenuView, F10OpensTheFirstMenuForTheKeyboardWhileAltAloneDoesNot) {
    TestWindow* doc = openWindow("Doc");
    flushPostedEvents();
    QMenuBar* bar = doc->menuBar();
    ASSERT_TRUE(bar);
    // Alt pressed alone and Shift+F10 must leave the bar inactive; only plain F10 activates the
    // first menu and opens it.
    QTest::keyClick(doc->frame(), Qt::Key_Alt, Qt::AltModifier); // Option stays a painting modifier
    EXPECT_EQ(bar->activeAction(), nullptr);
    QTest::keyClick(doc->frame(), Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(bar->activeAction(), nullptr);
    QTest::keyClick(doc->frame(), Qt::Key_F10);
    ASSERT_FALSE(bar->actions().isEmpty());
    EXPECT_EQ(bar->activeAction(), bar->actions().front());
    ASSERT_TRUE(bar->activeAction()->menu());
    EXPECT_TRUE(bar->activeAction()->menu()->isVisible());
    // The open menu is closed so that no popup is left over for TearDown.
    bar->activeAction()->menu()->hide();
}

TEST_F(MenuView, F10ChoosesTheFirstItemAndTheKeysStayWithTheWindowOnceTheMenusClose) {
    int news = 0;
    app->addMenuHandler("FileNew", [&] {
        ++news;
        return true;
    });
    TestWindow* doc = openWindow("Doc");
    doc->frame()->activateWindow();
    // Keyboard navigation of the menus needs the window to be truly active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(doc->frame()));
    QMenuBar* bar = doc->menuBar();
    ASSERT_TRUE(bar);
    QTest::keyClick(doc->frame(), Qt::Key_F10);
    QMenu* file = bar->activeAction() ? bar->activeAction()->menu() : nullptr;
    ASSERT_TRUE(file && file->isVisible());
    ASSERT_TRUE(file->activeAction());
    // Opening with F10 highlights the first entry, so Return would choose New.
    EXPECT_EQ(file->activeAction()->text(), "New...");
    // Over to Edit and back, as a keyboard user looks around; the bar takes the keyboard for that.
    QTest::keyClick(file, Qt::Key_Right);
    QMenu* edit = bar->activeAction() ? bar->activeAction()->menu() : nullptr;
    ASSERT_TRUE(edit && edit != file);
    QTest::keyClick(edit, Qt::Key_Left);
    ASSERT_TRUE(file->isVisible() && file->activeAction());
    QTest::keyClick(file, Qt::Key_Return);
    EXPECT_EQ(news, 1);
    // After the choice, the keyboard goes back to the window instead of staying on the bar.
    EXPECT_FALSE(bar->hasFocus());

    // Should the bar hold the keyboard (Escape from a menu leaves it there), its shortcuts still work.
    bar->setFocus();
    ASSERT_TRUE(bar->hasFocus());
    // Shortcuts are still dispatched while the bar itself holds the keyboard focus.
    QTest::keyClick(bar, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(news, 2);
}

} // namespace

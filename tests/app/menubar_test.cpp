/*
 * Checks the application's menu model and how it appears once turned into a Qt menu bar. describe
 * and flatten turn the item tree into one "parent|name|text|shortcut|auto|class" row per item, in
 * depth-first order. The result is compared against kExpectedTree. Other tests cover the shared
 * instance, lookups by name, the File, Help and Window menus that platform::createMenuBar builds
 * after a document opens, and which commands EnableMenuItems leaves enabled with and without a
 * document. The last two tests use the AppTest fixture and its openDocument.
 */
#include "app_fixture.h"

#include "platform/menubarview.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <functional>
#include <memory>

using namespace apptest;

namespace {

// One item of the tree as "parent|name|text|shortcut|auto|class"; "on"/"off" for automatic enabling.
QString describe(const platform::MenuItem& item, const QString& parent) {
    // The first cast that matches sets the class name, so an item of none of the four subclasses
    // is reported as plain MenuItem.
    QString kind = "MenuItem";
    if (dynamic_cast<const platform::QuitMenuItem*>(&item))
        kind = "QuitMenuItem";
    else if (dynamic_cast<const platform::PrefsMenuItem*>(&item))
        kind = "PrefsMenuItem";
    else if (dynamic_cast<const platform::AppleMenuItem*>(&item))
        kind = "AppleMenuItem";
    else if (dynamic_cast<const WindowMenuItem*>(&item))
        kind = "WindowMenuItem";
    // An empty field leaves two bars side by side, as in
    // "UntitledMenu5|FileRevert|Revert||off|MenuItem". The expected top-level rows begin with "|",
    // so the bar's own name is empty.
    return QStringList{
        parent, item.name(), item.text(), item.keyboardShortcut(), item.autoEnable() ? "on" : "off", kind}
        .join('|');
}

// Each item's row is appended before the walk enters its children, so a submenu's entries follow
// its title. For example, EditTransform's row comes before its two flip items. An item with no
// children adds only its own row.
void flatten(const platform::MenuItem& menu, QStringList& rows) {
    for (int i = 0; i < menu.count(); ++i) {
        const platform::MenuItemPtr item = menu.item(i);
        rows << describe(*item, menu.name());
        flatten(*item, rows);
    }
}

// The whole tree as the program builds it, parents before their children, in order.
const QStringList kExpectedTree = {
    "|UntitledMenu5|File||off|MenuItem",
    "UntitledMenu5|FileNew|New...|Cmd+N|on|MenuItem",
    "UntitledMenu5|FileOpen|Open...|Cmd+O|on|MenuItem",
    "UntitledMenu5|FileOpenRecent|Open Recent||on|MenuItem",
    "UntitledMenu5|UntitledMenu8|-||on|MenuItem",
    "UntitledMenu5|FileClose|Close|Cmd+W|off|MenuItem",
    "UntitledMenu5|FileSave|Save|Cmd+S|off|MenuItem",
    "UntitledMenu5|FileSaveAs|Save As...|Cmd+Shift+S|off|MenuItem",
    "UntitledMenu5|FileRevert|Revert||off|MenuItem",
    "UntitledMenu5|UntitledMenu7|-||on|MenuItem",
    "UntitledMenu5|FileExport|Export...||off|MenuItem",
    "UntitledMenu5|UntitledMenu6|-||on|MenuItem",
    "UntitledMenu5|FileQuit|Quit|Cmd+Q|on|QuitMenuItem",
    "UntitledMenu5|FilePrint|Print...|Cmd+P|on|MenuItem",
    "UntitledMenu5|FilePageSetup|Page Setup...|Cmd+Shift+P|on|MenuItem",
    "UntitledMenu5|FilePreferences|Preferences...||on|PrefsMenuItem",
    "|UntitledMenu1|Edit||off|MenuItem",
    "UntitledMenu1|EditUndo|Undo|Cmd+Z|off|MenuItem",
    "UntitledMenu1|EditRedo|Redo|Cmd+Shift+Z|off|MenuItem",
    "UntitledMenu1|UntitledMenu4|-||off|MenuItem",
    "UntitledMenu1|EditFade|Fade...|Cmd+Shift+F|off|MenuItem",
    "UntitledMenu1|UntitledMenu3|-||on|MenuItem",
    "UntitledMenu1|EditCut|Cut|Cmd+X|off|MenuItem",
    "UntitledMenu1|EditCopy|Copy|Cmd+C|off|MenuItem",
    "UntitledMenu1|EditPaste|Paste|Cmd+V|off|MenuItem",
    "UntitledMenu1|EditClear|Clear||off|MenuItem",
    "UntitledMenu1|EditSelectAll|Select All|Cmd+A|off|MenuItem",
    "UntitledMenu1|EditDeselect|Deselect|Cmd+D|off|MenuItem",
    "UntitledMenu1|UntitledSeparator0|-||on|MenuItem",
    "UntitledMenu1|EditTransform|Transform||off|MenuItem",
    "EditTransform|EditTransformFlipHorizontal|Flip Horizontal||off|MenuItem",
    "EditTransform|EditTransformFlipVertical|Flip Vertical||off|MenuItem",
    "UntitledMenu1|UntitledMenu2|-||on|MenuItem",
    "UntitledMenu1|EditZoomIn|Zoom In|Cmd+=|off|MenuItem",
    "UntitledMenu1|EditZoomOut|Zoom Out|Cmd+-|on|MenuItem",
    "|ImageMenu|Image||off|MenuItem",
    "ImageMenu|ImageBrightness|Brightness...||on|MenuItem",
    "ImageMenu|UntitledSeparator|-||on|MenuItem",
    "ImageMenu|ImageImageSize|Image Size...||off|MenuItem",
    "ImageMenu|ImageCanvasSize|Canvas Size...||off|MenuItem",
    "ImageMenu|ImageCrop|Crop||off|MenuItem",
    "ImageMenu|ImageRotateCanvas|Rotate Canvas||on|MenuItem",
    "ImageRotateCanvas|ImageRotate180|180 Degrees||off|MenuItem",
    "ImageRotateCanvas|ImageRotate90CW|90 Degrees CW||off|MenuItem",
    "ImageRotateCanvas|ImageRotate90CCW|90 Degrees CCW||off|MenuItem",
    "ImageRotateCanvas|ImageRotateArbitrary|Arbitrary...||off|MenuItem",
    "ImageRotateCanvas|UntitledMenu0|-||off|MenuItem",
    "ImageRotateCanvas|ImageFlipCanvasHorizontal|Flip Canvas Horizontal||on|MenuItem",
    "ImageRotateCanvas|ImageFlipCanvasVertical|Flip Canvas Vertical||on|MenuItem",
    "|WindowMenu|Window||off|WindowMenuItem",
    "WindowMenu|WindowMinimize|Minimize|Cmd+M|off|MenuItem",
    "WindowMenu|WindowZoom|Zoom||off|MenuItem",
    "WindowMenu|AppleAbout|About Tessivar||on|AppleMenuItem",
    "WindowMenu|UntitledMenu10|-||on|AppleMenuItem",
    "|Help|Help||on|MenuItem",
};

TEST(MenuBar1, BuildsEveryItemWithItsTextShortcutEnablingAndClass) {
    QStringList rows;
    flatten(MenuBar1(), rows);
    // The count is checked on its own, so a missing or extra item is reported directly. The loop
    // below then runs to the longer list, and value() returns an empty string past the end, so
    // surplus rows show up as mismatches instead of out-of-range reads.
    EXPECT_EQ(rows.size(), 55);
    for (int i = 0; i < std::max(rows.size(), kExpectedTree.size()); ++i)
        EXPECT_EQ(rows.value(i), kExpectedTree.value(i)) << "row " << i;
}

TEST(MenuBar1, IsOneSharedInstanceWhoseItemsAreFoundByNameAnywhere) {
    // MenuBar1() is a reference to the same object that sharedMenuBar1() holds.
    EXPECT_EQ(&MenuBar1(), sharedMenuBar1().get());
    const struct {
        const char* name;
        const char* text; // nullptr: no such item
    } lookups[] = {
        {"FileClose", "Close"},
        {"fileclose", "Close"},
        {"ImageRotate90CCW", "90 Degrees CCW"},
        {"EditTransformFlipVertical", "Flip Vertical"},
        {"UntitledMenu10", "-"},
        {"NoSuchItem", nullptr},
        {"", nullptr},
    };
    for (const auto& lookup : lookups) {
        // The lookups show that names match regardless of case ("fileclose" finds Close) and at
        // any depth (EditTransformFlipVertical sits inside a submenu). An unknown or empty name
        // yields a null pointer.
        const platform::MenuItemPtr item = menuItem(lookup.name);
        // A null item is compared as an empty string, and a null expected text as "", so the "no
        // such item" rows need no separate branch.
        EXPECT_EQ(item ? item->text() : QString(), lookup.text ? lookup.text : "") << lookup.name;
    }
    // The named accessor returns the same pointer as a lookup by name.
    EXPECT_EQ(FileClose(), menuItem("FileClose"));
    EXPECT_EQ(FileOpenRecent()->count(), 0);
    // Window is the fourth top-level title, which is index 3.
    EXPECT_EQ(windowMenu(), MenuBar1().item(3));
    EXPECT_EQ(MenuBar1().child("Help")->count(), 0);
    // The Window menu's title is an entry bound to no window.
    auto title = std::dynamic_pointer_cast<WindowMenuItem>(windowMenu());
    // dynamic_pointer_cast gives null unless the title really is a WindowMenuItem, and the ASSERT
    // stops the test before the null is dereferenced.
    ASSERT_NE(title, nullptr);
    EXPECT_FALSE(title->IsWindow(nullptr));
    EXPECT_EQ(title->associatedWindow(), nullptr);
}

// What a person sees on opening the File menu of a window's bar with one document open.
TEST_F(AppTest, FileMenuShowsEveryItemWithItsShortcut) {
    openDocument("Tom & Jerry");
    // The unique_ptr owns the bar that createMenuBar returns and deletes it when the test ends.
    std::unique_ptr<QMenuBar> bar(platform::createMenuBar(sharedMenuBar1()));
    QStringList titles;
    QMenu* file = nullptr;
    QMenu* window = nullptr;
    QMenu* help = nullptr;
    for (QAction* action : bar->actions()) {
        titles << action->text();
        if (action->text() == "&Help")
            help = action->menu();
        if (action->text() == "&File")
            file = action->menu();
        if (action->text() == "&Window")
            window = action->menu();
    }
    EXPECT_EQ(titles, QStringList({"&File", "&Edit", "&Image", "&Window", "&Help"})); // Alt and the initial
    // ASSERT rather than EXPECT, because the list lambda dereferences all three menus.
    ASSERT_TRUE(file && window && help);

    // Each menu is popped up before its actions are read and hidden afterwards. A separator
    // becomes "---", a shortcut is appended in Qt's own text form (the model's Cmd+N reads
    // Ctrl+N), and a disabled entry other than a separator gets " (off)", as in "Open Recent
    // (off)".
    const auto list = [](QMenu* menu) {
        menu->popup(QPoint(0, 0));
        QStringList rows;
        for (QAction* action : menu->actions()) {
            QString row = action->isSeparator() ? "---" : action->text();
            if (!action->shortcut().isEmpty())
                row += " " + action->shortcut().toString();
            if (!action->isSeparator() && !action->isEnabled())
                row += " (off)";
            rows << row;
        }
        menu->hide();
        return rows;
    };
    // The placeholder document enables nothing of its own; Close is the application's. With no
    // recent files, Open Recent has nothing to offer.
    const QStringList fileRows = list(file);
    EXPECT_EQ(fileRows.mid(0, 5),
              QStringList({"New... Ctrl+N", "Open... Ctrl+O", "Open Recent (off)", "---", "Close Ctrl+W"}));
    // Preferences and Quit end the menu, as on this desktop; About is under Help, not Window.
    EXPECT_EQ(fileRows.mid(9),
              QStringList({"Export...", "---", "Print... Ctrl+P", "Page Setup... Ctrl+Shift+P", "---",
                           "Preferences...", "---", "Quit Ctrl+Q"}));
    // Help holds only the About entry, framed by two separators.
    EXPECT_EQ(list(help).join(", ").toStdString(), "---, About Tessivar, ---");
    // A title with "&" is shown literally (Qt's menus need it doubled).
    const QStringList windowRows = list(window);
    // The Window menu ends with the open document's title, with its ampersand doubled.
    EXPECT_EQ(windowRows.last(), "Tom && Jerry");
    EXPECT_FALSE(windowRows.contains("About Tessivar"));
}

// Without a document only the application's own commands are enabled: nothing enabled waits for
// a window to handle it.
TEST_F(AppTest, WithoutADocumentOnlyCommandsThatActAreEnabled) {
    // EnableMenuItems runs first so the enabled states are current. A title with children is
    // counted if it is enabled and is always walked into. Only entries without children that are
    // neither disabled nor separators count as commands.
    const auto enabledCommands = [] {
        platform::EnableMenuItems();
        QStringList names;
        std::function<void(const platform::MenuItem&)> walk = [&](const platform::MenuItem& menu) {
            for (int i = 0; i < menu.count(); ++i) {
                const platform::MenuItemPtr item = menu.item(i);
                if (item->count() > 0) {
                    if (item->enabled())
                        names << item->name(); // a submenu title
                    walk(*item);
                } else if (item->enabled() && !item->isSeparator())
                    names << item->name();
            }
        };
        // Each top-level title is walked into rather than counted, so the bar's own titles never
        // appear in the result.
        for (int i = 0; i < MenuBar1().count(); ++i) // the bar's titles themselves stay usable
            walk(*MenuBar1().item(i));
        return names;
    };
    // With no document open, exactly these five remain enabled, listed in tree order.
    EXPECT_EQ(enabledCommands(),
              QStringList({"FileNew", "FileOpen", "FileQuit", "FilePreferences", "AppleAbout"}));

    openDocument("Doc");
    const QStringList withDocument = enabledCommands();
    // A containment check, not an equality check, so other commands that a document enables do not
    // fail it.
    for (const char* name : {"FilePrint", "FilePageSetup", "EditZoomOut", "ImageBrightness",
                             "ImageRotateCanvas", "ImageFlipCanvasHorizontal", "ImageFlipCanvasVertical"})
        EXPECT_TRUE(withDocument.contains(name)) << name;
}

} // namespace

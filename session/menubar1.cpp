/*
 * Builds the application's single menu bar once, on first use, and hands the same tree to every
 * caller. The tree is built in the constructor of a private MenuBar subclass: each UntitledN
 * method appends one top-level title through addMenu, then fills it through addRows from a table
 * of Row values. Each row's itemClass picks the platform item type through makeItem. Later lookups
 * go by item name through find or child and nothing is cached, so menuItem, FileClose and
 * FileOpenRecent search the tree on every call.
 */
#include "session/menubar1.h"

#include "session/windowmenuitem.h"

#include <QString>

#include <initializer_list>

using platform::MenuItem;
using platform::MenuItemPtr;

namespace {

// Selects the platform item type makeItem creates for a row; Row defaults to Plain.
enum class ItemClass { Plain, Quit, Prefs, Apple };

// One item as it is appended: "-" makes a separator; a submenu row names the submenu title it
// goes into (empty: straight into the menu).
struct Row {
    // The name the item is found by later; a submenu row must repeat its parent row's name
    // exactly.
    const char* name;
    // The shown text; "-" turns the item into a separator.
    const char* text;
    // Shortcut text, "" for none; it is never applied to a separator.
    const char* shortcut;
    bool autoEnable;
    ItemClass itemClass = ItemClass::Plain;
    // Empty means the row goes straight into the menu; only the first character is tested, so this
    // must never be null.
    const char* submenu = "";
};

// Quit, Prefs and Apple rows get their own platform subclasses; Plain, and any value the switch
// does not list, falls through to a plain MenuItem.
MenuItemPtr makeItem(ItemClass itemClass) {
    switch (itemClass) {
    case ItemClass::Quit:
        return std::make_shared<platform::QuitMenuItem>();
    case ItemClass::Prefs:
        return std::make_shared<platform::PrefsMenuItem>();
    case ItemClass::Apple:
        return std::make_shared<platform::AppleMenuItem>();
    case ItemClass::Plain:
        break;
    }
    return std::make_shared<MenuItem>();
}

// The one menu bar class: its constructor builds the whole tree, menu by menu.
class MenuBar1Tree : public platform::MenuBar {
public:
    // These calls run in the left-to-right order of the menus, because each addMenu appends its
    // title to the end of the bar.
    MenuBar1Tree() {
        Untitled1();
        Untitled2();
        Untitled3();
        Untitled4();
        Untitled6();
    }

private:
    // Sets the name, enabling mode and text, clears any shortcut, then appends the title to the
    // bar so the following addRows call can find it by name.
    void addMenu(const MenuItemPtr& title, const char* name, const char* text, bool autoEnable) {
        title->setName(name);
        title->setAutoEnable(autoEnable);
        title->setText(text);
        title->setKeyboardShortcut(QString());
        append(title);
    }

    // Appends the rows in order; each append finds its menu (and submenu) again by name.
    void addRows(const char* menuName, std::initializer_list<Row> rows) {
        for (const Row& row : rows) {
            MenuItemPtr item = makeItem(row.itemClass);
            item->setName(row.name);
            item->setAutoEnable(row.autoEnable);
            item->setText(row.text);
            // The text is set before this test because the "-" text is what makes the item a
            // separator; separators get no shortcut.
            if (!item->isSeparator())
                item->setKeyboardShortcut(row.shortcut);
            // The menu and submenu are looked up again for every row, so a submenu's own row must
            // be appended before any row that names it; for example, EditTransform comes before
            // its two flip rows.
            MenuItemPtr target = child(menuName);
            if (*row.submenu != '\0')
                target = target->child(row.submenu);
            target->append(item);
        }
    }

    // File menu of 15 rows. Quit and Preferences use their own item types through makeItem, and
    // every other row is plain.
    void Untitled1() {
        addMenu(std::make_shared<MenuItem>(), "UntitledMenu5", "File", false);
        addRows("UntitledMenu5", {
                                     {"FileNew", "New...", "Cmd+N", true},
                                     {"FileOpen", "Open...", "Cmd+O", true},
                                     {"FileOpenRecent", "Open Recent", "", true},
                                     {"UntitledMenu8", "-", "", true},
                                     {"FileClose", "Close", "Cmd+W", false},
                                     {"FileSave", "Save", "Cmd+S", false},
                                     {"FileSaveAs", "Save As...", "Cmd+Shift+S", false},
                                     {"FileRevert", "Revert", "", false},
                                     {"UntitledMenu7", "-", "", true},
                                     {"FileExport", "Export...", "", false},
                                     {"UntitledMenu6", "-", "", true},
                                     {"FileQuit", "Quit", "Cmd+Q", true, ItemClass::Quit},
                                     {"FilePrint", "Print...", "Cmd+P", true},
                                     {"FilePageSetup", "Page Setup...", "Cmd+Shift+P", true},
                                     {"FilePreferences", "Preferences...", "", true, ItemClass::Prefs},
                                 });
    }

    // Edit menu; the two flip rows are placed inside the EditTransform submenu instead of the menu
    // itself.
    void Untitled2() {
        addMenu(std::make_shared<MenuItem>(), "UntitledMenu1", "Edit", false);
        addRows("UntitledMenu1", {
                                     {"EditUndo", "Undo", "Cmd+Z", false},
                                     {"EditRedo", "Redo", "Cmd+Shift+Z", false},
                                     {"UntitledMenu4", "-", "", false},
                                     {"EditFade", "Fade...", "Cmd+Shift+F", false},
                                     {"UntitledMenu3", "-", "", true},
                                     {"EditCut", "Cut", "Cmd+X", false},
                                     {"EditCopy", "Copy", "Cmd+C", false},
                                     {"EditPaste", "Paste", "Cmd+V", false},
                                     {"EditClear", "Clear", "", false},
                                     {"EditSelectAll", "Select All", "Cmd+A", false},
                                     {"EditDeselect", "Deselect", "Cmd+D", false},
                                     {"UntitledSeparator0", "-", "", true},
                                     {"EditTransform", "Transform", "", false},
                                     {"EditTransformFlipHorizontal", "Flip Horizontal", "", false,
                                      ItemClass::Plain, "EditTransform"},
                                     {"EditTransformFlipVertical", "Flip Vertical", "", false,
                                      ItemClass::Plain, "EditTransform"},
                                     {"UntitledMenu2", "-", "", true},
                                     {"EditZoomIn", "Zoom In", "Cmd+=", false},
                                     {"EditZoomOut", "Zoom Out", "Cmd+-", true},
                                 });
    }

    void Untitled3() {
        addMenu(std::make_shared<MenuItem>(), "ImageMenu", "Image", false);
        // One constant, so the seven submenu rows below match the title row's name exactly.
        constexpr const char* rotate = "ImageRotateCanvas";
        addRows(
            "ImageMenu",
            {
                {"ImageBrightness", "Brightness...", "", true},
                {"UntitledSeparator", "-", "", true},
                {"ImageImageSize", "Image Size...", "", false},
                {"ImageCanvasSize", "Canvas Size...", "", false},
                {"ImageCrop", "Crop", "", false},
                {"ImageRotateCanvas", "Rotate Canvas", "", true},
                {"ImageRotate180", "180 Degrees", "", false, ItemClass::Plain, rotate},
                {"ImageRotate90CW", "90 Degrees CW", "", false, ItemClass::Plain, rotate},
                {"ImageRotate90CCW", "90 Degrees CCW", "", false, ItemClass::Plain, rotate},
                {"ImageRotateArbitrary", "Arbitrary...", "", false, ItemClass::Plain, rotate},
                {"UntitledMenu0", "-", "", false, ItemClass::Plain, rotate},
                {"ImageFlipCanvasHorizontal", "Flip Canvas Horizontal", "", true, ItemClass::Plain, rotate},
                {"ImageFlipCanvasVertical", "Flip Canvas Vertical", "", true, ItemClass::Plain, rotate},
            });
    }

    void Untitled4() {
        // The title is an entry bound to no window.
        addMenu(std::make_shared<WindowMenuItem>(), "WindowMenu", "Window", false);
        // The About row and the separator after it use the Apple item type, yet they stay ordinary
        // rows of the Window menu in this tree.
        addRows("WindowMenu", {
                                  {"WindowMinimize", "Minimize", "Cmd+M", false},
                                  {"WindowZoom", "Zoom", "", false},
                                  {"AppleAbout", "About Tessivar", "", true, ItemClass::Apple},
                                  {"UntitledMenu10", "-", "", true, ItemClass::Apple},
                              });
    }

    // Help has a title and no rows; it is the only top-level title created with autoEnable set to
    // true.
    void Untitled6() { addMenu(std::make_shared<MenuItem>(), "Help", "Help", true); }
};

} // namespace

// The static is created by the first call (the language runs this initialisation once, even when
// first calls overlap) and lives for the rest of the program; each call returns a copy of the same
// pointer.
std::shared_ptr<platform::MenuBar> sharedMenuBar1() {
    static const std::shared_ptr<platform::MenuBar> bar = std::make_shared<MenuBar1Tree>();
    return bar;
}

platform::MenuBar& MenuBar1() {
    return *sharedMenuBar1();
}

// The name must match a Row name in the tables above exactly; FileClose and FileOpenRecent depend
// on that.
platform::MenuItemPtr menuItem(const QString& name) {
    return MenuBar1().find(name);
}

platform::MenuItemPtr FileClose() {
    return menuItem("FileClose");
}

platform::MenuItemPtr FileOpenRecent() {
    return menuItem("FileOpenRecent");
}

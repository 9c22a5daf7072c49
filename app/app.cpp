#include "app/app.h"

#include "app/aboutbox.h"
#include "app/appicon.h"
#include "app/newpicturedialog.h"
#include "document/paintingwindow.h"
#include "platform/seams.h"
#include "platform/window.h"
#include "preferences/preferencesfile.h"
#include "preferences/preferenceswindow.h"
#include "session/menubar1.h"
#include "session/preferencesmodule.h"
#include "session/tessivarimages.h"
#include "session/tessivarmodule.h"
#include "session/windowmenuitem.h"

#include "tessivar_version.h"

#include <QApplication>
#include <QPointer>
#include <QScopedValueRollback>

using platform::Window;

namespace {

bool isDocumentWindow(const Window* window) {
    return qobject_cast<const PaintingWindow*>(window) != nullptr;
}

bool anyModalShowing() {
    for (int i = 0; i < Window::count(); ++i)
        if (Window::at(i)->isModal())
            return true;
    return false;
}

// What the user is told when the editor images cannot be loaded; missing is the file (or folder)
// that the loader could not read.
QString editorImagesFailure(const QString& missing) {
    const QString start = "Sorry, but Tessivar cannot start because ";
    const platform::FolderItem resources = TessivarModule::getResourcesFolder();
    if (resources.isNull())
        return start + "its folder \"Resources\" cannot be found.";
    if (!resources.isDirectory())
        return start + "its folder \"Resources\" is missing. It belongs at " + resources.absolutePath() + ".";
    const platform::FolderItem images = resources.child("Editor Images");
    if (!images.isDirectory())
        return start + "its folder \"Editor Images\" is missing. It belongs at " + images.absolutePath() +
               ".";
    return start + "the editor image \"" + missing + "\" is missing or cannot be read. It belongs in " +
           images.absolutePath() + ".";
}

} // namespace

App::App() {
    setMenuBar(sharedMenuBar1());
    addMenuHandler("FileNew", [this] { return _FileNew_Action(); });
    addMenuHandler("FileClose", [this] { return _FileClose_Action(); });
    addMenuHandler("FileOpen", [this] { return _FileOpen_Action(); });
    addMenuHandler("FileQuit", [this] { return _FileQuit_Action(); });
    addMenuHandler("AppleAbout", [this] { return _AppleAbout_Action(); });
    addMenuHandler("FilePreferences", [this] { return _FilePreferences_Action(); });
}

QString App::LongVersion() {
    return QStringLiteral(TESSIVAR_LONG_VERSION);
}

App* theApp() {
    return dynamic_cast<App*>(platform::Application::instance());
}

// --- Events ---------------------------------------------------------------------------------------

void App::eventOpen() {
    QString missing;
    if (!TessivarImages::loadEditorImages(&missing)) {
        // Nothing of the program can be drawn without them: say what is missing and stop before
        // any window or preference is touched.
        TessivarImages::reset();
        startUpFailed_ = true;
        platform::MsgBox(editorImagesFailure(missing));
        quit();
        return;
    }
    if (qApp)
        QApplication::setWindowIcon(appIcon(TessivarImages::appIcon64));
    {
        // A message about the preferences lets the application be activated while it is up:
        // start-up makes the blank document, not the activation.
        const QScopedValueRollback<bool> startingUp(startingUp_, true);
        PreferencesModule::loadPreferences();
    }
    preferencesLoaded_ = true;
    refillRecentItemsMenu();
    if (PreferencesModule::pCreateNewImageAtStartup == 1)
        performFileNewCommand(false);
}

void App::eventActivate() {
    senseDocumentKeys();
    newDocumentWhenNoneIsOpen();
}

void App::eventReopen() {
    // Started again: what start-up does, then the program comes forward.
    newDocumentWhenNoneIsOpen();
    platform::Application::eventReopen();
}

void App::newDocumentWhenNoneIsOpen() {
    // A document made behind a modal dialog would take the number the dialog is proposing.
    if (startUpFailed_ || startingUp_ || anyModalShowing())
        return;
    for (int i = 0; i < Window::count(); ++i)
        if (isDocumentWindow(Window::at(i)))
            return;
    if (PreferencesModule::pCreateNewImageAtStartup == 1)
        performFileNewCommand(false);
}

void App::eventDeactivate() {
    senseDocumentKeys();
}

void App::senseDocumentKeys() {
    for (int i = 0; i < Window::count(); ++i)
        if (auto* document = qobject_cast<PaintingWindow*>(Window::at(i)))
            document->senseTemporaryToolNow();
}

void App::eventEnableMenuItems() {
    if (const platform::MenuItemPtr close = FileClose())
        close->setEnabled(Window::count() >= 1);
}

void App::eventClose() {
    if (preferencesLoaded_)
        PreferencesModule::savePreferences();
}

// --- Menu handlers --------------------------------------------------------------------------------

bool App::_FileNew_Action() {
    performFileNewCommand(true);
    return false;
}

bool App::_FileClose_Action() {
    for (int i = 0; i < Window::count(); ++i) {
        if (Window* window = Window::at(i); isDocumentWindow(window)) {
            window->close();
            return true;
        }
    }
    return false;
}

bool App::_FileOpen_Action() {
    performFileOpenCommand();
    return false;
}

bool App::_FileQuit_Action() {
    TessivarModule::quitCancelled = false;
    while (Window::count() >= 1) {
        QPointer<Window> front = Window::at(0);
        const bool document = isDocumentWindow(front);
        const bool closed = front->close(true);
        if (document && TessivarModule::quitCancelled)
            return true;
        // A window that stays open would be asked again for ever: it stops the quit instead.
        if (!closed && front && !front->isClosed())
            return true;
    }
    return false;
}

bool App::_AppleAbout_Action() {
    aboutBox()->show();
    return false;
}

bool App::_FilePreferences_Action() {
    showPreferencesWindow();
    return false;
}

// --- New documents --------------------------------------------------------------------------------

void App::performFileNewCommand(bool showDialog) {
    if (showDialog) {
        // Only OK says yes: a dialog closed any other way must not reuse an earlier answer.
        TessivarModule::continueWithNewPicture = false;
        newPictureDialog()->showModal();
        if (!TessivarModule::continueWithNewPicture)
            return;
    } else {
        TessivarModule::newPictureWidth = PreferencesModule::pNewImageSizeW;
        TessivarModule::newPictureHeight = PreferencesModule::pNewImageSizeH;
        TessivarModule::newPictureName =
            "Untitled " + QString::number(TessivarModule::numberOfWindowsCreated + 1);
    }
    PaintingWindow* window = Window::create<PaintingWindow>();
    if (window->isClosed())
        return;
    window->setTitle(TessivarModule::newPictureName);
    ++TessivarModule::numberOfWindowsCreated;
    appendWindowMenuEntry(*window);
}

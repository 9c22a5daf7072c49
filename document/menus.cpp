// The document window's menu handlers and its menu enabling.
#include "document/menuenabling.h"
#include "document/paintingwindow.h"
#include "document/subsystemhooks.h"
#include "session/handlerguard.h"
#include "session/menubar1.h"
#include "session/tessivarmodule.h"
#include "session/windowmenuitem.h"

#include "platform/clipboard.h"

namespace {

using Handler = bool (PaintingWindow::*)();

struct Binding {
    const char* item;
    Handler handler;
};

// The document window's own items; the subsystems add theirs through their hook.
constexpr Binding kBindings[] = {
    {"EditUndo", &PaintingWindow::_EditUndo_Action},
    {"EditRedo", &PaintingWindow::_EditRedo_Action},
    {"EditZoomIn", &PaintingWindow::_EditZoomIn_Action},
    {"EditZoomOut", &PaintingWindow::_EditZoomOut_Action},
    {"WindowZoom", &PaintingWindow::_WindowZoom_Action},
    {"WindowMinimize", &PaintingWindow::_WindowMinimize_Action},
};

// The state shown and the one before it, the pair that Fade blends.
bool shownStatesSameSize(const PaintingWindow& w) {
    const int shown = w.currentUndoState;
    if (shown < 2 || size_t(shown) >= w.history.size() || !w.history[size_t(shown)] ||
        !w.history[size_t(shown - 1)])
        return false;
    const StatePicture& current = w.history[size_t(shown)]->statePicture;
    const StatePicture& before = w.history[size_t(shown - 1)]->statePicture;
    return current && before && current.width() == before.width() && current.height() == before.height();
}

} // namespace

void PaintingWindow::addMenuHandlers() {
    for (const Binding& binding : kBindings)
        addMenuHandler(QString::fromLatin1(binding.item),
                       [this, h = binding.handler] { return (this->*h)(); });
    subsystemHooks().addMenuHandlers(*this);
}

void PaintingWindow::eventEnableMenuItems() {
    TessivarModule::guardHandler(QStringLiteral("Exception at PaintingWindow.enablemenuitems"), [&] {
        const menuenabling::Input in{
            .currentUndoState = currentUndoState,
            .lastState = int(history.size()) - 1,
            .shownStatesSameSize = shownStatesSameSize(*this),
            .selectionExists = selectionExists,
            .marchingAntsHidden = marchingAntsShouldBeHidden,
            .selectionWidth = selectionWidth,
            .selectionHeight = selectionHeight,
            .zoom = currentZoom,
            .unsavedChanges = changesHaveBeenMadeSinceFileWasLastSaved,
            .fileExists = !associatedFile.isNull() && associatedFile.exists(),
            .collapsed = collapsed(),
            .clipboardHasPicture = platform::ClipboardHasPicture(),
        };
        for (const auto& [name, enabled] : menuenabling::decide(in))
            if (const platform::MenuItemPtr item = menuItem(name))
                item->setEnabled(enabled);
        if (changesHaveBeenMadeSinceFileWasLastSaved)
            isNoLongerABlankNewDocument = true;

        // The Window menu's entry of the front document window carries the check mark; with
        // another kind of window in front the marks stay as they are.
        if (auto* front = dynamic_cast<PaintingWindow*>(platform::Window::front()))
            checkWindowMenuEntries(front);
    });
}

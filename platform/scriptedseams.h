#pragma once

#include "platform/seams.h"

#include <QStringList>

#include <deque>
#include <functional>

namespace platform {

// Seams for tests: message boxes are collected as text, modal showings run a script (which sets
// fields and presses buttons through their handlers), dialogs and menus give queued answers, and
// the screen is fixed. Install with ScopedSeams.
class ScriptedSeams : public Seams {
public:
    QStringList messages;

    // Run in turn by each modal showing; an empty queue closes the window at once (the caller's
    // Window::showModal closes a window the script leaves open).
    std::deque<std::function<void(Window&)>> modalScripts;
    int modalShowings = 0;

    // Paths the open and save dialogs return in turn; an empty path or an empty queue cancels.
    QStringList openAnswers;
    QStringList saveAnswers;
    std::vector<OpenFileRequest> openRequests;
    std::vector<SaveFileRequest> saveRequests;

    // The colour the picker returns; nothing: cancelled.
    std::deque<std::optional<Color>> colorAnswers;
    QStringList colorPrompts;

    // Row indexes the pop-up menus choose (-1: dismissed); an empty queue dismisses.
    std::deque<int> menuChoices;
    std::vector<QStringList> menusShown;

    QRect screen{0, 0, 1280, 800};

    // Run in turn by each page setup and each print dialog: a script may change the printer (its
    // page, its output file) and returns whether the dialog was confirmed; an empty queue cancels.
    std::deque<std::function<bool(QPrinter&)>> pageSetupScripts;
    std::deque<std::function<bool(QPrinter&)>> printScripts;
    int pageSetupShowings = 0;
    int printShowings = 0;

    void msgBox(const QString& text) override;
    void runModal(Window& window, Window* parent) override;
    std::optional<QString> openFile(const OpenFileRequest& request, Window* parent) override;
    std::optional<QString> saveFile(const SaveFileRequest& request, Window* parent) override;
    bool selectColor(Color& color, const QString& prompt) override;
    int popUpMenu(const QStringList& rows, QPoint globalPos) override;
    QRect availableGeometry(const Window* window) override;
    bool pageSetupDialog(QPrinter& printer) override;
    bool printDialog(QPrinter& printer) override;
};

} // namespace platform

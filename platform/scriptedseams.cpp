/*
 * Test seams that record each request and answer from queues the test fills, popping one answer
 * per call. When a queue is empty, each helper returns a fallback that reads as cancelled or
 * dismissed: nothing for paths and colours, -1 for menus, false for printer dialogs, and no script
 * for modal showings.
 */
#include "platform/scriptedseams.h"

namespace platform {

namespace {

// Moves the front out and pops it; on an empty queue the fallback is returned and the queue stays
// untouched.
template <class T> T takeFront(std::deque<T>& queue, T fallback) {
    if (queue.empty())
        return fallback;
    T value = std::move(queue.front());
    queue.pop_front();
    return value;
}

std::optional<QString> takePath(QStringList& answers) {
    if (answers.isEmpty())
        return std::nullopt;
    const QString path = answers.takeFirst();
    // A queued empty string stands for a cancelled dialog, and it is still consumed.
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

bool runPrinterScript(std::deque<std::function<bool(QPrinter&)>>& scripts, QPrinter& printer) {
    auto script = takeFront<std::function<bool(QPrinter&)>>(scripts, {});
    // A default-constructed, empty function counts as cancelled, the same as an exhausted queue.
    return script && script(printer);
}

} // namespace

void ScriptedSeams::msgBox(const QString& text) {
    messages << text;
}

void ScriptedSeams::runModal(Window& window, Window* parent) {
    (void)parent;
    ++modalShowings;
    auto script = takeFront<std::function<void(Window&)>>(modalScripts, {});
    if (script)
        script(window);
}

std::optional<QString> ScriptedSeams::openFile(const OpenFileRequest& request, Window* parent) {
    (void)parent;
    openRequests.push_back(request);
    return takePath(openAnswers);
}

std::optional<QString> ScriptedSeams::saveFile(const SaveFileRequest& request, Window* parent) {
    (void)parent;
    saveRequests.push_back(request);
    return takePath(saveAnswers);
}

bool ScriptedSeams::selectColor(Color& color, const QString& prompt) {
    colorPrompts << prompt;
    const std::optional<Color> answer = takeFront<std::optional<Color>>(colorAnswers, std::nullopt);
    if (!answer)
        return false;
    color = *answer;
    return true;
}

int ScriptedSeams::popUpMenu(const QStringList& rows, QPoint globalPos) {
    (void)globalPos;
    menusShown.push_back(rows);
    return takeFront(menuChoices, -1);
}

QRect ScriptedSeams::availableGeometry(const Window* window) {
    (void)window;
    return screen;
}

bool ScriptedSeams::pageSetupDialog(QPrinter& printer) {
    ++pageSetupShowings;
    return runPrinterScript(pageSetupScripts, printer);
}

bool ScriptedSeams::printDialog(QPrinter& printer) {
    ++printShowings;
    return runPrinterScript(printScripts, printer);
}

} // namespace platform

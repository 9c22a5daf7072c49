#pragma once

#include <QString>

#include <utility>
#include <vector>

// Which of the document window's menu items are enabled, decided from the document's state.
namespace menuenabling {

struct Input {
    int currentUndoState = 0;
    int lastState = 0;                // the history's last index
    bool shownStatesSameSize = false; // the pictures of the states at currentUndoState and the one before
    bool selectionExists = false;
    bool marchingAntsHidden = false;
    int selectionWidth = 0;
    int selectionHeight = 0;
    double zoom = 1.0;
    bool unsavedChanges = false;
    bool fileExists = false; // the document has a file and it exists
    bool collapsed = false;
    bool clipboardHasPicture = false;
};

// The items to set, in order, each with its state. Crop, Save and Minimize are only ever enabled
// here: while their conditions fail they are left out, so they stay disabled.
std::vector<std::pair<QString, bool>> decide(const Input& in);

} // namespace menuenabling

/*
 * Holds the one save-changes prompt that closing document windows call, replaceable at run time.
 */
#include "document/savechangesprompt.h"

std::function<void(PaintingWindow&)>& saveChangesPrompt() {
    static std::function<void(PaintingWindow&)> prompt;
    return prompt;
}

#include "document/savechangesprompt.h"

std::function<void(PaintingWindow&)>& saveChangesPrompt() {
    static std::function<void(PaintingWindow&)> prompt = [](PaintingWindow& window) {
        showSaveChangesPrompt(window);
    };
    return prompt;
}

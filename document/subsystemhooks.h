#pragma once

#include <QString>

#include <functional>

class PaintingWindow;

// The document window's ways up into the subsystems above document/ (tools/, files/, commands/):
// their PaintingWindow members are linked above this floor, so document/ code reaches them only
// through this table. The program fills it in once at start-up, before the first window opens.
struct SubsystemHooks {
    // The tool, palette and thickness controls' events, and the subsystems' menu handlers.
    std::function<void(PaintingWindow&)> bindEvents;
    std::function<void(PaintingWindow&)> addMenuHandlers;
    std::function<bool(PaintingWindow&, const QString& key)> keyDown;
    std::function<void(PaintingWindow&, const QString& toolName)> setSelectedToolTo;
    std::function<bool(PaintingWindow&, bool saveAs)> performFileSaveOperation;
    std::function<void(PaintingWindow&)> updateMarqueeOnCanvas;
    std::function<void(PaintingWindow&)> performDeselectAction;
    std::function<void(PaintingWindow&, int x, int y)> determineCursorPositionAdjustedForScrolling;
};

SubsystemHooks& subsystemHooks();

#pragma once

#include "platform/picture.h"

#include <QPointer>

class PaintingWindow;

// One undo step: the document picture (with a held selection picture drawn in at its place) and
// the selection flag and rectangle. Once made it never changes.
class HistoryState {
public:
    explicit HistoryState(PaintingWindow& window);

    // Puts the state back into its window.
    void restore();

    platform::PicturePtr statePicture;
    int selectionLeft = 0;
    int selectionTop = 0;
    int selectionWidth = 0;
    int selectionHeight = 0;
    int selectionBottom = 0;
    int selectionRight = 0;
    bool selectionExists = false;
    QPointer<PaintingWindow> ParentWindow; // refers back without owning
};

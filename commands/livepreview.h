#pragma once

#include "document/paintingwindow.h"

#include <QImage>
#include <QRect>

// The live previews of the brightness and fade dialogs. A preview starts from the picture the user
// sees when the command starts (the document picture and a floating selection over it), writes
// each step into the document picture (or into the floating picture) in place, and can put back
// exactly what was shown.
struct PaintingWindow::ImageCommandPreview {
    enum class Kind { Brightness, Fade };
    Kind kind = Kind::Brightness;

    // Pixels of p in `area` as they were shown; written back on Cancel.
    QImage shownPixels;
    QRect area;
    bool documentWritten = false;

    // A floating selection picture is shown over p and is not part of it: the preview writes into a
    // copy put in its place (Brightness: only there), and Cancel puts the one shown back.
    bool floating = false;
    PicturePtr shownSelection;
    PicturePtr workingSelection;

    // Fade: the two pictures blended (the state shown and the one before it), shared with the
    // history and only read, and where they differ.
    PicturePtr older;
    PicturePtr newer;
    QRect changed;
    bool wholePictureBlended = false;
};

namespace commands {

// Whether the selection picture floats above the document picture: it is drawn over the canvas and
// is not part of p (pasted, lifted or moved with the move-float tool).
bool selectionFloats(const PaintingWindow& window);

// Start a preview session on the window (a running one is kept). False when it cannot start: no
// memory for the copy of what is shown, or, for the fade, no state before the one shown or states
// of another size.
bool beginBrightnessPreview(PaintingWindow& window);
bool beginFadePreview(PaintingWindow& window);

// One step: the picture shown at the start with the brightness of the slider value (0..100), or
// the state before the one shown blended with it at the opacity (0..100). Redraws the view.
void previewBrightness(PaintingWindow& window, int sliderValue);
void previewFade(PaintingWindow& window, int opacity);

// Ends the session. Cancel puts back every pixel that was shown, the floating selection included;
// keep leaves the last step in place.
void cancelPreview(PaintingWindow& window);
void keepPreview(PaintingWindow& window);

} // namespace commands

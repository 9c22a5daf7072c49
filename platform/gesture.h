#pragma once

namespace platform {

// Whether a canvas holds the mouse: a press it accepted has not been released yet. Key commands
// and menu shortcuts wait while one is in progress, so that nothing changes the picture, the
// selection or the tool under a gesture.
bool canvasGestureInProgress();

} // namespace platform

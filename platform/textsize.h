#pragma once

#include <QFont>

class QWidget;

namespace platform {

class Control;

// Text sizes in the layout tables are pixels at the standard 96 dots per inch with the desktop's
// own font size. Shown, they follow the user's choices: a larger application font or a higher font
// resolution makes them larger alike.

// How many times larger than the tables' text is shown now: 1 at the standard settings.
double textScale();
// font at the size a table gives in pixels (0 leaves the size alone), in points.
QFont sizedFont(QFont font, int tablePixels);
// The table's size of a font given by sizedFont.
int tableTextSize(const QFont& font);

// How many times larger than its box the text of a control's widget needs (the larger of width and
// height); 0 for a control without text. Above 1 the text is cut.
double textOverflow(const QWidget* widget);

} // namespace platform

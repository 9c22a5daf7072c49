#pragma once

#include "platform/color.h"

#include <QString>

// How a colour is called to a person who cannot see it: its everyday name when it is one of the
// basic colours, else its hex value ("#8C4600").
namespace colournames {

QString hex(platform::Color colour);
QString name(platform::Color colour);
// The name, followed by the hex value when the name is a word: "Red, #FF0000".
QString spoken(platform::Color colour);

} // namespace colournames

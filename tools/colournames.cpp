/*
 * Names colours for people who hear them rather than see them. A colour equal to one of the
 * eighteen entries of kBasic takes that entry's name, and any other colour takes its uppercase hex
 * form. name() checks the table in order and falls back to hex(). spoken() builds on name() and
 * adds the hex value only after a word.
 */
#include "tools/colournames.h"

namespace colournames {

namespace {

struct Named {
    platform::Color colour;
    const char* name;
};

constexpr Named kBasic[] = {
    {platform::RGB(0, 0, 0), "Black"},        {platform::RGB(255, 255, 255), "White"},
    {platform::RGB(128, 128, 128), "Grey"},   {platform::RGB(192, 192, 192), "Light grey"},
    {platform::RGB(64, 64, 64), "Dark grey"}, {platform::RGB(255, 0, 0), "Red"},
    {platform::RGB(0, 255, 0), "Green"},      {platform::RGB(0, 0, 255), "Blue"},
    {platform::RGB(255, 255, 0), "Yellow"},   {platform::RGB(0, 255, 255), "Cyan"},
    {platform::RGB(255, 0, 255), "Magenta"},  {platform::RGB(255, 128, 0), "Orange"},
    {platform::RGB(128, 0, 0), "Maroon"},     {platform::RGB(0, 128, 0), "Dark green"},
    {platform::RGB(0, 0, 128), "Navy"},       {platform::RGB(128, 128, 0), "Olive"},
    {platform::RGB(128, 0, 128), "Purple"},   {platform::RGB(0, 128, 128), "Teal"},
};

} // namespace

QString hex(platform::Color colour) {
    // Each channel becomes two zero-padded hex digits, then the whole string is uppercased. For
    // example, RGB(10, 200, 255) gives "#0AC8FF".
    return QStringLiteral("#%1%2%3")
        .arg(colour.red, 2, 16, QLatin1Char('0'))
        .arg(colour.green, 2, 16, QLatin1Char('0'))
        .arg(colour.blue, 2, 16, QLatin1Char('0'))
        .toUpper();
}

QString name(platform::Color colour) {
    for (const Named& basic : kBasic)
        if (basic.colour == colour)
            return QString::fromLatin1(basic.name);
    return hex(colour);
}

QString spoken(platform::Color colour) {
    const QString called = name(colour);
    // An unnamed colour's name is already its hex value, so the '#' test keeps that value from
    // being said twice.
    return called.startsWith(QLatin1Char('#')) ? called : called + QStringLiteral(", ") + hex(colour);
}

} // namespace colournames

/*
 * Keeps the sixteen preferences the preferences file holds and turns each value into file text and
 * back. Integer entries point at their PreferencesModule variable and carry a minimum and maximum.
 * The angle and format entries name no variable, so preferenceValueText and assignPreferenceValue
 * reach pDegreesToRotate and pDefaultImageFileFormat by kind. A value is checked in full before it
 * is stored, so a refused line leaves the property as it was.
 */
#include "preferences/preferenceentries.h"

#include "platform/text.h"
#include "session/preferencesmodule.h"

#include <array>
#include <cmath>
#include <limits>

namespace PreferencesModule {

namespace {

using Kind = PreferenceEntry::Kind;

// The preferences window clamps the new-image sides to this same 2047; if the two differ, a size
// typed in the window could be refused at the next load.
constexpr int kLargestSize = 2047;
constexpr int kIntMax = std::numeric_limits<int>::max();

// A file line is matched to the first entry whose key ends it, letter case ignored, so no key may
// end another key.
const std::array<PreferenceEntry, 16> kEntries{{
    {"pCreateNewImageAtStartup", Kind::Integer, &pCreateNewImageAtStartup, 0, 1},
    {"pCurrentBackgroundColorB", Kind::Integer, &pCurrentBackgroundColorB, 0, 255},
    {"pCurrentBackgroundColorG", Kind::Integer, &pCurrentBackgroundColorG, 0, 255},
    {"pCurrentBackgroundColorR", Kind::Integer, &pCurrentBackgroundColorR, 0, 255},
    {"pCurrentForegroundColorB", Kind::Integer, &pCurrentForegroundColorB, 0, 255},
    {"pCurrentForegroundColorG", Kind::Integer, &pCurrentForegroundColorG, 0, 255},
    {"pCurrentForegroundColorR", Kind::Integer, &pCurrentForegroundColorR, 0, 255},
    {"pCurrentToolThickness", Kind::Integer, &pCurrentToolThickness, 1, 12},
    {"pDefaultImageFileFormat", Kind::Format},
    {"pDegreesToRotate", Kind::Angle},
    {"pFadeOpacity", Kind::Integer, &pFadeOpacity, 0, 100},
    {"pMaintainProportionsWhenChangingImageSize", Kind::Integer, &pMaintainProportionsWhenChangingImageSize,
     0, 1},
    {"pMaximumHistoryStates", Kind::Integer, &pMaximumHistoryStates, 1, kIntMax},
    {"pNewImageSizeH", Kind::Integer, &pNewImageSizeH, 1, kLargestSize},
    {"pNewImageSizeW", Kind::Integer, &pNewImageSizeW, 1, kLargestSize},
    {"pRotateCW", Kind::Integer, &pRotateCW, 0, 1},
}};

// These must match the stored texts of the preferences window's format rows, or its popup selects
// no row for a loaded format.
const char* const kFormats[] = {"png", "tif", "jpg", "pict"};

// Whether the text starts with a number as Val reads it; Val reads anything else as 0, which
// would pass for a real value.
bool startsWithNumber(const QString& text) {
    // Traced: " -.5" passes (space skipped, sign, dot, then 5); "abc", "-" and "." fail.
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    if (i < text.size() && text[i] == u'.')
        ++i;
    // QChar::isDigit also accepts digits of other scripts, so the code check keeps only 0 to 9.
    return i < text.size() && text[i].isDigit() && text[i].unicode() < 128;
}

} // namespace

std::span<const PreferenceEntry> preferenceEntries() {
    return kEntries;
}

bool isImageFileFormat(const QString& format) {
    for (const char* known : kFormats) {
        if (platform::textEquals(format, QLatin1String(known)))
            return true;
    }
    return false;
}

QString preferenceValueText(const PreferenceEntry& entry) {
    switch (entry.kind) {
    case Kind::Integer:
        return QString::number(*entry.integer);
    case Kind::Angle:
        return platform::Str(pDegreesToRotate);
    case Kind::Format:
        return pDefaultImageFileFormat;
    }
    // Reached only for a kind outside the enum; the line is then written as "=key".
    return {};
}

bool assignPreferenceValue(const PreferenceEntry& entry, const QString& valueText) {
    if (entry.kind == Kind::Format) {
        if (!isImageFileFormat(valueText))
            return false;
        // Lowered so that, for example, "PNG" is stored as "png" like the other stored texts.
        pDefaultImageFileFormat = valueText.toLower();
        return true;
    }
    // Without this, "abc" would read as 0, a usable value for pRotateCW.
    if (!startsWithNumber(valueText))
        return false;
    const double value = platform::Val(valueText);
    if (entry.kind == Kind::Angle) {
        // pDegreesToRotate keeps the default that readPreferencesLines set before reading.
        if (!std::isfinite(value))
            return false;
        pDegreesToRotate = value;
        return true;
    }
    // A number past the 32-bit range is no value of this program's (toInt would saturate it).
    if (!(value > double(std::numeric_limits<int>::min()) - 1 && value < double(kIntMax) + 1))
        return false;
    // Example: "300" for pCurrentBackgroundColorR passes the 32-bit check but is past 255, so it
    // is refused.
    const int integer = platform::toInt(value);
    if (integer < entry.minimum || integer > entry.maximum)
        return false;
    *entry.integer = integer;
    return true;
}

} // namespace PreferencesModule

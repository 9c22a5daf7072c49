#pragma once

#include <QString>

#include <span>

namespace PreferencesModule {

// One preference as the preferences file stores it: its key (the property's name) and where its
// value lives. Integers carry the range the program keeps them in.
struct PreferenceEntry {
    enum class Kind { Integer, Angle, Format };

    const char* key;
    Kind kind;
    int* integer = nullptr; // Kind::Integer only
    int minimum = 0;
    int maximum = 0;
};

// The sixteen preferences in the order of the file (alphabetical by key, letter case ignored).
std::span<const PreferenceEntry> preferenceEntries();

// The value as the file holds it: integers in decimal, the angle as its shortest exact text, the
// format as its text.
QString preferenceValueText(const PreferenceEntry& entry);

// Stores the value read from the file when it is one the program can use (a number in range, a
// finite angle, one of the four formats); returns false and leaves the property alone otherwise.
bool assignPreferenceValue(const PreferenceEntry& entry, const QString& valueText);

// The four formats of Save and Save As, as stored: "png", "tif", "jpg", "pict".
bool isImageFileFormat(const QString& format);

} // namespace PreferencesModule

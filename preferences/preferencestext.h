#pragma once

#include <QString>
#include <QStringList>

namespace PreferencesModule {

// With side 3, the part of the text before its first "=", trimmed; a text without "=" comes back
// as it is. No other side is used.
QString leftOrRightOfEqualsSign(const QString& text, int side);

// The application's long version text, the first line of the preferences file before
// "=tessivarVersion".
QString longVersion();

// The preferences file as written: the version line, one "value=key" line per preference in the
// file's order, "RecentItems:" and the ten recent paths (empty lines for empty slots).
QStringList preferencesFileLines();

struct PreferencesReading {
    bool sameVersion = false;
    // Lines that name no preference, in file order.
    QStringList unknownLines;
};

// Reads the lines of a preferences file into the preferences. A file of another version gives the
// defaults. In a file of this version, every preference that is missing or holds a value the
// program cannot use keeps its default, and the recent list keeps only absolute paths, each once,
// newest first.
PreferencesReading readPreferencesLines(const QStringList& lines);

} // namespace PreferencesModule

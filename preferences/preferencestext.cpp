#include "preferences/preferencestext.h"

#include "platform/text.h"
#include "preferences/preferenceentries.h"
#include "session/preferencesmodule.h"

#include "tessivar_version.h"

#include <QDir>

#include <array>

namespace PreferencesModule {

namespace {

const QString kVersionKey = QStringLiteral("tessivarVersion");
const QString kRecentItemsMarker = QStringLiteral("RecentItems:");

bool isSkipped(const QString& line) {
    return line.isEmpty() || line.startsWith(QLatin1String("//")) || line.startsWith(u'\'');
}

const PreferenceEntry* entryForLine(const QString& line) {
    for (const PreferenceEntry& entry : preferenceEntries()) {
        if (line.endsWith(QLatin1String(entry.key), Qt::CaseInsensitive))
            return &entry;
    }
    return nullptr;
}

bool holdsLineBreak(const QString& path) {
    return path.contains(u'\n') || path.contains(u'\r');
}

// A path the Open Recent menu can offer: absolute and on one line.
bool isUsableRecentPath(const QString& path) {
    return !path.isEmpty() && !holdsLineBreak(path) && QDir::isAbsolutePath(path);
}

// Fills the readPaths with the usable paths in order, each once, then empty readPaths.
void setRecentItems(const std::array<QString, kRecentItemCount>& readPaths) {
    recentItems.fill(QString());
    int next = 0;
    for (const QString& path : readPaths) {
        if (!isUsableRecentPath(path))
            continue;
        // File names on Linux are case-sensitive: only the same path is a duplicate.
        bool duplicate = false;
        for (int i = 0; i < next && !duplicate; ++i)
            duplicate = recentItems[i] == path;
        if (!duplicate)
            recentItems[next++] = path;
    }
}

} // namespace

QString leftOrRightOfEqualsSign(const QString& text, int side) {
    (void)side; // only the left side is ever asked for
    const qsizetype equals = text.indexOf(u'=');
    if (equals < 0)
        return text;
    return text.left(equals).trimmed();
}

QString longVersion() {
    return QStringLiteral(TESSIVAR_LONG_VERSION);
}

QStringList preferencesFileLines() {
    QStringList lines;
    lines << longVersion() + u'=' + kVersionKey;
    for (const PreferenceEntry& entry : preferenceEntries())
        lines << preferenceValueText(entry) + u'=' + QLatin1String(entry.key);
    lines << kRecentItemsMarker;
    // A path with a line break would shift every line after it; it cannot be kept in this file.
    int written = 0;
    for (const QString& path : recentItems) {
        if (!path.isEmpty() && !holdsLineBreak(path)) {
            lines << path;
            ++written;
        }
    }
    for (; written < kRecentItemCount; ++written)
        lines << QString();
    return lines;
}

PreferencesReading readPreferencesLines(const QStringList& lines) {
    PreferencesReading reading;
    loadDefaultPreferences();
    const QString firstLine = lines.value(0);
    if (!platform::textEquals(leftOrRightOfEqualsSign(firstLine, 3), longVersion()))
        return reading;
    reading.sameVersion = true;

    std::array<QString, kRecentItemCount> readPaths;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (isSkipped(line))
            continue;
        if (const PreferenceEntry* entry = entryForLine(line)) {
            assignPreferenceValue(*entry, leftOrRightOfEqualsSign(line, 3));
        } else if (line.startsWith(QLatin1String("0="))) {
            continue; // a zero for a preference this version does not know
        } else if (platform::textEquals(line, kRecentItemsMarker)) {
            for (QString& slot : readPaths)
                slot = lines.value(++i); // empty past the end of the file
        } else {
            reading.unknownLines << line;
        }
    }
    setRecentItems(readPaths);
    return reading;
}

} // namespace PreferencesModule

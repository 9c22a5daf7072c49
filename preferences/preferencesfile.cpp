/*
 * Reads and writes the preferences file and the palette file in the platform's preferences folder.
 * loadPreferences hands the lines to readPreferencesLines, which sets the defaults itself, and
 * shows messages for a few unknown lines; a file that exists but cannot be read gives the defaults
 * and a message. The palette is loaded in each case. savePreferences writes both files one after
 * the other and ignores whether either write succeeded.
 */
#include "preferences/preferencesfile.h"

#include "platform/folderitem.h"
#include "platform/seams.h"
#include "preferences/backupcopy.h"
#include "preferences/palettefile.h"
#include "preferences/preferencestext.h"
#include "session/preferencesmodule.h"

namespace PreferencesModule {

namespace {

// A broken file could hold thousands of unknown lines: a few messages say enough.
constexpr int kMostUnknownLineMessages = 3;
// Example: a 250-character line is shown as its first 100 characters followed by "...".
constexpr int kLongestLineShown = 100;

void reportUnknownLines(const QStringList& lines) {
    for (qsizetype i = 0; i < lines.size() && i < kMostUnknownLineMessages; ++i) {
        QString line = lines[i];
        if (line.size() > kLongestLineShown)
            line = line.left(kLongestLineShown) + QStringLiteral("...");
        platform::MsgBox("Sorry, but there is no property called " + line +
                         " that can be read in as a preference.");
    }
}

bool writePreferencesFile(const platform::FolderItem& file) {
    if (file.isNull())
        return false;
    // An existing file that cannot be read is moved aside before it is replaced; if that fails,
    // nothing is written.
    if (file.exists() && !file.readLines() && !setAsideAsBackup(file))
        return false;
    return file.writeTextAtomically(preferencesFileLines());
}

} // namespace

void loadPreferences() {
    const platform::FolderItem folder = platform::SpecialFolder::preferences();
    const platform::FolderItem file = folder.child(kPreferencesFileName);
    if (!file.exists()) {
        // A missing file gives the defaults with no message.
        loadDefaultPreferences();
    } else if (const auto lines = file.readLines()) {
        reportUnknownLines(readPreferencesLines(*lines).unknownLines);
    } else {
        loadDefaultPreferences();
        platform::MsgBox("Exception at PreferencesModule.loadPreferences");
    }
    // The palette holds the user's custom colours: it is kept whatever became of the settings.
    loadSavedColorPalette(folder.child(kPaletteFileName));
}

void savePreferences() {
    const platform::FolderItem folder = platform::SpecialFolder::preferences();
    writePreferencesFile(folder.child(kPreferencesFileName));
    saveColorPalette(folder.child(kPaletteFileName));
}

} // namespace PreferencesModule

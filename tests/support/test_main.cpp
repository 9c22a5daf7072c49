#include "app/subsystemwiring.h"
#include "codecs/registration.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>

// Every test program runs headless with one QApplication for its whole life, and with a
// preferences folder of its own, so that no test reads or writes the user's preferences.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    QTemporaryDir preferencesFolder;
    if (!preferencesFolder.isValid())
        return EXIT_FAILURE;
    qputenv("XDG_CONFIG_HOME", preferencesFolder.path().toUtf8());
    codecs::registerDecoders();
    installSubsystemHooks();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

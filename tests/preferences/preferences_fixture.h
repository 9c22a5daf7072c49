/*
 * A test fixture that points XDG_CONFIG_HOME at its own temporary folder, after remembering
 * whether and how the variable was set. It resets the preferences and main modules and installs a
 * 6×4 one-colour palette. TearDown restores the variable and clears the module state, the
 * resources folder and the palette. Helpers read and write files by name inside that folder.
 */
#pragma once

#include "platform/keyboard.h"
#include "platform/picture.h"
#include "platform/test_window.h"
#include "preferences/preferencesfile.h"
#include "session/preferencesmodule.h"
#include "session/tessivarimages.h"
#include "session/tessivarmodule.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A preferences folder of its own (XDG_CONFIG_HOME), module state at its start values, a small
// palette of one colour, scripted seams, and no window left over.
class PreferencesTest : public platform::testing::PlatformTest {
protected:
    void SetUp() override {
        // A fatal failure here skips the test body, so no test runs against the real configuration
        // folder.
        ASSERT_TRUE(folder.isValid());
        // Both whether the variable was set and its value are kept, so TearDown can tell an unset
        // variable from one set to an empty value.
        hadConfigHome_ = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        configHome_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", folder.path().toUtf8());
        PreferencesModule::reset();
        TessivarModule::reset();
        TessivarImages::colorPalette = filledPicture(6, 4, qRgb(10, 200, 30));
    }
    void TearDown() override {
        PlatformTest::TearDown();
        platform::Keyboard::clear();
        if (hadConfigHome_)
            qputenv("XDG_CONFIG_HOME", configHome_);
        else
            qunsetenv("XDG_CONFIG_HOME");
        PreferencesModule::reset();
        TessivarModule::reset();
        // An empty FolderItem undoes any redirection of the resources folder made by a test.
        TessivarModule::setResourcesFolderForTesting({});
        TessivarImages::colorPalette.reset();
    }

    QString path(const QString& name) const { return folder.filePath(name); }
    QByteArray read(const QString& name) const {
        QFile file(path(name));
        // A file that cannot be opened reads as an empty array, the same as an empty file.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void write(const QString& name, const QByteArray& bytes) const {
        QFile file(path(name));
        // A failed ASSERT here returns only from this helper; the calling test continues.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The picture is created with a depth of 32, the depth the tests expect for palettes.
    static platform::PicturePtr filledPicture(int width, int height, QRgb color) {
        platform::PicturePtr picture = platform::Picture::create(width, height, 32);
        picture->image().fill(color);
        return picture;
    }

    // The temporary folder and everything in it are removed when the fixture is destroyed.
    QTemporaryDir folder;

private:
    bool hadConfigHome_ = false;
    QByteArray configHome_;
};

#pragma once

#include "platform/application.h"

#include <QString>

// The application object: the application-wide commands (New, Open, Close, Quit, About,
// Preferences) and the application's events. Its open-document event, the open command and the
// Open Recent menu are in fileevents.cpp, over the document files (files/).
//
// Constructing it gives the application the shared menu bar (MenuBar1) and installs the six
// command handlers by item name.
class App : public platform::Application {
public:
    App();

    // Application shell (app/).
    bool _FileNew_Action();
    bool _FileClose_Action();
    bool _FileOpen_Action();
    bool _FileQuit_Action();
    bool _AppleAbout_Action();
    bool _FilePreferences_Action();
    void performFileNewCommand(bool showDialog);

    // The application's long version text (a build setting): the about box shows it and the
    // preferences file starts with it.
    static QString LongVersion();

    // Whether the Open event found the editor images missing and ended the program.
    bool startUpFailed() const { return startUpFailed_; }

    // Document files (fileevents.cpp).
    void performFileOpenCommand();
    void refillRecentItemsMenu();

protected:
    void eventOpen() override;                            // app/
    void eventClose() override;                           // app/
    void eventActivate() override;                        // app/
    void eventDeactivate() override;                      // app/
    void eventEnableMenuItems() override;                 // app/
    void eventOpenDocument(const QString& path) override; // app/fileevents.cpp
    void eventReopen() override;                          // app/

private:
    // The keys held may change with the application's activation: every document senses them.
    void senseDocumentKeys();
    // A blank document of the preferred size when the preference asks for one and no document
    // window is open.
    void newDocumentWhenNoneIsOpen();

    bool startUpFailed_ = false;
    bool preferencesLoaded_ = false; // only loaded preferences are written back at quit
    bool startingUp_ = false;        // the preferences are being read, perhaps with a message up
};

// The one application object (null before start-up has made it).
App* theApp();

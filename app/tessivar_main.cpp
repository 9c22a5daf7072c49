#include "app/app.h"
#include "app/subsystemwiring.h"
#include "codecs/registration.h"
#include "files/filetypes.h"
#include "files/handover.h"
#include "platform/picturedecoding.h"

#include <QApplication>
#include <QStringList>

int main(int argc, char** argv) {
    QApplication qtApplication(argc, argv);
    QApplication::setApplicationName("Tessivar");
    QApplication::setOrganizationName("Tessivar");
    QApplication::setApplicationVersion(App::LongVersion());

    // Every argument is a file to open: the program has no options.
    const QStringList documents = QApplication::arguments().mid(1);
    // A Tessivar of this user is running already: it opens the files, and this start is done.
    if (files::handOverToRunningInstance(documents))
        return 0;

    platform::initialisePictureSupport();
    codecs::registerDecoders();
    FileTypes::initialize();
    installSubsystemHooks();

    App app; // gives itself the shared menu bar and installs its command handlers
    files::HandOverServer handOver;
    handOver.listen();

    const int status = app.run(documents);
    return app.startUpFailed() ? 1 : status;
}

#include "app/app.h"
#include "codecs/registration.h"
#include "files/filetypes.h"
#include "platform/picturedecoding.h"

#include <QApplication>
#include <QStringList>

int main(int argc, char** argv) {
    QApplication qtApplication(argc, argv);
    QApplication::setApplicationName("Tessivar");
    QApplication::setOrganizationName("Tessivar");
    QApplication::setApplicationVersion(App::LongVersion());

    platform::initialisePictureSupport();
    codecs::registerDecoders();
    FileTypes::initialize();

    App app; // gives itself the shared menu bar and installs its command handlers

    // Every argument is a file to open: the program has no options.
    const QStringList documents = QApplication::arguments().mid(1);
    const int status = app.run(documents);
    return app.startUpFailed() ? 1 : status;
}

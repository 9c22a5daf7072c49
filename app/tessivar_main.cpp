#include "files/handover.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // A Tessivar of this user is running already: it opens our files, and we are done.
    const QStringList documents = QApplication::arguments().mid(1);
    if (files::handOverToRunningInstance(documents))
        return 0;
    files::HandOverServer handOver;
    handOver.listen();
    return 0;
}

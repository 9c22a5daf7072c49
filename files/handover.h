#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QByteArray;
class QLocalServer;
class QLocalSocket;

// One Tessivar per user: a later start hands its files to the program already running, which
// opens them as files handed over by the system, and exits.
namespace files {

// This user's rendezvous: a socket in $XDG_RUNTIME_DIR when there is one, else a name only this
// user's processes may connect to.
QString handOverServerName();

// Gives the paths (made absolute here) to a Tessivar of this user that is running; true once it
// has taken them. False when none answers: this start goes on as the first one.
bool handOverToRunningInstance(const QStringList& paths);

// Takes the files of later starts while the program runs. Each path becomes the application's
// open-document event, after the sender has been answered; then the front window is activated.
class HandOverServer : public QObject {
    Q_OBJECT
public:
    explicit HandOverServer(QObject* parent = nullptr);
    ~HandOverServer() override;

    // Starts listening (replacing a socket left by a program that ended without removing it);
    // false when it cannot.
    bool listen();
    bool isListening() const;

private:
    void accept();
    static void read(QLocalSocket& socket, QByteArray& received);

    QLocalServer* server_;
};

} // namespace files

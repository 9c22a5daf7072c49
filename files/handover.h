#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QByteArray;
class QLocalServer;
class QLocalSocket;

// One Tessivar per user, display and preferences folder: a later start hands its files to the
// program already running there, which opens them as files handed over by the system and says so;
// then the later start exits.
namespace files {

// This user's rendezvous for this display and preferences folder: a socket in $XDG_RUNTIME_DIR
// when there is one, else in a folder of the temporary folder that only this user may enter.
// Empty when there is no such folder (then there is no hand-over).
QString handOverServerName();

// Gives the paths (made absolute here) to a Tessivar of this user that is running; true once it
// has opened them. False when none answers so: this start goes on as the first one.
bool handOverToRunningInstance(const QStringList& paths);

// Takes the files of later starts of the same user while the program runs. Each path becomes the
// application's open-document event, then the front window is activated and the sender told.
class HandOverServer : public QObject {
    Q_OBJECT
public:
    explicit HandOverServer(QObject* parent = nullptr);
    ~HandOverServer() override;

    // Starts listening (replacing a socket left by a program that ended without removing it, never
    // one that still accepts connections); false when it cannot.
    bool listen();
    bool isListening() const;

private:
    void accept();

    QLocalServer* server_;
};

} // namespace files

#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>

class QLocalServer;

// One Tessivar per user, display and preferences folder: a later start hands its files to the
// program already running there and exits once that program has taken them.
//
// The conversation: the start sends its paths; the program answers "taking them" (T); the start
// answers "go" (G) and from then on never runs by itself, or gives up and closes; only after "go"
// does the program answer "handled" (H) and open the files. A program that waited in vain for
// "go" answers "refused" (N) instead, so a start that says "go" too late runs by itself.
namespace files {

// How long each side waits for the other. Tests shorten them.
struct HandOverTimes {
    std::chrono::milliseconds connect{1000};
    // For "taking them" after the paths; a program busier than this is given up.
    std::chrono::milliseconds answer{5000};
    // For "handled" after "go": past it the files are the program's all the same.
    std::chrono::milliseconds handled{3000};
    // The program's wait for a start's paths, and then for its "go".
    std::chrono::milliseconds message{5000};
    std::chrono::milliseconds go{5000};
};

// This user's rendezvous for this display and preferences folder: a socket in $XDG_RUNTIME_DIR
// when there is one, else in a folder of the temporary folder that only this user may enter.
// Empty when there is no such folder (then there is no hand-over).
QString handOverServerName();

// The display as a name that is the same however it is spelt (":1", ":1.0", "unix:1").
QString normalisedDisplay(const QString& display);

// Gives the paths (made absolute here) to a Tessivar of this user that is running; true once that
// program has taken them. False when none took them: this start goes on as the first one.
bool handOverToRunningInstance(const QStringList& paths, const HandOverTimes& times = {});

// Takes the files of later starts of the same user while the program runs. Each path becomes the
// application's open-document event, then the application is reopened (a blank document or its
// front window, as at start-up).
class HandOverServer : public QObject {
    Q_OBJECT
public:
    explicit HandOverServer(QObject* parent = nullptr, const HandOverTimes& times = {});
    ~HandOverServer() override;

    // Starts listening (replacing a socket left by a program that ended without removing it, never
    // one that still accepts connections); false when it cannot.
    bool listen();
    bool isListening() const;

private:
    void accept();

    QLocalServer* server_;
    HandOverTimes times_;
};

} // namespace files

#include "files/handover.h"

#include "platform/application.h"
#include "platform/dispatch.h"
#include "platform/folderitem.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <memory>
#include <optional>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

constexpr quint32 kMagic = 0x54535632; // "TSV2": a start of another kind is not understood
constexpr char kTaking = 'T';          // the paths arrived whole; the program waits for "go"
constexpr char kGo = 'G';              // the start leaves the files to the program
constexpr char kHandled = 'H';         // the program has the files and opens them
constexpr char kRefused = 'N';         // no "go" came in time: the program opens nothing
// A message is a few paths; anything larger is not from a Tessivar start.
constexpr qint64 kMaxMessageBytes = 1024 * 1024;
constexpr qint64 kHeaderBytes = 8;

int ms(std::chrono::milliseconds time) {
    return int(std::min<std::chrono::milliseconds::rep>(time.count(), INT_MAX));
}

QByteArray encode(const QStringList& paths) {
    QByteArray body;
    {
        QDataStream out(&body, QIODevice::WriteOnly);
        out << paths;
    }
    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    out << kMagic << quint32(body.size());
    message.append(body);
    return message;
}

struct Decoded {
    bool broken = false;
    std::optional<QStringList> paths; // nothing while more bytes are to come
    qint64 length = 0;                // of the whole message, once it is there
};

Decoded decode(const QByteArray& bytes) {
    Decoded result;
    if (bytes.size() < kHeaderBytes)
        return result;
    QDataStream in(bytes);
    quint32 magic = 0;
    quint32 size = 0;
    in >> magic >> size;
    if (magic != kMagic || size > kMaxMessageBytes) {
        result.broken = true;
        return result;
    }
    if (bytes.size() - kHeaderBytes < qint64(size))
        return result;
    QDataStream body(bytes.mid(kHeaderBytes, size));
    // Qt makes room for as many paths as the count claims: each takes four bytes at least.
    quint32 count = 0;
    body >> count;
    if (body.status() != QDataStream::Ok || count > (size - 4) / 4) {
        result.broken = true;
        return result;
    }
    body.device()->seek(0);
    QStringList paths;
    body >> paths;
    if (body.status() != QDataStream::Ok || !body.atEnd()) {
        result.broken = true;
        return result;
    }
    result.paths = paths;
    result.length = kHeaderBytes + size;
    return result;
}

// The folder of the rendezvous when there is no $XDG_RUNTIME_DIR: one of the temporary folder's
// that this user made and no one else may enter. Empty when the name is taken by something else.
QString privateFolder() {
    const QString path = QDir(QDir::tempPath()).filePath(QStringLiteral("tessivar-%1").arg(getuid()));
    const QByteArray name = QFile::encodeName(path);
    ::mkdir(name.constData(), 0700); // fails harmlessly when it is there
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid() ||
        (info.st_mode & 077) != 0)
        return {};
    return path;
}

// The path with every link resolved, for a folder that may not exist yet too.
QString canonicalPath(const QString& path) {
    const QFileInfo info(path);
    if (const QString canonical = info.canonicalFilePath(); !canonical.isEmpty())
        return canonical;
    const QString absolute = QDir::cleanPath(info.absoluteFilePath());
    const QString parent = QFileInfo(absolute).path();
    if (parent == absolute)
        return absolute;
    return QDir(canonicalPath(parent)).filePath(QFileInfo(absolute).fileName());
}

// The display the program shows its windows on: an instance on another display is out of sight.
QString displayName() {
    QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
    // A relative Wayland display is a socket in the runtime folder.
    if (!wayland.isEmpty() && QDir::isRelativePath(wayland)) {
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (!runtime.isEmpty())
            wayland = QDir(runtime).filePath(wayland);
    }
    if (!wayland.isEmpty())
        wayland = canonicalPath(wayland);
    return wayland + u'|' + normalisedDisplay(qEnvironmentVariable("DISPLAY"));
}

// The peer's user, from the kernel; -1 when it cannot tell.
qint64 peerUser(const QLocalSocket& socket) {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return -1;
    return credentials.uid;
}

// Waits for one byte of answer; 0 when none comes.
char answer(QLocalSocket& socket, std::chrono::milliseconds wait) {
    const QDeadlineTimer deadline(wait);
    while (socket.bytesAvailable() < 1)
        if (deadline.hasExpired() || !socket.waitForReadyRead(int(deadline.remainingTime())))
            return 0;
    char byte = 0;
    return socket.getChar(&byte) ? byte : 0;
}

// One start's conversation with the program, as far as it has come.
struct Conversation {
    enum class Stage { Paths, Go, Over };
    Stage stage = Stage::Paths;
    QByteArray bytes;
    QStringList paths;
};

// The files of a start that said "go": opened from the event loop, not inside the socket's signal.
void deliver(const QStringList& paths) {
    QTimer::singleShot(0, [paths] {
        platform::Application* app = platform::Application::instance();
        if (!app)
            return;
        for (const QString& path : paths)
            app->raiseOpenDocument(path);
        app->raiseReopen();
    });
}

void finish(QLocalSocket& socket, Conversation& talk, char word) {
    talk.stage = Conversation::Stage::Over;
    socket.putChar(word);
    socket.flush();
}

// Takes in what has come of a start's conversation and answers it.
void hear(QLocalSocket& socket, Conversation& talk, const HandOverTimes& times) {
    if (talk.stage == Conversation::Stage::Over) {
        socket.readAll();
        return;
    }
    talk.bytes.append(socket.readAll());
    if (talk.stage == Conversation::Stage::Paths) {
        const Decoded message = decode(talk.bytes);
        if (message.broken || talk.bytes.size() > kHeaderBytes + kMaxMessageBytes + 1) {
            talk.stage = Conversation::Stage::Over;
            socket.abort();
            return;
        }
        if (!message.paths)
            return;
        talk.paths = *message.paths;
        talk.bytes.remove(0, message.length);
        talk.stage = Conversation::Stage::Go;
        socket.putChar(kTaking);
        socket.flush();
        // A start that says nothing more has given up, or soon will; what it says late is refused.
        QTimer::singleShot(times.go, &socket, [&socket, &talk, times] {
            if (talk.stage != Conversation::Stage::Go)
                return;
            // A "go" that came while the program was busy counts.
            socket.waitForReadyRead(0);
            hear(socket, talk, times);
            if (talk.stage != Conversation::Stage::Go)
                return;
            // Left open, so that a late "go" still goes through and the start reads the refusal.
            finish(socket, talk, kRefused);
            QTimer::singleShot(times.message, &socket, [&socket] { socket.abort(); });
        });
    }
    if (talk.stage != Conversation::Stage::Go || talk.bytes.isEmpty())
        return;
    if (talk.bytes.front() != kGo) {
        talk.stage = Conversation::Stage::Over;
        socket.abort();
        return;
    }
    // Said before anything is opened: a message about a file must not keep the start waiting.
    finish(socket, talk, kHandled);
    socket.disconnectFromServer();
    deliver(talk.paths);
}

} // namespace

QString normalisedDisplay(const QString& display) {
    // [protocol/][host]:number[.screen]; the local host is spelt "", "unix" or "unix/".
    const qsizetype colon = display.lastIndexOf(u':');
    if (colon < 0)
        return display;
    QString host = display.left(colon);
    if (host.startsWith(QLatin1String("unix/")))
        host = host.mid(5);
    if (host == QLatin1String("unix"))
        host.clear();
    const QStringList parts = display.mid(colon + 1).split(u'.');
    bool numberOk = false;
    bool screenOk = parts.size() == 1;
    const uint number = parts.front().toUInt(&numberOk);
    const uint screen = parts.size() == 2 ? parts.back().toUInt(&screenOk) : 0;
    if (!numberOk || !screenOk || parts.size() > 2)
        return display;
    return QStringLiteral("%1:%2.%3").arg(host).arg(number).arg(screen);
}

QString handOverServerName() {
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder) || !QFileInfo(folder).isDir())
        folder = privateFolder();
    if (folder.isEmpty())
        return {};
    // One instance per display and preferences folder: the name tells them apart.
    const QByteArray instance =
        (displayName() + u'\n' + canonicalPath(platform::SpecialFolder::preferences().absolutePath()))
            .toUtf8();
    const QByteArray hash = QCryptographicHash::hash(instance, QCryptographicHash::Sha256).toHex().left(16);
    return QDir(folder).filePath(QStringLiteral("tessivar-%1.socket").arg(QLatin1StringView(hash)));
}

bool handOverToRunningInstance(const QStringList& paths, const HandOverTimes& times) {
    const QString name = handOverServerName();
    if (name.isEmpty())
        return false;
    QStringList absolute;
    for (const QString& path : paths)
        absolute << QFileInfo(path).absoluteFilePath();
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(ms(times.connect)))
        return false;
    // Whoever holds the socket hears the paths: only a program of this user may.
    if (peerUser(socket) != qint64(getuid()))
        return false;
    socket.write(encode(absolute));
    if (!socket.waitForBytesWritten(ms(times.answer)))
        return false;
    // A program too busy to answer is given up; closing tells it so when it gets to the paths.
    if (answer(socket, times.answer) != kTaking)
        return false;
    socket.putChar(kGo);
    socket.waitForBytesWritten(ms(times.handled));
    // From here the files are the program's, unless it says it gave up on this start first.
    return answer(socket, times.handled) != kRefused;
}

HandOverServer::HandOverServer(QObject* parent, const HandOverTimes& times)
    : QObject(parent), server_(new QLocalServer(this)), times_(times) {
    // No access options: with them Qt binds elsewhere and renames the socket into place, over one
    // that may still be in use. The folder is this user's alone.
    server_->setSocketOptions(QLocalServer::NoOptions);
    connect(server_, &QLocalServer::newConnection, this, &HandOverServer::accept);
}

HandOverServer::~HandOverServer() = default;

bool HandOverServer::listen() {
    const QString name = handOverServerName();
    if (name.isEmpty())
        return false;
    if (server_->listen(name))
        return true;
    if (server_->serverError() != QAbstractSocket::AddressInUseError)
        return false;
    // Removed only when nothing accepts there: a program that answers slowly is still running.
    QLocalSocket probe;
    probe.connectToServer(name);
    if (probe.waitForConnected(ms(times_.connect)) || probe.error() != QLocalSocket::ConnectionRefusedError)
        return false;
    QLocalServer::removeServer(name);
    return server_->listen(name);
}

bool HandOverServer::isListening() const {
    return server_->isListening();
}

void HandOverServer::accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // The folder is private, but another user's program is dropped all the same.
        if (peerUser(*socket) != qint64(getuid())) {
            socket->abort();
            continue;
        }
        // Owned by the socket's connections: it lives as long as the socket.
        auto talk = std::make_shared<Conversation>();
        const HandOverTimes times = times_;
        connect(socket, &QLocalSocket::readyRead, socket,
                [socket, talk, times] { hear(*socket, *talk, times); });
        // A start that never finishes its paths is dropped.
        QTimer::singleShot(times.message, socket, [socket, talk] {
            if (talk->stage == Conversation::Stage::Paths) {
                talk->stage = Conversation::Stage::Over;
                socket->abort();
            }
        });
        hear(*socket, *talk, times);
    }
}

} // namespace files

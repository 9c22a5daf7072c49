#include "files/handover.h"

#include "platform/application.h"
#include "platform/dispatch.h"
#include "platform/folderitem.h"
#include "platform/window.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <optional>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

constexpr quint32 kMagic = 0x54535652; // "TSVR"
constexpr char kReceived = 'r';        // the message arrived whole; the files are being opened
constexpr char kTaken = 'k';           // the files were opened
constexpr int kConnectMs = 1000;
constexpr int kAnswerMs = 5000;
// Opening a big picture, or a message about a broken one, takes a while.
constexpr int kOpenedMs = 60000;
// A message is a few paths; anything larger is not from a Tessivar start.
constexpr qint64 kMaxMessageBytes = 1024 * 1024;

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

// The paths of a complete message; nothing while more bytes are to come; false in *broken for a
// message that is not ours.
std::optional<QStringList> decode(const QByteArray& message, bool* broken) {
    *broken = false;
    if (message.size() < 8)
        return std::nullopt;
    QDataStream in(message);
    quint32 magic = 0;
    quint32 size = 0;
    in >> magic >> size;
    if (magic != kMagic || size > kMaxMessageBytes) {
        *broken = true;
        return std::nullopt;
    }
    if (message.size() - 8 < qint64(size))
        return std::nullopt;
    QDataStream body(message.mid(8, size));
    QStringList paths;
    body >> paths;
    if (body.status() != QDataStream::Ok) {
        *broken = true;
        return std::nullopt;
    }
    return paths;
}

} // namespace

namespace {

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

// The display the program shows its windows on: an instance on another display is out of sight.
QString displayName() {
    return qEnvironmentVariable("WAYLAND_DISPLAY") + u'|' + qEnvironmentVariable("DISPLAY");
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
char answer(QLocalSocket& socket, int ms) {
    while (socket.bytesAvailable() < 1)
        if (!socket.waitForReadyRead(ms))
            return 0;
    char byte = 0;
    return socket.getChar(&byte) ? byte : 0;
}

struct Incoming {
    QByteArray bytes;
    bool whole = false;
};

// Reads what has come of a message; once it is whole, answers that it arrived and has the files
// opened, then answers again.
void read(QLocalSocket& socket, Incoming& incoming) {
    if (incoming.whole)
        return;
    QByteArray& received = incoming.bytes;
    received.append(socket.readAll());
    bool broken = false;
    const std::optional<QStringList> paths = decode(received, &broken);
    if (broken || received.size() > kMaxMessageBytes + 8) {
        socket.abort();
        return;
    }
    if (!paths)
        return;
    incoming.whole = true;
    socket.putChar(kReceived);
    socket.flush();
    // Opened from the event loop, not inside the socket's signal; the sender is told once the
    // files are open, and stays waiting meanwhile.
    QTimer::singleShot(0, [paths = *paths, sender = QPointer<QLocalSocket>(&socket)] {
        platform::guarded("handed-over files", [&] {
            if (platform::Application* app = platform::Application::instance())
                for (const QString& path : paths)
                    app->raiseOpenDocument(path);
            if (platform::Window* front = platform::Window::front())
                front->show();
        });
        if (sender) {
            sender->putChar(kTaken);
            sender->flush();
            sender->disconnectFromServer();
        }
    });
}

} // namespace

QString handOverServerName() {
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder) || !QFileInfo(folder).isDir())
        folder = privateFolder();
    if (folder.isEmpty())
        return {};
    // One instance per display and preferences folder: the name tells them apart.
    const QByteArray instance =
        (displayName() + u'\n' + platform::SpecialFolder::preferences().absolutePath()).toUtf8();
    const QByteArray hash = QCryptographicHash::hash(instance, QCryptographicHash::Sha256).toHex().left(16);
    return QDir(folder).filePath(QStringLiteral("tessivar-%1.socket").arg(QLatin1StringView(hash)));
}

bool handOverToRunningInstance(const QStringList& paths) {
    const QString name = handOverServerName();
    if (name.isEmpty())
        return false;
    QStringList absolute;
    for (const QString& path : paths)
        absolute << QFileInfo(path).absoluteFilePath();
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(kConnectMs))
        return false;
    socket.write(encode(absolute));
    if (!socket.waitForBytesWritten(kAnswerMs))
        return false;
    // Only a program that says it opened the files makes this start unneeded.
    return answer(socket, kAnswerMs) == kReceived && answer(socket, kOpenedMs) == kTaken;
}

HandOverServer::HandOverServer(QObject* parent) : QObject(parent), server_(new QLocalServer(this)) {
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
    if (probe.waitForConnected(kConnectMs) || probe.error() != QLocalSocket::ConnectionRefusedError)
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
        auto incoming = std::make_shared<Incoming>();
        connect(socket, &QLocalSocket::readyRead, socket, [socket, incoming] { read(*socket, *incoming); });
        // A sender that never finishes its message is dropped.
        QTimer::singleShot(kAnswerMs, socket, [socket, incoming] {
            if (!incoming->whole)
                socket->abort();
        });
        read(*socket, *incoming);
    }
}

} // namespace files

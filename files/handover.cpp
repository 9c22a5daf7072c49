#include "files/handover.h"

#include "platform/application.h"
#include "platform/dispatch.h"
#include "platform/window.h"

#include <QByteArray>
#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <optional>

#include <unistd.h>

namespace files {

namespace {

constexpr quint32 kMagic = 0x54535652; // "TSVR"
constexpr char kTaken = 'k';
constexpr int kConnectMs = 1000;
constexpr int kAnswerMs = 5000;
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

QString handOverServerName() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && QFileInfo(runtime).isDir())
        return QDir(runtime).filePath(QStringLiteral("tessivar.socket"));
    return QStringLiteral("tessivar-%1").arg(getuid());
}

bool handOverToRunningInstance(const QStringList& paths) {
    QStringList absolute;
    for (const QString& path : paths)
        absolute << QFileInfo(path).absoluteFilePath();
    QLocalSocket socket;
    socket.connectToServer(handOverServerName());
    if (!socket.waitForConnected(kConnectMs))
        return false;
    socket.write(encode(absolute));
    if (!socket.waitForBytesWritten(kAnswerMs))
        return false;
    while (socket.bytesAvailable() < 1)
        if (!socket.waitForReadyRead(kAnswerMs))
            return false;
    char answer = 0;
    return socket.getChar(&answer) && answer == kTaken;
}

HandOverServer::HandOverServer(QObject* parent) : QObject(parent), server_(new QLocalServer(this)) {
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &HandOverServer::accept);
}

HandOverServer::~HandOverServer() = default;

bool HandOverServer::listen() {
    const QString name = handOverServerName();
    if (server_->listen(name))
        return true;
    // Nothing answered there before we got here: the socket was left by a program that is gone.
    if (server_->serverError() != QAbstractSocket::AddressInUseError)
        return false;
    QLocalServer::removeServer(name);
    return server_->listen(name);
}

bool HandOverServer::isListening() const {
    return server_->isListening();
}

void HandOverServer::accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        auto received = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, socket, [socket, received] { read(*socket, *received); });
        // A sender that never finishes is dropped.
        QTimer::singleShot(kAnswerMs, socket, [socket] { socket->abort(); });
        read(*socket, *received);
    }
}

void HandOverServer::read(QLocalSocket& socket, QByteArray& received) {
    received.append(socket.readAll());
    bool broken = false;
    const std::optional<QStringList> paths = decode(received, &broken);
    if (broken || received.size() > kMaxMessageBytes + 8) {
        socket.abort();
        return;
    }
    if (!paths)
        return;
    socket.putChar(kTaken);
    socket.flush();
    socket.disconnectFromServer();
    // Opened from the event loop: a message box shown while opening must not keep the sender
    // waiting.
    QTimer::singleShot(0, [paths = *paths] {
        platform::guarded("handed-over files", [&] {
            if (platform::Application* app = platform::Application::instance())
                for (const QString& path : paths)
                    app->raiseOpenDocument(path);
            if (platform::Window* front = platform::Window::front())
                front->show();
        });
    });
}

} // namespace files

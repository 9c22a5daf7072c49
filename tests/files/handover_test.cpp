#include "files_fixture.h"

#include "files/handover.h"

#include <QDataStream>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>

#include <csignal>
#include <cstring>
#include <future>
#include <map>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace filestest {
namespace {

// Each test gets its own rendezvous folder, as each user has one; the environment the name is
// made of is put back afterwards.
class HandOverTest : public FilesTest {
protected:
    QTemporaryDir runtime;
    std::map<QByteArray, QByteArray> saved;

    void SetUp() override {
        FilesTest::SetUp();
        ASSERT_TRUE(runtime.isValid());
        for (const char* name :
             {"XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "DISPLAY", "WAYLAND_DISPLAY", "TMPDIR"})
            saved[name] = qgetenv(name);
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    }
    void TearDown() override {
        for (const auto& [name, value] : saved)
            if (value.isNull())
                qunsetenv(name.constData());
            else
                qputenv(name.constData(), value);
        FilesTest::TearDown();
    }

    static bool handOver(const QStringList& paths) {
        auto result = std::async(std::launch::async, [&] { return files::handOverToRunningInstance(paths); });
        return await(result);
    }

    // Runs the event loop until the result is there (the server answers from this thread).
    template <class T> static T await(std::future<T>& result) {
        QElapsedTimer timer;
        timer.start();
        while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready &&
               timer.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return result.get();
    }
};

TEST_F(HandOverTest, NobodyListeningMeansThisStartGoesOn) {
    const QFileInfo name(files::handOverServerName());
    EXPECT_EQ(name.absolutePath(), QDir(runtime.path()).absolutePath());
    EXPECT_TRUE(name.fileName().startsWith("tessivar-")) << name.fileName().toStdString();
    EXPECT_FALSE(files::handOverToRunningInstance({path("a.png")}));
}

// A program on another display, or with other preferences, is out of the user's sight: a start
// there goes on by itself, and both programs take later starts of their own.
TEST_F(HandOverTest, EachDisplayAndPreferencesFolderHasItsOwnProgram) {
    ASSERT_TRUE(sampleImage().save(path("one.png")));
    qputenv("DISPLAY", ":1");
    qunsetenv("WAYLAND_DISPLAY");
    files::HandOverServer first;
    ASSERT_TRUE(first.listen());
    const QString firstName = files::handOverServerName();
    struct Case {
        const char* variable;
        const char* value;
    };
    for (const Case c :
         {Case{"DISPLAY", ":2"}, Case{"WAYLAND_DISPLAY", "wayland-1"}, Case{"XDG_CONFIG_HOME", nullptr}}) {
        SCOPED_TRACE(c.variable);
        const QString file = path(QStringLiteral("%1.png").arg(c.variable));
        ASSERT_TRUE(sampleImage().save(file));
        const size_t opened = documents().size();
        const QByteArray before = qgetenv(c.variable);
        QTemporaryDir otherConfig;
        qputenv(c.variable, c.value ? QByteArray(c.value) : otherConfig.path().toUtf8());
        EXPECT_NE(files::handOverServerName(), firstName);
        EXPECT_FALSE(handOver({file}));
        EXPECT_EQ(documents().size(), opened);
        {
            files::HandOverServer second;
            ASSERT_TRUE(second.listen());
            EXPECT_TRUE(handOver({file}));
            EXPECT_EQ(documents().size(), opened + 1);
        }
        if (before.isNull())
            qunsetenv(c.variable);
        else
            qputenv(c.variable, before);
        EXPECT_EQ(files::handOverServerName(), firstName);
    }
    EXPECT_TRUE(handOver({path("one.png")}));
}

// A program that is running keeps its socket: a later program that cannot listen there does not
// take it over.
TEST_F(HandOverTest, SocketThatAcceptsIsNeverRemoved) {
    ASSERT_TRUE(sampleImage().save(path("one.png")));
    files::HandOverServer running;
    ASSERT_TRUE(running.listen());
    files::HandOverServer later;
    EXPECT_FALSE(later.listen());
    EXPECT_TRUE(QFileInfo::exists(files::handOverServerName()));
    EXPECT_TRUE(handOver({path("one.png")}));
    EXPECT_EQ(documents().size(), 1u);
}

// A start exits only when the program there says it opened the files: a socket that takes the
// message but never says so leaves the start to go on by itself.
TEST_F(HandOverTest, NoAcknowledgementMeansThisStartGoesOn) {
    for (const QByteArray& answer : {QByteArray(), QByteArray("r"), QByteArray("x")}) {
        SCOPED_TRACE(answer.constData());
        QLocalServer impostor;
        ASSERT_TRUE(impostor.listen(files::handOverServerName()));
        QObject::connect(&impostor, &QLocalServer::newConnection, [&] {
            QLocalSocket* socket = impostor.nextPendingConnection();
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, answer] {
                socket->readAll();
                socket->write(answer);
                socket->flush();
                socket->disconnectFromServer();
            });
        });
        EXPECT_FALSE(handOver({path("a.png")}));
    }
}

// Without $XDG_RUNTIME_DIR the socket lives in a folder of the temporary folder that this user
// made and only this user may enter; one that is not so means no hand-over at all.
TEST_F(HandOverTest, FallbackFolderIsPrivateOrNotUsed) {
    QTemporaryDir temp;
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", temp.path().toUtf8());
    const QString folder = QDir(temp.path()).filePath(QStringLiteral("tessivar-%1").arg(getuid()));
    const QByteArray folderName = QFile::encodeName(folder);
    const QString name = files::handOverServerName();
    EXPECT_EQ(QFileInfo(name).absolutePath(), folder);
    struct stat info {};
    ASSERT_EQ(::lstat(folderName.constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    {
        files::HandOverServer server;
        EXPECT_TRUE(server.listen());
    }

    ASSERT_EQ(::chmod(folderName.constData(), 0777), 0); // anyone could have put a socket there
    EXPECT_TRUE(files::handOverServerName().isEmpty());
    files::HandOverServer server;
    EXPECT_FALSE(server.listen());
    EXPECT_FALSE(files::handOverToRunningInstance({path("a.png")}));

    ASSERT_TRUE(QDir().rmdir(folder));
    ASSERT_TRUE(QDir().mkdir(temp.filePath("elsewhere")));
    ASSERT_EQ(::chmod(QFile::encodeName(temp.filePath("elsewhere")).constData(), 0700), 0);
    ASSERT_TRUE(QFile::link(temp.filePath("elsewhere"), folder)); // a link is not the folder we made
    EXPECT_TRUE(files::handOverServerName().isEmpty());
}

// A later start's files open in the running program as files handed over by the system.
TEST_F(HandOverTest, RunningProgramOpensTheFilesOfALaterStart) {
    ASSERT_TRUE(sampleImage().save(path("one.png")));
    ASSERT_TRUE(sampleImage(5, 5).save(path("two.png")));
    // A socket left by a program that ended without removing it is taken over.
    ASSERT_TRUE(writeBytes(files::handOverServerName(), "stale"));
    files::HandOverServer server;
    ASSERT_TRUE(server.listen());
    newDocument(); // the untouched blank window of start-up

    const QString relative = QDir::current().relativeFilePath(path("two.png"));
    auto handedOver = std::async(std::launch::async, [&] {
        return files::handOverToRunningInstance({path("one.png"), relative});
    });
    EXPECT_TRUE(await(handedOver));
    ASSERT_EQ(documents().size(), 2u); // open before the start was told

    EXPECT_EQ(windowMenuTexts(), QStringList({"one.png", "two.png"})); // the blank window took the first
    EXPECT_EQ(documents().front()->associatedFile.absolutePath(), path("two.png"));
}

// What does not follow the hand-over's form is dropped and opens nothing.
TEST_F(HandOverTest, ForeignMessagesOpenNothing) {
    files::HandOverServer server;
    ASSERT_TRUE(server.listen());
    const QByteArray messages[] = {
        QByteArray("GET / HTTP/1.0\r\n\r\n"),
        QByteArray("TSVR\xff\xff\xff\xff", 8), // our start, claiming a huge body
    };
    for (const QByteArray& message : messages) {
        auto answer = std::async(std::launch::async, [&] {
            QLocalSocket socket;
            socket.connectToServer(files::handOverServerName());
            if (!socket.waitForConnected(2000))
                return QByteArray("no connection");
            socket.write(message);
            socket.waitForBytesWritten(2000);
            socket.waitForReadyRead(2000);
            if (socket.state() != QLocalSocket::UnconnectedState)
                socket.waitForDisconnected(2000);
            return socket.readAll();
        });
        EXPECT_EQ(await(answer), QByteArray());
        EXPECT_TRUE(documents().empty());
        EXPECT_TRUE(seams.messages.isEmpty());
    }
}

// What a child process told of its hand-over, in its exit status.
enum ChildOutcome { kDropped = 0, kOpened = 1, kNoConnection = 2, kNoUser = 3, kOther = 4 };

// Hands the paths over from a child process running as the given user, speaking the hand-over's
// form by hand. The process has threads, so between fork and _exit the child makes only
// async-signal-safe calls on what the parent prepared.
int handOverAs(uid_t user, const QString& serverName, const QStringList& paths) {
    QByteArray body;
    {
        QDataStream out(&body, QIODevice::WriteOnly);
        out << paths;
    }
    QByteArray message;
    {
        QDataStream out(&message, QIODevice::WriteOnly);
        out << quint32(0x54535652) << quint32(body.size()); // "TSVR" and the length
    }
    message += body;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(serverName);
    if (size_t(name.size()) >= sizeof address.sun_path)
        return kOther;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const char* bytes = message.constData();
    const size_t length = size_t(message.size());

    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(20); // never outlives a server that keeps it waiting
        if (user != ::getuid() && (::setgid(gid_t(user)) != 0 || ::setuid(user) != 0))
            ::_exit(kNoUser);
        const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (socket < 0 || ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            ::_exit(kNoConnection);
        if (::send(socket, bytes, length, MSG_NOSIGNAL) != ssize_t(length))
            ::_exit(kDropped);
        char answers[2] = {};
        size_t received = 0;
        while (received < sizeof answers) {
            const ssize_t got = ::read(socket, answers + received, sizeof answers - received);
            if (got <= 0)
                break;
            received += size_t(got);
        }
        ::_exit(received == 0                                             ? kDropped
                : received == 2 && answers[0] == 'r' && answers[1] == 'k' ? kOpened
                                                                          : kOther);
    }
    if (child < 0)
        return kOther;
    // The server answers from this thread's event loop.
    int status = 0;
    QElapsedTimer timer;
    timer.start();
    pid_t done = 0;
    while ((done = ::waitpid(child, &status, WNOHANG)) == 0 && timer.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (done == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        return kOther;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : kOther;
}

// The socket could be reached by another user (a runtime folder open to all, say): the kernel's
// word on who connected decides, and another user's files are never opened.
TEST_F(HandOverTest, AnotherUsersStartIsDropped) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "becoming another user needs root";
    ASSERT_TRUE(sampleImage().save(path("one.png")));
    files::HandOverServer server;
    ASSERT_TRUE(server.listen());
    const QString name = files::handOverServerName();
    // Open to everyone, so that only the check of the peer keeps the other user out.
    ASSERT_EQ(::chmod(QFile::encodeName(runtime.path()).constData(), 0777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(name).constData(), 0777), 0);
    constexpr uid_t kNobody = 65534;

    const int outcome = handOverAs(kNobody, name, {path("one.png")});
    if (outcome == kNoConnection)
        GTEST_SKIP() << "another user cannot reach " << runtime.path().toStdString() << " here";
    EXPECT_EQ(outcome, kDropped);
    QCoreApplication::processEvents();
    EXPECT_TRUE(documents().empty());
    EXPECT_TRUE(seams.messages.isEmpty());

    // The same message from this user opens the file.
    EXPECT_EQ(handOverAs(::getuid(), name, {path("one.png")}), kOpened);
    EXPECT_EQ(documents().size(), 1u);
}

} // namespace
} // namespace filestest

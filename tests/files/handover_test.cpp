#include "files_fixture.h"

#include "files/handover.h"

#include <QDataStream>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <future>
#include <map>
#include <utility>

#include <poll.h>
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

    // Runs the event loop until the result is there (the server answers from this thread), and
    // then what the answer set going.
    template <class T> static T await(std::future<T>& result) {
        QElapsedTimer timer;
        timer.start();
        while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready &&
               timer.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        settle();
        return result.get();
    }

    // What was posted meanwhile: the opening of the files a start handed over.
    static void settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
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
    ASSERT_EQ(documents().size(), 2u);

    EXPECT_EQ(windowMenuTexts(), QStringList({"one.png", "two.png"})); // the blank window took the first
    EXPECT_EQ(documents().front()->associatedFile.absolutePath(), path("two.png"));
}

// What does not follow the hand-over's form is dropped and opens nothing.
TEST_F(HandOverTest, ForeignMessagesOpenNothing) {
    files::HandOverServer server;
    ASSERT_TRUE(server.listen());
    const QByteArray messages[] = {
        QByteArray("GET / HTTP/1.0\r\n\r\n"),
        QByteArray("TSV2\xff\xff\xff\xff", 8),            // our start, claiming a huge body
        QByteArray("TSV2\0\0\0\x04\xff\xff\xff\xff", 12), // ... or countless paths
        QByteArray("TSV2\0\0\0\x02\0\0", 10),             // ... or a count cut short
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
enum ChildOutcome {
    kDropped = 0, // the program closed without a word
    kOpened = 1,  // "taking them", then "handled" after "go"
    kNoConnection = 2,
    kNoUser = 3,
    kOther = 4,
    kGaveUp = 5,   // no "taking them" in the time the start waits
    kRefused = 6,  // "taking them", then "refused" after "go"
    kNoAnswer = 7, // nothing after "go"
    kNotSent = 8,  // the paths could not be sent
};

// How a start in a child process behaves, speaking the hand-over's form by hand.
struct Sender {
    uid_t user = ::getuid();
    int takingWaitMs = 10000; // how long it waits for "taking them"
    int toldFd = -1;          // when set, gets a byte once "taking them" came
    int holdFd = -1;          // when set, "go" waits for a byte (or the end) of this pipe
};

// The message a start sends.
QByteArray messageOf(const QStringList& paths) {
    QByteArray body;
    {
        QDataStream out(&body, QIODevice::WriteOnly);
        out << paths;
    }
    QByteArray message;
    {
        QDataStream out(&message, QIODevice::WriteOnly);
        out << quint32(0x54535632) << quint32(body.size()); // "TSV2" and the length
    }
    return message + body;
}

bool addressOf(const QString& serverName, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(serverName);
    if (size_t(name.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    return true;
}

// One byte from fd within ms; 0 for the end, -1 for none in time.
int byteWithin(int fd, int ms) {
    pollfd wait{fd, POLLIN, 0};
    if (::poll(&wait, 1, ms) <= 0)
        return -1;
    unsigned char byte = 0;
    return ::read(fd, &byte, 1) == 1 ? byte : 0;
}

// Starts a child process that hands the paths over as `how` says. The process has threads, so
// between fork and _exit the child makes only async-signal-safe calls on what the parent prepared.
pid_t startSender(const QString& serverName, const QStringList& paths, const Sender& how = {}) {
    const QByteArray message = messageOf(paths);
    sockaddr_un address{};
    if (!addressOf(serverName, address))
        return -1;
    const pid_t child = ::fork();
    if (child != 0)
        return child;
    ::alarm(30); // never outlives a program that keeps it waiting
    if (how.user != ::getuid() && (::setgid(gid_t(how.user)) != 0 || ::setuid(how.user) != 0))
        ::_exit(kNoUser);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (socket < 0 || ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        ::_exit(kNoConnection);
    if (::send(socket, message.constData(), size_t(message.size()), MSG_NOSIGNAL) != message.size())
        ::_exit(kNotSent);
    const int taking = byteWithin(socket, how.takingWaitMs);
    if (taking < 0) {
        ::close(socket); // gives up, as a start does
        ::_exit(kGaveUp);
    }
    if (taking != 'T')
        ::_exit(taking == 0 ? kDropped : kOther);
    if (how.toldFd >= 0 && ::write(how.toldFd, "t", 1) != 1)
        ::_exit(kOther);
    if (how.holdFd >= 0)
        byteWithin(how.holdFd, -1);
    if (::send(socket, "G", 1, MSG_NOSIGNAL) != 1)
        ::_exit(kNoAnswer);
    const int word = byteWithin(socket, 10000);
    ::_exit(word == 'H' ? kOpened : word == 'N' ? kRefused : word < 0 ? kNoAnswer : kOther);
}

// How the child ended. While it runs the program serves (runs its event loop), or is busy with
// something else and answers nothing.
int outcomeOf(pid_t child, bool serve = true) {
    if (child < 0)
        return kOther;
    int status = 0;
    pid_t done = 0;
    const auto reap = [&](int options) {
        while ((done = ::waitpid(child, &status, options)) < 0 && errno == EINTR) {
        }
    };
    if (!serve) {
        reap(0);
    } else {
        QElapsedTimer timer;
        timer.start();
        while ((reap(WNOHANG), done == 0) && timer.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (done == 0) {
            ::kill(child, SIGKILL);
            reap(0);
            return kOther;
        }
        for (int i = 0; i < 3; ++i) // the opening that the answer set going
            QCoreApplication::processEvents();
    }
    return done == child && WIFEXITED(status) ? WEXITSTATUS(status) : kOther;
}

// Runs the event loop for a while: what the program does with a conversation it has caught up on.
void serveFor(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

int handOverAs(uid_t user, const QString& serverName, const QStringList& paths) {
    Sender how;
    how.user = user;
    return outcomeOf(startSender(serverName, paths, how));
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

// Short waits for a start, so that a program that says nothing is soon given up.
files::HandOverTimes quickTimes() {
    files::HandOverTimes times;
    times.answer = std::chrono::milliseconds(1000);
    times.handled = std::chrono::milliseconds(300);
    return times;
}

// A start that gave up on a busy program runs by itself; the program, once it gets to the start's
// paths, must not open them too. Only a "go" in time hands the files over.
TEST_F(HandOverTest, FilesOfAStartThatGaveUpAreNeverOpened) {
    struct Case {
        const char* what;
        bool busy;  // the program answers nothing while the start waits
        bool stall; // the start stops before "go" until the program has given it up
        int outcome;
        size_t documents;
    };
    for (const Case c : {Case{"busy program", true, false, kGaveUp, 0},
                         Case{"start stalled before go", false, true, kRefused, 0},
                         Case{"both in time", false, false, kOpened, 1}}) {
        SCOPED_TRACE(c.what);
        restart();
        ASSERT_TRUE(sampleImage().save(path("one.png")));
        PreferencesModule::pCreateNewImageAtStartup = 0;
        files::HandOverTimes times;
        if (c.stall)
            times.go = std::chrono::milliseconds(1);
        files::HandOverServer server(nullptr, times);
        ASSERT_TRUE(server.listen());
        int hold[2] = {-1, -1};
        int told[2] = {-1, -1};
        ASSERT_EQ(::pipe(hold), 0);
        ASSERT_EQ(::pipe(told), 0);
        Sender how;
        how.takingWaitMs = c.busy ? 100 : 10000;
        how.toldFd = told[1];
        how.holdFd = c.stall ? hold[0] : -1;
        const pid_t child = startSender(files::handOverServerName(), {path("one.png")}, how);
        if (c.stall) {
            QElapsedTimer waiting;
            waiting.start();
            while (byteWithin(told[0], 0) != 't' && waiting.elapsed() < 10000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            serveFor(300); // "taking them" was said; no "go" comes in time
            ASSERT_EQ(::write(hold[1], "g", 1), 1);
        }
        EXPECT_EQ(outcomeOf(child, !c.busy), c.outcome);
        serveFor(300); // the program catches up with what came meanwhile
        EXPECT_EQ(documents().size(), c.documents);
        for (const int fd : {hold[0], hold[1], told[0], told[1]})
            ::close(fd);
    }
}

// Seams that, at the first message, wait for the start to end: it has been told by then, or it
// would wait on for ever.
struct MessageAfterStartEnds : platform::ScriptedSeams {
    pid_t start = -1;
    int outcomeAtMessage = -1;
    void msgBox(const QString& text) override {
        if (start > 0)
            outcomeAtMessage = outcomeOf(std::exchange(start, -1), false);
        ScriptedSeams::msgBox(text);
    }
};

// A file that cannot be opened is the program's to report: the start is told "handled" before the
// message goes up, and does not wait for it.
TEST_F(HandOverTest, StartIsToldBeforeAnyMessage) {
    ASSERT_TRUE(writeBytes(path("broken.png"), "not a picture"));
    PreferencesModule::pCreateNewImageAtStartup = 0;
    MessageAfterStartEnds waiting;
    platform::ScopedSeams installed(waiting);
    files::HandOverServer server;
    ASSERT_TRUE(server.listen());
    const pid_t start = startSender(files::handOverServerName(), {path("broken.png")});
    waiting.start = start;
    // Until the message is up, or the start ended without one (left for reaping).
    siginfo_t ended{};
    while (waiting.start > 0 &&
           (::waitid(P_PID, id_t(start), &ended, WEXITED | WNOHANG | WNOWAIT) != 0 || ended.si_pid == 0))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // A start that ended before the message went up was told in time too; the message follows.
    if (waiting.start > 0)
        waiting.outcomeAtMessage = outcomeOf(std::exchange(waiting.start, -1), false);
    settle();
    EXPECT_EQ(waiting.outcomeAtMessage, kOpened);
    EXPECT_EQ(waiting.messages,
              QStringList({"Sorry, but the seleted file does not appear to be an image file."}));
    EXPECT_TRUE(documents().empty());
}

// What a program in a child process says, in turn: its first answer to the paths, then its answer
// to "go" (when it comes), then it closes or waits for the start to close.
struct Listener {
    const char* toPaths;
    const char* toGo;
    bool closeAfterGo;
};

// Starts a child process listening at serverName as `how` says; it ends with 1 when a "go" came.
pid_t startListener(const QString& serverName, const Listener& how) {
    sockaddr_un address{};
    if (!addressOf(serverName, address))
        return -1;
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (listening < 0 ||
        ::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listening, 4) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child != 0) {
        ::close(listening);
        return child;
    }
    ::alarm(30);
    const int socket = ::accept(listening, nullptr, nullptr);
    if (socket < 0)
        ::_exit(kOther);
    unsigned char header[8] = {};
    size_t got = 0;
    while (got < sizeof header && ::read(socket, header + got, 1) == 1)
        ++got;
    size_t rest =
        (size_t(header[4]) << 24) | (size_t(header[5]) << 16) | (size_t(header[6]) << 8) | header[7];
    while (rest > 0 && byteWithin(socket, 5000) >= 0)
        --rest;
    ::send(socket, how.toPaths, std::strlen(how.toPaths), MSG_NOSIGNAL);
    const int go = byteWithin(socket, 5000);
    if (go == 'G') {
        ::send(socket, how.toGo, std::strlen(how.toGo), MSG_NOSIGNAL);
        if (!how.closeAfterGo)
            while (byteWithin(socket, 5000) > 0) {
            }
    }
    ::_exit(go == 'G' ? 1 : 0);
}

// A start leaves its files only to a program that takes them: without "taking them" it runs by
// itself and never says "go"; after "go" it waits for "handled" only a moment, and runs by itself
// only when the program refused.
TEST_F(HandOverTest, StartRunsByItselfUnlessItPromisedTheFiles) {
    struct Case {
        Listener listener;
        bool handedOver;
    };
    const Case cases[] = {
        {{"", "", false}, false},   // silent until the start closes
        {{"x", "", false}, false},  // not the hand-over's word
        {{"T", "H", false}, true},  // handled
        {{"T", "N", false}, false}, // refused: the program opens nothing
        {{"T", "", false}, true},   // taking them, never handled: the files were promised
        {{"T", "", true}, true},    // taking them, then gone: promised all the same
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.listener.toPaths) + "/" + c.listener.toGo);
        QTemporaryDir folder;
        qputenv("XDG_RUNTIME_DIR", folder.path().toUtf8());
        const pid_t listener = startListener(files::handOverServerName(), c.listener);
        ASSERT_GT(listener, 0);
        EXPECT_EQ(files::handOverToRunningInstance({path("a.png")}, quickTimes()), c.handedOver);
        int status = 0;
        ::waitpid(listener, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), *c.listener.toPaths == 'T' ? 1 : 0) << "whether \"go\" was said";
    }
}

// Started again with nothing to open, the program does what start-up does: a blank document when
// the preference asks for one and no document is open, else it comes forward as it is.
TEST_F(HandOverTest, StartWithoutFilesReopensTheProgram) {
    struct Case {
        const char* what;
        int createNewImage;
        bool documentOpen;
        QStringList titles;
    };
    for (const Case& c :
         {Case{"no document, blank wanted", 1, false, {"Untitled 1"}},
          Case{"no document, none wanted", 0, false, {}}, Case{"a document open", 1, true, {"kept"}}}) {
        SCOPED_TRACE(c.what);
        restart();
        app->setMenuBarWindowAllowed(true);
        PreferencesModule::pCreateNewImageAtStartup = c.createNewImage;
        if (c.documentOpen)
            newDocument()->setTitle("kept");
        files::HandOverServer server;
        ASSERT_TRUE(server.listen());
        EXPECT_EQ(outcomeOf(startSender(files::handOverServerName(), {})), kOpened);
        QStringList titles;
        for (PaintingWindow* document : documents())
            titles << document->title();
        EXPECT_EQ(titles, c.titles);
        // Without a document window the menu bar stands in; it is there to come forward.
        const QWidget* bar = app->menuBarWindow();
        EXPECT_EQ(bar && bar->isVisible(), c.titles.isEmpty());
        app->setMenuBarWindowAllowed(false);
    }
}

// However the display and the preferences folder are spelt, one program serves them.
TEST_F(HandOverTest, DisplaySpellingsAndLinkedFoldersNameOneProgram) {
    ASSERT_TRUE(sampleImage().save(path("one.png")));
    qunsetenv("WAYLAND_DISPLAY");
    QTemporaryDir config;
    const QString link = path("config-link");
    ASSERT_TRUE(QFile::link(config.path(), link));
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    qputenv("DISPLAY", ":91");
    files::HandOverServer server;
    ASSERT_TRUE(server.listen());
    const QString name = files::handOverServerName();
    for (const char* same : {":91", ":91.0", "unix:91", "unix:91.0", "unix/:91", ":091"}) {
        SCOPED_TRACE(same);
        qputenv("DISPLAY", same);
        qputenv("XDG_CONFIG_HOME", link.toUtf8());
        EXPECT_EQ(files::handOverServerName(), name);
        qputenv("XDG_CONFIG_HOME", (config.path() + "/sub/..").toUtf8());
        EXPECT_EQ(files::handOverServerName(), name);
    }
    for (const char* other : {":92", ":91.1", "elsewhere:91"}) {
        SCOPED_TRACE(other);
        qputenv("DISPLAY", other);
        EXPECT_NE(files::handOverServerName(), name);
    }
    // A second start that spells both differently hands its file to the first.
    qputenv("DISPLAY", "unix:91.0");
    qputenv("XDG_CONFIG_HOME", link.toUtf8());
    EXPECT_EQ(outcomeOf(startSender(files::handOverServerName(), {path("one.png")})), kOpened);
    EXPECT_EQ(documents().size(), 1u);
}

// A socket of another user where the program's should be (a runtime folder open to all): the start
// tells it nothing and runs by itself.
TEST_F(HandOverTest, StartTellsAnotherUsersSocketNothing) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "becoming another user needs root";
    ASSERT_EQ(::chmod(QFile::encodeName(runtime.path()).constData(), 0777), 0);
    const QString name = files::handOverServerName();
    sockaddr_un address{};
    ASSERT_TRUE(addressOf(name, address));
    int ready[2] = {-1, -1};
    ASSERT_EQ(::pipe(ready), 0);
    constexpr uid_t kNobody = 65534;
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(30);
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(kNoUser);
        const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (listening < 0 ||
            ::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listening, 4) != 0)
            ::_exit(kNoConnection);
        if (::write(ready[1], "r", 1) != 1)
            ::_exit(kOther);
        const int socket = ::accept(listening, nullptr, nullptr);
        ::_exit(socket >= 0 && byteWithin(socket, 10000) > 0 ? kOpened : kDropped);
    }
    ::close(ready[1]);
    const bool listening = byteWithin(ready[0], 10000) == 'r';
    ::close(ready[0]);
    if (!listening) {
        ::waitpid(child, nullptr, 0);
        GTEST_SKIP() << "another user cannot listen in " << runtime.path().toStdString() << " here";
    }
    EXPECT_FALSE(files::handOverToRunningInstance({path("a.png")}, quickTimes()));
    EXPECT_EQ(outcomeOf(child, false), kDropped) << "the other user's socket heard the paths";
}

} // namespace
} // namespace filestest

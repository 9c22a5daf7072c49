#include "files_fixture.h"

#include "files/handover.h"

#include <QElapsedTimer>
#include <QLocalSocket>

#include <future>

namespace filestest {
namespace {

// Each test gets its own rendezvous folder, as each user has one.
class HandOverTest : public FilesTest {
protected:
    QTemporaryDir runtime;
    QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");

    void SetUp() override {
        FilesTest::SetUp();
        ASSERT_TRUE(runtime.isValid());
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    }
    void TearDown() override {
        if (savedRuntime.isNull())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", savedRuntime);
        FilesTest::TearDown();
    }

    // Runs the event loop until the result is there (the server answers from this thread).
    template <class T> T await(std::future<T>& result) {
        QElapsedTimer timer;
        timer.start();
        while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready &&
               timer.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return result.get();
    }
};

TEST_F(HandOverTest, NobodyListeningMeansThisStartGoesOn) {
    EXPECT_EQ(files::handOverServerName(), QDir(runtime.path()).filePath("tessivar.socket"));
    EXPECT_FALSE(files::handOverToRunningInstance({path("a.png")}));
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
    for (int i = 0; i < 50 && documents().size() < 2; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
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

} // namespace
} // namespace filestest

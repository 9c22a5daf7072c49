#include "platform/atomicfile.h"

#include <QByteArray>
#include <QFileInfo>
#include <QSaveFile>

namespace platform {

namespace {

// Hands the writer the file and remembers every write or seek the file refused. A writer may go on
// past a refusal and report success, and the file does not always keep it: a write the disk took
// only part of is no error to it, and a seek that succeeds wipes an error before it.
class FailureLatch final : public QIODevice {
public:
    explicit FailureLatch(QFileDevice& file) : file_(file) {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

    bool failed() const { return failed_; }
    bool isSequential() const override { return false; }
    qint64 size() const override { return file_.size(); }
    bool seek(qint64 pos) override {
        if (!QIODevice::seek(pos) || !file_.seek(pos)) {
            failed_ = true;
            return false;
        }
        return true;
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override {
        const qint64 written = file_.write(data, length);
        if (written != length)
            failed_ = true;
        return written;
    }

private:
    QFileDevice& file_;
    bool failed_ = false;
};

} // namespace

bool writeFileAtomically(const QString& path, const std::function<bool(QIODevice& device)>& write) {
    if (path.isEmpty() || QFileInfo(path).isDir())
        return false;
    // QSaveFile writes a temporary beside the link's target, carries over the old file's
    // permissions, syncs and renames; if it is dropped without commit() the temporary goes.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    bool ok = false;
    try {
        FailureLatch latch(file);
        // commit() flushes without telling whether that failed (a full disk): flush here.
        ok = write(latch) && !latch.failed() && file.flush();
    } catch (...) {
        ok = false;
    }
    if (!ok || file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool writeBytesAtomically(const QString& path, const QByteArray& bytes) {
    return writeFileAtomically(path, [&](QIODevice& device) { return device.write(bytes) == bytes.size(); });
}

} // namespace platform

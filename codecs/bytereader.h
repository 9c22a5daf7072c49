#pragma once

#include <QByteArrayView>
#include <QtGlobal>

namespace codecs {

// Reads integers and byte ranges from untrusted data without ever going past its end.
// A read that does not fit yields zeros (or an empty view) and leaves the reader failed for good,
// so a parser can read a whole record and check ok() once. Counts are unsigned 64-bit so that a
// length field taken from the file can be passed as it is, however large.
class ByteReader {
public:
    explicit ByteReader(QByteArrayView data) : data_(data) {}

    QByteArrayView data() const { return data_; }
    qint64 size() const { return data_.size(); }
    qint64 pos() const { return pos_; }
    qint64 remaining() const { return data_.size() - pos_; }
    bool ok() const { return ok_; }
    bool atEnd() const { return pos_ >= data_.size(); }
    // Whether n more bytes are there to read.
    bool has(quint64 n) const { return ok_ && n <= quint64(remaining()); }

    // Moves to an absolute position within [0, size]; fails otherwise.
    bool seek(quint64 pos) {
        if (!ok_ || pos > quint64(data_.size()))
            return fail();
        pos_ = qint64(pos);
        return true;
    }
    bool skip(quint64 n) {
        if (!has(n))
            return fail();
        pos_ += qint64(n);
        return true;
    }

    quint8 u8() {
        const uchar* p = take(1);
        return p ? p[0] : 0;
    }
    quint16 u16be() {
        const uchar* p = take(2);
        return p ? quint16((p[0] << 8) | p[1]) : 0;
    }
    quint32 u32be() {
        const uchar* p = take(4);
        return p ? (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3] : 0;
    }
    quint64 u64be() {
        const quint64 high = u32be();
        return (high << 32) | u32be();
    }
    quint16 u16le() {
        const uchar* p = take(2);
        return p ? quint16(p[0] | (p[1] << 8)) : 0;
    }
    quint32 u32le() {
        const uchar* p = take(4);
        return p ? quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24) : 0;
    }
    qint16 s16be() { return qint16(u16be()); }

    // The next n bytes, or an empty view (and failure) when fewer are left.
    QByteArrayView bytes(quint64 n) {
        const uchar* p = take(n);
        return p ? QByteArrayView(p, qsizetype(n)) : QByteArrayView();
    }
    bool fail() {
        ok_ = false;
        return false;
    }

private:
    const uchar* take(quint64 n) {
        if (!has(n)) {
            fail();
            return nullptr;
        }
        const uchar* p = reinterpret_cast<const uchar*>(data_.data()) + pos_;
        pos_ += qint64(n);
        return p;
    }

    QByteArrayView data_;
    qint64 pos_ = 0;
    bool ok_ = true;
};

} // namespace codecs

#pragma once

#include "codecs/bytereader.h"

#include <QString>
#include <QtGlobal>

namespace codecs::pict {

// Thrown inside the reader when the data is broken; readPict() turns it into its error text.
struct Failure {
    QString message;
};

[[noreturn]] inline void fail(const char* message) {
    throw Failure{QString::fromLatin1(message)};
}

// A QuickDraw rectangle: top, left, bottom, right.
struct Rect {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool isEmpty() const { return right <= left || bottom <= top; }
    bool operator==(const Rect&) const = default;
};

// Big-endian reads for the PICT reader over the shared bounds-checked ByteReader: a read that
// would pass the end of the data throws Failure instead of leaving the reader failed.
class Cursor {
public:
    Cursor(const uchar* data, qsizetype size) : reader_(QByteArrayView(data, size)) {}

    const uchar* data() const { return reinterpret_cast<const uchar*>(reader_.data().data()); }
    qsizetype size() const { return reader_.size(); }
    qsizetype pos() const { return reader_.pos(); }
    qsizetype remaining() const { return reader_.remaining(); }
    const uchar* here() const { return data() + pos(); }
    bool atEnd() const { return reader_.atEnd(); }

    bool has(qsizetype n) const { return n >= 0 && reader_.has(quint64(n)); }
    void need(qsizetype n) const {
        if (!has(n))
            fail("the picture data ends too early");
    }
    void seek(qsizetype pos) {
        if (pos < 0 || !reader_.seek(quint64(pos)))
            fail("the picture data ends too early");
    }
    void skip(qsizetype n) {
        need(n);
        reader_.skip(quint64(n));
    }

    quint8 u8() {
        need(1);
        return reader_.u8();
    }
    quint16 u16() {
        need(2);
        return reader_.u16be();
    }
    qint16 s16() { return qint16(u16()); }
    quint32 u32() {
        const quint32 high = u16();
        return high << 16 | u16();
    }
    Rect rect() {
        Rect r;
        r.top = s16();
        r.left = s16();
        r.bottom = s16();
        r.right = s16();
        return r;
    }

private:
    ByteReader reader_;
};

} // namespace codecs::pict

#pragma once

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

// Big-endian reads that never pass the end of the data: a read past it fails.
class Cursor {
public:
    Cursor(const uchar* data, qsizetype size) : data_(data), size_(size) {}

    const uchar* data() const { return data_; }
    qsizetype size() const { return size_; }
    qsizetype pos() const { return pos_; }
    qsizetype remaining() const { return size_ - pos_; }
    const uchar* here() const { return data_ + pos_; }
    bool atEnd() const { return pos_ >= size_; }

    bool has(qsizetype n) const { return n >= 0 && n <= size_ - pos_; }
    void need(qsizetype n) const {
        if (!has(n))
            fail("the picture data ends too early");
    }
    void seek(qsizetype pos) {
        if (pos < 0 || pos > size_)
            fail("the picture data ends too early");
        pos_ = pos;
    }
    void skip(qsizetype n) {
        need(n);
        pos_ += n;
    }

    quint8 u8() {
        need(1);
        return data_[pos_++];
    }
    quint16 u16() {
        need(2);
        const quint16 v = quint16(data_[pos_] << 8 | data_[pos_ + 1]);
        pos_ += 2;
        return v;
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
    const uchar* data_;
    qsizetype size_;
    qsizetype pos_ = 0;
};

} // namespace codecs::pict

#include "codecs/pict.h"

#include "codecs/pict_bits.h"
#include "codecs/pict_canvas.h"
#include "codecs/pict_cursor.h"
#include "platform/picture.h"

#include <new>

namespace codecs {

namespace {

using pict::Canvas;
using pict::Cursor;
using pict::fail;
using pict::Rect;
using pict::Stream;

// Same limits as the rest of the program puts on pictures.
bool sizeAllowed(qint64 width, qint64 height) {
    return width > 0 && height > 0 && width <= platform::kMaxPictureSide &&
           height <= platform::kMaxPictureSide && width * height <= platform::kMaxPicturePixels;
}

// 2 or 1 when a version 2 or version 1 picture's version opcode sits at offset, 0 otherwise.
int versionAt(const uchar* data, qsizetype size, qsizetype offset) {
    if (size >= offset + 4 && data[offset] == 0x00 && data[offset + 1] == 0x11 && data[offset + 2] == 0x02 &&
        data[offset + 3] == 0xff)
        return 2;
    if (size >= offset + 2 && data[offset] == 0x11 && data[offset + 1] == 0x01)
        return 1;
    return 0;
}

void skipSized(Cursor& in, int minimum) { // a region or polygon: its size word counts itself
    const int size = in.u16();
    if (size < minimum)
        fail("a shape in the picture is damaged");
    in.skip(size - 2);
}

void skipText(Cursor& in, int before) {
    in.skip(before);
    in.skip(in.u8());
}

// Steps over the data of an opcode that draws nothing we keep.
void skipOpcode(Cursor& in, int opcode, const Stream& stream) {
    switch (opcode) {
    case 0x0001:
        skipSized(in, 10);
        return;
    case 0x0011:
        in.skip(stream.version2 ? 2 : 1);
        return;
    case 0x0012:
    case 0x0013:
    case 0x0014:
        pict::skipPixelPattern(in, stream);
        return;
    case 0x0028:
        skipText(in, 4);
        return;
    case 0x0029:
    case 0x002a:
        skipText(in, 1);
        return;
    case 0x002b:
        skipText(in, 2);
        return;
    case 0x00a1:
        in.skip(2);
        in.skip(in.u16());
        return;
    default:
        break;
    }
    if (opcode >= 0x0070 && opcode <= 0x0077) {
        skipSized(in, 10);
        return;
    }
    if (opcode >= 0x0080 && opcode <= 0x0087) {
        skipSized(in, 10);
        return;
    }
    const bool len16 = (opcode >= 0x0024 && opcode <= 0x0027) || (opcode >= 0x002c && opcode <= 0x002f) ||
                       (opcode >= 0x0092 && opcode <= 0x0097) || (opcode >= 0x009c && opcode <= 0x009f) ||
                       (opcode >= 0x00a2 && opcode <= 0x00af);
    if (len16) {
        in.skip(in.u16());
        return;
    }
    const bool len32 = (opcode >= 0x00d0 && opcode <= 0x00fe) || opcode >= 0x8100;
    if (len32) {
        const quint32 length = in.u32();
        if (!in.has(qsizetype(length)))
            fail("an opcode's length runs past the end of the picture");
        in.skip(qsizetype(length));
        return;
    }
    if (opcode >= 0x0100) {
        in.skip(opcode >= 0x8000 ? 0 : 2 * (opcode >> 8));
        return;
    }
    static constexpr unsigned char kFixed[0xb0] = {
        // 0x00
        0,
        0,
        8,
        2,
        1,
        2,
        4,
        4,
        2,
        8,
        8,
        4,
        4,
        2,
        4,
        4,
        // 0x10
        8,
        0,
        0,
        0,
        0,
        2,
        2,
        0,
        0,
        0,
        6,
        6,
        0,
        6,
        0,
        6,
        // 0x20
        8,
        4,
        6,
        2,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        // 0x30
        8,
        8,
        8,
        8,
        8,
        8,
        8,
        8,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        // 0x40
        8,
        8,
        8,
        8,
        8,
        8,
        8,
        8,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        // 0x50
        8,
        8,
        8,
        8,
        8,
        8,
        8,
        8,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        // 0x60
        12,
        12,
        12,
        12,
        12,
        12,
        12,
        12,
        4,
        4,
        4,
        4,
        4,
        4,
        4,
        4,
        // 0x70 (polygons, handled above), 0x78 same-polygon: none
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        // 0x80 (regions, handled above), 0x88 same-region: none
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        // 0x90 (bitmaps and lengths handled elsewhere)
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        // 0xa0
        2,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
    };
    in.skip(opcode < 0xb0 ? kFixed[opcode] : 0);
}

bool isBitmapOpcode(int opcode) {
    return opcode == 0x90 || opcode == 0x91 || (opcode >= 0x98 && opcode <= 0x9b);
}

// The output size: the frame's, unless an extended header says the pixels are stored at a
// higher resolution than the frame's 72 dpi; then the stored size, so nothing is scaled down.
void readHeaderOp(Cursor& in, const Rect& frame, int& width, int& height) {
    in.need(24);
    const qsizetype end = in.pos() + 24;
    if (in.s16() == -2) {
        in.skip(2);
        const quint32 hRes = in.u32();
        const quint32 vRes = in.u32();
        const Rect source = in.rect();
        const quint32 dpi72 = 72u << 16;
        if (hRes && vRes && (hRes != dpi72 || vRes != dpi72) && !source.isEmpty() &&
            (source.width() != frame.width() || source.height() != frame.height()) &&
            sizeAllowed(source.width(), source.height())) {
            width = source.width();
            height = source.height();
        }
    }
    in.seek(end);
}

QImage decode(const uchar* data, qsizetype size) {
    Stream stream;
    int version = versionAt(data, size, 512 + 10);
    stream.pictureStart = 512;
    if (!version) {
        version = versionAt(data, size, 10);
        stream.pictureStart = 0;
    }
    if (!version)
        fail("the file is not a PICT picture");
    stream.version2 = version == 2;

    Cursor in(data, size);
    in.seek(stream.pictureStart + 2); // picSize: unreliable, unused
    const Rect frame = in.rect();
    if (frame.isEmpty())
        fail("the picture frame is empty");
    if (!sizeAllowed(frame.width(), frame.height()))
        fail("the picture is too large");
    int width = frame.width();
    int height = frame.height();
    in.skip(stream.version2 ? 4 : 2);
    if (stream.version2 && in.has(2) && in.here()[0] == 0x0c && in.here()[1] == 0x00) {
        in.skip(2);
        readHeaderOp(in, frame, width, height);
    }

    Canvas canvas(frame, width, height);
    int bitmaps = 0;
    for (;;) {
        int opcode = 0;
        if (stream.version2) {
            if ((in.pos() - stream.pictureStart) & 1) {
                if (in.atEnd())
                    break;
                in.skip(1);
            }
            if (!in.has(2))
                break; // no end opcode: keep what was drawn
            opcode = in.u16();
        } else {
            if (in.atEnd())
                break;
            opcode = in.u8();
        }
        if (opcode == 0x00ff)
            break;
        if (isBitmapOpcode(opcode)) {
            pict::readBitmapOpcode(in, opcode, stream, canvas);
            ++bitmaps;
        } else {
            skipOpcode(in, opcode, stream);
        }
    }
    if (bitmaps == 0)
        fail("the picture holds no bitmap");
    return canvas.finish();
}

} // namespace

QImage readPict(QByteArrayView data, QString* error) {
    try {
        return decode(reinterpret_cast<const uchar*>(data.data()), data.size());
    } catch (const pict::Failure& failure) {
        if (error)
            *error = failure.message;
    } catch (const std::bad_alloc&) {
        if (error)
            *error = QStringLiteral("there is not enough memory for the picture");
    }
    return {};
}

} // namespace codecs

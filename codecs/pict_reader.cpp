#include "codecs/pict.h"

#include "codecs/pict_bits.h"
#include "codecs/pict_canvas.h"
#include "codecs/pict_cursor.h"
#include "codecs/pict_opcodes.h"
#include "codecs/pict_quicktime.h"

#include <new>
#include <optional>

namespace codecs {

namespace {

using pict::Canvas;
using pict::Cursor;
using pict::fail;
using pict::Rect;
using pict::Stream;

// 2 or 1 when a version 2 or version 1 picture's version opcode sits at offset, 0 otherwise.
int versionAt(const uchar* data, qsizetype size, qsizetype offset) {
    if (size >= offset + 4 && data[offset] == 0x00 && data[offset + 1] == 0x11 && data[offset + 2] == 0x02 &&
        data[offset + 3] == 0xff)
        return 2;
    if (size >= offset + 2 && data[offset] == 0x11 && data[offset + 1] == 0x01)
        return 1;
    return 0;
}

// The rectangle the opcodes draw in: the frame, unless an extended header says the pixels are
// stored at another resolution than the frame's 72 dpi; then the header's source rectangle, whose
// size is the pixel size, so the picture shows whole at that size, nothing scaled.
Rect readHeaderOp(Cursor& in, const Rect& frame) {
    in.need(24);
    const qsizetype end = in.pos() + 24;
    Rect space = frame;
    if (in.s16() == -2) {
        in.skip(2);
        const quint32 hRes = in.u32();
        const quint32 vRes = in.u32();
        const Rect source = in.rect();
        const quint32 dpi72 = 72u << 16;
        if (hRes && vRes && (hRes != dpi72 || vRes != dpi72) && !source.isEmpty() &&
            (source.width() != frame.width() || source.height() != frame.height()) &&
            pict::sizeAllowed(source.width(), source.height()))
            space = source;
    }
    in.seek(end);
    return space;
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
    if (!pict::sizeAllowed(frame.width(), frame.height()))
        fail("the picture is too large");
    Rect space = frame;
    in.skip(stream.version2 ? 4 : 2);
    if (stream.version2 && in.has(2) && in.here()[0] == 0x0c && in.here()[1] == 0x00) {
        in.skip(2);
        space = readHeaderOp(in, frame);
    }

    if (!pict::dataCanFill(qint64(space.width()) * space.height(), size))
        fail("the picture is far larger than its data could fill");
    Canvas canvas(frame, space);
    int bitmaps = 0;
    // Where a QuickTime image was drawn: a bitmap drawn at the same place next is the stand-in for
    // systems without QuickTime (some writers fill it black) and is left out.
    std::optional<Rect> quickTimeImage;
    for (;;) {
        const int opcode = pict::nextOpcode(in, stream);
        if (opcode < 0 || opcode == pict::kEndOfPicture)
            break; // a picture cut short after whole opcodes keeps what was drawn
        if (pict::isBitmapOpcode(opcode)) {
            pict::readBitmapOpcode(in, opcode, stream, canvas, quickTimeImage);
            quickTimeImage.reset();
            ++bitmaps;
        } else if (opcode == 0x8200 && stream.version2) {
            quickTimeImage = pict::readQuickTimeOpcode(in, canvas);
            bitmaps += quickTimeImage.has_value();
        } else {
            pict::skipOpcode(in, opcode, stream);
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

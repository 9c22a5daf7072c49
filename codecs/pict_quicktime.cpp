/*
 * Draws the JPEG or PNG image inside a CompressedQuickTime opcode onto the canvas.
 * readQuickTimeOpcode confines an inner Cursor to the opcode's declared length and runs
 * decodeAndDraw in it. It always moves the outer cursor to the opcode's end, and turns a Failure
 * into nothing drawn. decodeAndDraw walks the header (matrix, matte, mask, image description),
 * checks the coded image size before decoding, and maps the source rectangle through the matrix's
 * scale and offset. Pixels are then copied through Canvas::place, charge and row.
 */
#include "codecs/pict_quicktime.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <cstring>

namespace codecs::pict {

namespace {

// Compares the four codec bytes that follow the description's size word.
const char* qtFormat(const uchar* codec) {
    if (std::memcmp(codec, "jpeg", 4) == 0)
        return "jpeg";
    if (std::memcmp(codec, "png ", 4) == 0)
        return "png";
    return nullptr;
}

std::optional<Rect> decodeAndDraw(Cursor& in, Canvas& canvas) {
    in.skip(2); // version
    // Matrix entries are signed 32-bit values.
    qint64 matrix[9];
    for (qint64& m : matrix)
        m = qint32(in.u32());
    const quint32 matteSize = in.u32();
    in.skip(8 + 2); // matte rectangle, transfer mode
    const Rect source = in.rect();
    in.skip(4); // accuracy
    const quint32 maskSize = in.u32();
    in.skip(qsizetype(matteSize));
    in.skip(qsizetype(maskSize));

    // The image description, then the codec's data.
    const qsizetype description = in.pos();
    const quint32 descriptionSize = in.u32();
    // The size word has already been read, so 4 fewer bytes must remain.
    if (descriptionSize < 86 || !in.has(qsizetype(descriptionSize) - 4))
        return std::nullopt;
    const char* format = qtFormat(in.here());
    in.seek(description + 44);
    const quint32 dataSize = in.u32();
    in.seek(description + qsizetype(descriptionSize));
    // A zero or overlong data size falls back to everything left in the opcode.
    const qsizetype size = dataSize && in.has(qsizetype(dataSize)) ? qsizetype(dataSize) : in.remaining();
    if (!format || source.isEmpty())
        return std::nullopt;

    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(in.here()), size);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // The size comes from the header alone, so oversized images are refused before any pixels are
    // allocated.
    const QSize imageSize = reader.size();
    if (!sizeAllowed(imageSize.width(), imageSize.height()) ||
        !dataCanFill(qint64(imageSize.width()) * imageSize.height(), size))
        return std::nullopt;
    const QImage image = reader.read().convertToFormat(QImage::Format_RGB32);
    if (image.isNull())
        return std::nullopt;

    // The matrix places the image: only its scale and offset are used (Fixed 16.16).
    const qint64 scaleX = matrix[0] > 0 ? matrix[0] : 0x10000;
    const qint64 scaleY = matrix[4] > 0 ? matrix[4] : 0x10000;
    auto coordinate = [](qint64 v, qint64 scale, qint64 offset) {
        // With v 100, scale 0x20000 (2.0) and offset 0xA0000 (10.0), (100 * 0x20000 + 0xA0000) >>
        // 16 = 210, clamped to the signed 16-bit range.
        return int(std::clamp<qint64>((v * scale + offset) >> 16, -32768, 32767));
    };
    Rect destination;
    destination.left = coordinate(source.left, scaleX, matrix[6]);
    destination.right = coordinate(source.right, scaleX, matrix[6]);
    destination.top = coordinate(source.top, scaleY, matrix[7]);
    destination.bottom = coordinate(source.bottom, scaleY, matrix[7]);

    const Rect bounds{0, 0, image.height(), image.width()};
    const Placement place = canvas.place(bounds, source, destination);
    // The destination is still returned so that the caller drops a bitmap drawn at the same place.
    if (place.isEmpty())
        return destination;
    // Charged before any pixel is written, so a spent budget throws before the canvas changes.
    canvas.charge(qint64(place.x1 - place.x0) * (place.y1 - place.y0));
    for (int y = place.y0; y < place.y1; ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(image.constScanLine(place.sourceRow(y)));
        QRgb* to = canvas.row(y, place.x0, place.x1);
        for (int x = place.x0; x < place.x1; ++x)
            to[x] = from[place.stretched ? place.columns[size_t(x - place.x0)] : x + place.columnOffset];
    }
    return destination;
}

} // namespace

std::optional<Rect> readQuickTimeOpcode(Cursor& in, Canvas& canvas) {
    const quint32 length = in.u32();
    if (!in.has(qsizetype(length)))
        fail("an opcode's length runs past the end of the picture");
    const qsizetype end = in.pos() + qsizetype(length);
    // Read inside the opcode's own data only.
    Cursor inner(in.data(), end);
    inner.seek(in.pos());
    std::optional<Rect> drawn;
    try {
        drawn = decodeAndDraw(inner, canvas);
    } catch (const Failure&) {
        drawn.reset(); // a damaged QuickTime header: the picture may still hold a plain bitmap
    }
    // Runs whether the decode succeeded, failed or threw, so the outer stream resumes at the next
    // opcode.
    in.seek(end);
    return drawn;
}

} // namespace codecs::pict

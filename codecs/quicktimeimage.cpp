// QuickTime image files: a chain of atoms holding an image description ('idsc') and the data it
// describes ('idat'), in either order among other atoms.
#include "codecs/quicktimeimage.h"

#include "codecs/bytereader.h"
#include "codecs/decoders.h"
#include "codecs/decodesupport.h"
#include "codecs/embeddedimage.h"

namespace codecs {
namespace {

constexpr qsizetype kDescriptionSize = 86;

// A BMP reader wants the 14-byte file header, which BMP data in QuickTime may or may not carry.
// Returns an empty array when the header cannot be made from the data.
QByteArray bmpFile(QByteArrayView dib) {
    if (dib.startsWith("BM"))
        return QByteArray::fromRawData(dib.data(), dib.size());
    ByteReader r(dib);
    const quint32 headerSize = r.u32le();
    quint64 colors = 0;
    quint64 offset = 14 + quint64(headerSize);
    if (headerSize == 12) { // OS/2 core header: three-byte palette entries
        r.seek(10);
        const quint16 bitCount = r.u16le();
        colors = bitCount <= 8 ? 1u << bitCount : 0;
        offset += colors * 3;
    } else if (headerSize >= 40) {
        r.seek(14);
        const quint16 bitCount = r.u16le();
        const quint32 compression = r.u32le();
        r.seek(32);
        const quint32 used = r.u32le();
        colors = used != 0 ? used : (bitCount <= 8 ? 1u << bitCount : 0);
        if (headerSize == 40 && (compression == 3 || compression == 6)) // bit fields follow the header
            offset += compression == 3 ? 12 : 16;
        offset += colors * 4;
    } else {
        return {};
    }
    if (!r.ok() || offset > 14 + quint64(dib.size()) || dib.size() > 0x7fffffff - 14)
        return {};
    QByteArray file;
    file.reserve(14 + dib.size());
    const auto appendLe32 = [&file](quint64 v) {
        for (int shift = 0; shift < 32; shift += 8)
            file.append(char(v >> shift));
    };
    file.append("BM");
    appendLe32(14 + quint64(dib.size()));
    appendLe32(0); // reserved
    appendLe32(offset);
    file.append(dib.data(), dib.size());
    return file;
}

QString printableCode(const QByteArray& code) {
    QString text;
    for (const char c : code)
        text += (c >= 0x20 && c < 0x7f) ? QChar(c) : QChar('?');
    return text;
}

} // namespace

bool parseQuickTimeDescription(QByteArrayView record, QuickTimeDescription* d, QString* error) {
    ByteReader r(record);
    const quint32 size = r.u32be();
    if (record.size() < kDescriptionSize || size < kDescriptionSize || size > quint64(record.size())) {
        decodeFailure(error, QStringLiteral("broken QuickTime image description"));
        return false;
    }
    d->record = record.first(qsizetype(size));
    d->codec = r.bytes(4).toByteArray();
    r.seek(32);
    d->width = r.u16be();
    d->height = r.u16be();
    r.seek(44);
    d->dataSize = r.u32be();
    r.seek(82);
    d->depth = r.s16be();
    d->clutId = r.s16be();
    return true;
}

QImage decodeQuickTimeImage(const QuickTimeDescription& d, QByteArrayView data, QString* error) {
    if (d.codec == "jpeg")
        return readEmbeddedImage(data, "jpeg", error);
    if (d.codec == "png ")
        return readEmbeddedImage(data, "png", error);
    if (d.codec == "gif ")
        return readEmbeddedImage(data, "gif", error);
    if (d.codec == "tiff")
        return readEmbeddedImage(data, "tiff", error);
    if (d.codec == "WRLE") {
        const QByteArray file = bmpFile(data);
        if (file.isEmpty())
            return decodeFailure(error, QStringLiteral("broken embedded bmp picture"));
        return readEmbeddedImage(file, "bmp", error);
    }
    if (d.codec == "tga ")
        return readTarga(data, error);
    if (d.codec == "raw ")
        return decodeQuickTimeRaw(d, data, error);
    return decodeFailure(error,
                         QStringLiteral("unsupported QuickTime codec '%1'").arg(printableCode(d.codec)));
}

QImage readQuickTimeImage(QByteArrayView data, QString* error) {
    QByteArrayView description;
    QByteArrayView imageData;
    bool haveDescription = false;
    bool haveData = false;
    ByteReader r(data);
    // Every atom is at least 8 bytes long, so the walk ends. The first of each kind counts; what
    // follows once both are found is not looked at.
    while (!r.atEnd() && !(haveDescription && haveData)) {
        const qint64 start = r.pos();
        quint64 size = r.u32be();
        const QByteArrayView type = r.bytes(4);
        quint64 headerSize = 8;
        if (size == 1) { // 64-bit size after the type
            size = r.u64be();
            headerSize = 16;
        } else if (size == 0) { // runs to the end of the file
            size = quint64(data.size() - start);
        }
        if (!r.ok())
            return decodeFailure(error, QStringLiteral("truncated QuickTime atom"));
        if (size < headerSize)
            return decodeFailure(error, QStringLiteral("broken QuickTime atom size"));
        if (size > quint64(data.size() - start))
            return decodeFailure(error, QStringLiteral("QuickTime atom runs past the end of the file"));
        const QByteArrayView payload = r.bytes(size - headerSize);
        if (type == QByteArrayView("idsc") && !haveDescription) {
            description = payload;
            haveDescription = true;
        } else if (type == QByteArrayView("idat") && !haveData) {
            imageData = payload;
            haveData = true;
        }
    }
    if (!haveDescription || !haveData)
        return decodeFailure(error, QStringLiteral("not a QuickTime image file"));
    QuickTimeDescription d;
    if (!parseQuickTimeDescription(description, &d, error))
        return {};
    return decodeQuickTimeImage(d, imageData, error);
}

} // namespace codecs

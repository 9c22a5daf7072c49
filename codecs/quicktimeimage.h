#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QString>

namespace codecs {

// The fields of a QuickTime image description that decoding needs.
struct QuickTimeDescription {
    QByteArrayView record; // the whole description, idSize bytes, colour table included
    QByteArray codec;      // four-character code, e.g. "jpeg", "raw "
    int width = 0;
    int height = 0;
    quint32 dataSize = 0;
    int depth = 0;
    int clutId = -1;
};

// Parses an image description record (the payload of an 'idsc' atom, starting at its size field).
// Returns false, with *error set, when it is too short or its own size does not fit.
bool parseQuickTimeDescription(QByteArrayView record, QuickTimeDescription* description,
                               QString* error = nullptr);

// Decodes the image data that a description describes: JPEG, PNG, GIF, TIFF, BMP and Targa data
// through their readers, uncompressed ("raw ") data directly. Pictures that embed QuickTime
// images (PICT) can use this as well as QuickTime image files.
QImage decodeQuickTimeImage(const QuickTimeDescription& description, QByteArrayView data,
                            QString* error = nullptr);

// Uncompressed QuickTime pixels: 1, 2, 4 and 8-bit indexed, 16, 24 and 32-bit direct, and
// 2, 4 and 8-bit grey (depth 34, 36, 40).
QImage decodeQuickTimeRaw(const QuickTimeDescription& description, QByteArrayView data,
                          QString* error = nullptr);

} // namespace codecs

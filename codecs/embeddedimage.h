#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QString>

namespace codecs {

// Decodes a complete picture file of the given Qt format ("png", "jpeg", "gif", "tiff", "bmp") that
// another file embeds, as opaque QImage::Format_RGB32. Only that format's reader is tried; its
// claimed size is checked against the picture size cap before anything is decoded. The pixels come
// as stored: an EXIF orientation inside is not applied, as the file around them says where they go
// (and a TIFF turns them by its own tag).
QImage readEmbeddedImage(QByteArrayView data, const char* format, QString* error = nullptr);

} // namespace codecs

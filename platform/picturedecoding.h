#pragma once

#include "platform/picture.h"

#include <QByteArrayView>
#include <QImage>
#include <QString>

#include <functional>

namespace platform {

// A reader of a picture format Qt cannot read: the decoded image, or a null image (with *error set
// when it has something to say) for data it does not recognise or cannot read. It must check every
// length against the data and allocate nothing past the picture size cap.
using PictureDecoder = std::function<QImage(QByteArrayView data, QString* error)>;

// Adds a decoder, tried after Qt's readers in the order of registration. Called at start-up.
void registerPictureDecoder(PictureDecoder decoder);

// Whether data starts the way files of a format do (a cheap look at the signature).
using PictureSignature = std::function<bool(QByteArrayView data)>;

// Adds a decoder tried before Qt's readers, for data with its signature: such data is its alone,
// so when it fails no other reader is tried (another reader of the same format would only turn the
// fault it found into a wrong picture). Called at start-up.
void registerPreferredPictureDecoder(PictureSignature signature, PictureDecoder decoder);

// Decodes picture data: the preferred decoder whose signature the data has, else Qt's readers for PNG, JPEG
// (turned as its EXIF orientation says), GIF (first frame) and TIFF, with the size checked against the cap
// before any pixels are decoded, then the registered decoders. nullptr when nothing reads it; *error then
// says why when a reader knew.
PicturePtr decodePicture(QByteArrayView data, QString* error = nullptr);

// Files larger than this are not read as pictures.
inline constexpr qint64 kMaxPictureFileBytes = 1024LL * 1024 * 1024;

// Raises Qt's image allocation limit to fit the largest picture the program allows. Called once
// by the application at start-up (and by anything else that decodes pictures through Qt).
void initialisePictureSupport();

} // namespace platform

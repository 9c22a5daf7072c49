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

// Decodes picture data: Qt's readers for PNG, JPEG, GIF (first frame), BMP and TIFF, with the size
// checked against the cap before any pixels are decoded, then the registered decoders. nullptr when
// nothing reads it; *error then says why when a reader knew.
PicturePtr decodePicture(QByteArrayView data, QString* error = nullptr);

// Files larger than this are not read as pictures.
inline constexpr qint64 kMaxPictureFileBytes = 1024LL * 1024 * 1024;

// Raises Qt's image allocation limit to fit the largest picture the program allows. Called once
// by the application at start-up (and by anything else that decodes pictures through Qt).
void initialisePictureSupport();

} // namespace platform

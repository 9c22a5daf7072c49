/*
 * Maps format names and file endings to the four save formats, writes a picture in one of them,
 * and builds the picture a document shows; saving and printing both take their pixels from
 * pictureAsShown.
 */
#include "files/pictureformats.h"

#include "codecs/pict.h"
#include "document/paintingwindow.h"
#include "platform/atomicfile.h"
#include "platform/graphics.h"
#include "platform/pictureops.h"
#include "platform/text.h"

namespace files {

std::optional<SaveFormat> formatFromWord(const QString& word) {
    using platform::textEquals;
    // Only these four words match: "JPG" gives Jpeg, but "jpeg" or "tiff" give nothing.
    if (textEquals(word, QStringLiteral("png")))
        return SaveFormat::Png;
    if (textEquals(word, QStringLiteral("jpg")))
        return SaveFormat::Jpeg;
    if (textEquals(word, QStringLiteral("pict")))
        return SaveFormat::Pict;
    if (textEquals(word, QStringLiteral("tif")))
        return SaveFormat::Tiff;
    return std::nullopt;
}

std::optional<SaveFormat> formatFromFileName(const QString& name) {
    const auto endsWith = [&](const char* ending) {
        return name.endsWith(QLatin1String(ending), Qt::CaseInsensitive);
    };
    // Each ending includes its dot, so "photo.JPEG" gives Jpeg while a bare name "png" gives
    // nothing.
    if (endsWith(".png"))
        return SaveFormat::Png;
    if (endsWith(".jpg") || endsWith(".jpeg"))
        return SaveFormat::Jpeg;
    if (endsWith(".pct") || endsWith(".pict"))
        return SaveFormat::Pict;
    if (endsWith(".tif") || endsWith(".tiff"))
        return SaveFormat::Tiff;
    return std::nullopt;
}

bool writePicture(const platform::Picture& picture, SaveFormat format, const QString& path) {
    switch (format) {
    case SaveFormat::Png:
        // No gamma chunk: the pixels are written as they are shown.
        return platform::savePng(picture, path, 0.0);
    case SaveFormat::Jpeg:
        return platform::saveJpeg(picture, path);
    case SaveFormat::Pict: {
        // The PICT bytes are built in memory first; an empty result counts as failure before the
        // file is touched.
        const QByteArray bytes = codecs::writePict(picture.toImage());
        return !bytes.isEmpty() && platform::writeBytesAtomically(path, bytes);
    }
    case SaveFormat::Tiff:
        return platform::saveTiff(picture, path);
    }
    return false;
}

platform::PicturePtr pictureAsShown(const PaintingWindow& window) {
    if (!window.p)
        return nullptr;
    if (!window.selectionExists || !window.selectionPicture)
        return window.p;
    platform::PicturePtr copy = platform::clonePicture(*window.p);
    // A failed clone gives null, which the save and print paths treat as failure.
    if (!copy)
        return nullptr;
    copy->graphics().drawPicture(*window.selectionPicture, window.selectionLeft, window.selectionTop);
    return copy;
}

} // namespace files

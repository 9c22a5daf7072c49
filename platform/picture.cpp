/*
 * Implements Picture, a QImage of one format per kind with an optional same-size mask picture and
 * drawing objects made on first use. sharedCopy() shares pixels through QImage's implicit sharing.
 * The non-const accessors call the write observer and then detach, so an owner that drops its copy
 * there makes the detach free. A failed allocation gives nullptr.
 */
#include "platform/picture.h"

#include "platform/graphics.h"
#include "platform/imagebuffer.h"
#include "platform/rgbsurface.h"

#include <QColorSpace>
#include <QPainter>

namespace platform {

// The product is taken in qint64, so 32000 by 32000 gives 1,024,000,000 pixels, which fails the
// 134,217,728 cap without overflowing.
bool pictureSizeAllowed(qint64 width, qint64 height) {
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
           width * height <= kMaxPicturePixels;
}

Picture::Picture(QImage image, int depth, bool isMask)
    : image_(std::move(image)), depth_(depth), isMask_(isMask) {}

Picture::~Picture() = default;

PicturePtr Picture::create(int width, int height, int depth) {
    if (!pictureSizeAllowed(width, height) || (depth != 32 && depth != 1))
        return nullptr;
    QImage image =
        newImageBuffer(width, height, depth == 32 ? QImage::Format_RGB32 : QImage::Format_Grayscale8);
    if (image.isNull())
        return nullptr;
    image.fill(depth == 32 ? 0xffffffffu : 255u);
    return PicturePtr(new Picture(std::move(image), depth, false));
}

PicturePtr Picture::fromImage(QImage source) {
    if (source.isNull() || !pictureSizeAllowed(source.width(), source.height()))
        return nullptr;
    QImage image;
    if (source.format() == QImage::Format_RGB32) {
        // Taken as it is: when the caller handed it over, dropping the tags below copies nothing.
        image = std::move(source);
    } else if (source.hasAlphaChannel()) {
        // Alpha is flattened by painting over white, so half-transparent black becomes mid grey.
        image = newImageBuffer(source.width(), source.height(), QImage::Format_RGB32);
        if (image.isNull())
            return nullptr;
        image.fill(0xffffffffu);
        QPainter painter(&image);
        painter.drawImage(0, 0, source);
    } else {
        image = convertedImageBuffer(source, QImage::Format_RGB32);
    }
    if (image.isNull())
        return nullptr;
    image.setColorSpace(QColorSpace());
    image.setDevicePixelRatio(1.0);
    return PicturePtr(new Picture(std::move(image), 32, false));
}

Graphics& Picture::graphics() {
    if (!graphics_)
        graphics_ = std::make_unique<Graphics>(*this);
    return *graphics_;
}

RGBSurface& Picture::rgbSurface() {
    if (!surface_)
        surface_ = std::make_unique<RGBSurface>(*this);
    return *surface_;
}

PicturePtr Picture::mask(bool create) {
    if (isMask_)
        return nullptr;
    if (!mask_ && create) {
        QImage image = newImageBuffer(image_.width(), image_.height(), QImage::Format_Grayscale8);
        if (image.isNull())
            return nullptr;
        image.fill(255u);
        mask_ = PicturePtr(new Picture(std::move(image), 8, true));
    }
    return mask_;
}

void Picture::removeMask() {
    mask_.reset();
}

PicturePtr Picture::clone() const {
    QImage copy = copyImageBuffer(image_);
    if (copy.isNull())
        return nullptr;
    PicturePtr result(new Picture(std::move(copy), depth_, isMask_));
    if (mask_) {
        result->mask_ = mask_->clone();
        // If the mask cannot be copied, the whole clone fails rather than returning a picture
        // without its mask.
        if (!result->mask_)
            return nullptr;
    }
    return result;
}

QImage& Picture::image() {
    if (writeObserver_)
        writeObserver_();
    // isDetached() is false while a shared copy still holds these pixels, so this picture gets its
    // own buffer before the caller writes.
    if (!image_.isNull() && !image_.isDetached()) {
        QImage own = copyImageBuffer(image_);
        if (!own.isNull()) // otherwise QImage's own copy on write still keeps the pictures apart
            image_ = std::move(own);
    }
    return image_;
}

QImage& Picture::imageToOverwrite() {
    if (writeObserver_)
        writeObserver_();
    // Only an unfilled buffer of the same size and format is made. The image() call below then
    // copies nothing, but it calls the observer again. If allocation fails, image() falls back to
    // copying.
    if (!image_.isNull() && !image_.isDetached()) {
        QImage own = newImageBuffer(image_.width(), image_.height(), image_.format());
        if (!own.isNull())
            image_ = std::move(own);
    }
    return image();
}

PicturePtr Picture::sharedCopy() const {
    // Both pictures now reference one QImage buffer until either of them writes.
    PicturePtr result(new Picture(image_, depth_, isMask_));
    if (mask_)
        result->mask_ = mask_->sharedCopy();
    return result;
}

bool Picture::storageIntact() const {
    const QImage::Format needed =
        kind() == pixels::Kind::Rgb ? QImage::Format_RGB32 : QImage::Format_Grayscale8;
    if (image_.isNull() || image_.format() != needed)
        return false;
    return !mask_ || (mask_->image_.size() == image_.size() && mask_->storageIntact());
}

QImage Picture::toImage() const {
    // An RGB32 image comes back sharing the buffer, while a grey image is converted.
    if (image_.format() == QImage::Format_RGB32)
        return image_;
    return image_.convertToFormat(QImage::Format_RGB32);
}

} // namespace platform

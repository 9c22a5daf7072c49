#pragma once

#include "platform/color.h"
#include "platform/pixels.h"

#include <QImage>

#include <functional>
#include <memory>

namespace platform {

class Graphics;
class RGBSurface;
class Picture;

using PicturePtr = std::shared_ptr<Picture>;

// A bitmap shared by reference. Depth 32 is opaque RGB (QImage::Format_RGB32); depth 1 is a
// black-and-white picture; a mask is an 8-bit grey picture of the owner's size where 0 draws the
// owner's pixel opaque, 255 leaves the destination as it is and levels between blend.
// A new picture is filled: depth 32 and depth 1 with white, a new mask with white (transparent).
class Picture {
public:
    // Returns nullptr when the size is not positive, exceeds the picture size cap, or the depth is
    // neither 32 nor 1.
    static PicturePtr create(int width, int height, int depth = 32);
    // Wraps a copy of the image converted to depth 32 (alpha, if any, is flattened over white; any
    // colour space tag is dropped). nullptr for a null image or one past the size cap. An image of
    // depth 32 handed over (moved in) becomes the picture's pixels without a copy.
    static PicturePtr fromImage(QImage image);

    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    ~Picture();

    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    int depth() const { return depth_; } // 32, 1, or 8 for a mask
    bool isMask() const { return isMask_; }
    pixels::Kind kind() const {
        return isMask_ ? pixels::Kind::Grey : (depth_ == 1 ? pixels::Kind::Bilevel : pixels::Kind::Rgb);
    }

    // The persistent drawing state (pen colour, pen size, aliased or not) lives with the picture.
    Graphics& graphics();
    RGBSurface& rgbSurface();

    // The grey mask, made (white: fully transparent) on the first call with create = true.
    // Returns nullptr when there is none and create is false.
    PicturePtr mask(bool create);
    bool hasMask() const { return mask_ != nullptr; }
    const Picture* existingMask() const { return mask_.get(); }
    void removeMask();

    // An independent copy of pixels and mask; its drawing state starts fresh.
    PicturePtr clone() const;
    // A copy that behaves as clone() but shares the pixels (and the mask's) until one of the two
    // pictures is written, which then copies its own: taking it costs no pixel copy. Every writer
    // goes through the non-const image(), which copies shared pixels first.
    PicturePtr sharedCopy() const;

    // Direct pixel storage. Depth 32: Format_RGB32; depth 1 and masks: Format_Grayscale8 (depth 1
    // holds only 0 and 255). Writers through it keep the size and the format.
    const QImage& image() const { return image_; }
    // For writing: pixels still shared with a shared copy are copied first, into a buffer of the
    // picture's own kind (a large one in huge pages, where QImage's own copy would fault in every
    // 4 KB page of it).
    QImage& image();
    // For writing every pixel anew: pixels still shared with a shared copy are not copied first; the
    // picture gets a buffer of its own whose pixels are undefined until written.
    QImage& imageToOverwrite();

    // The picture as an opaque 32-bit image (masks and depth 1 expand to grey levels).
    QImage toImage() const;

    // Called before every write access through image() or imageToOverwrite(), ahead of the copy
    // of shared pixels: an owner of a shared copy can give it up there, so the write needs no copy.
    // Not carried over to copies.
    void setWriteObserver(std::function<void()> observer) { writeObserver_ = std::move(observer); }

    // Whether the pixel storage still has the format its kind needs and a mask its owner's size; the
    // pixel routines do nothing with a picture whose storage was replaced by something else.
    bool storageIntact() const;

private:
    Picture(QImage image, int depth, bool isMask);

    QImage image_;
    int depth_ = 32;
    bool isMask_ = false;
    PicturePtr mask_;
    std::unique_ptr<Graphics> graphics_;
    std::unique_ptr<RGBSurface> surface_;
    std::function<void()> writeObserver_;
};

// Largest picture the program will make or decode: each side and the pixel count.
inline constexpr int kMaxPictureSide = 32000;
inline constexpr qint64 kMaxPicturePixels = 128LL * 1024 * 1024;
bool pictureSizeAllowed(qint64 width, qint64 height);

} // namespace platform

#pragma once

#include "platform/picture.h"

#include <QImage>

#include <memory>

namespace platform {

// The system clipboard, as far as it holds a picture.
bool ClipboardHasPicture();
// A new picture of the clipboard's image (depth 32, transparency flattened over white), or nullptr
// when it holds none or one larger than the picture size cap; *tooLarge (when given) tells the
// latter.
PicturePtr ClipboardPicture(bool* tooLarge = nullptr);
// Puts a copy of the picture on the clipboard (null: nothing changes).
void SetClipboardPicture(const PicturePtr& picture);

// Where the clipboard's image lives. The default is the system clipboard; tests install an
// in-memory one.
class ClipboardStore {
public:
    virtual ~ClipboardStore() = default;
    virtual bool hasImage() const = 0;
    virtual QImage image() const = 0;
    virtual void setImage(const QImage& image) = 0;
};

// An in-memory clipboard for tests: holds an image, or nothing (as with text only).
class MemoryClipboard : public ClipboardStore {
public:
    bool hasImage() const override { return !image_.isNull(); }
    QImage image() const override { return image_; }
    void setImage(const QImage& image) override { image_ = image; }
    void clear() { image_ = QImage(); }

private:
    QImage image_;
};

// Test seam: the clipboard reads and writes this store while it is installed; nullptr restores the
// system clipboard. The caller keeps the store alive while it is installed.
void setClipboardStore(ClipboardStore* store);

} // namespace platform

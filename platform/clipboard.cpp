/*
 * Reads and writes clipboard pictures through a ClipboardStore: the Qt system clipboard by
 * default, or a store a test has installed. store() checks for an installed store on every call,
 * so installing or removing one takes effect at once. Reading checks in turn that an image is
 * present, that it is not null and that its size is allowed before turning it into a Picture.
 */
#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace platform {

namespace {

class SystemClipboard : public ClipboardStore {
public:
    bool hasImage() const override {
        const QClipboard* clipboard = QGuiApplication::clipboard();
        const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
        return data && data->hasImage();
    }
    QImage image() const override {
        const QClipboard* clipboard = QGuiApplication::clipboard();
        return clipboard ? clipboard->image() : QImage();
    }
    void setImage(const QImage& image) override {
        if (QClipboard* clipboard = QGuiApplication::clipboard()) {
            clipboard->setImage(image);
        }
    }
};

// A function-local static, so the pointer starts null whatever the order of static initialization
// across files.
ClipboardStore*& installed() {
    static ClipboardStore* store = nullptr;
    return store;
}

ClipboardStore& store() {
    static SystemClipboard system;
    return installed() ? *installed() : system;
}

} // namespace

bool ClipboardHasPicture() {
    return store().hasImage();
}

// *tooLarge is reset first, so it ends true only when an image was found and pictureSizeAllowed
// rejected it.
PicturePtr ClipboardPicture(bool* tooLarge) {
    if (tooLarge) {
        *tooLarge = false;
    }
    if (!store().hasImage()) {
        return nullptr;
    }
    const QImage image = store().image();
    if (image.isNull()) {
        return nullptr;
    }
    if (!pictureSizeAllowed(image.width(), image.height())) {
        if (tooLarge) {
            *tooLarge = true;
        }
        return nullptr;
    }
    return Picture::fromImage(image);
}

void SetClipboardPicture(const PicturePtr& picture) {
    if (picture) {
        store().setImage(picture->toImage());
    }
}

void setClipboardStore(ClipboardStore* s) {
    installed() = s;
}

} // namespace platform

/*
 * Fills the nine FileType records from literal rows and builds the dialogs' filters from them.
 * initialize() must run first, because all() skips null pointers, so before then both all() and
 * filters() return nothing. Calling initialize() again replaces every record with a new one.
 */
#include "files/filetypes.h"

#include "platform/text.h"

namespace FileTypes {

// Splits on ";", dropping empty pieces and one leading dot from each piece: ".jfif;.jpe" gives
// {"jfif", "jpe"}.
QStringList FileType::extensionList() const {
    QStringList result;
    for (const QString& ending : Extensions.split(u';', Qt::SkipEmptyParts))
        result << (ending.startsWith(u'.') ? ending.mid(1) : ending);
    return result;
}

namespace {

FileTypePtr declare(const char* name, const char* extensions, const char* macType, const char* macCreator,
                    const char* description, const char* mimeType) {
    // Built as mutable here and handed out as a pointer to const, so callers cannot change a
    // declared type.
    auto type = std::make_shared<FileType>();
    type->Name = QString::fromLatin1(name);
    type->Extensions = QString::fromLatin1(extensions);
    type->MacType = QString::fromLatin1(macType);
    type->MacCreator = QString::fromLatin1(macCreator);
    type->description = QString::fromLatin1(description);
    type->mimeType = QString::fromLatin1(mimeType);
    return type;
}

} // namespace

void initialize() {
    pImagePng = declare("image/png", ".png", "PNGf", "????", "PNG image", "image/png");
    pImageJpg = declare("image/jpg", ".jfif;.jpe;.jpeg;.jpg", "JPEG", "prvw", "JPEG image", "image/jpeg");
    pImageGif = declare("image/gif", ".gif", "GIFf", "prvw", "GIF image", "image/gif");
    pImagePict = declare("image/pict", ".pict;.pic;.pct", "PICT", "????", "PICT image", "image/x-pict");
    pImageTif = declare("image/tif", ".jfx;.tif;.tiff", "TIFF", "????", "TIFF image", "image/tiff");
    pImageXTarga = declare("image/x-targa", ".targa;.tga", "TPIC", "ogle", "Targa image", "image/x-tga");
    pImageXQuicktime =
        declare("image/x-quicktime", ".qtif;.qti", "qtif", "ogle", "QuickTime image", "image/x-quicktime");
    pImagePsd = declare("image/psd", ".psd", "8BPS", "8BIM", "Photoshop image", "image/vnd.adobe.photoshop");
    pImageBmp = declare("image/bmp", ".bmp", "BMP ", "????", "BMP image", "image/bmp");
}

std::vector<FileTypePtr> all() {
    std::vector<FileTypePtr> types;
    // The order here fixes the order of all(), and so the order in which filters() searches.
    for (const FileTypePtr& type : {pImagePng, pImageJpg, pImageGif, pImagePict, pImageTif, pImageXTarga,
                                    pImageXQuicktime, pImagePsd, pImageBmp})
        if (type)
            types.push_back(type);
    return types;
}

std::vector<platform::FileFilter> filters(const QString& filterText) {
    std::vector<platform::FileFilter> result;
    const std::vector<FileTypePtr> declared = all();
    for (const QString& name : filterText.split(u';', Qt::SkipEmptyParts)) {
        for (const FileTypePtr& type : declared) {
            // The first type whose Name matches wins; a name that matches none adds nothing, so
            // "image/tif;image/foo" gives only the TIFF filter.
            if (platform::textEquals(type->Name, name)) {
                result.push_back({type->description, type->extensionList()});
                break;
            }
        }
    }
    return result;
}

} // namespace FileTypes

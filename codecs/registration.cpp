#include "codecs/registration.h"

#include "codecs/decoders.h"
#include "codecs/pict.h"
#include "platform/picturedecoding.h"

namespace codecs {

void registerDecoders() {
    static const bool registered = [] {
        platform::initialisePictureSupport();
        // Qt's own PNG, TIFF and BMP readers get some valid files wrong (16-bit colour with a
        // transparent colour, planar TIFF, OS/2 BMP) or refuse them (CMYK, large tiles, BMP with
        // an alpha mask): ours come first.
        platform::registerPreferredPictureDecoder(&hasPngSignature, &readPng);
        platform::registerPreferredPictureDecoder(&hasTiffSignature, &readTiff);
        platform::registerPreferredPictureDecoder(&hasBmpSignature, &readBmp);
        // Formats with a signature first; PICT and Targa have none worth the name (a PICT file
        // starts with 512 free bytes, a Targa file with a header of small numbers), so they come
        // last, PICT before Targa, whose header is the weakest test.
        platform::registerPictureDecoder(&readPhotoshop);
        platform::registerPictureDecoder(&readQuickTimeImage);
        platform::registerPictureDecoder(&readPict);
        platform::registerPictureDecoder(&readTarga);
        return true;
    }();
    (void)registered;
}

} // namespace codecs

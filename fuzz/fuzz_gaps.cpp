// Feeds arbitrary bytes to picture decoding as a file is opened (our own readers, and Qt's, which
// makes white the pixels a cut-off GIF or JPEG lacks and a GIF's first picture does not cover): the
// searches for them read whatever those readers accept, and the whitening writes where they say.
#include "codecs/registration.h"
#include "platform/gifrows.h"
#include "platform/jpegrows.h"
#include "platform/picturedecoding.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = (codecs::registerDecoders(), true);
    (void)ready;
    const QByteArrayView bytes(data, qsizetype(size));
    for (const platform::MissingPixels& missing :
         {platform::gifPixelsMissing(bytes), platform::jpegRowsMissing(bytes)}) {
        if (missing.present < 0)
            __builtin_trap();
    }
    QString error;
    const platform::PicturePtr picture = platform::decodePicture(bytes, &error);
    if (picture && (picture->width() <= 0 || picture->height() <= 0))
        __builtin_trap();
    return 0;
}

// Feeds arbitrary bytes to picture decoding through Qt's readers, which makes white the pixels a
// cut-off BMP, GIF or JPEG lacks: the searches for them read whatever those readers accept, and the
// whitening writes where they say.
#include "platform/bmprows.h"
#include "platform/gifrows.h"
#include "platform/jpegrows.h"
#include "platform/picturedecoding.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = (platform::initialisePictureSupport(), true);
    (void)ready;
    const QByteArrayView bytes(data, qsizetype(size));
    for (const platform::MissingPixels& missing :
         {platform::bmpRowsMissing(bytes), platform::gifPixelsMissing(bytes),
          platform::jpegRowsMissing(bytes)}) {
        if (missing.present < 0)
            __builtin_trap();
    }
    QString error;
    const platform::PicturePtr picture = platform::decodePicture(bytes, &error);
    if (picture && (picture->width() <= 0 || picture->height() <= 0))
        __builtin_trap();
    return 0;
}

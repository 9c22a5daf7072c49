// Feeds arbitrary bytes to the BMP reader.
#include "codecs/decoders.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QString error;
    const QImage image = codecs::readBmp(QByteArrayView(data, qsizetype(size)), &error);
    // Any picture the reader accepts must come back as 32-bit RGB; any other format stops the run
    // as a found failure.
    if (!image.isNull() && image.format() != QImage::Format_RGB32)
        __builtin_trap();
    return 0;
}

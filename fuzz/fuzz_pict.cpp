#include "codecs/pict.h"

#include <cstddef>
#include <cstdint>

// Any input either decodes to an opaque picture or is refused with a reason; the sanitizers
// catch every read outside the input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QString error;
    const QImage image =
        codecs::readPict(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)), &error);
    if (image.isNull() == error.isEmpty())
        __builtin_trap();
    if (!image.isNull() && image.format() != QImage::Format_RGB32)
        __builtin_trap();
    return 0;
}

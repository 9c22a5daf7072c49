// Feeds arbitrary bytes to the QuickTime image reader, and through it to Qt's JPEG, PNG, GIF, TIFF
// and BMP readers and our Targa reader.
#include "codecs/decoders.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>

// Qt finds its image format plugins through the application object. It gets arguments of its own,
// so that it cannot take any of the fuzzer's.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static int argc = 1;
    static char name[] = "fuzz_quicktime";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QString error;
    const QImage image = codecs::readQuickTimeImage(QByteArrayView(data, qsizetype(size)), &error);
    if (!image.isNull() && image.format() != QImage::Format_RGB32)
        __builtin_trap();
    return 0;
}

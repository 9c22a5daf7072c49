// TIFF reader on libtiff: the first page (of a multi-page or pyramid file), in strips or tiles of any
// size, chunky or planar, through libtiff's RGBA conversion, which knows every photometric
// interpretation, bit depth and compression it has. Transparency is flattened over white. A broken
// or cut-off file is refused.
#include "codecs/decoders.h"
#include "codecs/decodesupport.h"
#include "codecs/flatten.h"
#include "codecs/tiffsamples.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

namespace codecs {
namespace {

// The largest block libtiff may allocate at once: a strip or tile of the largest picture we allow,
// four 16-bit samples a pixel, fits; a hostile tile size asking for more fails instead of
// exhausting memory.
constexpr tmsize_t kMaxSingleAllocation = tmsize_t(1) << 30;

struct Source {
    const char* data = nullptr;
    toff_t size = 0;
    toff_t pos = 0;
    char message[200] = {};
};

tmsize_t readProc(thandle_t handle, void* out, tmsize_t length) {
    auto* s = static_cast<Source*>(handle);
    if (length < 0)
        return -1;
    const toff_t available = s->pos < s->size ? s->size - s->pos : 0;
    const toff_t count = std::min<toff_t>(toff_t(length), available);
    if (count)
        std::memcpy(out, s->data + s->pos, size_t(count));
    s->pos += count;
    return tmsize_t(count);
}

tmsize_t writeProc(thandle_t, void*, tmsize_t) {
    return -1;
}

toff_t seekProc(thandle_t handle, toff_t offset, int whence) {
    auto* s = static_cast<Source*>(handle);
    toff_t base = 0;
    if (whence == SEEK_CUR)
        base = s->pos;
    else if (whence == SEEK_END)
        base = s->size;
    // Offsets come from the file: an overflowing one is an error, not a wrap-around.
    if (offset > std::numeric_limits<toff_t>::max() - base)
        return toff_t(-1);
    s->pos = base + offset;
    return s->pos;
}

int closeProc(thandle_t) {
    return 0;
}

toff_t sizeProc(thandle_t handle) {
    return static_cast<Source*>(handle)->size;
}

// The data is in memory already: libtiff reads strips and tiles straight from it.
int mapProc(thandle_t handle, void** base, toff_t* size) {
    auto* s = static_cast<Source*>(handle);
    *base = const_cast<char*>(s->data);
    *size = s->size;
    return 1;
}

void unmapProc(thandle_t, void*, toff_t) {}

int onError(TIFF*, void* user, const char*, const char* format, va_list args) {
    auto* s = static_cast<Source*>(user);
    // Keep the first fault: later ones tend to be its consequences.
    if (s->message[0] == 0)
        std::vsnprintf(s->message, sizeof s->message, format, args);
    return 1;
}

int onWarning(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

struct OptionsDeleter {
    void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
};
struct TiffDeleter {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};

QImage failure(QString* error, const Source& source, const char* fallback) {
    const char* detail = source.message[0] ? source.message : fallback;
    return decodeFailure(error, QStringLiteral("broken TIFF file: ") + QString::fromLatin1(detail));
}

} // namespace

bool hasTiffSignature(QByteArrayView data) {
    if (data.size() < 4)
        return false;
    const char* d = data.data();
    return (d[0] == 'I' && d[1] == 'I' && (d[2] == 42 || d[2] == 43) && d[3] == 0) ||
           (d[0] == 'M' && d[1] == 'M' && d[2] == 0 && (d[3] == 42 || d[3] == 43));
}

QImage readTiff(QByteArrayView data, QString* error) {
    if (!hasTiffSignature(data))
        return decodeFailure(error, QStringLiteral("not a TIFF file"));
    Source source;
    source.data = data.data();
    source.size = toff_t(data.size());

    const std::unique_ptr<TIFFOpenOptions, OptionsDeleter> options(TIFFOpenOptionsAlloc());
    if (!options)
        return decodeFailure(error, QStringLiteral("not enough memory for the picture"));
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), kMaxSingleAllocation);
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), onError, &source);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), onWarning, &source);
    const std::unique_ptr<TIFF, TiffDeleter> tiff(TIFFClientOpenExt("picture", "r", &source, readProc,
                                                                    writeProc, seekProc, closeProc, sizeProc,
                                                                    mapProc, unmapProc, options.get()));
    if (!tiff)
        return failure(error, source, "unreadable header");

    uint32_t width = 0;
    uint32_t height = 0;
    if (!TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width) ||
        !TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height))
        return failure(error, source, "no picture size");
    const std::optional<SampleLayout> layout = sampleLayout(tiff.get());
    char reason[1024] = {};
    if (!layout && !TIFFRGBAImageOK(tiff.get(), reason))
        return decodeFailure(error, QStringLiteral("unsupported TIFF file: ") + QString::fromLatin1(reason));

    QImage image = newOpaqueImage(width, height, error);
    if (image.isNull())
        return image;
    if (image.bytesPerLine() != qsizetype(width) * 4)
        return decodeFailure(error, QStringLiteral("unsupported TIFF layout"));
    // Already white (newOpaqueImage), so no pixel the file leaves out can show old memory.
    auto* raster = reinterpret_cast<uint32_t*>(image.bits());
    const size_t count = size_t(width) * height;
    if (layout) {
        if (!readSamples(tiff.get(), *layout, width, height, image.bits()))
            return failure(error, source, "unreadable pixels");
        finishSamples(*layout, image);
        return image;
    }
    if (!TIFFReadRGBAImageOriented(tiff.get(), width, height, raster, ORIENTATION_TOPLEFT, 1))
        return failure(error, source, "unreadable pixels");
    premultipliedAbgrOverWhite(raster, count);
    return image;
}

} // namespace codecs

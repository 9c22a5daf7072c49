// TIFF reader on libtiff: the first page (of a multi-page or pyramid file), in strips or tiles of any
// size, chunky or planar. The samples of most layouts are converted here (tiffsamples); old-style
// JPEG that holds a whole JPEG stream goes to the JPEG decoder (tiffoldjpeg); the rest go through
// libtiff's RGBA conversion. Transparency is flattened over white, and the picture is turned as its
// Orientation tag says. Of a cut-off or damaged file, what decodes is shown, the rest white.
#include "codecs/decoders.h"
#include "codecs/decodesupport.h"
#include "codecs/flatten.h"
#include "codecs/tiffoldjpeg.h"
#include "codecs/tiffsamples.h"
#include "platform/orientation.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>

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
    int reports = 0; // errors and warnings so far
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
    ++s->reports;
    // Keep the first fault: later ones tend to be its consequences.
    if (s->message[0] == 0)
        std::vsnprintf(s->message, sizeof s->message, format, args);
    return 1;
}

int onWarning(TIFF*, void* user, const char*, const char*, va_list) {
    ++static_cast<Source*>(user)->reports;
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

struct RgbaImageEnd {
    void operator()(TIFFRGBAImage* image) const { TIFFRGBAImageEnd(image); }
};

// libtiff's RGBA conversion, a strip or a row of tiles at a time, so that one that does not read
// leaves its rows white and the rest still shows. The pixels come in the order stored. False when
// no part reads.
bool readThroughRgba(TIFF* tiff, QImage& image) {
    char reason[1024] = {};
    TIFFRGBAImage rgba{};
    if (!TIFFRGBAImageBegin(&rgba, tiff, 1, reason))
        return false;
    const std::unique_ptr<TIFFRGBAImage, RgbaImageEnd> end(&rgba);
    // Asking for the file's own orientation leaves the rows and columns unflipped.
    rgba.req_orientation = rgba.orientation;
    const auto width = uint32_t(image.width());
    const auto height = uint32_t(image.height());
    uint32_t band = height;
    if (TIFFIsTiled(tiff))
        TIFFGetField(tiff, TIFFTAG_TILELENGTH, &band);
    else
        TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &band);
    band = std::clamp<uint32_t>(band, 1, height);
    auto* raster = reinterpret_cast<uint32_t*>(image.bits());
    bool any = false;
    for (uint32_t y = 0; y < height; y += band) {
        rgba.row_offset = int(y);
        rgba.col_offset = 0;
        const uint32_t rows = std::min(band, height - y);
        if (TIFFRGBAImageGet(&rgba, raster + size_t(y) * width, width, rows))
            any = true;
    }
    if (any)
        premultipliedAbgrOverWhite(raster, size_t(width) * height);
    return any;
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
    uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_ORIENTATION, &orientation);
    if (QImage stream = readOldJpegStream(tiff.get(), data, width, height); !stream.isNull())
        return platform::orientedImage(std::move(stream), orientation);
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
    const bool read = layout ? readSamples(tiff.get(), *layout, data, &source.reports, image)
                             : readThroughRgba(tiff.get(), image);
    if (!read)
        return failure(error, source, "unreadable pixels");
    return platform::orientedImage(std::move(image), orientation);
}

} // namespace codecs

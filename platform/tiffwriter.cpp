#include "platform/tiffwriter.h"

#include <QIODevice>

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <new>
#include <vector>

namespace platform::tiff {

namespace {

constexpr tmsize_t kStripBytes = tmsize_t(4) << 20;

// libtiff's calls into the device. A refused write or seek is remembered: libtiff does not look at
// every result it gets (a seek before linking the directory, for one), and a device may take a
// later call again as if nothing had happened.
struct Sink {
    QIODevice& device;
    qint64 origin = 0; // where the file starts on the device
    bool failed = false;
};

tmsize_t readProc(thandle_t, void*, tmsize_t) {
    return -1;
}

tmsize_t writeProc(thandle_t handle, void* data, tmsize_t length) {
    auto* sink = static_cast<Sink*>(handle);
    if (sink->failed || length < 0)
        return -1;
    const qint64 written = sink->device.write(static_cast<const char*>(data), qint64(length));
    if (written != qint64(length)) {
        sink->failed = true;
        return -1;
    }
    return length;
}

toff_t seekProc(thandle_t handle, toff_t offset, int whence) {
    auto* sink = static_cast<Sink*>(handle);
    const qint64 base = whence == SEEK_CUR   ? sink->device.pos()
                        : whence == SEEK_END ? sink->device.size()
                                             : sink->origin;
    const qint64 target = base + qint64(offset);
    if (sink->failed || target < sink->origin || !sink->device.seek(target)) {
        sink->failed = true;
        return toff_t(-1);
    }
    return toff_t(target - sink->origin);
}

int closeProc(thandle_t) {
    return 0;
}

toff_t sizeProc(thandle_t handle) {
    auto* sink = static_cast<Sink*>(handle);
    return toff_t(std::max<qint64>(0, sink->device.size() - sink->origin));
}

int mapProc(thandle_t, void**, toff_t*) {
    return 0;
}

void unmapProc(thandle_t, void*, toff_t) {}

// libtiff reports through these rather than on the standard error; the result tells.
int onMessage(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

struct OptionsDeleter {
    void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
};
struct TiffDeleter {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};

bool setResolution(TIFF* tiff, const QImage& image) {
    const int perMetreX = image.dotsPerMeterX();
    const int perMetreY = image.dotsPerMeterY();
    if (perMetreX % 100 == 0 && perMetreY % 100 == 0)
        return TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_CENTIMETER) &&
               TIFFSetField(tiff, TIFFTAG_XRESOLUTION, float(perMetreX / 100)) &&
               TIFFSetField(tiff, TIFFTAG_YRESOLUTION, float(perMetreY / 100));
    return TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH) &&
           TIFFSetField(tiff, TIFFTAG_XRESOLUTION, float(image.logicalDpiX())) &&
           TIFFSetField(tiff, TIFFTAG_YRESOLUTION, float(image.logicalDpiY()));
}

// Rows [first, end) of 0xffRRGGBB pixels as R, G, B bytes, row after row.
void packRows(const QImage& image, int first, int end, uchar* out) {
    const int width = image.width();
    for (int y = first; y < end; ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x, out += 3) {
            out[0] = uchar(qRed(in[x]));
            out[1] = uchar(qGreen(in[x]));
            out[2] = uchar(qBlue(in[x]));
        }
    }
}

// The fields, the strips and the directory, each step checked.
bool writeContents(TIFF* t, const QImage& image, const Sink& sink) {
    const int width = image.width();
    const int height = image.height();
    if (!TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(width)) ||
        !TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(height)) ||
        !TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_NONE) ||
        !TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB) ||
        !TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3) || !TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8) ||
        !TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) ||
        !TIFFSetField(t, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT) || !setResolution(t, image))
        return false;
    // Strips of about 4 MB, as Qt's writer made them: few enough calls into the device, and a
    // reader's buffer of reasonable size.
    const tmsize_t rowBytesInFile = TIFFScanlineSize(t);
    if (rowBytesInFile <= 0)
        return false;
    const uint32_t rowsPerStrip =
        TIFFDefaultStripSize(t, uint32_t(std::max<tmsize_t>(1, kStripBytes / rowBytesInFile)));
    if (rowsPerStrip == 0 || !TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, rowsPerStrip))
        return false;

    const size_t rowBytes = size_t(width) * 3;
    const int stripRows = int(std::min<uint32_t>(rowsPerStrip, uint32_t(height)));
    std::vector<uchar> strip;
    try {
        strip.resize(rowBytes * size_t(stripRows));
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (int first = 0, index = 0; first < height; first += stripRows, ++index) {
        const int rows = std::min(stripRows, height - first);
        // Packed on this thread: a strip packs in about a millisecond, less than starting and
        // joining helper threads for it costs on a busy machine.
        packRows(image, first, first + rows, strip.data());
        const tmsize_t bytes = tmsize_t(rowBytes * size_t(rows));
        if (TIFFWriteEncodedStrip(t, uint32_t(index), strip.data(), bytes) != bytes || sink.failed)
            return false;
    }
    // The directory goes last; only a flush that wrote it tells that the file is whole.
    return TIFFFlush(t) == 1 && !sink.failed;
}

} // namespace

bool write(const QImage& source, QIODevice& device) {
    if (source.isNull() || !device.isWritable() || device.isSequential())
        return false;
    const QImage image =
        source.format() == QImage::Format_RGB32 ? source : source.convertToFormat(QImage::Format_RGB32);
    if (image.isNull())
        return false;

    Sink sink{device, device.pos()};
    const std::unique_ptr<TIFFOpenOptions, OptionsDeleter> options(TIFFOpenOptionsAlloc());
    if (!options)
        return false;
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), onMessage, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), onMessage, nullptr);
    const std::unique_ptr<TIFF, TiffDeleter> tiff(TIFFClientOpenExt("picture", "wl", &sink, readProc,
                                                                    writeProc, seekProc, closeProc, sizeProc,
                                                                    mapProc, unmapProc, options.get()));
    if (!tiff)
        return false;
    const bool written = writeContents(tiff.get(), image, sink);
    // Closing writes a directory still pending: after a failure nothing more is to go out.
    sink.failed = sink.failed || !written;
    return written;
}

} // namespace platform::tiff

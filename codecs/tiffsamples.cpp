#include "codecs/tiffsamples.h"

#include "codecs/decodesupport.h"
#include "codecs/flatten.h"

#include <algorithm>
#include <iterator>
#include <memory>

namespace codecs {
namespace {

// Where a sample goes in a 4-byte pixel (blue, green, red, alpha in memory order).
enum Target : int8_t { Skip = -1, AllColours = -2 };

constexpr int8_t kBlue = 0, kGreen = 1, kRed = 2, kAlpha = 3;

// 16-bit samples round to 8 bits as v / 257 does.
inline uchar to8(uint16_t v) {
    return uchar((uint(v) + 128) / 257);
}

struct Geometry {
    bool tiled = false;
    uint32_t chunkWidth = 0;  // tile width, or the picture's for strips
    uint32_t chunkHeight = 0; // tile length, or rows per strip
};

template <class Sample>
void placeRows(const uchar* data, size_t rowBytes, uint32_t rows, uint32_t columns, int samples,
               const int8_t* targets, bool invert, uchar* out, size_t outRowBytes) {
    for (uint32_t y = 0; y < rows; ++y) {
        const auto* in = reinterpret_cast<const Sample*>(data + y * rowBytes);
        uchar* pixel = out + y * outRowBytes;
        for (uint32_t x = 0; x < columns; ++x, pixel += 4, in += samples) {
            for (int s = 0; s < samples; ++s) {
                const int8_t target = targets[s];
                if (target == Skip)
                    continue;
                uchar v;
                if constexpr (sizeof(Sample) == 1)
                    v = in[s];
                else
                    v = to8(in[s]);
                if (target == AllColours) {
                    if (invert)
                        v = uchar(255 - v);
                    pixel[kBlue] = pixel[kGreen] = pixel[kRed] = v;
                } else {
                    pixel[target] = v;
                }
            }
        }
    }
}

// The common case on its own: 8-bit RGB, chunky.
void placeRgb8(const uchar* data, size_t rowBytes, uint32_t rows, uint32_t columns, uchar* out,
               size_t outRowBytes) {
    for (uint32_t y = 0; y < rows; ++y) {
        const uchar* in = data + y * rowBytes;
        auto* pixel = reinterpret_cast<uint32_t*>(out + y * outRowBytes);
        for (uint32_t x = 0; x < columns; ++x, in += 3)
            pixel[x] = 0xff000000u | (uint32_t(in[0]) << 16) | (uint32_t(in[1]) << 8) | in[2];
    }
}

} // namespace

std::optional<SampleLayout> sampleLayout(TIFF* tiff) {
    uint16_t bits = 0, samples = 0, photometric = 0, planar = PLANARCONFIG_CONTIG, format = SAMPLEFORMAT_UINT;
    uint16_t orientation = ORIENTATION_TOPLEFT, inkSet = INKSET_CMYK;
    if (!TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits) ||
        !TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples) ||
        !TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric))
        return std::nullopt;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &format);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ORIENTATION, &orientation);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_INKSET, &inkSet);
    if ((bits != 8 && bits != 16) || format != SAMPLEFORMAT_UINT || orientation != ORIENTATION_TOPLEFT)
        return std::nullopt;
    SampleLayout layout;
    int colours = 0;
    switch (photometric) {
    case PHOTOMETRIC_MINISBLACK:
        layout.kind = SampleLayout::Grey;
        colours = 1;
        break;
    case PHOTOMETRIC_MINISWHITE:
        layout.kind = SampleLayout::InvertedGrey;
        colours = 1;
        break;
    case PHOTOMETRIC_RGB:
        layout.kind = SampleLayout::Rgb;
        colours = 3;
        break;
    case PHOTOMETRIC_SEPARATED:
        if (inkSet != INKSET_CMYK)
            return std::nullopt;
        layout.kind = SampleLayout::Cmyk;
        colours = 4;
        break;
    default:
        return std::nullopt;
    }
    if (samples < colours || samples > 8)
        return std::nullopt;
    layout.bits = bits;
    layout.samplesPerPixel = samples;
    layout.planar = planar == PLANARCONFIG_SEPARATE && samples > 1;
    uint16_t extraCount = 0;
    uint16_t* extraTypes = nullptr;
    // The first extra sample is the alpha when it says so; CMYK has no byte left for one.
    if (layout.kind != SampleLayout::Cmyk &&
        TIFFGetField(tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extraTypes) && extraCount > 0 &&
        samples > colours &&
        (extraTypes[0] == EXTRASAMPLE_ASSOCALPHA || extraTypes[0] == EXTRASAMPLE_UNASSALPHA)) {
        layout.alphaSample = colours;
        layout.premultiplied = extraTypes[0] == EXTRASAMPLE_ASSOCALPHA;
    }
    return layout;
}

bool readSamples(TIFF* tiff, const SampleLayout& layout, uint32_t width, uint32_t height, uchar* pixels) {
    Geometry g;
    g.tiled = TIFFIsTiled(tiff);
    if (g.tiled) {
        if (!TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &g.chunkWidth) ||
            !TIFFGetField(tiff, TIFFTAG_TILELENGTH, &g.chunkHeight))
            return false;
    } else {
        g.chunkWidth = width;
        g.chunkHeight = height;
        TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &g.chunkHeight);
        g.chunkHeight = std::min(g.chunkHeight, height);
    }
    if (g.chunkWidth == 0 || g.chunkHeight == 0)
        return false;
    const int sampleBytes = layout.bits / 8;
    const int chunkSamples = layout.planar ? 1 : layout.samplesPerPixel;
    const uint64_t rowBytes64 = uint64_t(g.chunkWidth) * uint64_t(chunkSamples) * uint64_t(sampleBytes);
    const uint64_t chunkBytes64 = rowBytes64 * g.chunkHeight;
    // A chunk past a gigabyte is no picture we can hold: refuse before allocating it.
    if (chunkBytes64 > (uint64_t(1) << 30))
        return false;
    const size_t rowBytes = size_t(rowBytes64);
    // Not cleared: libtiff fills what is read, and only what it reports read is used.
    const size_t chunkSize = size_t(chunkBytes64);
    const auto chunk = std::make_unique_for_overwrite<uchar[]>(chunkSize);

    int8_t targets[8];
    // The layout allows no more samples than this; said here too, where the table is indexed.
    if (chunkSamples < 1 || chunkSamples > int(std::size(targets)))
        return false;
    auto targetOf = [&](int sample) -> int8_t {
        if (sample == layout.alphaSample)
            return kAlpha;
        switch (layout.kind) {
        case SampleLayout::Grey:
        case SampleLayout::InvertedGrey:
            return sample == 0 ? int8_t(AllColours) : int8_t(Skip);
        case SampleLayout::Rgb:
            return sample == 0 ? kRed : sample == 1 ? kGreen : sample == 2 ? kBlue : int8_t(Skip);
        case SampleLayout::Cmyk:
            return sample < 4 ? int8_t(sample) : int8_t(Skip);
        }
        return Skip;
    };
    const bool invert = layout.kind == SampleLayout::InvertedGrey;
    const size_t outRowBytes = size_t(width) * 4;
    const int planes = layout.planar ? layout.samplesPerPixel : 1;
    for (int plane = 0; plane < planes; ++plane) {
        for (int s = 0; s < chunkSamples; ++s)
            targets[s] = targetOf(layout.planar ? plane : s);
        if (layout.planar && targets[0] == Skip)
            continue;
        const bool rgb8 = !layout.planar && layout.kind == SampleLayout::Rgb && layout.bits == 8 &&
                          layout.samplesPerPixel == 3;
        for (uint32_t y0 = 0; y0 < height; y0 += g.chunkHeight) {
            for (uint32_t x0 = 0; x0 < width; x0 += g.chunkWidth) {
                const tmsize_t read =
                    g.tiled ? TIFFReadEncodedTile(tiff, TIFFComputeTile(tiff, x0, y0, 0, uint16_t(plane)),
                                                  chunk.get(), tmsize_t(chunkSize))
                            : TIFFReadEncodedStrip(tiff, TIFFComputeStrip(tiff, y0, uint16_t(plane)),
                                                   chunk.get(), tmsize_t(chunkSize));
                const uint32_t rows = std::min(g.chunkHeight, height - y0);
                const uint32_t columns = std::min(g.chunkWidth, width - x0);
                // Every row of the picture the chunk covers must be there.
                if (read < 0 || uint64_t(read) < (rows - 1) * rowBytes64 + uint64_t(columns) *
                                                                               uint64_t(chunkSamples) *
                                                                               uint64_t(sampleBytes))
                    return false;
                uchar* out = pixels + y0 * outRowBytes + size_t(x0) * 4;
                if (rgb8)
                    placeRgb8(chunk.get(), rowBytes, rows, columns, out, outRowBytes);
                else if (sampleBytes == 1)
                    placeRows<uint8_t>(chunk.get(), rowBytes, rows, columns, chunkSamples, targets, invert,
                                       out, outRowBytes);
                else
                    placeRows<uint16_t>(chunk.get(), rowBytes, rows, columns, chunkSamples, targets, invert,
                                        out, outRowBytes);
            }
        }
    }
    return true;
}

void finishSamples(const SampleLayout& layout, QImage& image) {
    const int width = image.width();
    if (layout.kind == SampleLayout::Cmyk) {
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<uint32_t*>(image.scanLine(y));
            for (int x = 0; x < width; ++x) {
                const uint32_t p = line[x];
                const uint k = 255 - (p >> 24);
                const uint c = 255 - (p & 0xff);
                const uint m = 255 - ((p >> 8) & 0xff);
                const uint yellow = 255 - ((p >> 16) & 0xff);
                line[x] = 0xff000000u | (((c * k + 127) / 255) << 16) | (((m * k + 127) / 255) << 8) |
                          ((yellow * k + 127) / 255);
            }
        }
    } else if (layout.alphaSample >= 0 && layout.premultiplied) {
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<uint32_t*>(image.scanLine(y));
            for (int x = 0; x < width; ++x)
                line[x] = premultipliedOverWhite(line[x]);
        }
    } else if (layout.alphaSample >= 0) {
        flattenOverWhite(image);
    }
    image.reinterpretAsFormat(QImage::Format_RGB32);
}

} // namespace codecs

/*
 * Turns the samples of a TIFF picture into the pixels of a 32-bit QImage, for the layouts
 * sampleLayout accepts; for any other layout it gives nullopt. readSamples has SampleReader walk
 * every strip or tile, plane by plane, reading each through TiffChunkReader. 8 and 16-bit grey,
 * RGB and CMYK samples go straight into pixel bytes. Every other layout is unpacked a row at a
 * time into 16-bit values by Unpacker and turned into pixels by Converter. Once all chunks are
 * read, finish converts CMYK and flattens alpha over white, and whiteOutMissing paints white every
 * pixel that no chunk supplied.
 */
#include "codecs/tiffsamples.h"

#include "codecs/decodesupport.h"
#include "codecs/flatten.h"
#include "codecs/labcolour.h"
#include "codecs/tiffchunks.h"
#include "codecs/tiffcolour.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

namespace codecs {
namespace {

// Where a sample goes in a 4-byte pixel (blue, green, red, alpha in memory order).
enum Target : int8_t { Skip = -1, AllColours = -2 };

// Sample n of CMYK goes to byte n, so C, M, Y and K land in the blue, green, red and alpha bytes;
// finish reads them back from those places.
constexpr int8_t kBlue = 0, kGreen = 1, kRed = 2, kAlpha = 3;

// 16-bit samples round to 8 bits as v / 257 does.
inline uchar to8(uint16_t v) {
    // Adding 128 rounds to the nearest level: v = 128 gives 256 / 257 = 0, and v = 129 gives 257 /
    // 257 = 1.
    return uchar((uint(v) + 128) / 257);
}

struct Geometry {
    bool tiled = false;
    uint32_t chunkWidth = 0;  // tile width, or the picture's for strips
    uint32_t chunkHeight = 0; // tile length, or rows per strip
};

// The pixels of a chunk that the file did not give: from pixel `valid` on, counted along the
// chunk's rows of chunkWidth pixels.
struct Missing {
    // x0, y0 place the chunk in the picture, and columns, rows are its part inside the picture,
    // whereas valid counts in full chunkWidth strides, so columns past the right edge still count
    // toward it.
    uint32_t x0, y0, columns, rows;
    uint64_t valid;
};

// The largest block a chunk may take: a picture past a gigabyte is none we can hold.
constexpr uint64_t kMaxChunkBytes = uint64_t(1) << 30;

// Writes each sample of a chunk's rows to its target byte; bytes that no sample targets keep their
// value. Planar files call this once per plane over the same area, so the planes fill in their own
// bytes one after another, and the alpha byte stays at the white image's 255 when no sample is
// alpha.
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
                // Grey is inverted after the reduction to 8 bits and is copied into all three
                // colour bytes.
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
    // Writes whole 0xAARRGGBB words with opaque alpha, which is Qt's ARGB32 word on any byte
    // order; only used for chunky 3-sample 8-bit RGB.
    for (uint32_t y = 0; y < rows; ++y) {
        const uchar* in = data + y * rowBytes;
        auto* pixel = reinterpret_cast<uint32_t*>(out + y * outRowBytes);
        for (uint32_t x = 0; x < columns; ++x, in += 3)
            pixel[x] = 0xff000000u | (uint32_t(in[0]) << 16) | (uint32_t(in[1]) << 8) | in[2];
    }
}

// IEEE half precision and the 24-bit floating point of TIFF (7 exponent bits, 16 of mantissa).
double smallFloat(uint32_t bits, int exponentBits, int mantissaBits) {
    // Example for half precision: 0x3C00 has exponent 15, mantissa 0 and bias 15, giving
    // ldexp(1024, 15 - 15 - 10) = 1.0.
    const bool negative = (bits >> (exponentBits + mantissaBits)) & 1;
    const int exponent = int((bits >> mantissaBits) & ((1u << exponentBits) - 1));
    const uint32_t mantissa = bits & ((1u << mantissaBits) - 1);
    const int bias = (1 << (exponentBits - 1)) - 1;
    double value;
    // An all-ones exponent gives infinity or NaN; a zero exponent gives a subnormal, with exponent
    // 1 - bias and no implicit leading bit.
    if (exponent == (1 << exponentBits) - 1)
        value = mantissa ? std::nan("") : HUGE_VAL;
    else if (exponent == 0)
        value = std::ldexp(double(mantissa), 1 - bias - mantissaBits);
    else
        value = std::ldexp(double(mantissa | (1u << mantissaBits)), exponent - bias - mantissaBits);
    return negative ? -value : value;
}

// Sample values of a row as 16-bit numbers: integers of up to 16 bits as stored, wider integers and
// floating point scaled to 0..65535.
class Unpacker {
public:
    explicit Unpacker(const SampleLayout& layout)
        : bits_(layout.bits), floating_(layout.floating), minimum_(layout.minimum),
          span_(layout.maximum - layout.minimum) {}

    // Writes count values stride apart in out, so that values from separate planes land
    // interleaved in one pixel array. For chunky rows, count is in samples, not pixels.
    void operator()(const uint8_t* row, size_t count, uint16_t* out, size_t stride) const {
        if (floating_) {
            for (size_t i = 0; i < count; ++i)
                out[i * stride] = scaleFloat(floatAt(row, i));
        } else if (bits_ == 8) {
            for (size_t i = 0; i < count; ++i)
                out[i * stride] = row[i];
        } else if (bits_ == 16) {
            for (size_t i = 0; i < count; ++i) {
                uint16_t v;
                std::memcpy(&v, row + 2 * i, 2);
                out[i * stride] = v;
            }
        } else if (bits_ == 24 || bits_ == 32) {
            const uint64_t max = (uint64_t(1) << bits_) - 1;
            for (size_t i = 0; i < count; ++i) {
                uint32_t v = 0;
                if (bits_ == 32) {
                    std::memcpy(&v, row + 4 * i, 4);
                } else {
                    // Swapped to this machine's order by libtiff.
                    const uint8_t* p = row + 3 * i;
                    v = std::endian::native == std::endian::little
                            ? uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16
                            : uint32_t(p[2]) | uint32_t(p[1]) << 8 | uint32_t(p[0]) << 16;
                }
                // Rounded scaling onto 0..65535: 0 stays 0 and max gives 65535. The largest
                // product, under 2^32 times 2^16, fits in 64 bits.
                out[i * stride] = uint16_t((v * uint64_t(65535) + max / 2) / max);
            }
        } else {
            // Other widths are packed first bit first, whatever the byte order.
            const uint64_t max = (uint64_t(1) << bits_) - 1;
            uint64_t bit = 0;
            for (size_t i = 0; i < count; ++i) {
                uint64_t v = 0;
                for (int n = 0; n < bits_; ++n, ++bit)
                    v = (v << 1) | ((row[bit >> 3] >> (7 - (bit & 7))) & 1);
                // Up to 16 bits the raw value is kept, so Converter's table needs 2^bits entries;
                // wider values are scaled as above.
                out[i * stride] = bits_ <= 16 ? uint16_t(v) : uint16_t((v * 65535 + max / 2) / max);
            }
        }
    }

    // Values above this come out of the unpacking only for samples of more than 16 bits.
    int valueBits() const { return floating_ || bits_ > 16 ? 16 : bits_; }

private:
    // Picks the stored format by width; 64 bits reaches the default case, since sampleLayout
    // accepts floats of only 16, 24, 32 or 64 bits.
    double floatAt(const uint8_t* row, size_t i) const {
        switch (bits_) {
        case 16: {
            uint16_t v;
            std::memcpy(&v, row + 2 * i, 2);
            return smallFloat(v, 5, 10);
        }
        case 24: {
            const uint8_t* p = row + 3 * i;
            const uint32_t v = std::endian::native == std::endian::little
                                   ? uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16
                                   : uint32_t(p[2]) | uint32_t(p[1]) << 8 | uint32_t(p[0]) << 16;
            // The 24-bit format has 7 exponent bits with a bias of 63 and 16 mantissa bits.
            return smallFloat(v, 7, 16);
        }
        case 32: {
            float v;
            std::memcpy(&v, row + 4 * i, 4);
            return v;
        }
        default: {
            double v;
            std::memcpy(&v, row + 8 * i, 8);
            return v;
        }
        }
    }
    // Maps minimum..maximum linearly onto 0..65535. The negated test also sends NaN to 0, and
    // infinity clamps to 65535; with the range 0..1, a sample of 0.5 gives lround(32767.5) =
    // 32768.
    uint16_t scaleFloat(double v) const {
        const double scaled = (v - minimum_) / span_;
        if (!(scaled > 0.0))
            return 0;
        return scaled >= 1.0 ? 65535 : uint16_t(std::lround(scaled * 65535.0));
    }

    int bits_;
    bool floating_;
    double minimum_;
    double span_;
};

// Turns rows of unpacked sample values into pixels in QImage::Format_ARGB32's order (CMYK as C, M,
// Y, K in the blue, green, red and alpha bytes).
class Converter {
public:
    // levels_ takes every possible unpacked value to 8 bits with rounding: with 4 value bits, max
    // is 15, and 7 maps to (1785 + 7) / 15 = 119. With 16 value bits the table has 65536 entries.
    Converter(TIFF* tiff, const SampleLayout& layout, int valueBits) : layout_(layout) {
        const uint32_t max = (1u << valueBits) - 1;
        levels_.resize(size_t(max) + 1);
        for (uint32_t v = 0; v <= max; ++v)
            levels_[v] = uchar((v * 255u + max / 2) / max);
        if (layout.kind == SampleLayout::Palette)
            readPalette(tiff);
        if (layout.kind == SampleLayout::YCbCr)
            ycbcr_ = std::make_unique<YCbCrToRgb>(tiff);
    }

    // ycbcr_ is made whenever the kind is YCbCr, so only its own init result decides here; a
    // palette counts only once a colour map was read.
    bool valid() const {
        return (layout_.kind != SampleLayout::Palette || !palette_.empty()) &&
               (layout_.kind != SampleLayout::YCbCr || ycbcr_->valid());
    }

    // v holds samplesPerPixel values per pixel. Alpha goes through the same level table as the
    // colours, and is 255 when the layout has no alpha sample.
    void operator()(const uint16_t* v, uint32_t columns, uint32_t* out) const {
        const int samples = layout_.samplesPerPixel;
        const int alphaSample = layout_.alphaSample;
        for (uint32_t x = 0; x < columns; ++x, v += samples) {
            const uint32_t alpha = alphaSample >= 0 ? levels_[v[alphaSample]] : 255u;
            uint32_t pixel = 0;
            switch (layout_.kind) {
            case SampleLayout::Grey:
                pixel = levels_[v[0]] * 0x010101u;
                break;
            case SampleLayout::InvertedGrey:
                pixel = (255u - levels_[v[0]]) * 0x010101u;
                break;
            case SampleLayout::Rgb:
                pixel = uint32_t(levels_[v[0]]) << 16 | uint32_t(levels_[v[1]]) << 8 | levels_[v[2]];
                break;
            // CMYK skips the alpha merge below, since the top byte carries K; finish turns these
            // bytes into RGB later.
            case SampleLayout::Cmyk:
                out[x] = uint32_t(levels_[v[3]]) << 24 | uint32_t(levels_[v[2]]) << 16 |
                         uint32_t(levels_[v[1]]) << 8 | levels_[v[0]];
                continue;
            case SampleLayout::Palette:
                // The & 0xffffff masks drop the alpha from the palette and from the conversion
                // results, leaving room for the sample alpha.
                pixel = palette_[std::min<size_t>(v[0], palette_.size() - 1)] & 0xffffffu;
                break;
            case SampleLayout::Lab:
                pixel = lab(v[0], v[1], v[2]) & 0xffffffu;
                break;
            case SampleLayout::YCbCr:
                pixel = (*ycbcr_)(v[0], v[1], v[2]) & 0xffffffu;
                break;
            }
            out[x] = alpha << 24 | pixel;
        }
    }

private:
    // A colour map in 16-bit levels, or in 8-bit ones when no entry reaches past 255, as some
    // writers store it.
    void readPalette(TIFF* tiff) {
        uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
        if (!TIFFGetField(tiff, TIFFTAG_COLORMAP, &red, &green, &blue) || !red || !green || !blue)
            return;
        // The colour map has one entry per possible sample value, 2^bits of them. A map whose
        // largest entry is 255 is used as it stands; one that reaches 65535 is divided down by 257
        // instead.
        const size_t count = size_t(1) << layout_.bits;
        bool wide = false;
        for (size_t i = 0; i < count && !wide; ++i)
            wide = red[i] > 255 || green[i] > 255 || blue[i] > 255;
        palette_.resize(count);
        for (size_t i = 0; i < count; ++i)
            palette_[i] =
                wide ? qRgb(to8(red[i]), to8(green[i]), to8(blue[i])) : qRgb(red[i], green[i], blue[i]);
    }

    // L runs from 0 to 100 over 0..top. CIELab a and b are signed, so the 8-bit byte 200 means
    // -56. ICCLab a and b are offset by 128, so 128 means 0. The 16-bit forms are those values
    // times 256. ITULab maps 0..top linearly onto each pair of labRange bounds.
    QRgb lab(uint16_t l, uint16_t a, uint16_t b) const {
        const bool narrow = layout_.bits == 8;
        const double top = narrow ? 255.0 : 65535.0;
        switch (layout_.labEncoding) {
        case SampleLayout::CieLab:
            return narrow
                       ? labToRgb(l * (100.0 / top), double(int8_t(a)), double(int8_t(b)))
                       : labToRgb(l * (100.0 / top), double(int16_t(a)) / 256.0, double(int16_t(b)) / 256.0);
        case SampleLayout::IccLab:
            return narrow ? labToRgb(l * (100.0 / top), a - 128.0, b - 128.0)
                          : labToRgb(l * (100.0 / top), (a - 32768.0) / 256.0, (b - 32768.0) / 256.0);
        case SampleLayout::ItuLab: {
            const double* r = layout_.labRange;
            return labToRgb(r[0] + l * (r[1] - r[0]) / top, r[2] + a * (r[3] - r[2]) / top,
                            r[4] + b * (r[5] - r[4]) / top);
        }
        }
        return 0;
    }

    // A reference: the layout must outlive the converter, as SampleReader's own layout reference
    // does in readConverted.
    const SampleLayout& layout_;
    std::vector<uchar> levels_;
    std::vector<QRgb> palette_;
    std::unique_ptr<YCbCrToRgb> ycbcr_;
};

// Whether the samples as stored are the 8 or 16-bit kind that goes straight into pixels, plane by
// plane, with no table.
bool direct(const SampleLayout& layout) {
    // Only whole-byte samples of 1 or 2 bytes, read by placeRows as uint8_t or uint16_t. Palette,
    // Lab and YCbCr need tables or arithmetic and so take the converted path.
    return !layout.floating && (layout.bits == 8 || layout.bits == 16) &&
           (layout.kind == SampleLayout::Grey || layout.kind == SampleLayout::InvertedGrey ||
            layout.kind == SampleLayout::Rgb || layout.kind == SampleLayout::Cmyk);
}

// The samples of chunk rows that a number of decoded bytes covers, as pixels along the chunk's
// rows, for a plane of `width` units of `samples` samples (a unit is `unitRows` rows and
// `unitColumns` columns of pixels).
uint64_t validPixels(size_t bytes, size_t rowBytes, uint32_t width, int samples, int bits,
                     uint32_t chunkWidth, int unitColumns, int unitRows) {
    // Example: chunkWidth 100, chunky 8-bit RGB, rowBytes 300, bytes 750. That gives rows 2, and
    // the leftover 150 bytes hold 150 * 8 / 24 = 50 units, so 2 * 100 + 50 = 250 pixels.
    const uint64_t rows = bytes / rowBytes;
    uint64_t units = uint64_t(bytes % rowBytes) * 8 / (uint64_t(samples) * uint64_t(bits));
    units = std::min<uint64_t>(units, width);
    // A unit spanning several rows covers those rows only when its whole stored row is present, so
    // a partial row there adds nothing.
    if (unitRows > 1)
        return rows * uint64_t(unitRows) * chunkWidth;
    return rows * chunkWidth + units * uint64_t(unitColumns);
}

// Fills image from the chunks: decoded_ sums the valid pixels of every chunk, and missing_ keeps
// each chunk that fell short.
class SampleReader {
public:
    SampleReader(TIFF* tiff, const SampleLayout& layout, const TiffChunkReader& chunks, QImage& image)
        : tiff_(tiff), layout_(layout), chunks_(chunks), image_(image), width_(uint32_t(image.width())),
          height_(uint32_t(image.height())) {}

    // finish must run before whiteOutMissing. A white 0xffffffff pixel still read as CMYK would
    // have K = 255, and finish would turn it black.
    bool read() {
        if (!geometry())
            return false;
        const bool ok = direct(layout_) ? readDirect() : readConverted();
        // A file of which no pixel decodes fails, rather than showing a wholly white picture.
        if (!ok || decoded_ == 0)
            return false;
        finish();
        whiteOutMissing();
        return true;
    }

private:
    // Zero chunk sizes are rejected because the loops step by them and would never end. Strips are
    // clamped to the picture height, so a rows-per-strip value larger than the picture, such as
    // TIFF's default, makes one strip.
    bool geometry() {
        g_.tiled = TIFFIsTiled(tiff_);
        if (g_.tiled) {
            if (!TIFFGetField(tiff_, TIFFTAG_TILEWIDTH, &g_.chunkWidth) ||
                !TIFFGetField(tiff_, TIFFTAG_TILELENGTH, &g_.chunkHeight))
                return false;
        } else {
            g_.chunkWidth = width_;
            g_.chunkHeight = height_;
            TIFFGetFieldDefaulted(tiff_, TIFFTAG_ROWSPERSTRIP, &g_.chunkHeight);
            g_.chunkHeight = std::min(g_.chunkHeight, height_);
        }
        return g_.chunkWidth != 0 && g_.chunkHeight != 0;
    }

    // Rows of this chunk that the file holds: a strip at the bottom may be shorter, a tile is not.
    uint32_t storedRows(uint32_t y0) const {
        // Example: height 100 and 32 rows per strip; the strip at y0 = 96 holds only 4 rows.
        return g_.tiled ? g_.chunkHeight : std::min(g_.chunkHeight, height_ - y0);
    }

    uint32_t chunkIndex(uint32_t x0, uint32_t y0, int plane) const {
        // plane selects the sample plane in separate-plane files and is 0 for chunky ones.
        return g_.tiled ? TIFFComputeTile(tiff_, x0, y0, 0, uint16_t(plane))
                        : TIFFComputeStrip(tiff_, y0, uint16_t(plane));
    }

    // Reads a chunk into buffer (of at least `bytes`), clearing what the file does not give.
    size_t readChunk(uint32_t index, uint8_t* buffer, size_t bytes, size_t rowBytes) {
        // The tail that was not decoded is zeroed, so its pixels hold no stale chunk data until
        // whiteOutMissing paints them white.
        const size_t valid = chunks_.read(index, buffer, bytes, rowBytes);
        if (valid < bytes)
            std::memset(buffer + valid, 0, bytes - valid);
        return valid;
    }

    void noteChunk(uint32_t x0, uint32_t y0, uint64_t valid) {
        const uint32_t rows = std::min(g_.chunkHeight, height_ - y0);
        const uint32_t columns = std::min(g_.chunkWidth, width_ - x0);
        // Counts up to the last pixel inside the picture, in chunkWidth strides: for a 64 by 64
        // tile with 10 columns inside, needed = 63 * 64 + 10 = 4042.
        const uint64_t needed = uint64_t(rows - 1) * g_.chunkWidth + columns;
        decoded_ += std::min(valid, needed);
        if (valid < needed)
            missing_.push_back({x0, y0, columns, rows, valid});
    }

    // 8 and 16-bit grey, RGB and CMYK, each plane straight into its byte of the pixels.
    bool readDirect() {
        const int sampleBytes = layout_.bits / 8;
        const int chunkSamples = layout_.planar ? 1 : layout_.samplesPerPixel;
        const uint64_t rowBytes64 = uint64_t(g_.chunkWidth) * uint64_t(chunkSamples) * uint64_t(sampleBytes);
        // A chunk over 1 GiB is refused before anything is allocated.
        if (rowBytes64 * g_.chunkHeight > kMaxChunkBytes)
            return false;
        const size_t rowBytes = size_t(rowBytes64);
        // Left uninitialised: placeRows reads at most min(chunkHeight, height - y0) rows, never
        // more than storedRows, all of which readChunk writes or zeroes.
        const auto chunk = std::make_unique_for_overwrite<uchar[]>(rowBytes * g_.chunkHeight);

        int8_t targets[8];
        // Eight slots, matching the at most 8 samples a pixel that sampleLayout lets through.
        if (chunkSamples < 1 || chunkSamples > int(std::size(targets)))
            return false;
        // An alpha sample wins over its colour role. Grey sample 0 fills all colours, RGB samples
        // go to the red, green and blue bytes, and CMYK sample n goes to byte n; any other extra
        // sample is skipped.
        auto targetOf = [&](int sample) -> int8_t {
            if (sample == layout_.alphaSample)
                return kAlpha;
            switch (layout_.kind) {
            case SampleLayout::Grey:
            case SampleLayout::InvertedGrey:
                return sample == 0 ? int8_t(AllColours) : int8_t(Skip);
            case SampleLayout::Rgb:
                return sample == 0 ? kRed : sample == 1 ? kGreen : sample == 2 ? kBlue : int8_t(Skip);
            case SampleLayout::Cmyk:
                return sample < 4 ? int8_t(sample) : int8_t(Skip);
            default:
                return Skip;
            }
        };
        const bool invert = layout_.kind == SampleLayout::InvertedGrey;
        const size_t outRowBytes = size_t(image_.bytesPerLine());
        uchar* const pixels = image_.bits();
        const int planes = layout_.planar ? layout_.samplesPerPixel : 1;
        const bool rgb8 = !layout_.planar && layout_.kind == SampleLayout::Rgb && layout_.bits == 8 &&
                          layout_.samplesPerPixel == 3;
        for (int plane = 0; plane < planes; ++plane) {
            for (int s = 0; s < chunkSamples; ++s)
                targets[s] = targetOf(layout_.planar ? plane : s);
            // A separate plane whose sample goes nowhere is not read at all.
            if (layout_.planar && targets[0] == Skip)
                continue;
            for (uint32_t y0 = 0; y0 < height_; y0 += g_.chunkHeight) {
                for (uint32_t x0 = 0; x0 < width_; x0 += g_.chunkWidth) {
                    const size_t valid = readChunk(chunkIndex(x0, y0, plane), chunk.get(),
                                                   storedRows(y0) * rowBytes, rowBytes);
                    // Called once per plane, so in planar files missing_ may hold an entry per
                    // plane, and a pixel that any plane lacks ends up white.
                    noteChunk(x0, y0,
                              validPixels(valid, rowBytes, g_.chunkWidth, chunkSamples, layout_.bits,
                                          g_.chunkWidth, 1, 1));
                    const uint32_t rows = std::min(g_.chunkHeight, height_ - y0);
                    const uint32_t columns = std::min(g_.chunkWidth, width_ - x0);
                    uchar* out = pixels + y0 * outRowBytes + size_t(x0) * 4;
                    if (rgb8)
                        placeRgb8(chunk.get(), rowBytes, rows, columns, out, outRowBytes);
                    else if (sampleBytes == 1)
                        placeRows<uint8_t>(chunk.get(), rowBytes, rows, columns, chunkSamples, targets,
                                           invert, out, outRowBytes);
                    else
                        placeRows<uint16_t>(chunk.get(), rowBytes, rows, columns, chunkSamples, targets,
                                            invert, out, outRowBytes);
                }
            }
        }
        return true;
    }

    // Every other layout: the samples of a row unpacked to 16-bit values, all planes together, then
    // converted.
    bool readConverted() {
        // Each plane gets its own buffer, sized for its share of a chunk.
        const int samples = layout_.samplesPerPixel;
        const int planes = layout_.planar ? samples : 1;
        const int planeSamples = layout_.planar ? 1 : samples;
        struct Plane {
            int columnsPer = 1, rowsPer = 1; // pixels a stored sample covers
            uint32_t width = 0, height = 0;  // of the plane's part of a chunk
            size_t rowBytes = 0;
            std::unique_ptr<uint8_t[]> data;
        };
        std::vector<Plane> plane;
        plane.resize(size_t(planes));
        for (int p = 0; p < planes; ++p) {
            Plane& pl = plane[size_t(p)];
            // Only the Cb and Cr planes of YCbCr are subsampled; Y and any extra samples keep full
            // size. For example, chunkWidth 101 with chromaWidth 2 gives chroma rows of 51
            // samples.
            if (layout_.kind == SampleLayout::YCbCr && p > 0 && p < 3) {
                pl.columnsPer = layout_.chromaWidth;
                pl.rowsPer = layout_.chromaHeight;
            }
            pl.width = (g_.chunkWidth + uint32_t(pl.columnsPer) - 1) / uint32_t(pl.columnsPer);
            pl.height = (g_.chunkHeight + uint32_t(pl.rowsPer) - 1) / uint32_t(pl.rowsPer);
            const uint64_t rowBits = uint64_t(pl.width) * uint64_t(planeSamples) * uint64_t(layout_.bits);
            // Each stored row is padded to a whole byte, as packed TIFF rows are.
            const uint64_t bytes = (rowBits + 7) / 8 * pl.height;
            if (bytes > kMaxChunkBytes)
                return false;
            pl.rowBytes = size_t((rowBits + 7) / 8);
            pl.data = std::make_unique_for_overwrite<uint8_t[]>(size_t(bytes));
        }
        const Unpacker unpack(layout_);
        const Converter convert(tiff_, layout_, unpack.valueBits());
        if (!convert.valid())
            return false;
        // values holds one row's pixels with all their samples interleaved; chroma holds a
        // subsampled plane's row before it is spread out.
        std::vector<uint16_t> values(size_t(g_.chunkWidth) * size_t(samples));
        std::vector<uint16_t> chroma(g_.chunkWidth);
        for (uint32_t y0 = 0; y0 < height_; y0 += g_.chunkHeight) {
            for (uint32_t x0 = 0; x0 < width_; x0 += g_.chunkWidth) {
                const uint32_t stored = storedRows(y0);
                // A pixel counts as valid only when every plane supplied it, so the smallest count
                // over the planes wins.
                uint64_t valid = UINT64_MAX;
                for (int p = 0; p < planes; ++p) {
                    Plane& pl = plane[size_t(p)];
                    // A subsampled plane stores fewer rows: 4 luma rows with a vertical factor of
                    // 2 come with 2 chroma rows.
                    const uint32_t rows = (stored + uint32_t(pl.rowsPer) - 1) / uint32_t(pl.rowsPer);
                    const size_t got =
                        readChunk(chunkIndex(x0, y0, p), pl.data.get(), rows * pl.rowBytes, pl.rowBytes);
                    valid =
                        std::min(valid, validPixels(got, pl.rowBytes, pl.width, planeSamples, layout_.bits,
                                                    g_.chunkWidth, pl.columnsPer, pl.rowsPer));
                }
                noteChunk(x0, y0, valid);
                const uint32_t rows = std::min(g_.chunkHeight, height_ - y0);
                const uint32_t columns = std::min(g_.chunkWidth, width_ - x0);
                for (uint32_t y = 0; y < rows; ++y) {
                    for (int p = 0; p < planes; ++p) {
                        const Plane& pl = plane[size_t(p)];
                        const uint8_t* row = pl.data.get() + size_t(y / uint32_t(pl.rowsPer)) * pl.rowBytes;
                        if (pl.columnsPer == 1) {
                            // Chunky rows unpack columns times samples values at once; a planar
                            // row writes its plane's slot p of each pixel, stepping planes apart.
                            unpack(row, size_t(columns) * size_t(planeSamples), values.data() + p,
                                   size_t(planes));
                        } else {
                            const uint32_t count =
                                (columns + uint32_t(pl.columnsPer) - 1) / uint32_t(pl.columnsPer);
                            // Each chroma sample is repeated across the columnsPer pixels it
                            // covers.
                            unpack(row, count, chroma.data(), 1);
                            for (uint32_t x = 0; x < columns; ++x)
                                values[size_t(x) * size_t(samples) + size_t(p)] =
                                    chroma[x / uint32_t(pl.columnsPer)];
                        }
                    }
                    convert(values.data(), columns,
                            reinterpret_cast<uint32_t*>(image_.scanLine(int(y0 + y))) + x0);
                }
            }
        }
        return true;
    }

    // CMYK to RGB, alpha over white.
    void finish() {
        const int width = image_.width();
        if (layout_.kind == SampleLayout::Cmyk) {
            for (int y = 0; y < image_.height(); ++y) {
                auto* line = reinterpret_cast<uint32_t*>(image_.scanLine(y));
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
        } else if (layout_.alphaSample >= 0 && layout_.premultiplied) {
            for (int y = 0; y < image_.height(); ++y) {
                auto* line = reinterpret_cast<uint32_t*>(image_.scanLine(y));
                for (int x = 0; x < width; ++x)
                    line[x] = premultipliedOverWhite(line[x]);
            }
        } else if (layout_.alphaSample >= 0) {
            flattenOverWhite(image_);
        }
        // Every alpha byte is 255 by this point, or is ignored from here on, so the image is
        // relabelled as opaque RGB32 without copying.
        image_.reinterpretAsFormat(QImage::Format_RGB32);
    }

    // Rows wholly covered by valid are skipped; the first row that is not gets white from its
    // first missing column. Example: with chunkWidth 64 and valid 100, row 1 starts at 64 and
    // becomes white from column 36 on.
    void whiteOutMissing() {
        for (const Missing& m : missing_) {
            for (uint32_t y = 0; y < m.rows; ++y) {
                const uint64_t rowStart = uint64_t(y) * g_.chunkWidth;
                if (rowStart + m.columns <= m.valid)
                    continue;
                const uint32_t from = m.valid > rowStart ? uint32_t(m.valid - rowStart) : 0;
                auto* line = reinterpret_cast<uint32_t*>(image_.scanLine(int(m.y0 + y))) + m.x0;
                std::fill(line + from, line + m.columns, 0xffffffffu);
            }
        }
    }

    // References that must outlive the reader, as they do within readSamples.
    TIFF* tiff_;
    const SampleLayout& layout_;
    const TiffChunkReader& chunks_;
    QImage& image_;
    uint32_t width_, height_;
    Geometry g_;
    uint64_t decoded_ = 0;
    std::vector<Missing> missing_;
};

// The ranges of ITU Lab samples, when the file gives its own in a Decode tag.
void readLabRange(TIFF* tiff, SampleLayout& layout) {
    // Replaces the ranges only when there are exactly six finite values and no empty range;
    // otherwise labRange stays as the layout had it.
    uint16_t count = 0;
    float* range = nullptr;
    if (!TIFFGetField(tiff, TIFFTAG_DECODE, &count, &range) || count != 6 || !range)
        return;
    for (int i = 0; i < 6; i += 2)
        if (!std::isfinite(range[i]) || !std::isfinite(range[i + 1]) || range[i] == range[i + 1])
            return;
    std::copy(range, range + 6, layout.labRange);
}

} // namespace

// Reads the directory's tags into a layout, or gives nullopt for any layout this file does not
// handle. Photometric is required, with no default.
std::optional<SampleLayout> sampleLayout(TIFF* tiff) {
    uint16_t bits = 0, samples = 0, photometric = 0, planar = PLANARCONFIG_CONTIG, format = SAMPLEFORMAT_UINT;
    uint16_t inkSet = INKSET_CMYK, compression = COMPRESSION_NONE;
    if (!TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits) ||
        !TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples) ||
        !TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric))
        return std::nullopt;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &format);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_INKSET, &inkSet);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    SampleLayout layout;
    layout.bits = bits;
    layout.floating = format == SAMPLEFORMAT_IEEEFP;
    // Floats may be 16, 24, 32 or 64 bits wide; integers must be unsigned and 1 to 32 bits wide.
    if (layout.floating ? (bits != 16 && bits != 24 && bits != 32 && bits != 64)
                        : (format != SAMPLEFORMAT_UINT || bits < 1 || bits > 32))
        return std::nullopt;
    int colours = 0;
    switch (photometric) {
    case PHOTOMETRIC_MINISBLACK:
    case PHOTOMETRIC_MINISWHITE:
        layout.kind = photometric == PHOTOMETRIC_MINISBLACK ? SampleLayout::Grey : SampleLayout::InvertedGrey;
        colours = 1;
        // libtiff's conversion reads opaque grey of under 8 bits, bilevel fax pictures among them.
        if ((bits == 1 || bits == 2 || bits == 4) && samples == 1 && !layout.floating)
            return std::nullopt;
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
    case PHOTOMETRIC_PALETTE:
        // Palettes of up to 8 bits with a single sample are left to libtiff; only deeper ones, or
        // ones with extra samples, are taken here.
        if (layout.floating || bits > 16 || (bits <= 8 && samples == 1))
            return std::nullopt;
        layout.kind = SampleLayout::Palette;
        colours = 1;
        break;
    case PHOTOMETRIC_CIELAB:
    case PHOTOMETRIC_ICCLAB:
    case PHOTOMETRIC_ITULAB:
        if (layout.floating || (bits != 8 && bits != 16))
            return std::nullopt;
        layout.kind = SampleLayout::Lab;
        layout.labEncoding = photometric == PHOTOMETRIC_CIELAB   ? SampleLayout::CieLab
                             : photometric == PHOTOMETRIC_ICCLAB ? SampleLayout::IccLab
                                                                 : SampleLayout::ItuLab;
        if (photometric == PHOTOMETRIC_ITULAB)
            readLabRange(tiff, layout);
        colours = 3;
        break;
    case PHOTOMETRIC_YCBCR: {
        // Chunky YCbCr, JPEG compressed or not, is libtiff's.
        if (planar != PLANARCONFIG_SEPARATE || layout.floating || bits != 8 ||
            compression == COMPRESSION_JPEG || compression == COMPRESSION_OJPEG)
            return std::nullopt;
        uint16_t across = 1, down = 1;
        TIFFGetFieldDefaulted(tiff, TIFFTAG_YCBCRSUBSAMPLING, &across, &down);
        // Each subsampling factor must be 1, 2 or 4.
        if ((across != 1 && across != 2 && across != 4) || (down != 1 && down != 2 && down != 4))
            return std::nullopt;
        layout.kind = SampleLayout::YCbCr;
        layout.chromaWidth = across;
        layout.chromaHeight = down;
        colours = 3;
        break;
    }
    default:
        return std::nullopt;
    }
    // At least as many samples as colours and at most 8, the size of readDirect's target table.
    if (samples < colours || samples > 8)
        return std::nullopt;
    layout.samplesPerPixel = samples;
    // A single sample in separate planes is laid out the same as chunky.
    layout.planar = planar == PLANARCONFIG_SEPARATE && samples > 1;
    if (layout.floating) {
        // The float range is replaced only when both tags are present and finite, with the maximum
        // above the minimum.
        double minimum = 0.0, maximum = 1.0;
        if (TIFFGetField(tiff, TIFFTAG_SMINSAMPLEVALUE, &minimum) &&
            TIFFGetField(tiff, TIFFTAG_SMAXSAMPLEVALUE, &maximum) && std::isfinite(minimum) &&
            std::isfinite(maximum) && maximum > minimum) {
            layout.minimum = minimum;
            layout.maximum = maximum;
        }
    }
    uint16_t extraCount = 0;
    uint16_t* extraTypes = nullptr;
    // The first extra sample is the alpha when it says so; CMYK has no byte left for one. RGB with a
    // fourth sample and no ExtraSamples tag at all is taken as RGBA, as most other readers take it.
    const bool extraTagged = TIFFGetField(tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extraTypes);
    // The alpha is the first sample after the colours: RGB with an associated-alpha ExtraSamples
    // entry gets alphaSample 3 and is marked premultiplied.
    if (layout.kind != SampleLayout::Cmyk && extraTagged && extraCount > 0 && samples > colours &&
        (extraTypes[0] == EXTRASAMPLE_ASSOCALPHA || extraTypes[0] == EXTRASAMPLE_UNASSALPHA)) {
        layout.alphaSample = colours;
        layout.premultiplied = extraTypes[0] == EXTRASAMPLE_ASSOCALPHA;
    } else if (!extraTagged && layout.kind == SampleLayout::Rgb && samples == 4) {
        layout.alphaSample = colours;
    }
    return layout;
}

// Gives false when the chunk geometry is unusable, a chunk is too large, the colour setup fails,
// or no pixel decodes.
bool readSamples(TIFF* tiff, const SampleLayout& layout, QByteArrayView file, const int* reports,
                 QImage& image) {
    const TiffChunkReader chunks(tiff, file, reports);
    return SampleReader(tiff, layout, chunks, image).read();
}

} // namespace codecs

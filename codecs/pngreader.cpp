// PNG reader on libpng: every bit depth and colour type, transparency of every kind (alpha channels
// and tRNS) flattened over white, Adam7 interlacing. Samples are kept as stored (no gamma conversion);
// 16-bit samples are scaled to 8 bits by rounding (v / 257). A file that is cut off, or whose
// compressed pixels or chunks break part way, shows the rows read before, the rest white; one broken
// before its first row is refused. Ancillary chunks with a wrong checksum are skipped. Compressed data
// is read with the largest window, whatever window its zlib header declares.
#include "codecs/decoders.h"
#include "codecs/decodesupport.h"
#include "codecs/flatten.h"
#include "platform/picture.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

namespace codecs {
namespace {

constexpr uchar kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// What libpng's callbacks share. Plain data only: libpng leaves a failing call through longjmp,
// which must not skip a destructor.
struct Session {
    const uchar* data = nullptr;
    size_t size = 0; // the bytes libpng is given
    size_t pos = 0;
    // The length of an IDAT chunk the file ends inside is given as what the file holds of it, so that
    // libpng reads the rows those bytes hold before it finds the end.
    bool idatCut = false;
    size_t cutLengthAt = 0;
    png_uint_32 cutLength = 0;
    png_uint_32 rowsRead = 0; // rows (of every pass) decoded so far
    char message[160] = {};
};

void onRow(png_structp png, png_uint_32, int) {
    ++static_cast<Session*>(png_get_io_ptr(png))->rowsRead;
}

void readData(png_structp png, png_bytep out, size_t length) {
    auto* s = static_cast<Session*>(png_get_io_ptr(png));
    if (length > s->size - s->pos)
        png_error(png, "the file ends early");
    std::memcpy(out, s->data + s->pos, length);
    for (size_t i = 0; s->idatCut && i < 4; ++i) {
        const size_t at = s->cutLengthAt + i;
        if (at >= s->pos && at - s->pos < length)
            out[at - s->pos] = png_byte(s->cutLength >> (24 - 8 * i));
    }
    s->pos += length;
}

void onError(png_structp png, png_const_charp message) {
    auto* s = static_cast<Session*>(png_get_error_ptr(png));
    std::strncpy(s->message, message ? message : "", sizeof s->message - 1);
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

// Owns libpng's read structures.
class PngReader {
public:
    explicit PngReader(Session* session) {
        png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, session, onError, onWarning);
        if (png_)
            info_ = png_create_info_struct(png_);
        if (info_) {
            png_set_read_fn(png_, session, readData);
            png_set_read_status_fn(png_, onRow);
            // A damaged ancillary chunk only loses what it says; a critical one is a broken file.
            png_set_crc_action(png_, PNG_CRC_DEFAULT, PNG_CRC_WARN_DISCARD);
            // Some writers declare a smaller window than the distances their data reaches back; the
            // largest window reads those whole and every other stream as before.
            png_set_option(png_, PNG_MAXIMUM_INFLATE_WINDOW, PNG_OPTION_ON);
        }
    }
    ~PngReader() { png_destroy_read_struct(&png_, &info_, nullptr); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    bool ok() const { return info_ != nullptr; }
    png_structp png() const { return png_; }
    png_infop info() const { return info_; }

private:
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

struct Layout {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    bool alpha = false;
    bool interlaced = false;
    size_t rowBytes = 0;
};

// Reads the header and asks libpng for 8-bit BGRA rows (the byte order of a QImage::Format_RGB32
// pixel), with an opaque filler byte when the picture has no transparency. False on a fault.
bool readHeader(const PngReader& reader, Layout* layout) {
    png_structp png = reader.png();
    png_infop info = reader.info();
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_user_limits(png, platform::kMaxPictureSide, platform::kMaxPictureSide);
    png_read_info(png, info);
    const int colorType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if ((colorType & PNG_COLOR_MASK_COLOR) == 0 && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    const bool transparentColor = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (transparentColor)
        png_set_tRNS_to_alpha(png);
    if (bitDepth == 16)
        png_set_scale_16(png);
    if ((colorType & PNG_COLOR_MASK_COLOR) == 0)
        png_set_gray_to_rgb(png);
    layout->alpha = transparentColor || (colorType & PNG_COLOR_MASK_ALPHA) != 0;
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    png_set_bgr(png);
    if (!layout->alpha)
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
#else
    if (layout->alpha)
        png_set_swap_alpha(png);
    else
        png_set_filler(png, 0xff, PNG_FILLER_BEFORE);
#endif
    layout->interlaced = png_set_interlace_handling(png) > 1;
    png_read_update_info(png, info);
    layout->width = png_get_image_width(png, info);
    layout->height = png_get_image_height(png, info);
    layout->rowBytes = png_get_rowbytes(png, info);
    return true;
}

// Decodes every row into place and reads to the end of the file. False on a fault; the rows decoded
// before it are in place.
bool readRows(const PngReader& reader, const Layout& layout, png_bytep* rows) {
    png_structp png = reader.png();
    if (setjmp(png_jmpbuf(png)))
        return false;
    if (layout.interlaced) {
        png_read_image(png, rows);
    } else {
        for (png_uint_32 y = 0; y < layout.height; ++y)
            png_read_row(png, rows[y], nullptr);
    }
    png_read_end(png, nullptr);
    return true;
}

// Limits what libpng is given of a file whose chunks run past its end. libpng allocates and clears a
// buffer as long as a chunk claims before it finds the file too short, so a tiny file claiming a
// chunk of gigabytes would cost that much: the data ends before the first chunk other than IDAT that
// runs past the end, and the file reads as one cut off there (a damaged length in the metadata after
// the pixels loses nothing). IDAT data is read a piece at a time, so a cut-off IDAT chunk costs
// nothing; it keeps the bytes the file holds of it.
void limitToTheFile(Session* s) {
    size_t pos = sizeof kSignature;
    while (s->size - pos >= 8) {
        const uchar* chunk = s->data + pos;
        const size_t length =
            size_t(chunk[0]) << 24 | size_t(chunk[1]) << 16 | size_t(chunk[2]) << 8 | chunk[3];
        const size_t room = s->size - pos - 8; // the bytes after the chunk's length and type
        if (std::memcmp(chunk + 4, "IEND", 4) == 0)
            return;
        if (length > room) {
            if (std::memcmp(chunk + 4, "IDAT", 4) == 0) {
                s->idatCut = true;
                s->cutLengthAt = pos;
                s->cutLength = png_uint_32(room);
            } else {
                s->size = pos;
            }
            return;
        }
        if (room - length < 4) // its checksum is cut off: nothing follows
            return;
        pos += 12 + length;
    }
}

QImage failure(QString* error, const Session& session) {
    return decodeFailure(error, QStringLiteral("broken PNG file: ") + QString::fromLatin1(session.message));
}

} // namespace

bool hasPngSignature(QByteArrayView data) {
    return data.size() >= qsizetype(sizeof kSignature) &&
           std::memcmp(data.data(), kSignature, sizeof kSignature) == 0;
}

QImage readPng(QByteArrayView data, QString* error) {
    if (!hasPngSignature(data))
        return decodeFailure(error, QStringLiteral("not a PNG file"));
    Session session;
    session.data = reinterpret_cast<const uchar*>(data.data());
    session.size = size_t(data.size());
    limitToTheFile(&session);
    const PngReader reader(&session);
    if (!reader.ok())
        return decodeFailure(error, QStringLiteral("not enough memory for the picture"));
    Layout layout;
    if (!readHeader(reader, &layout))
        return failure(error, session);
    QImage image = newOpaqueImage(layout.width, layout.height, error);
    if (image.isNull())
        return image;
    if (layout.rowBytes != size_t(layout.width) * 4)
        return decodeFailure(error, QStringLiteral("unsupported PNG layout"));
    std::vector<png_bytep> rows(layout.height);
    for (png_uint_32 y = 0; y < layout.height; ++y)
        rows[y] = image.scanLine(int(y));
    // Rows the data breaks off before stay white, as in other cut-off files; a fault past the last
    // row loses nothing.
    if (!readRows(reader, layout, rows.data()) && session.rowsRead == 0)
        return failure(error, session);
    if (layout.alpha)
        flattenOverWhite(image);
    return image;
}

} // namespace codecs

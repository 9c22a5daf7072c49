#include "platform/pngwriter.h"

#include "platform/parallelrows.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace platform::png {

namespace {

constexpr int kLevel = 6;
// Level 6 with matches cut off at 64 bytes: on photographs the file grows by 2 % and deflating
// takes half the time (a longer match hardly ever pays once the rows are filtered).
constexpr int kGoodLength = 8, kMaxLazy = 16, kNiceLength = 64, kMaxChain = 64;
constexpr size_t kWindow = 32768;
// Filtered bytes per piece: enough that priming each piece with the window before it costs little,
// few enough that every core gets several pieces of a large picture.
constexpr size_t kPieceBytes = size_t(1) << 19;

void appendBig(QByteArray& out, quint32 v) {
    const char bytes[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    out.append(bytes, 4);
}

void appendChunk(QByteArray& out, const char* type, const uchar* data, size_t size) {
    appendBig(out, quint32(size));
    out.append(type, 4);
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
    if (size > 0) {
        out.append(reinterpret_cast<const char*>(data), qsizetype(size));
        crc = crc32_z(crc, data, size);
    }
    appendBig(out, quint32(crc));
}

// One row of 0xffRRGGBB pixels as R, G, B bytes.
void unpackRow(const QImage& image, int y, uchar* out) {
    const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0, width = image.width(); x < width; ++x) {
        out[3 * x] = uchar(qRed(in[x]));
        out[3 * x + 1] = uchar(qGreen(in[x]));
        out[3 * x + 2] = uchar(qBlue(in[x]));
    }
}

inline unsigned magnitude(uchar b) {
    return b < 128 ? b : 256u - b;
}

inline uchar paeth(int a, int b, int c) {
    const int pa = std::abs(b - c);
    const int pb = std::abs(a - c);
    const int pc = std::abs(a + b - 2 * c);
    return uchar(pa <= pb && pa <= pc ? a : (pb <= pc ? b : c));
}

// Filters one row of n bytes (3 per pixel) into out (filter type first, then n bytes): every
// filter is tried and the one whose bytes, taken as signed, sum to the least wins, ties going to
// the simpler filter. scratch holds 4 * n bytes.
void filterRow(const uchar* cur, const uchar* prev, size_t n, uchar* out, uchar* scratch) {
    constexpr size_t bpp = 3;
    uchar* sub = scratch;
    uchar* up = scratch + n;
    uchar* avg = scratch + 2 * n;
    uchar* pae = scratch + 3 * n;
    unsigned long sums[5] = {};
    for (size_t i = 0; i < n; ++i) {
        const int a = i >= bpp ? cur[i - bpp] : 0;
        const int b = prev[i];
        const int c = i >= bpp ? prev[i - bpp] : 0;
        const int x = cur[i];
        sub[i] = uchar(x - a);
        up[i] = uchar(x - b);
        avg[i] = uchar(x - ((a + b) >> 1));
        pae[i] = uchar(x - paeth(a, b, c));
        sums[0] += magnitude(uchar(x));
        sums[1] += magnitude(sub[i]);
        sums[2] += magnitude(up[i]);
        sums[3] += magnitude(avg[i]);
        sums[4] += magnitude(pae[i]);
    }
    const int best = int(std::min_element(sums, sums + 5) - sums);
    out[0] = uchar(best);
    const uchar* chosen = best == 0 ? cur : scratch + size_t(best - 1) * n;
    std::memcpy(out + 1, chosen, n);
}

// One piece of the zlib stream: raw deflate data wrapped as IDAT chunks, and the Adler-32 of the
// filtered bytes it holds.
struct Piece {
    QByteArray chunks;
    uLong adler = 1;
    size_t length = 0;
};

class PieceWriter {
public:
    explicit PieceWriter(const QImage& image)
        : image_(image), rowBytes_(3 * size_t(image.width())), prev_(rowBytes_), cur_(rowBytes_),
          scratch_(4 * rowBytes_) {
        ok_ = deflateInit2(&stream_, kLevel, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~PieceWriter() {
        if (ok_)
            deflateEnd(&stream_);
    }
    PieceWriter(const PieceWriter&) = delete;
    PieceWriter& operator=(const PieceWriter&) = delete;

    // Filters rows [first, end) (and the rows before them that fill the window) and deflates them.
    bool write(int first, int end, Piece& piece) {
        // A reset brings back the level's own match settings.
        if (!ok_ || deflateReset(&stream_) != Z_OK ||
            deflateTune(&stream_, kGoodLength, kMaxLazy, kNiceLength, kMaxChain) != Z_OK)
            return false;
        const size_t filteredRow = rowBytes_ + 1;
        const int primingRows =
            first == 0 ? 0 : int(std::min<size_t>(first, (kWindow + filteredRow - 1) / filteredRow));
        const int start = first - primingRows;
        filtered_.resize(size_t(end - start) * filteredRow);
        if (start == 0)
            std::fill(prev_.begin(), prev_.end(), uchar(0));
        else
            unpackRow(image_, start - 1, prev_.data());
        for (int y = start; y < end; ++y) {
            unpackRow(image_, y, cur_.data());
            filterRow(cur_.data(), prev_.data(), rowBytes_,
                      filtered_.data() + size_t(y - start) * filteredRow, scratch_.data());
            std::swap(prev_, cur_);
        }
        const size_t primed = size_t(primingRows) * filteredRow;
        if (primed > 0) {
            const size_t window = std::min(primed, kWindow);
            if (deflateSetDictionary(&stream_, filtered_.data() + primed - window, uInt(window)) != Z_OK)
                return false;
        }
        const uchar* data = filtered_.data() + primed;
        const size_t length = filtered_.size() - primed;
        piece.adler = adler32_z(1, data, length);
        piece.length = length;

        const bool last = end == image_.height();
        out_.resize(deflateBound(&stream_, uLong(length)) + 64);
        size_t produced = 0;
        if (first == 0) {
            out_[0] = 0x78; // deflate, 32 KB window, default level, no dictionary
            out_[1] = 0x9c;
            produced = 2;
        }
        stream_.next_in = const_cast<uchar*>(data);
        stream_.avail_in = uInt(length);
        for (;;) {
            if (out_.size() - produced < 64)
                out_.resize(out_.size() * 2);
            stream_.next_out = out_.data() + produced;
            stream_.avail_out = uInt(out_.size() - produced);
            const int result = deflate(&stream_, last ? Z_FINISH : Z_SYNC_FLUSH);
            produced = out_.size() - stream_.avail_out;
            if (result == Z_STREAM_END || (result == Z_OK && !last && stream_.avail_out > 0))
                break;
            if (result != Z_OK && result != Z_BUF_ERROR)
                return false;
        }
        piece.chunks.reserve(qsizetype(produced) + 12);
        appendChunk(piece.chunks, "IDAT", out_.data(), produced);
        return true;
    }

private:
    const QImage& image_;
    size_t rowBytes_;
    std::vector<uchar> prev_, cur_, scratch_, filtered_, out_;
    z_stream stream_{};
    bool ok_ = false;
};

} // namespace

QByteArray encode(const QImage& source, double gamma) {
    if (source.isNull())
        return {};
    const QImage image = source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32
                             ? source
                             : source.convertToFormat(QImage::Format_RGB32);
    if (image.isNull())
        return {};
    const int height = image.height();
    const size_t filteredRow = 3 * size_t(image.width()) + 1;
    const int rowsPerPiece = int(std::clamp<size_t>(kPieceBytes / filteredRow, 1, size_t(height)));
    const int pieceCount = (height + rowsPerPiece - 1) / rowsPerPiece;

    std::vector<Piece> pieces;
    try {
        pieces.resize(size_t(pieceCount));
    } catch (const std::bad_alloc&) {
        return {};
    }
    std::atomic<bool> failed{false};
    forRowRanges(pieceCount, qint64(image.width()) * height, [&](int firstPiece, int endPiece) {
        try {
            PieceWriter writer(image);
            for (int i = firstPiece; i < endPiece && !failed; ++i) {
                const int first = i * rowsPerPiece;
                if (!writer.write(first, std::min(height, first + rowsPerPiece), pieces[size_t(i)]))
                    failed = true;
            }
        } catch (const std::bad_alloc&) {
            failed = true;
        }
    });
    if (failed)
        return {};

    try {
        qsizetype total = 8 + 25 + 16 + 16 + 12;
        for (const Piece& piece : pieces)
            total += piece.chunks.size();
        QByteArray out;
        out.reserve(total);
        out.append("\x89PNG\r\n\x1a\n", 8);
        uchar header[13];
        const auto putBig = [](uchar* p, quint32 v) {
            p[0] = uchar(v >> 24);
            p[1] = uchar(v >> 16);
            p[2] = uchar(v >> 8);
            p[3] = uchar(v);
        };
        putBig(header, quint32(image.width()));
        putBig(header + 4, quint32(height));
        header[8] = 8;  // bits per sample
        header[9] = 2;  // RGB
        header[10] = 0; // deflate
        header[11] = 0; // adaptive filtering
        header[12] = 0; // not interlaced
        appendChunk(out, "IHDR", header, sizeof header);
        if (std::isfinite(gamma) && gamma > 0) {
            uchar value[4];
            putBig(value, quint32(std::clamp(std::round(100000.0 / gamma), 1.0, 2147483647.0)));
            appendChunk(out, "gAMA", value, sizeof value);
        }
        uLong adler = 1;
        for (const Piece& piece : pieces) {
            out.append(piece.chunks);
            adler = adler32_combine(adler, piece.adler, z_off_t(piece.length));
        }
        // The stream's checksum is known only once every piece is done: it gets a chunk of its own.
        uchar trailer[4];
        putBig(trailer, quint32(adler));
        appendChunk(out, "IDAT", trailer, sizeof trailer);
        appendChunk(out, "IEND", nullptr, 0);
        return out;
    } catch (const std::bad_alloc&) {
        return {};
    }
}

} // namespace platform::png

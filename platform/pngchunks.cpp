/*
 * Reads and rewrites the gAMA chunk of PNG data held in memory. chunks checks the signature, walks
 * the length-prefixed chunks without copying, and requires IHDR first. withGamma rebuilds the file
 * from those views, and storedGamma reads the value back after checking that chunk's CRC, computed
 * with a table built on first use.
 */
#include "platform/pngchunks.h"

#include <array>
#include <cmath>
#include <vector>

namespace platform::png {

namespace {

constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
constexpr qsizetype kSignatureSize = 8;

// Big-endian; the uchar casts keep bytes of 0x80 and above from sign-extending into the high bits.
quint32 readBig(const char* p) {
    return (quint32(uchar(p[0])) << 24) | (quint32(uchar(p[1])) << 16) | (quint32(uchar(p[2])) << 8) |
           quint32(uchar(p[3]));
}

void appendBig(QByteArray& out, quint32 v) {
    const char bytes[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    out.append(bytes, 4);
}

quint32 crc32(QByteArrayView data) {
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 c = 0xffffffffu;
    for (char byte : data)
        c = table[(c ^ uchar(byte)) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

// Views into the caller's data, valid only while that data lives.
struct Chunk {
    QByteArrayView type;
    QByteArrayView whole; // length, type, data and CRC
    QByteArrayView data;
};

// Splits the data into chunks, checking every length against the data; nullopt when malformed.
std::optional<std::vector<Chunk>> chunks(QByteArrayView png) {
    if (png.size() < kSignatureSize ||
        QByteArrayView(png.data(), kSignatureSize) != QByteArrayView(kSignature, kSignatureSize))
        return std::nullopt;
    std::vector<Chunk> result;
    qsizetype at = kSignatureSize;
    while (at < png.size()) {
        // Every chunk needs 12 bytes besides its data: 4 of length, 4 of type and 4 of CRC.
        // Leftover bytes too few for that make the whole data malformed.
        if (png.size() - at < 12)
            return std::nullopt;
        const quint32 length = readBig(png.data() + at);
        // The data and CRC must fit in what remains: at offset 8 of 33 bytes, a length of 13 just
        // fits (33 - 8 - 12 = 13).
        if (length > quint32(0x7fffffff) || qsizetype(length) > png.size() - at - 12)
            return std::nullopt;
        result.push_back({png.sliced(at + 4, 4), png.sliced(at, 12 + qsizetype(length)),
                          png.sliced(at + 8, qsizetype(length))});
        at += 12 + qsizetype(length);
    }
    if (result.empty() || result.front().type != "IHDR")
        return std::nullopt;
    return result;
}

} // namespace

QByteArray withGamma(QByteArrayView png, double gamma) {
    const auto parts = chunks(png);
    if (!parts)
        return {};
    QByteArray out(kSignature, kSignatureSize);
    out.reserve(png.size() + 16);
    for (const Chunk& chunk : *parts) {
        // Every gAMA present is dropped, so the result holds at most one. Other chunks are copied
        // as they stand, with their CRCs unchecked.
        if (chunk.type == "gAMA")
            continue;
        out.append(chunk.whole.data(), chunk.whole.size());
        if (chunk.type == "IHDR" && std::isfinite(gamma) && gamma > 0) {
            const double stored = std::round(100000.0 / gamma);
            // Very large gammas round to 0 and are clamped to 1: gamma 1e6 gives 0.1, which is
            // stored as 1.
            const quint32 value = quint32(std::clamp(stored, 1.0, 2147483647.0));
            QByteArray body("gAMA");
            appendBig(body, value);
            appendBig(out, 4);
            out.append(body);
            appendBig(out, crc32(body));
        }
    }
    return out;
}

std::optional<quint32> storedGamma(QByteArrayView png) {
    const auto parts = chunks(png);
    if (!parts)
        return std::nullopt;
    for (const Chunk& chunk : *parts) {
        // Only the first gAMA with four data bytes counts. A bad CRC there gives nullopt rather
        // than looking further.
        if (chunk.type == "gAMA" && chunk.data.size() == 4) {
            const QByteArrayView typeAndData(chunk.whole.data() + 4, 8);
            if (crc32(typeAndData) != readBig(chunk.whole.data() + 12))
                return std::nullopt;
            return readBig(chunk.data.data());
        }
    }
    return std::nullopt;
}

} // namespace platform::png

#pragma once

#include <QByteArrayView>

#include <tiffio.h>

#include <cstdint>

namespace codecs {

// Reads strips or tiles decoded, and of a chunk that is cut off or damaged, as much as decodes.
class TiffChunkReader {
public:
    // file: the bytes libtiff reads from; reports: the count of errors and warnings libtiff has
    // reported so far, which tells a clean partial decode from one that ran into the damage.
    TiffChunkReader(TIFF* tiff, QByteArrayView file, const int* reports);

    // Decodes chunk `index` into buffer, whose rows are rowBytes long, and which holds the chunk's
    // `size` bytes; gives the number of leading bytes that hold decoded data: size when the chunk
    // reads whole, fewer (whole rows for compressed data) when it is cut off, 0 when none reads.
    size_t read(uint32_t index, uint8_t* buffer, size_t size, size_t rowBytes) const;

private:
    size_t readDamaged(uint32_t index, uint8_t* buffer, size_t size, size_t rowBytes) const;

    TIFF* tiff_;
    QByteArrayView file_;
    const int* reports_;
    bool tiled_;
};

} // namespace codecs

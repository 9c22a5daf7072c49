#include "codecs/tiffchunks.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace codecs {

TiffChunkReader::TiffChunkReader(TIFF* tiff, QByteArrayView file, const int* reports)
    : tiff_(tiff), file_(file), reports_(reports), tiled_(TIFFIsTiled(tiff) != 0) {}

size_t TiffChunkReader::read(uint32_t index, uint8_t* buffer, size_t size, size_t rowBytes) const {
    const tmsize_t read = tiled_ ? TIFFReadEncodedTile(tiff_, index, buffer, tmsize_t(size))
                                 : TIFFReadEncodedStrip(tiff_, index, buffer, tmsize_t(size));
    if (read >= 0 && size_t(read) >= size)
        return size;
    return readDamaged(index, buffer, size, rowBytes);
}

// libtiff refuses a chunk whose data runs past the end of the file or does not decode; what the file
// does hold is decoded here from a copy, as far as it goes.
size_t TiffChunkReader::readDamaged(uint32_t index, uint8_t* buffer, size_t size, size_t rowBytes) const {
    const uint64_t offset = TIFFGetStrileOffset(tiff_, index);
    const uint64_t count = TIFFGetStrileByteCount(tiff_, index);
    const auto fileSize = uint64_t(file_.size());
    if (offset >= fileSize || count == 0 || rowBytes == 0)
        return 0;
    const auto available = size_t(std::min(count, fileSize - offset));
    std::vector<uint8_t> raw(available);
    // Decoding may reverse the bits of its input in place: each attempt starts from the file's bytes.
    auto decodes = [&](size_t bytes) {
        if (bytes == 0)
            return true;
        std::memcpy(raw.data(), file_.data() + offset, available);
        const int before = *reports_;
        return TIFFReadFromUserBuffer(tiff_, index, raw.data(), tmsize_t(available), buffer,
                                      tmsize_t(bytes)) &&
               *reports_ == before;
    };
    uint16_t compression = COMPRESSION_NONE, bits = 1;
    TIFFGetFieldDefaulted(tiff_, TIFFTAG_COMPRESSION, &compression);
    TIFFGetFieldDefaulted(tiff_, TIFFTAG_BITSPERSAMPLE, &bits);
    if (compression == COMPRESSION_NONE) {
        // Whole samples, so that byte swapping sees no half of one.
        const size_t unit = bits > 8 ? size_t(bits + 7) / 8 : 1;
        const size_t bytes = std::min(available, size) / unit * unit;
        return decodes(bytes) ? bytes : 0;
    }
    // Compressed: the most whole rows that decode without a complaint.
    size_t good = 0;
    size_t bad = size / rowBytes + 1;
    size_t last = 0;
    while (bad - good > 1) {
        const size_t middle = good + (bad - good) / 2;
        last = middle;
        if (decodes(middle * rowBytes))
            good = middle;
        else
            bad = middle;
    }
    if (last != good && !decodes(good * rowBytes))
        return 0;
    return good * rowBytes;
}

} // namespace codecs

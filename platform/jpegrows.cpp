#include "platform/jpegrows.h"

// jpeglib.h needs size_t and FILE declared before it.
#include <cstddef>
#include <cstdio>

#include <csetjmp>
#include <jerror.h>
#include <jpeglib.h>

namespace platform {

namespace {

// What the library said while decoding. The library's callbacks reach it through client_data;
// errors leave by longjmp, so nothing with a destructor lives in the frame that calls setjmp.
struct Probe {
    std::jmp_buf failed;
    bool sourceEnded = false;
    bool cut = false;
    JDIMENSION bandsComplete = 0;
    int scan = 0;
};

[[noreturn]] void leave(j_common_ptr info) {
    std::longjmp(static_cast<Probe*>(info->client_data)->failed, 1);
}

// The library warns when its source runs dry (and then hands the decoder an end marker), and
// again when the decoder needs bits past that marker: the block then being decoded is the first
// the data does not reach in full. Its read-ahead alone never warns the second time.
void listen(j_common_ptr info, int level) {
    if (level >= 0)
        return; // traces
    auto* probe = static_cast<Probe*>(info->client_data);
    const int code = info->err->msg_code;
    if (code == JWRN_JPEG_EOF) {
        probe->sourceEnded = true;
    } else if (code == JWRN_HIT_MARKER && probe->sourceEnded && !probe->cut) {
        const auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
        probe->cut = true;
        probe->bandsComplete = decompress->input_iMCU_row;
        probe->scan = decompress->input_scan_number;
    }
}

// Decodes the data at an eighth of its size (the cheapest way through every block) to see where
// it runs out, or until the library gives up on it.
void probeDecode(jpeg_decompress_struct& info, Probe& probe, QByteArrayView data) {
    if (setjmp(probe.failed))
        return;
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.data()),
                 static_cast<unsigned long>(data.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK)
        return;
    info.scale_num = 1;
    info.scale_denom = 8;
    info.do_fancy_upsampling = FALSE;
    info.dct_method = JDCT_IFAST;
    if (!jpeg_start_decompress(&info))
        return;
    JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                               info.output_width * info.output_components, 1);
    while (info.output_scanline < info.output_height && !probe.cut)
        if (jpeg_read_scanlines(&info, row, 1) == 0)
            return;
}

} // namespace

MissingPixels jpegRowsMissing(QByteArrayView data) {
    // A complete file ends with its end marker: the common case costs nothing more.
    if (data.size() < 4 || quint8(data[0]) != 0xff || quint8(data[1]) != 0xd8 ||
        (quint8(data[data.size() - 2]) == 0xff && quint8(data[data.size() - 1]) == 0xd9))
        return {};
    Probe probe;
    jpeg_error_mgr errors;
    jpeg_decompress_struct info{};
    info.err = jpeg_std_error(&errors);
    errors.error_exit = leave;
    errors.emit_message = listen;
    info.client_data = &probe;
    probeDecode(info, probe, data);
    MissingPixels missing;
    // Past the first scan every block has had some data. Where the data ran out is known even when
    // the library gave up later on.
    if (probe.cut && probe.scan <= 1) {
        const qint64 bandHeight = qint64(info.max_v_samp_factor) * DCTSIZE;
        qint64 present = qint64(probe.bandsComplete) * bandHeight;
        // Where colour is stored at half height, the last row above the band is smoothed with the
        // colour of the band below, which is grey.
        bool halfHeightColour = false;
        for (int i = 0; i < info.num_components; ++i)
            halfHeightColour = halfHeightColour || info.comp_info[i].v_samp_factor < info.max_v_samp_factor;
        if (halfHeightColour && present > 0)
            --present;
        if (present < info.image_height)
            missing = {QRect(0, 0, int(info.image_width), int(info.image_height)), present * info.image_width,
                       RowOrder::TopDown};
    }
    jpeg_destroy_decompress(&info);
    return missing;
}

} // namespace platform

#!/usr/bin/env python3
"""Writes broken variants of the seed corpus into fuzz/regressions/<name>/: files cut short, and
length, count and size fields that lie. Each reader must refuse these cleanly or read a picture
within the size cap (tests_codecs runs them). Crash inputs found by fuzz/run.sh are copied into the
same folders by hand; this script only rewrites the files it names.
    fuzz/derive_regressions.py
"""
import pathlib
import struct
import zlib

HERE = pathlib.Path(__file__).resolve().parent
CORPUS = HERE / "corpus"
OUT = HERE / "regressions"


def seed(name, file):
    return bytearray((CORPUS / name / file).read_bytes())


def put(data, at, fmt, value):
    data[at:at + struct.calcsize(fmt)] = struct.pack(fmt, value)
    return data


def write(name, file, data):
    folder = OUT / name
    folder.mkdir(parents=True, exist_ok=True)
    (folder / file).write_bytes(bytes(data))


def targa():
    raw = seed("targa", "truecolor-raw.tga")
    rle = seed("targa", "truecolor-rle.tga")
    write("targa", "header-only.tga", raw[:18])
    write("targa", "rle-cut-in-packet.tga", rle[:-3])
    write("targa", "id-past-end.tga", put(bytearray(rle), 0, "B", 255))
    write("targa", "map-length-lying.tga", put(seed("targa", "mapped-rle.tga"), 5, "<H", 0xFFFF))
    write("targa", "huge-size-tiny-data.tga", put(put(bytearray(raw), 12, "<H", 0xFFFF), 14, "<H", 0xFFFF))
    write("targa", "rle-run-past-picture.tga", put(seed("targa", "rgb555-rle.tga"), 18, "B", 0xFF))
    footer = seed("targa", "mapped-rle-right-footer.tga")
    write("targa", "footer-offsets-lying.tga",
          put(put(footer, len(footer) - 26, "<I", 0xFFFFFFF0), len(footer) - 22, "<I", 0xFFFFFFF0))


def psd_sections(data):
    """Offsets of the layer section's length field and of the composite's compression field."""
    at = 26
    at += 4 + struct.unpack_from(">I", data, at)[0]  # mode data
    at += 4 + struct.unpack_from(">I", data, at)[0]  # image resources
    layers = at
    if data[5] == 2:
        at += 8 + struct.unpack_from(">Q", data, at)[0]
    else:
        at += 4 + struct.unpack_from(">I", data, at)[0]
    return layers, at


def photoshop():
    raw = seed("photoshop", "rgb-raw.psd")
    rle = seed("photoshop", "rgb-rle.psd")
    large = seed("photoshop", "large-rle.psb")
    write("photoshop", "cut-in-header.psd", raw[:25])
    write("photoshop", "cut-in-rle-rows.psd", rle[:-5])
    write("photoshop", "mode-data-length-lying.psd", put(bytearray(rle), 26, ">I", 0xFFFFFFFF))
    write("photoshop", "resources-length-lying.psd", put(bytearray(rle), 30, ">I", 0x7FFFFFFF))
    layers, composite = psd_sections(rle)
    write("photoshop", "layers-length-lying.psd", put(bytearray(rle), layers, ">I", 0xFFFFFFF0))
    write("photoshop", "rle-count-lying.psd", put(bytearray(rle), composite + 2, ">H", 0xFFFF))
    layers, _ = psd_sections(large)
    write("photoshop", "large-layers-length-lying.psb", put(bytearray(large), layers, ">Q", 2**64 - 1))
    write("photoshop", "huge-size-tiny-data.psd", put(put(bytearray(raw), 14, ">I", 30000), 18, ">I", 30000))
    write("photoshop", "channels-past-data.psd", put(seed("photoshop", "cmyk-raw.psd"), 12, ">H", 56))
    indexed = seed("photoshop", "indexed-rle.psd")
    write("photoshop", "indexed-cut-in-palette.psd", indexed[:400])


def pict():
    direct = seed("pict", "ours_direct32.pct")
    palette = seed("pict", "imagemagick_palette8.pct")
    jpeg = seed("pict", "imagemagick_jpeg_quicktime.pct")
    write("pict", "frame-only.pct", direct[:522])
    write("pict", "direct-cut-in-rows.pct", direct[:-40])
    # The frame claims far more picture than the data draws.
    write("pict", "frame-huge.pct", put(put(bytearray(direct), 518, ">H", 0x7FFF), 520, ">H", 0x7FFF))
    write("pict", "clip-region-size-lying.pct", put(bytearray(palette), 0x22A, ">H", 0xFFFF))
    write("pict", "pixmap-bounds-lying.pct", put(bytearray(palette), 0x23C, ">H", 0x7FFF))
    write("pict", "row-bytes-lying.pct", put(bytearray(palette), 0x236, ">H", 0xBFFF))
    write("pict", "quicktime-length-lying.pct", put(bytearray(jpeg), 0x236, ">I", 0x7FFFFFFF))
    write("pict", "quicktime-length-zero.pct", put(bytearray(jpeg), 0x236, ">I", 0))


def png(width, height):
    """A small RGB PNG of grey rows, without its IEND chunk."""

    def chunk(kind, payload):
        crc = struct.pack(">I", zlib.crc32(kind + payload))
        return struct.pack(">I", len(payload)) + kind + payload + crc

    rows = b"".join(b"\x00" + bytes((x * 40 + y * 90) & 255 for x in range(width) for _ in range(3))
                    for y in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows))


def cut_payload(qtif, count):
    """The file with its last atom, the image data, shortened by count bytes that its size leaves out too."""
    data = qtif.index(b"idat") - 4
    cut = qtif[:-count]
    return put(cut, data, ">I", struct.unpack_from(">I", qtif, data)[0] - count)


def quicktime():
    wrapped = seed("quicktime", "png.qtif")
    description = wrapped[: struct.unpack_from(">I", wrapped, 0)[0]]
    write("quicktime", "atom-size-lying.qtif", put(bytearray(wrapped), 0, ">I", 0xFFFFFFFF))
    write("quicktime", "description-size-lying.qtif", put(bytearray(wrapped), 8, ">I", 0xFFFF))
    write("quicktime", "data-atom-size-lying.qtif",
          put(bytearray(wrapped), len(description), ">I", 0x7FFFFFFF))
    write("quicktime", "png-cut.qtif", cut_payload(wrapped, 40))
    # A text chunk claiming 1.9 GB: the PNG reader once set that much aside before reading it.
    payload = png(3, 2) + struct.pack(">I", 0x72617720) + b"tEXtdate:modify"
    write("quicktime", "png-chunk-claiming-gigabytes.qtif",
          description + struct.pack(">I", 8 + len(payload)) + b"idat" + payload)
    table = seed("quicktime", "raw8-table.qtif")
    count = table.index(b"idsc") + 4 + 86 + 6  # the colour table's entry count, after its seed and flags
    write("quicktime", "colour-table-count-lying.qtif", put(table, count, ">H", 0x7FFF))
    raw = seed("quicktime", "raw24.qtif")
    size = raw.index(b"idsc") + 4 + 32  # width and height in the description
    write("quicktime", "raw-huge-size.qtif", put(put(raw, size, ">H", 0xFFFF), size + 2, ">H", 0xFFFF))
    write("quicktime", "targa-cut.qtif", cut_payload(seed("quicktime", "tga.qtif"), 4))


if __name__ == "__main__":
    targa()
    photoshop()
    pict()
    quicktime()

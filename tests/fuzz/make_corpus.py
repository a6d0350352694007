#!/usr/bin/env python3
"""Writes the seed corpus of the BMP reader's fuzzer: small valid files of every header
kind and bit count the reader accepts, and one broken file for each of its refusals.
Run from anywhere; the files go to corpus/ beside this script."""

import pathlib
import struct

OUT = pathlib.Path(__file__).resolve().parent / "corpus"


def bmp(header_size=40, width=5, height=3, bits=8, compression=0, clr_used=0,
        palette=None, pixels=None, bf_size=None, magic=b"BM"):
    core = header_size == 12
    if core:
        header = struct.pack("<IHHHH", 12, width & 0xFFFF, height & 0xFFFF, 1, bits)
    else:
        full = struct.pack("<IiiHHIIiiII", header_size, width, height, 1, bits,
                           compression, 0, 2835, 2835, clr_used, 0)
        header = (full + bytes(max(0, header_size - 40)))[:max(header_size, 4)]
    if palette is None:
        colours = 0 if bits >= 24 else 1 << bits
        if not core and header_size >= 36 and clr_used:
            colours = clr_used
        palette = colours * (3 if core else 4)
    if pixels is None:
        pixels = ((width * bits + 31) // 32) * 4 * abs(height)
    body = header + bytes((i * 37 + 11) & 0xFF for i in range(palette + pixels))
    size = 14 + len(body) if bf_size is None else bf_size
    return magic + struct.pack("<IHHI", size, 0, 0, 14 + len(header) + palette) + body


SEEDS = {
    # accepted
    "core-8bit.bmp": bmp(header_size=12),
    "core-1bit.bmp": bmp(header_size=12, width=9, bits=1),
    "core-24bit-two-transfers.bmp": bmp(header_size=12, width=1, height=8190, bits=24),
    "info16-8bit.bmp": bmp(header_size=16),
    "info40-8bit.bmp": bmp(),
    "info40-4bit.bmp": bmp(width=7, bits=4),
    "info40-24bit.bmp": bmp(width=3, height=2, bits=24),
    "info40-16colours.bmp": bmp(clr_used=16),
    "info108-8bit.bmp": bmp(header_size=108),
    "info124-8bit.bmp": bmp(header_size=124, width=2, height=2),
    "trailing-bytes.bmp": bmp() + b"trailing",
    # refused
    "short.bmp": b"BM\x10\x00",
    "magic-ba.bmp": bmp(magic=b"BA"),
    "bfsize-14.bmp": bmp(bf_size=14),
    "bfsize-huge.bmp": bmp(bf_size=0x7FFFFFFF),
    "header-14.bmp": bmp(header_size=14),
    "header-past-block.bmp": bmp(header_size=1000, bf_size=14 + 200),
    "top-down.bmp": bmp(height=-3),
    "width-17bits.bmp": bmp(width=0x10001, pixels=16),
    "bits-16.bmp": bmp(bits=16, palette=0),
    "rle8.bmp": bmp(compression=1),
    "colours-used-wraps.bmp": bmp(clr_used=0x40000001, palette=64),
    "rows-truncated.bmp": bmp(pixels=23),
}


def main():
    OUT.mkdir(exist_ok=True)
    for name, data in SEEDS.items():
        (OUT / name).write_bytes(data)
    print(f"wrote {len(SEEDS)} files to {OUT}")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes the seed corpus of the BMP decoding fuzzer (bmp_read_target.cpp): small files of
every depth and header kind the reader takes, colour tables shorter than the depth, images
at and past the target's size limits, and the files the reader refuses (other depths,
run-length and bit-field compression, rows from the top, broken headers). Run from
anywhere; the files go to corpus-bmp/ beside this script."""

import pathlib

from make_corpus import bmp

OUT = pathlib.Path(__file__).resolve().parent / "corpus-bmp"

SEEDS = {
    # decoded
    "info40-1bit.bmp": bmp(width=9, bits=1),
    "info40-4bit.bmp": bmp(width=7, bits=4),
    "info40-8bit.bmp": bmp(),
    "info40-24bit.bmp": bmp(width=3, height=2, bits=24),
    "info40-1bit-33-wide.bmp": bmp(width=33, height=2, bits=1),
    "info40-4bit-1-wide.bmp": bmp(width=1, height=4, bits=4),
    "info40-4bit-2-colours.bmp": bmp(width=6, bits=4, clr_used=2),
    "info40-24bit-with-table.bmp": bmp(width=2, height=2, bits=24, clr_used=3),
    "info16-4bit.bmp": bmp(header_size=16, width=5, bits=4),
    "info108-24bit.bmp": bmp(header_size=108, width=4, height=2, bits=24),
    "info124-1bit.bmp": bmp(header_size=124, width=12, height=2, bits=1),
    "core-1bit.bmp": bmp(header_size=12, width=9, bits=1),
    "core-4bit.bmp": bmp(header_size=12, width=5, bits=4),
    "core-24bit.bmp": bmp(header_size=12, width=3, height=2, bits=24),
    "at-side-limit-1bit.bmp": bmp(width=4096, height=1, bits=1),
    # refused by the decoding: past the target's 4096 pixels on a side
    "past-side-limit-wide.bmp": bmp(width=4097, height=1, bits=1),
    "past-side-limit-tall.bmp": bmp(width=1, height=4097, bits=1),
    # refused by the reader
    "bits-32.bmp": bmp(width=2, height=2, bits=32),
    "bits-16.bmp": bmp(width=2, height=2, bits=16, palette=0),
    "rle8.bmp": bmp(compression=1),
    "rle4.bmp": bmp(bits=4, compression=2),
    "bitfields-32.bmp": bmp(width=2, height=2, bits=32, compression=3),
    "top-down.bmp": bmp(height=-3, bits=4),
    "width-0.bmp": bmp(width=0, bits=1),
    "header-14.bmp": bmp(header_size=14),
    "bfsize-14.bmp": bmp(bf_size=14),
    "colour-table-past-block.bmp": bmp(bits=4, clr_used=0x1000, palette=64),
    "rows-truncated.bmp": bmp(width=3, height=2, bits=24, pixels=13),
    "magic-ba.bmp": bmp(magic=b"BA"),
    "short.bmp": b"BM\x10\x00",
}


def main():
    OUT.mkdir(exist_ok=True)
    for name, data in SEEDS.items():
        (OUT / name).write_bytes(data)
    print(f"wrote {len(SEEDS)} files to {OUT}")


if __name__ == "__main__":
    main()

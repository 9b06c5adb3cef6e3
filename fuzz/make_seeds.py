#!/usr/bin/env python3
"""Seed inputs for the fuzz targets, made from the shipped levels.

usage: make_seeds.py LEVELS_FOLDER OUT_FOLDER

LEVELS_FOLDER holds the level generator's loose members, one folder per
level (<build>/tools/content/levels/<NAME>/ with LEVEL.BMP, COLI.BMP,
AUTO.FFS and any custom pictures).  Writes:

  OUT/level_script/<NAME>.ffs    each level's script as shipped
  OUT/level_archive/<NAME>_*.lev small levels: each level's script and a
                                 96 x 72 cut of its pictures around its
                                 first start position, packed once with
                                 stored members and a plain table and once
                                 with zlib members and a packed table; and
                                 one with the script alone

Small on purpose: libFuzzer mutates whole inputs, and a full level is
megabytes.  The archive layout is the one vxarchive documents."""

import os
import struct
import sys
import zlib

CUT_W, CUT_H = 96, 72


def read_bmp(path):
    data = open(path, "rb").read()
    assert data[:2] == b"BM", path + " is not a BMP"
    (offset,) = struct.unpack_from("<I", data, 10)
    (header_size,) = struct.unpack_from("<I", data, 14)
    width, height, _planes, bits, compression = struct.unpack_from("<iiHHI", data, 18)
    assert bits in (8, 24) and compression == 0, path + ": only uncompressed 8- and 24-bit BMPs"
    palette = b""
    if bits == 8:
        (colours,) = struct.unpack_from("<I", data, 46)
        palette = data[14 + header_size:14 + header_size + 4 * (colours or 256)]
    stride = (width * bits // 8 + 3) // 4 * 4
    top_down = height < 0
    height = abs(height)
    rows = [data[offset + y * stride:offset + y * stride + width * bits // 8] for y in range(height)]
    if not top_down:
        rows.reverse()
    return width, height, bits, palette, rows


def write_bmp(bits, palette, rows):
    width = len(rows[0]) * 8 // bits
    height = len(rows)
    stride = (len(rows[0]) + 3) // 4 * 4
    data_at = 14 + 40 + len(palette)
    pixels = b"".join(row + b"\0" * (stride - len(row)) for row in reversed(rows))
    header = struct.pack("<2sIHHI", b"BM", data_at + len(pixels), 0, 0, data_at)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(pixels), 2835, 2835,
                       len(palette) // 4, 0)
    return header + info + palette + pixels


def cut(path, x0, y0):
    width, height, bits, palette, rows = read_bmp(path)
    x0 = max(0, min(x0, width - CUT_W))
    y0 = max(0, min(y0, height - CUT_H))
    step = bits // 8
    return write_bmp(bits, palette, [row[x0 * step:(x0 + CUT_W) * step] for row in rows[y0:y0 + CUT_H]])


def name_field(text):
    raw = text.encode("latin-1")
    return bytes([len(raw)]) + raw + b"\0" * (255 - len(raw))


def pack(members, compressed):
    data, table = b"", b""
    for name, content in members:
        body = zlib.compress(content, 9) if compressed else content
        table += name_field(name) + name_field("") + struct.pack(
            "<i4sIIB3s", len(content), b"\0" * 4, len(data), zlib.crc32(content), 0 if compressed else 1, b"\0" * 3)
        data += body
    table_at = len(data)
    data += zlib.compress(table, 9) if compressed else table
    trailer_rest = struct.pack("<i8sIB15s", len(members), b"\0" * 8, table_at, 1 if compressed else 0, b"\0" * 15)
    return data + struct.pack("<I", zlib.crc32(data)) + trailer_rest


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    levels, out = sys.argv[1:]
    os.makedirs(os.path.join(out, "level_script"), exist_ok=True)
    os.makedirs(os.path.join(out, "level_archive"), exist_ok=True)
    made = 0
    for name in sorted(os.listdir(levels)):
        folder = os.path.join(levels, name)
        script_path = os.path.join(folder, "AUTO.FFS")
        if not os.path.isfile(script_path):
            continue
        script = open(script_path, "rb").read()
        open(os.path.join(out, "level_script", name + ".ffs"), "wb").write(script)
        start = next((line for line in script.decode("latin-1").splitlines() if line.upper().startswith("ADDSP ")),
                     "ADDSP 0,0,0")
        x, y = (int(v) for v in start.split(" ")[1].split(",")[:2])
        x0, y0 = x + 16 - CUT_W // 2, y + 16 - CUT_H // 2
        members = [("LEVEL.BMP", cut(os.path.join(folder, "LEVEL.BMP"), x0, y0)),
                   ("COLI.BMP", cut(os.path.join(folder, "COLI.BMP"), x0, y0)),
                   ("AUTO.FFS", script)]
        # Custom pictures the script loads, if they are small.
        for extra in sorted(os.listdir(folder)):
            path = os.path.join(folder, extra)
            if extra.upper().endswith(".GIF") and os.path.getsize(path) <= 16384:
                members.append((extra, open(path, "rb").read()))
        for compressed, suffix in ((False, "stored"), (True, "packed")):
            open(os.path.join(out, "level_archive", "%s_%s.lev" % (name, suffix)), "wb").write(pack(members, compressed))
        open(os.path.join(out, "level_archive", name + "_script_only.lev"), "wb").write(
            pack([("AUTO.FFS", script)], False))
        made += 1
    if not made:
        raise SystemExit("make_seeds.py: no level folders with AUTO.FFS in " + levels)
    print("seeds from %d levels in %s" % (made, out))


if __name__ == "__main__":
    main()

"""Reading the game's screenshots (8-bit RGB/RGBA PNG) and the generated
GIF pictures in the end-to-end tests, with nothing but the standard
library.  As a command: e2e_pictures.py lit FILE prints the share of
pixels of a PNG that are not black, from 0 to 1;
e2e_pictures.py text PNG FONT_GIF CELL_W CELL_H X Y prints the line of
bitmap-font text that DrawText put at (X, Y) in the screenshot;
e2e_pictures.py window XWD PNG turns a window dump (xwd) into a PNG, so a
person can look at what the window showed, controls and all."""

import struct
import sys
import zlib


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else (b if pb <= pc else c)

def read_png(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), "only 8-bit RGB/RGBA PNGs"
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    previous = bytearray(stride)
    pixels = []
    for y in range(height):
        start = y * (stride + 1)
        kind, row = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = row[i - channels] if i >= channels else 0
            up = previous[i]
            upleft = previous[i - channels] if i >= channels else 0
            if kind == 1: row[i] = (row[i] + left) & 255
            elif kind == 2: row[i] = (row[i] + up) & 255
            elif kind == 3: row[i] = (row[i] + (left + up) // 2) & 255
            elif kind == 4: row[i] = (row[i] + paeth(left, up, upleft)) & 255
        pixels.append([tuple(row[x * channels:x * channels + 3]) for x in range(width)])
        previous = row
    return width, height, pixels

def read_gif(path):
    data = open(path, "rb").read()
    assert data[:3] == b"GIF", "not a GIF"
    width, height, flags = struct.unpack("<HHB", data[6:11])
    pos = 13
    palette = []
    if flags & 0x80:
        size = 3 << ((flags & 7) + 1)
        palette = [tuple(data[pos + i:pos + i + 3]) for i in range(0, size, 3)]
        pos += size
    while data[pos] == 0x21:  # extensions
        pos += 2
        while data[pos]: pos += data[pos] + 1
        pos += 1
    assert data[pos] == 0x2C, "no image"
    left, top, w, h, iflags = struct.unpack("<HHHHB", data[pos + 1:pos + 10])
    assert (left, top, w, h) == (0, 0, width, height) and not iflags & 0x40, "unexpected GIF layout"
    pos += 10
    if iflags & 0x80:
        size = 3 << ((iflags & 7) + 1)
        palette = [tuple(data[pos + i:pos + i + 3]) for i in range(0, size, 3)]
        pos += size
    min_size = data[pos]; pos += 1
    stream = bytearray()
    while data[pos]:
        stream += data[pos + 1:pos + 1 + data[pos]]; pos += data[pos] + 1
    clear, end = 1 << min_size, (1 << min_size) + 1
    bits, nbits, out = 0, 0, []
    size, table, prev = min_size + 1, None, None
    for byte in stream:
        bits |= byte << nbits; nbits += 8
        while nbits >= size:
            code = bits & ((1 << size) - 1); bits >>= size; nbits -= size
            if code == clear:
                table = [[i] for i in range(clear)] + [None, None]
                size, prev = min_size + 1, None
                continue
            if code == end:
                bits = nbits = 0; break
            if prev is None:
                entry = table[code]
            else:
                entry = table[code] if code < len(table) else prev + [prev[0]]
                table.append(prev + [entry[0]])
                if len(table) == 1 << size and size < 12: size += 1
            out += entry; prev = entry
    return width, height, [[palette[out[y * width + x]] for x in range(width)] for y in range(height)]


def glyph_order(header_path):
    """The glyph order of the game's fonts, read from its C++ header."""
    text = open(header_path, encoding="latin-1").read()
    start = text.index("kGlyphOrder[] =")
    literal = text[text.index('"', start) + 1:text.index('";', start)]
    return literal.encode("latin-1").decode("unicode_escape")


def read_font_text(pixels, font_path, order, cell_w, cell_h, x, y, count):
    """Reads `count` characters the game drew with a bitmap font at (x, y)
    (its first character stands one cell right of x).  Each cell is the
    glyph with the most lit pixels that all show on the screen in the
    glyph's colour (compared on their top five bits); characters the font
    lacks, spaces among them, come out as spaces."""
    fw, fh, font = read_gif(font_path)
    glyphs = []
    for cell, ch in enumerate(order):
        lit = [(gx, gy, tuple(v & 0xF8 for v in font[gy][cell * cell_w + gx]))
               for gy in range(cell_h) for gx in range(cell_w) if any(font[gy][cell * cell_w + gx])]
        if ch != " " and lit:
            glyphs.append((len(lit), ch, lit))
    glyphs.sort(reverse=True)
    text = ""
    for i in range(count):
        left = x + cell_w * (i + 1)
        found = " "
        for _size, ch, lit in glyphs:
            if all(left + gx < len(pixels[0]) and tuple(v & 0xF8 for v in pixels[y + gy][left + gx]) == colour
                   for gx, gy, colour in lit):
                found = ch
                break
        text += found
    return text


def read_xwd(path):
    """A 24-bit TrueColor dump as written by xwd: width, height and rows of
    (r, g, b)."""
    data = open(path, "rb").read()
    fields = struct.unpack(">25I", data[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    masks, ncolours = fields[14:17], fields[19]
    # Xvfb's depth-24 dumps say 24 bits per pixel but store 32.
    assert bits_per_pixel in (24, 32) and bytes_per_line >= 4 * width, "only 32-bit pixels"
    shifts = [(m & -m).bit_length() - 1 for m in masks]
    order = "<I" if byte_order == 0 else ">I"
    start = header_size + 12 * ncolours
    rows = []
    for y in range(height):
        line = data[start + y * bytes_per_line:start + y * bytes_per_line + 4 * width]
        row = []
        for (value,) in struct.iter_unpack(order, line):
            row.append(tuple((value & m) >> sh for m, sh in zip(masks, shifts)))
        rows.append(row)
    return width, height, rows


def write_png(path, width, height, rows):
    raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in rows)
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(raw, 6)))
        out.write(chunk(b"IEND", b""))


def lit_share(path):
    width, height, pixels = read_png(path)
    lit = sum(1 for row in pixels for p in row if any(p))
    return lit / float(width * height)


# The glyph cells of the game's bitmap fonts, in picture order; lower-case
# letters are drawn with the upper-case cells.
GLYPH_ORDER = ("ABCDEFGHIJKLMNOPQRSTUVWXYZ\"at  0123456789<>=()-'!_+\\/{}^&%.=$#"
               "\u00c5\u00d6\u00c4?*")


def same_565(a, b):
    """Colours equal once cut to the 16-bit surface's precision."""
    return all(abs((p >> s) - (q >> s)) <= 1 for p, q, s in zip(a, b, (3, 2, 3)))


def read_screenshot_text(png_path, font_path, cell_w, cell_h, x, y):
    """Reads the text DrawText drew with its first cell one cell right of
    (x, y): in every cell, the glyph all of whose lit pixels are in the
    screenshot, the one with the most such pixels winning.  A cell no lit
    glyph fits is a space; the text ends after three of them."""
    sw, sh, shot = read_png(png_path)
    fw, fh, font = read_gif(font_path)
    columns = fw // cell_w
    glyphs = []
    for cell, char in enumerate(GLYPH_ORDER):
        if char in "at" and cell in (27, 28):
            continue  # never drawn: lookups upper-case first
        gx, gy = (cell % columns) * cell_w, (cell // columns) * cell_h
        lit = [(dx, dy, font[gy + dy][gx + dx]) for dy in range(cell_h) for dx in range(cell_w)
               if any(font[gy + dy][gx + dx])]
        if lit:
            glyphs.append((len(lit), char, lit))
    glyphs.sort(reverse=True)
    text, spaces, column = "", 0, 1
    while spaces < 3 and x + (column + 1) * cell_w <= sw:
        left = x + column * cell_w
        found = " "
        for _, char, lit in glyphs:
            if all(same_565(shot[y + dy][left + dx], colour) for dx, dy, colour in lit):
                found = char
                break
        text += found
        spaces = spaces + 1 if found == " " else 0
        column += 1
    return text.rstrip()


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "lit":
        print("%.4f" % lit_share(sys.argv[2]))
    elif len(sys.argv) == 8 and sys.argv[1] == "text":
        print(read_screenshot_text(sys.argv[2], sys.argv[3], *map(int, sys.argv[4:])))
    elif len(sys.argv) == 4 and sys.argv[1] == "window":
        write_png(sys.argv[3], *read_xwd(sys.argv[2]))
    else:
        raise SystemExit("usage: e2e_pictures.py lit FILE | text PNG FONT_GIF CELL_W CELL_H X Y"
                         " | window XWD PNG")

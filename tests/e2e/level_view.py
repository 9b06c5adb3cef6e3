"""Where a match screenshot shows the level.  The level picture (the
24-bit LEVEL.BMP packed into the level) is searched for short pixel strips
of the screenshot; the strips that are found exactly once vote for the
offset between screen and level.  Colours are compared on their top five
bits, which the game's 16-bit surface keeps."""

import struct

STRIP = 24  # pixels per strip
MASK = bytes(i & 0xF8 for i in range(256))


class LevelPicture:
    def __init__(self, path):
        data = open(path, "rb").read()
        assert data[:2] == b"BM", "not a BMP"
        (offset,) = struct.unpack_from("<I", data, 10)
        width, height, _planes, bits, compression = struct.unpack_from("<iiHHI", data, 18)
        assert bits == 24 and compression == 0, "only uncompressed 24-bit BMPs"
        stride = (width * 3 + 3) // 4 * 4
        top_down = height < 0
        height = abs(height)
        rows = [data[offset + y * stride:offset + y * stride + width * 3] for y in range(height)]
        if not top_down:
            rows.reverse()
        self.width, self.height = width, height
        self.row_bytes = width * 3
        self.data = b"".join(rows).translate(MASK)

    def find(self, strip, most=2):
        """Level positions (x, y) where the strip (masked B,G,R bytes) starts."""
        hits, start = [], 0
        while len(hits) < most:
            i = self.data.find(strip, start)
            if i < 0:
                break
            start = i + 1
            if i % 3:
                continue
            y, rest = divmod(i, self.row_bytes)
            if rest // 3 + len(strip) // 3 <= self.width:
                hits.append((rest // 3, y))
        return hits


def strip_at(pixels, x, y):
    return bytes(v & 0xF8 for p in pixels[y][x:x + STRIP] for v in (p[2], p[1], p[0]))


def view_offset(level, pixels, skip=lambda x, y: False):
    """The (dx, dy) with level point = screen point + (dx, dy) that most
    strips agree on, its votes and all votes; None when no strip is found."""
    height, width = len(pixels), len(pixels[0])
    votes = {}
    for y in range(4, height - 4, 17):
        for x in range(4, width - STRIP - 4, 53):
            if skip(x, y):
                continue
            hits = level.find(strip_at(pixels, x, y))
            if len(hits) == 1:
                key = (hits[0][0] - x, hits[0][1] - y)
                votes[key] = votes.get(key, 0) + 1
    if not votes:
        return None, 0, 0
    best = max(votes, key=votes.get)
    return best, votes[best], sum(votes.values())

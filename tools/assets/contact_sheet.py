#!/usr/bin/env python3
"""Draws a contact sheet of the demo walk's frames: one row per language, a few steps' frames each,
evenly spread over the walk, scaled down by averaging.

contact_sheet.py <out.png> <frames folder> [<frames folder> ...]   (scripts/contact-sheet runs it)
"""
import glob
import os
import struct
import sys
import zlib

FRAMES_PER_ROW = 8
THUMB_WIDTH = 150
GAP = 8
GROUND = (236, 239, 237)


def read_png(path):
    """(width, height, rows of RGB bytes) of an 8-bit RGB or RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + ": not a PNG")
    at, idat = 8, []
    width = height = channels = None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError(path + ": only 8-bit RGB or RGBA, not interlaced")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
    raw = zlib.decompress(b"".join(idat))
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        if kind == 1:
            for i in range(channels, stride):
                line[i] = (line[i] + line[i - channels]) & 255
        elif kind == 2:
            line = bytearray((a + b) & 255 for a, b in zip(line, previous))
        elif kind == 3:
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                line[i] = (line[i] + ((left + previous[i]) >> 1)) & 255
        elif kind == 4:
            for i in range(stride):
                a = line[i - channels] if i >= channels else 0
                b = previous[i]
                c = previous[i - channels] if i >= channels else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        previous = line
        rows.append(bytes(line) if channels == 3 else bytes(v for i, v in enumerate(line) if i % 4 != 3))
    return width, height, rows


def thumbnail(path, width):
    """The frame scaled to `width` by averaging each box of source pixels."""
    source_width, source_height, rows = read_png(path)
    step = source_width / width
    height = max(1, round(source_height / step))
    out = []
    for y in range(height):
        top, bottom = int(y * step), max(int(y * step) + 1, int((y + 1) * step))
        line = bytearray()
        for x in range(width):
            left, right = int(x * step), max(int(x * step) + 1, int((x + 1) * step))
            sums, count = [0, 0, 0], 0
            for row in rows[top:min(bottom, source_height)]:
                for sx in range(left, min(right, source_width)):
                    sums[0] += row[3 * sx]
                    sums[1] += row[3 * sx + 1]
                    sums[2] += row[3 * sx + 2]
                    count += 1
            line += bytes(s // max(count, 1) for s in sums)
        out.append(bytes(line))
    return out


def picked(folder):
    # A step's own frame is the shortest name of its number ("03-home.png" beside "03-home-banner.png").
    steps = {}
    for frame in sorted(glob.glob(os.path.join(folder, "[0-9]*.png"))):
        number = os.path.basename(frame).split("-")[0]
        if number not in steps or len(frame) < len(steps[number]):
            steps[number] = frame
    frames = [steps[number] for number in sorted(steps)]
    if len(frames) <= FRAMES_PER_ROW:
        return frames
    return [frames[round(i * (len(frames) - 1) / (FRAMES_PER_ROW - 1))] for i in range(FRAMES_PER_ROW)]


def write_png(path, width, rows):
    body = zlib.compress(b"".join(b"\x00" + row for row in rows), 9)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, len(rows), 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", body) + chunk(b"IEND", b""))


def main():
    if len(sys.argv) < 3:
        sys.exit("usage: contact_sheet.py <out.png> <frames folder> [<frames folder> ...]")
    bands = []
    for folder in sys.argv[2:]:
        frames = picked(folder)
        if not frames:
            sys.exit("contact_sheet.py: no numbered frames in " + folder)
        bands.append([thumbnail(frame, THUMB_WIDTH) for frame in frames])
    columns = max(len(band) for band in bands)
    width = GAP + columns * (THUMB_WIDTH + GAP)
    ground = bytes(GROUND)
    rows = []
    for band in bands:
        height = max(len(thumb) for thumb in band)
        rows += [ground * width] * GAP
        for y in range(height):
            line = bytearray(ground * GAP)
            for thumb in band:
                line += thumb[y] if y < len(thumb) else ground * THUMB_WIDTH
                line += ground * GAP
            line += ground * (width - len(line) // 3)
            rows.append(bytes(line))
    rows += [ground * width] * GAP
    write_png(sys.argv[1], width, rows)


if __name__ == "__main__":
    main()

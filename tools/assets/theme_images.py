#!/usr/bin/env python3
"""Draws the demo theme's pictures (the Brenmoor theme's remote images) as PNG files.

Run from the repository root: tools/assets/theme_images.py tools/demo-backend/fixtures/files/Images
(make-resource-fixtures.py runs it too). Every picture is a vector shape: a test of a point in a
square running from -1 to 1 each way, so it can be drawn at any size. Each is written at the point
size the screens show it at, for screens of scale 1, 2 and 3 ("name.png", "name@2x.png",
"name@3x.png"), so no screen blows a picture up past its pixels. Edges are anti-aliased by
supersampling the pixels a shape's edge crosses.
"""
import math
import os
import struct
import sys
import zlib

SS = 4  # supersamples per axis on an edge pixel

BRAND = (11, 110, 79)
BRAND_DARK = (8, 81, 58)
ACCENT = (244, 163, 0)
TEXT = (29, 37, 33)
MUTED = (107, 119, 114)
LINE = (221, 227, 224)
ERROR = (200, 16, 46)
WHITE = (255, 255, 255)


def png(width, height, pixel):
    """pixel(x, y) -> (r, g, b, a) bytes of the pixel (x, y)."""
    rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def draw(width, height, paint):
    """A width x height picture of paint(u, v) -> (r, g, b) or None (clear): v runs from -1 to 1
    down the picture, u as far either way as the picture's shape gives (-1 to 1 in a square).

    Each pixel is sampled at its centre; where a neighbour's centre differs, the pixel lies on an
    edge and is supersampled, so edges are smooth at every size without sampling every pixel."""
    half = width / height

    def at(x, y):
        return paint(x / height * 2 - half, y / height * 2 - 1)
    centre = [[at(x + 0.5, y + 0.5) for x in range(width)] for y in range(height)]

    def pixel(x, y):
        here = centre[y][x]
        edge = any(centre[ny][nx] != here for nx, ny in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1))
                   if 0 <= nx < width and 0 <= ny < height)
        if not edge:
            return (0, 0, 0, 0) if here is None else (*here, 255)
        acc, cover = [0.0, 0.0, 0.0], 0
        for sy in range(SS):
            for sx in range(SS):
                c = at(x + (sx + 0.5) / SS, y + (sy + 0.5) / SS)
                if c is not None:
                    cover += 1
                    for i in range(3):
                        acc[i] += c[i]
        if cover == 0:
            return (0, 0, 0, 0)
        return tuple(int(round(a / cover)) for a in acc) + (int(round(255 * cover / (SS * SS))),)
    return png(width, height, pixel)


def one_colour(colour, test):
    return lambda u, v: colour if test(u, v) else None



def in_polygon(u, v, points):
    inside = False
    for (x1, y1), (x2, y2) in zip(points, points[1:] + points[:1]):
        if (y1 > v) != (y2 > v) and u < x1 + (v - y1) * (x2 - x1) / (y2 - y1):
            inside = not inside
    return inside


def star_points(outer, inner):
    points = []
    for k in range(10):
        angle = math.pi * k / 5 - math.pi / 2
        radius = outer if k % 2 == 0 else inner
        points.append((radius * math.cos(angle), radius * math.sin(angle) + 0.06))
    return points


STAR_OUTER = star_points(0.92, 0.38)
STAR_INNER = star_points(0.58, 0.22)
BOLT = [(0.18, -0.92), (-0.5, 0.12), (-0.04, 0.12), (-0.18, 0.92), (0.5, -0.12), (0.04, -0.12)]


def seal_points(points, outer, inner):
    """A seal's rim: `points` spikes between two radii, one pointing straight up."""
    rim = []
    for k in range(2 * points):
        angle = math.pi * k / points - math.pi / 2
        radius = outer if k % 2 == 0 else inner
        rim.append((radius * math.cos(angle), radius * math.sin(angle)))
    return rim


SEAL = seal_points(14, 0.97, 0.8)


def promo_seal(u, v):
    """An offer's seal: a many-pointed star in the accent colour with a white percent sign."""
    if not in_polygon(u, v, SEAL):
        return None
    dots = (u + 0.24) ** 2 + (v + 0.24) ** 2 <= 0.021 or (u - 0.24) ** 2 + (v - 0.24) ** 2 <= 0.021
    slash = near_segment(u, v, (0.3, -0.36), (-0.3, 0.36), 0.07)
    return WHITE if dots or slash else ACCENT


def shaped(shape, u, v, bar=None):
    if bar is None:
        bar = abs(u) <= 0.6 and abs(v) <= 0.12
    if shape == "orderPlaced":
        return order_placed(u, v)
    # The bar's pictures are drawn only when asked for: each is a plain test of the point.
    if shape == "back":
        return abs(abs(v) - (0.3 + u) * 0.85) <= 0.15 and -0.35 <= u <= 0.35
    if shape in ("eye", "eyeStruck"):
        # An almond outline with its pupil; struck through while the password shows.
        lid = 0.5 * (1 - u * u / 0.81)
        outline = abs(u) <= 0.9 and abs(v) <= lid and not abs(v) <= lid - 0.14
        pupil = u * u + v * v <= 0.07
        strike = shape == "eyeStruck" and abs(u + v) <= 0.1 and abs(u) <= 0.75
        return outline or pupil or strike
    if shape == "check":
        # Two strokes with round ends, as far inside the square as the cross's: a flat end cut at
        # the picture's edge reads as a mark clipped by whatever it stands in.
        return near_segment(u, v, (-0.5, 0.1), (-0.12, 0.46), 0.13) or \
            near_segment(u, v, (-0.12, 0.46), (0.48, -0.42), 0.13)
    if shape == "cross":
        return abs(u) <= 0.6 and abs(v) <= 0.6 and (abs(u - v) <= 0.14 or abs(u + v) <= 0.14)
    if shape == "down":
        return abs(abs(u) - (0.3 - v) * 0.85) <= 0.15 and -0.35 <= v <= 0.35
    if shape == "menu":
        return abs(u) <= 0.72 and any(abs(v - c) <= 0.1 for c in (-0.5, 0.0, 0.5))
    if shape == "starFull":
        return in_polygon(u, v, STAR_OUTER)
    if shape == "starLine":
        return in_polygon(u, v, STAR_OUTER) and not in_polygon(u, v, STAR_INNER)
    if shape in ("volumeOn", "volumeOff"):
        # A loudspeaker: its box and its cone, then sound waves (turn the sound on) or a cross
        # (turn it off) in front of it.
        box = -0.8 <= u <= -0.45 and abs(v) <= 0.24
        cone = -0.45 <= u <= 0.05 and abs(v) <= 0.24 + (u + 0.45) * 1.1
        if shape == "volumeOn":
            r = math.hypot(u - 0.05, v)
            front = u > 0.15 and abs(v) <= (u - 0.05) * 1.3
            extra = front and (abs(r - 0.38) <= 0.08 or abs(r - 0.68) <= 0.08)
        else:
            du = u - 0.55
            extra = abs(du) <= 0.26 and abs(v) <= 0.26 and (abs(du - v) <= 0.1 or abs(du + v) <= 0.1)
        return box or cone or extra
    if shape == "home":
        roof = -0.85 <= v <= -0.05 and abs(u) <= (v + 0.85) * 1.05
        body = abs(u) <= 0.58 and -0.1 <= v <= 0.8
        door = abs(u) <= 0.16 and 0.35 <= v <= 0.8
        return (roof or body) and not door
    if shape == "microphone":
        capsule = (abs(u) <= 0.26 and -0.55 <= v <= 0.0) or u * u + (v + 0.55) ** 2 <= 0.0676 \
            or u * u + v * v <= 0.0676
        holder = v >= -0.1 and 0.36 <= math.hypot(u, v) <= 0.5
        stem = abs(u) <= 0.07 and 0.45 <= v <= 0.75
        base = abs(u) <= 0.36 and 0.72 <= v <= 0.86
        return capsule or holder or stem or base
    if shape == "flash":
        return in_polygon(u, v, BOLT)
    if shape == "camera":
        body = in_round_box(u, v, 0.88, 0.56, 0.12, 0.1)
        hump = abs(u) <= 0.3 and -0.68 <= v <= -0.4
        lens = u * u + (v - 0.1) ** 2
        return (body or hump) and not (0.09 <= lens <= 0.17)
    if shape == "unavailable":
        carton = in_round_box(u, v, 0.55, 0.72, 0.08, 0.1) and not in_round_box(u, v, 0.45, 0.62, 0.08, 0.05)
        lid = abs(u) <= 0.62 and -0.72 <= v <= -0.6
        slash = abs(u - v) <= 0.07 and abs(u) <= 0.8
        return carton or lid or slash
    # The order details: the actions' icons and the steps of an order's progress.
    if shape == "phone":
        # A handset: the earpiece up on the left, the mouthpiece down on the right, and the grip
        # bowing between them towards the lower left.
        r = math.hypot(u - 0.5, v + 0.5)
        grip = 0.86 <= r <= 1.2 and u <= 0.5 and v >= -0.5
        ends = in_round_box(u + 0.62, v + 0.5, 0.24, 0.34, 0, 0.14) or in_round_box(u - 0.5, v - 0.62, 0.34, 0.24, 0, 0.14)
        return grip or ends
    if shape == "receipt":
        paper = abs(u) <= 0.55 and abs(v) <= 0.8 and not (abs(u) <= 0.42 and abs(v) <= 0.67)
        return paper or (abs(u) <= 0.3 and any(abs(v - c) <= 0.05 for c in (-0.35, 0.0, 0.35)))
    if shape == "pencil":
        return (abs(u + v) <= 0.2 and abs(u - v) <= 1.1) or (abs(u + v) <= 0.2 - (u - v - 1.1) * 0.4 and 1.1 <= u - v <= 1.5)
    if shape == "box":
        return (abs(u) <= 0.7 and abs(v) <= 0.6 and not (abs(u) <= 0.58 and abs(v) <= 0.48)) or \
            (abs(u) <= 0.7 and abs(v + 0.2) <= 0.06) or (abs(u) <= 0.08 and -0.6 <= v <= -0.2)
    if shape == "truck":
        return (-0.85 <= u <= 0.2 and -0.5 <= v <= 0.3) or (0.25 <= u <= 0.85 and -0.15 <= v <= 0.3) or \
            (u + 0.5) ** 2 + (v - 0.5) ** 2 <= 0.05 or (u - 0.5) ** 2 + (v - 0.5) ** 2 <= 0.05
    if shape == "barcode":
        bars = ((-0.78, 0.06), (-0.6, 0.1), (-0.38, 0.04), (-0.22, 0.1), (0.0, 0.05), (0.16, 0.1),
                (0.38, 0.04), (0.56, 0.08), (0.76, 0.05))
        return abs(v) <= 0.62 and any(abs(u - c) <= w / 2 + 0.02 for c, w in bars)
    return {"circle": u * u + v * v <= 0.8, "square": abs(u) <= 0.8 and abs(v) <= 0.8,
                  "diamond": abs(u) + abs(v) <= 0.9, "ring": 0.45 <= u * u + v * v <= 0.85,
                  "chevron": abs(abs(v) - (0.3 - u) * 0.85) <= 0.15 and -0.35 <= u <= 0.35,
                  "backChevron": abs(abs(v) - (0.3 + u) * 0.85) <= 0.15 and -0.35 <= u <= 0.35,
                  "plus": bar or (abs(u) <= 0.12 and abs(v) <= 0.6), "minus": bar,
                  # Four tiles of a shelf grid.
                  "grid": 0.12 <= abs(u) <= 0.72 and 0.12 <= abs(v) <= 0.72,
                  # A bin: lid and handle over a body with two slots.
                  "trash": (abs(u) <= 0.62 and -0.62 <= v <= -0.48) or (abs(u) <= 0.2 and -0.78 <= v <= -0.62)
                  or (abs(u) <= 0.48 and -0.4 <= v <= 0.72 and not (0.1 <= abs(u) <= 0.22 and -0.25 <= v <= 0.58)),
                  # A letter outline: an envelope, an "f" and a "G" for the sign-in buttons.
                  "envelope": (abs(u) <= 0.85 and abs(v) <= 0.6 and (abs(u) >= 0.73 or abs(v) >= 0.48
                                                                      or abs(v + 0.6 - 0.65 * (0.85 - abs(u))) <= 0.1)),
                  # The "f": one stem running up into its arm, the arm's outer corner rounded.
                  "f": (-0.2 <= u <= 0.08 and -0.7 <= v <= 0.85)
                  or (-0.2 <= u <= 0.45 and -0.85 <= v <= -0.58
                      and not (u < 0.0 and v < -0.65 and u * u + (v + 0.65) ** 2 > 0.2 ** 2))
                  or (-0.45 <= u <= 0.35 and -0.15 <= v <= 0.1),
                  "g": (0.38 <= u * u + v * v <= 0.8 and not (u > 0.25 and -0.6 <= v < 0.0))
                  or (0.0 <= u <= 0.9 and 0.0 <= v <= 0.2),
                  # A shopping basket: a handle over a body with three slats.
                  "basket": (0.42 <= u * u + (v + 0.05) ** 2 <= 0.56 and v <= -0.05)
                  or (-0.05 <= v <= 0.7 and abs(u) <= 0.9 - 0.3 * (v + 0.05) and not (
                      0.15 <= v <= 0.55 and any(abs(u - c) <= 0.07 for c in (-0.4, 0.0, 0.4)))),
                  # Share: an arrow up out of an open box.
                  "share": (abs(u) <= 0.1 and -0.55 <= v <= 0.25)
                  or (-0.85 <= v <= -0.45 and abs(u) <= 0.1 + 0.75 * (v + 0.85) and abs(u) >= 0.75 * (v + 0.85) - 0.2)
                  or (abs(u) <= 0.75 and 0.62 <= v <= 0.8) or (0.6 <= abs(u) <= 0.75 and -0.05 <= v <= 0.8),
                  # The panorama's controls: play, pause, a step either way and the close arrow down.
                  "play": -0.4 <= u <= 0.6 and abs(v) <= (0.6 - u) * 0.6,
                  "pause": 0.15 <= abs(u) <= 0.45 and abs(v) <= 0.6,
                  "stepLeft": abs(abs(v) - (0.3 + u) * 0.85) <= 0.15 and -0.35 <= u <= 0.35,
                  "stepRight": abs(abs(v) - (0.3 - u) * 0.85) <= 0.15 and -0.35 <= u <= 0.35,
                  "chevronDown": abs(abs(u) - (0.3 - v) * 0.85) <= 0.15 and -0.35 <= v <= 0.35,
                  "chevronUp": abs(abs(u) - (0.3 + v) * 0.85) <= 0.15 and -0.35 <= v <= 0.35,
                  # A product turning: a ring broken by an arrow head.
                  "turn": (0.35 <= u * u + v * v <= 0.6 and not (u > 0.2 and abs(v) < 0.2))
                  or (abs(v - 0.0) <= 0.35 - abs(u - 0.72) and 0.45 <= u <= 0.95 and v <= 0.05 and v >= -0.35),
                  # Swapping one product for another: an arrow each way, one above the other.
                  "exchange": (abs(v + 0.3) <= 0.08 and -0.7 <= u <= 0.35)
                  or (0.3 <= u <= 0.75 and abs(v + 0.3) <= (0.75 - u) * 0.62)
                  or (abs(v - 0.3) <= 0.08 and -0.35 <= u <= 0.7)
                  or (-0.75 <= u <= -0.3 and abs(v - 0.3) <= (0.75 + u) * 0.62),
                  # A clock face with its hands at ten past twelve.
                  "clock": 0.62 <= u * u + v * v <= 0.85 or (abs(u) <= 0.06 and -0.55 <= v <= 0.04)
                  or (abs(v + 0.0) <= 0.06 and -0.04 <= u <= 0.38),
                  # A pointing hand: the index finger up over a closed palm.
                  "hand": (-0.12 <= u <= 0.12 and -0.9 <= v <= 0.0) or (-0.45 <= u <= 0.45 and -0.1 <= v <= 0.7
                                                                       and (u + 0.45) ** 2 + (v - 0.7) ** 2 >= 0.0)}[shape]


def near_segment(u, v, a, b, half_width):
    (au, av), (bu, bv) = a, b
    du, dv = bu - au, bv - av
    t = max(0.0, min(1.0, ((u - au) * du + (v - av) * dv) / (du * du + dv * dv)))
    return (u - au - t * du) ** 2 + (v - av - t * dv) ** 2 <= half_width * half_width


def order_placed(u, v):
    """A disc with a tick cut out of it: the finish card's picture of a placed order."""
    tick = near_segment(u, v, (-0.42, 0.02), (-0.12, 0.32), 0.09) or near_segment(u, v, (-0.12, 0.32), (0.45, -0.28), 0.09)
    return u * u + v * v <= 0.85 and not tick


def in_round_box(u, v, half_width, half_height, centre_y, radius):
    dx = max(abs(u) - (half_width - radius), 0)
    dy = max(abs(v - centre_y) - (half_height - radius), 0)
    return dx * dx + dy * dy <= radius * radius



def heart(u, v):
    x, y = u * 1.3, -v * 1.3 + 0.15
    return (x * x + y * y - 1) ** 3 - x * x * y ** 3 <= 0


def pin(u, v):
    head = u * u + (v + 0.28) ** 2 <= 0.36
    point = -0.28 <= v <= 0.92 and abs(u) <= 0.6 * (0.92 - v) / 1.2
    hole = u * u + (v + 0.28) ** 2 <= 0.05
    return (head or point) and not hole


def solid_pin(u, v):
    head = u * u + (v + 0.28) ** 2 <= 0.36
    point = -0.28 <= v <= 0.92 and abs(u) <= 0.6 * (0.92 - v) / 1.2
    return head or point


def trolley(u, v):
    frame = near_segment(u, v, (-0.95, -0.72), (-0.7, -0.72), 0.07) or \
        near_segment(u, v, (-0.7, -0.72), (-0.46, 0.42), 0.07) or near_segment(u, v, (-0.46, 0.42), (0.72, 0.42), 0.07)
    body = -0.48 <= v <= 0.22 and u >= -0.6 + (v + 0.48) * 0.25 and u <= 0.88 - (v + 0.48) * 0.2
    wheels = any((u - c) ** 2 + (v - 0.66) ** 2 <= 0.022 for c in (-0.28, 0.56))
    return frame or body or wheels


def magnifier(u, v):
    d = (u + 0.15) ** 2 + (v + 0.15) ** 2
    return 0.16 <= d <= 0.36 or near_segment(u, v, (0.3, 0.3), (0.78, 0.78), 0.12)


def k_mark(u, v):
    return near_segment(u, v, (-0.32, -0.5), (-0.32, 0.5), 0.1) or near_segment(u, v, (-0.26, 0.06), (0.36, -0.5), 0.1) \
        or near_segment(u, v, (-0.08, -0.1), (0.42, 0.5), 0.1)


def logo(u, v):
    """The retailer's mark: a white basket on the brand's rounded square, a leaf over it."""
    if not in_round_box(u, v, 0.96, 0.96, 0, 0.36):
        return None
    leaf = ((u - 0.42) * 0.8 + (v + 0.55) * 0.6) ** 2 / 0.05 + ((u - 0.42) * 0.6 - (v + 0.55) * 0.8) ** 2 / 0.012 <= 1
    if leaf:
        return ACCENT
    if shaped("basket", u / 0.62, (v - 0.1) / 0.62):
        return WHITE
    return BRAND


PASTIEL = (125, 60, 152)


def pastiel_logo(u, v):
    """Pastiel's mark, drawn for its own theme: a white P on its purple rounded square."""
    if not in_round_box(u, v, 0.96, 0.96, 0, 0.36):
        return None
    stem = near_segment(u, v, (-0.3, -0.63), (-0.3, 0.6), 0.13)
    d = (u + 0.02) ** 2 + (v + 0.3) ** 2
    bowl = u >= -0.3 and 0.07 <= d <= 0.2
    return WHITE if stem or bowl else PASTIEL


def retailer_mark(colour, symbol, accent=None):
    """A retailer's mark as the platform picker shows it: a white symbol on the retailer's own
    rounded square (as the Brenmoor mark is drawn), with a detail in a second colour."""
    def paint(u, v):
        if not in_round_box(u, v, 0.96, 0.96, 0, 0.36):
            return None
        found = symbol(u, v)
        if found == "accent":
            return accent
        return WHITE if found else colour
    return paint


def wheat(u, v):
    """An ear of wheat: a stem with three pairs of grains and one on top."""
    if near_segment(u, v, (0, -0.35), (0, 0.7), 0.05):
        return True
    for gv in (-0.2, 0.05, 0.3):
        for side in (-1, 1):
            cu, cv = side * 0.17, gv
            du, dv = (u - cu), (v - cv)
            ru, rv = du * 0.8 - side * dv * 0.6, side * du * 0.6 + dv * 0.8
            if ru * ru / 0.012 + rv * rv / 0.04 <= 1:
                return True
    return u * u / 0.012 + (v + 0.5) ** 2 / 0.04 <= 1


def oak(u, v):
    """A round oak crown on its trunk, an acorn at its foot."""
    if (u + 0.0) ** 2 + (v + 0.18) ** 2 <= 0.28 or (u + 0.3) ** 2 + (v + 0.0) ** 2 <= 0.09 \
            or (u - 0.3) ** 2 + (v + 0.0) ** 2 <= 0.09:
        return True
    if abs(u) <= 0.08 and 0.1 <= v <= 0.66:
        return True
    if (u - 0.42) ** 2 / 0.012 + (v - 0.56) ** 2 / 0.02 <= 1:
        return "accent"
    return abs(v - 0.68) <= 0.04 and abs(u) <= 0.55


def sunrise(u, v):
    """The sun rising over a field: half a disc with its rays over two furrows."""
    if v <= 0.15 and u * u + (v - 0.15) ** 2 <= 0.16:
        return "accent"
    if v <= 0.1:
        r = math.hypot(u, v - 0.15)
        angle = math.atan2(-(v - 0.15), u)
        if 0.5 <= r <= 0.72 and any(abs(angle - k * math.pi / 6) <= 0.09 for k in range(1, 6)):
            return True
    return near_segment(u, v, (-0.62, 0.3), (0.62, 0.3), 0.06) or near_segment(u, v, (-0.42, 0.5), (0.42, 0.5), 0.06)


def fish(u, v):
    """A fish swimming over a wave."""
    body = (u + 0.08) ** 2 / 0.25 + (v + 0.1) ** 2 / 0.08 <= 1
    tail = 0.35 <= u <= 0.7 and abs(v + 0.1) <= (u - 0.35) * 0.9
    eye = (u + 0.3) ** 2 + (v + 0.16) ** 2 <= 0.004
    if eye:
        return False
    if body or tail:
        return True
    wave = abs(v - 0.45 - 0.08 * math.sin(u * 7)) <= 0.05 and abs(u) <= 0.65
    return "accent" if wave else False


def shopping_bag(u, v):
    """A shopping bag with its handle."""
    body = -0.15 <= v <= 0.62 and abs(u) <= 0.5 - (v + 0.15) * -0.06
    handle = 0.06 <= (u * u + (v + 0.15) ** 2) <= 0.11 and v <= -0.15
    if body:
        return "accent" if abs(v - 0.2) <= 0.06 else True
    return handle


def apple(u, v):
    """An apple with its leaf."""
    if ((u + 0.17) ** 2 + (v - 0.12) ** 2 <= 0.2 or (u - 0.17) ** 2 + (v - 0.12) ** 2 <= 0.2) and \
            not (u * u / 0.02 + (v + 0.3) ** 2 / 0.02 <= 1):
        return True
    leaf = ((u - 0.16) * 0.7 + (v + 0.5) * 0.7) ** 2 / 0.008 + ((u - 0.16) * 0.7 - (v + 0.5) * 0.7) ** 2 / 0.05 <= 1
    return "accent" if leaf else False


def care_heart(u, v):
    """A drugstore's mark: a heart with a cross cut out of it."""
    if abs(u) <= 0.07 and abs(v + 0.02) <= 0.22 or abs(v + 0.02) <= 0.07 and abs(u) <= 0.22:
        return "accent"
    return heart(u / 0.75, v / 0.75)


# The other retailers of the build, by the first word of their name.
RETAILER_MARKS = {
    "velmstad": retailer_mark((176, 58, 46), wheat),
    "oakfield": retailer_mark((74, 110, 44), oak, ACCENT),
    "dunholt": retailer_mark((202, 111, 30), sunrise, (255, 214, 102)),
    "merivane": retailer_mark((36, 86, 160), fish, (140, 200, 240)),
    "vantrel": retailer_mark((150, 36, 88), shopping_bag, (246, 190, 210)),
    "pickorra": retailer_mark((196, 40, 40), apple, (120, 190, 70)),
    "halvessa": retailer_mark((30, 112, 150), care_heart, (30, 112, 150)),
}


def kartova(u, v):
    """The SDK's "powered by" mark: a white K on a slate rounded square."""
    if not in_round_box(u, v, 0.96, 0.96, 0, 0.36):
        return None
    return WHITE if k_mark(u, v) else (58, 90, 120)


def close_badge(u, v):
    """A close button: a dark cross on a light disc, readable over a page or a picture."""
    if u * u + v * v > 0.9:
        return None
    return TEXT if abs(u) <= 0.42 and abs(v) <= 0.42 and (abs(u - v) <= 0.14 or abs(u + v) <= 0.14) else LINE


def clear_disc(u, v):
    """Clearing every choice: a muted disc with the cross cut out of it."""
    if u * u + v * v > 0.9:
        return None
    if abs(u) <= 0.4 and abs(v) <= 0.4 and (abs(u - v) <= 0.14 or abs(u + v) <= 0.14):
        return None
    return MUTED


def card(u, v):
    """The tab bar's card: the tab tints an icon by its shape alone, so the magnetic stripe and the
    chip are cut out of the card rather than painted on it."""
    if not in_round_box(u, v, 0.92, 0.6, 0, 0.12):
        return None
    if -0.34 <= v <= -0.14:
        return None
    if -0.72 <= u <= -0.4 and 0.06 <= v <= 0.3:
        return None
    return BRAND_DARK


def card_face(u, v):
    """A payment card seen from its front at its own size (the card cells and card views fill it,
    writing the number and the holder over it): the chip and no magnetic stripe, which is on the
    back. It runs to its edges: the views round the card's corners themselves, and they stretch
    the picture to their own shape, which would squash rounded corners and clear margins of its
    own into straight cut ends."""
    if -1.28 <= u <= -0.86 and -0.62 <= v <= -0.32:
        return ACCENT
    return BRAND_DARK


def picture_frame(u, v):
    """No picture yet: a light frame with hills and a sun."""
    if not in_round_box(u, v, 0.9, 0.9, 0, 0.12):
        return None
    if (u - 0.35) ** 2 + (v + 0.35) ** 2 <= 0.03:
        return (196, 202, 199)
    if v >= 0.55 - 0.5 * math.exp(-((u + 0.2) ** 2) / 0.12) or v >= 0.6 - 0.3 * math.exp(-((u - 0.45) ** 2) / 0.08):
        return (196, 202, 199)
    return LINE


def map_frame(u, v):
    """No map of the address's own yet: a plain street plan in the map's colours, without a pin,
    running to its edges (the cards round their own corners): blocks of houses between side
    streets, a main road across and a park, so a card whose address has no point still shows a
    map where its map goes."""
    a = 0.12
    x = u * math.cos(a) - v * math.sin(a)
    y = u * math.sin(a) + v * math.cos(a)
    road = abs(x * 0.55 - y + 0.25) / math.hypot(0.55, 1)
    if road <= 0.045:
        return (255, 224, 140)
    if road <= 0.06:
        return (219, 184, 115)
    bx, by = (x + 2) % 0.46, (y + 2) % 0.36
    street_x, street_y = min(bx, 0.46 - bx), min(by, 0.36 - by)
    street = min(street_x, street_y)
    if street <= 0.022:
        return WHITE
    if street <= 0.03:
        return (194, 189, 179)
    if (int((x + 2) // 0.46), int((y + 2) // 0.36)) in ((5, 3), (5, 2)):
        return (204, 232, 194)
    lx, ly = (bx - 0.03) % 0.1, (by - 0.03) % 0.1
    if 0.03 <= bx <= 0.43 and 0.03 <= by <= 0.33 and lx <= 0.075 and ly <= 0.072:
        return (227, 222, 212)
    return (245, 242, 235)


def basket_tab(u, v):
    """The basket panel's top bar: a pill with round corners, stretched along the panel and tinted
    by the theme. Drawn as wide as the opened panel; its corners are ellipses that the closed
    panel (0.59 of a 375-point screen) squeezes round. It keeps a clear strip above it and a
    deeper one below, where the bar or drawer it rests on casts its shade: at rest its round foot
    is seen whole, above them."""
    unit = 2 / 44  # one point of the panel's height
    top, bottom = -1 + 2 * unit, 1 - 5.5 * unit
    radius_v = 11 * unit
    radius_u = radius_v * 480 / 221
    reach = 480 / 44
    if v < top or v > bottom:
        return None
    corner_v = top + radius_v if v < top + radius_v else (bottom - radius_v if v > bottom - radius_v else v)
    corner_u = reach - radius_u
    if abs(u) > corner_u and ((abs(u) - corner_u) / radius_u) ** 2 + ((v - corner_v) / radius_v) ** 2 > 1:
        return None
    return WHITE


def voice_disc(colour):
    def paint(u, v):
        if u * u + v * v > 0.98:
            return None
        # The microphone in the middle half.
        return WHITE if shaped("microphone", u * 2.2, v * 2.2) else colour
    return paint


def gender_symbol(kind):
    """A ring with the male arrow, the female cross or neither (not mentioned)."""
    def test(u, v):
        if kind == "male":
            cu, cv, r = -0.15, 0.15, 0.42
        elif kind == "female":
            cu, cv, r = 0.0, -0.22, 0.42
        else:
            cu, cv, r = 0.0, 0.0, 0.5
        d = math.hypot(u - cu, v - cv)
        if abs(d - r) <= 0.11:
            return True
        if kind == "male":
            # The arrow leaves the ring to the upper right, with its head.
            shaft = near_segment(u, v, (cu + r * 0.7, cv - r * 0.7), (0.7, -0.7), 0.11)
            head = (0.38 <= u <= 0.8 and abs(v + 0.7) <= 0.11) or (-0.8 <= v <= -0.38 and abs(u - 0.7) <= 0.11)
            return shaft or head
        if kind == "female":
            stem = abs(u) <= 0.11 and cv + r <= v <= 0.9
            bar = abs(v - 0.62) <= 0.11 and abs(u) <= 0.3
            return stem or bar
        return False
    return test


def shopper(background):
    """A shopper's silhouette, head and shoulders, on a round backdrop: the avatar placeholder."""
    def paint(u, v):
        if u * u + v * v > 0.98:
            return None
        head = u * u + (v + 0.22) ** 2 <= 0.12
        shoulders = v >= 0.3 and (u * u) / 0.36 + ((v - 0.85) ** 2) / 0.3 <= 1
        return WHITE if head or shoulders else background
    return paint


def street_backdrop(u, v):
    """A faint street plan behind the home page's store question: light streets on paper, a
    canal across."""
    a = 0.35
    x = u * math.cos(a) - v * math.sin(a)
    y = u * math.sin(a) + v * math.cos(a)
    if abs(y - 0.15 + 0.25 * math.sin(x * 1.3)) < 0.07:
        return (222, 236, 244)
    if abs((x * 3.2) % 1 - 0.5) < 0.045 or abs((y * 2.6) % 1 - 0.5) < 0.04:
        return (234, 238, 236)
    return (248, 250, 249)

def shape_of(colour, shape, mirrored=False):
    turn = -1 if mirrored else 1
    return one_colour(colour, lambda u, v: shaped(shape, turn * u, v))


# Every picture of the theme: name -> (painter, side in points). The side is the largest the
# screens show the picture at, so it is drawn for the screen and never blown up.
PICTURES = {
    # The retailer's mark at its own size in a bar (bars place it without scaling), and large for
    # the pages that show it on its own; the SDK's mark, which pages fit into their frames.
    "logo": (logo, 40), "logoLarge": (logo, 160), "kartova": (kartova, 120),
    # Pastiel's mark, for the pages its own theme draws (its terms page shows it large).
    "pastielLogo": (pastiel_logo, 96),
    # The other retailers' marks, which the platform picker shows on their tiles.
    **{name + "Logo": (mark, 160) for name, mark in RETAILER_MARKS.items()},
    "placeholder": (picture_frame, 120),
    # Icons at their own size (buttons take an icon's size), 24 points.
    "location": (one_colour(ERROR, pin), 24), "cart": (one_colour(BRAND, trolley), 24),
    "star": (shape_of(ACCENT, "starFull"), 24),
    "promoSeal": (promo_seal, 28),
    # The rating row's faces and the bubbles' marks are shown larger than an icon.
    "starEmpty": (shape_of(LINE, "starFull"), 64), "starLarge": (shape_of(ACCENT, "starFull"), 64),
    "heart": (one_colour(ERROR, heart), 24), "search": (one_colour(TEXT, magnifier), 24),
    "close": (close_badge, 24), "clear": (clear_disc, 24), "card": (card, 24),
    "arrow": (shape_of(MUTED, "chevron"), 24), "plus": (shape_of(WHITE, "plus"), 24),
    "minus": (shape_of(WHITE, "minus"), 24), "trash": (shape_of(WHITE, "trash"), 24),
    "add": (shape_of(BRAND, "plus"), 24),
    "share": (shape_of(BRAND, "share"), 24), "envelope": (shape_of(BRAND, "envelope"), 24),
    "facebook": (shape_of((24, 119, 242), "f"), 24), "google": (shape_of((66, 133, 244), "g"), 24),
    "shelves": (shape_of(BRAND, "grid"), 24), "back": (shape_of(BRAND, "backChevron"), 24),
    # The walk-through's back button: a chevron to the right, which left-to-right bars mirror.
    "backArrow": (shape_of(BRAND, "chevron"), 24),
    "check": (shape_of(BRAND, "check"), 24), "cross": (shape_of(TEXT, "cross"), 24),
    "eye": (shape_of(MUTED, "eye"), 24), "eyeStruck": (shape_of(MUTED, "eyeStruck"), 24),
    # The home video's sound toggle, light over the video's picture.
    "volumeOn": (shape_of(WHITE, "volumeOn"), 24), "volumeOff": (shape_of(WHITE, "volumeOff"), 24),
    # Pictures larger than an icon.
    "cardFace": (card_face, (428, 270)),
    # The carousels' add button: the button stretches it over its 60-point square as its
    # background, and an empty carousel shows the button twice as large; drawn for that doubled
    # square (its plus in the middle, as large as on a 40-point icon at rest), so neither size
    # blows it up.
    "plusLarge": (one_colour(WHITE, lambda u, v: shaped("plus", u * 1.5, v * 1.5)), 120),
    "basket": (shape_of(BRAND, "basket"), 96), "turn": (shape_of(MUTED, "turn"), 96),
    "exchange": (shape_of(MUTED, "exchange"), 96),
    "letter": (shape_of(BRAND, "envelope"), 140),
    # The one-time promotion banner fills the screen (aspect fill), as tall and wide as the
    # largest phone. It carries its offer in words, one picture per language (promotion_he for
    # Hebrew), so tools/assets/make-banner-images
    # draws it (with Pango) after the retailer's mark it shows: no painter here.
    "promotion": (None, (414, 896)),
    "promotion_he": (None, (414, 896)),
    "basketTab": (basket_tab, (480, 44)),
    # The basket bar's cart, as wide as the bar's 50 by 26 point box that fits it.
    "basketBarCart": (one_colour(BRAND, lambda u, v: trolley(u / 1.3, v)), (50, 26)),
    # A cart and a truck face the way they go: a right-to-left reader's theme turns them ("name|he"
    # in the theme picks "name_he" in Hebrew).
    "basketBarCart_he": (one_colour(BRAND, lambda u, v: trolley(-u / 1.3, v)), (50, 26)),
    "cart_he": (one_colour(BRAND, lambda u, v: trolley(-u, v)), 24),
    "truck_he": (shape_of(BRAND, "truck", mirrored=True), 24),
    "hand": (shape_of(TEXT, "hand"), 64),
    "phone": (shape_of(BRAND, "phone"), 24), "receipt": (shape_of(BRAND, "receipt"), 24),
    "pencil": (shape_of(BRAND, "pencil"), 24), "box": (shape_of(BRAND, "box"), 24),
    "truck": (shape_of(BRAND, "truck"), 24), "house": (shape_of(BRAND, "home"), 24),
    "cancel": (shape_of(ERROR, "cross"), 24),
    # The store map's pins: a store, the shopper's favourite store, and a group with its count
    # written in the pin's head.
    "storePin": (one_colour(BRAND, pin), 36), "storePinActive": (one_colour(ACCENT, pin), 36),
    "storeCluster": (one_colour(BRAND_DARK, solid_pin), 48),
    # The store map's nearest-store button fills its 40-point place in the bar.
    "storeNearest": (shape_of(BRAND, "home"), 40),
    "clock": (shape_of(ACCENT, "clock"), 160), "orderPlaced": (shape_of(BRAND, "orderPlaced"), 160),
    # A product without a picture: a struck-out carton, light enough to read as absent.
    "unavailable": (shape_of((196, 202, 199), "unavailable"), 120),
    # The voice button's pictures fill the 60-point button: a disc with a light microphone inside.
    "voice": (voice_disc(BRAND), 60), "voiceListening": (voice_disc(ACCENT), 60),
}
# The address cards' map before the map is there, as large as the largest card's map.
PICTURES["mapPlaceholder"] = (map_frame, 400)
# The home page's store cell asks for the location over a street plan as wide as the page.
PICTURES["storesBackdrop"] = (street_backdrop, (414, 176))
# The edit-user popup's gender buttons (tinted by the theme) and the shopper placeholders, drawn
# for the profile's header, which shows the avatar up to 200 points square; a shopper who has not
# signed in gets a neutral one of their own.
PICTURES["genderMale"] = (one_colour(TEXT, gender_symbol("male")), 32)
PICTURES["genderFemale"] = (one_colour(TEXT, gender_symbol("female")), 32)
PICTURES["genderNeutral"] = (one_colour(TEXT, gender_symbol("neutral")), 32)
PICTURES["shopperMale"] = (shopper((150, 170, 190)), 200)
PICTURES["shopperFemale"] = (shopper((206, 150, 170)), 200)
PICTURES["shopperAnonymous"] = (shopper((178, 188, 184)), 200)
# The shelf's bottom bar, in the brand's colour.
for _name, _shape in (("down", "down"), ("menu", "menu"), ("starLine", "starLine"), ("starFull", "starFull"),
                      ("home", "home"), ("microphone", "microphone"), ("flash", "flash"), ("camera", "camera"),
                      ("barcode", "barcode"), ("basketIcon", "basket")):
    PICTURES[_name] = (shape_of(BRAND, _shape), 24)
# The panorama viewer's controls, drawn dark for a tint.
for _name in ("play", "pause", "stepLeft", "stepRight", "chevronDown", "chevronUp"):
    PICTURES[_name] = (shape_of(TEXT, _name), 24)


# The radio options of the checkout summary: an empty ring, and the ring with a dot when chosen.
def radio(chosen):
    def paint(u, v):
        r = math.hypot(u, v)
        if 0.62 <= r <= 0.82:
            return BRAND if chosen else MUTED
        if chosen and r <= 0.4:
            return BRAND
        return None
    return paint


PICTURES["radioOff"] = (radio(False), 22)
PICTURES["radioOn"] = (radio(True), 22)


# The registration's tick boxes: an empty rounded square, and the brand's square with a white tick.
def tick_box(ticked):
    def paint(u, v):
        if not in_round_box(u, v, 0.8, 0.8, 0, 0.2):
            return None
        if not ticked:
            return MUTED if not in_round_box(u, v, 0.64, 0.64, 0, 0.08) else None
        if near_segment(u, v, (-0.42, 0.02), (-0.12, 0.32), 0.11) or near_segment(u, v, (-0.12, 0.32), (0.44, -0.3), 0.11):
            return WHITE
        return BRAND
    return paint


PICTURES["checkBoxOff"] = (tick_box(False), 22)
PICTURES["checkBoxOn"] = (tick_box(True), 22)


# The check box that takes the theme's tint: the filled square with its tick cut out, so the
# ground shows through the tick in whatever colour the square is tinted.
def tinted_tick_box(u, v):
    if not in_round_box(u, v, 0.8, 0.8, 0, 0.2):
        return None
    if near_segment(u, v, (-0.42, 0.02), (-0.12, 0.32), 0.11) or near_segment(u, v, (-0.12, 0.32), (0.44, -0.3), 0.11):
        return None
    return BRAND


PICTURES["checkBoxTicked"] = (tinted_tick_box, 22)


def write_all(folder, names=None):
    os.makedirs(folder, exist_ok=True)
    for name, (paint, side) in sorted(PICTURES.items()):
        if paint is None or (names and name not in names):
            continue
        width, height = side if isinstance(side, tuple) else (side, side)
        for scale, suffix in ((1, ""), (2, "@2x"), (3, "@3x")):
            with open(os.path.join(folder, "%s%s.png" % (name, suffix)), "wb") as f:
                f.write(draw(width * scale, height * scale, paint))


if __name__ == "__main__":
    write_all(sys.argv[1] if len(sys.argv) > 1 else "tools/demo-backend/fixtures/files/Images", set(sys.argv[2:]))

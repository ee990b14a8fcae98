#!/usr/bin/env python3
"""Draws the SDK's own bundled images (placeholders, logo, back arrow) as PNG files.

Run from the repository root: tools/assets/make_sdk_assets.py src/kartova/assets
Pure Python so it runs anywhere; the images are simple vector shapes, anti-aliased by
supersampling.
"""
import math
import struct
import sys
import zlib
from pathlib import Path

SS = 4  # supersampling factor per axis


def png(width, height, pixel):
    """pixel(x, y) -> (r, g, b, a) floats 0..1 at point (x, y) in pixel units."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SS):
                for sx in range(SS):
                    r, g, b, a = pixel(x + (sx + 0.5) / SS, y + (sy + 0.5) / SS)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            n = SS * SS
            a = acc[3] / n
            if a > 0:
                rgb = [acc[i] / acc[3] for i in range(3)]
            else:
                rgb = [0, 0, 0]
            rows.extend(int(round(max(0, min(1, v)) * 255)) for v in (*rgb, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
            + chunk(b"IEND", b""))


CLEAR = (0, 0, 0, 0)
BRAND = (0.05, 0.45, 0.36, 1)  # deep green
GREY_BG = (0.90, 0.91, 0.92, 1)
GREY_FG = (0.68, 0.70, 0.73, 1)
WHITE = (1, 1, 1, 1)


def in_round_rect(x, y, w, h, r):
    cx = min(max(x, r), w - r)
    cy = min(max(y, r), h - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def dist_to_segment(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0, min(1, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def blank(size):
    return png(size, size, lambda x, y: WHITE)


def user_picture(size):
    s = size

    def pixel(x, y):
        if (x - s / 2) ** 2 + (y - s / 2) ** 2 > (s / 2) ** 2:
            return CLEAR
        head = (x - s / 2) ** 2 + (y - s * 0.40) ** 2 <= (s * 0.17) ** 2
        body = (x - s / 2) ** 2 / (s * 0.30) ** 2 + (y - s * 0.88) ** 2 / (s * 0.28) ** 2 <= 1
        return GREY_FG if head or body else GREY_BG
    return png(s, s, pixel)


def gendered_user_picture(size, female):
    """The edit-user popup's placeholder by gender: the plain figure with short hair, or with
    hair falling to the shoulders, on a cool or a warm grey."""
    s = size
    back = (0.88, 0.90, 0.94, 1) if not female else (0.94, 0.89, 0.90, 1)
    figure = (0.62, 0.67, 0.75, 1) if not female else (0.76, 0.63, 0.66, 1)
    hair = (0.45, 0.49, 0.57, 1) if not female else (0.55, 0.40, 0.43, 1)

    def pixel(x, y):
        if (x - s / 2) ** 2 + (y - s / 2) ** 2 > (s / 2) ** 2:
            return CLEAR
        head = (x - s / 2) ** 2 + (y - s * 0.40) ** 2 <= (s * 0.17) ** 2
        body = (x - s / 2) ** 2 / (s * 0.30) ** 2 + (y - s * 0.88) ** 2 / (s * 0.28) ** 2 <= 1
        if female:
            # Hair around the head and down to the shoulders, the face left open.
            locks = (x - s / 2) ** 2 / (s * 0.22) ** 2 + (y - s * 0.45) ** 2 / (s * 0.26) ** 2 <= 1
            face = (x - s / 2) ** 2 + (y - s * 0.43) ** 2 <= (s * 0.135) ** 2
            if locks and not face and y < s * 0.66:
                return hair
        else:
            # A cap of short hair over the top of the head.
            cap = head and y < s * 0.33 and (x - s / 2) ** 2 + (y - s * 0.38) ** 2 <= (s * 0.175) ** 2
            if cap:
                return hair
        return figure if head or body else back
    return png(s, s, pixel)


def logo(size):
    s = size
    stroke = s * 0.09

    def pixel(x, y):
        if not in_round_rect(x, y, s, s, s * 0.22):
            return CLEAR
        # A "K": one stem and two arms.
        stem = dist_to_segment(x, y, s * 0.34, s * 0.25, s * 0.34, s * 0.75) <= stroke / 2
        upper = dist_to_segment(x, y, s * 0.36, s * 0.52, s * 0.68, s * 0.25) <= stroke / 2
        lower = dist_to_segment(x, y, s * 0.45, s * 0.45, s * 0.70, s * 0.75) <= stroke / 2
        return WHITE if stem or upper or lower else BRAND
    return png(s, s, pixel)


def preferences_icon(size):
    """The preferences card's picture: three sliders, each with its knob at another place."""
    s = size
    track = s * 0.05
    knob = s * 0.09

    def pixel(x, y):
        for row, at in ((0.28, 0.68), (0.50, 0.34), (0.72, 0.56)):
            cy = s * row
            if (x - s * at) ** 2 + (y - cy) ** 2 <= knob ** 2:
                inner = (x - s * at) ** 2 + (y - cy) ** 2 <= (knob - s * 0.03) ** 2
                return WHITE if inner else BRAND
            if dist_to_segment(x, y, s * 0.16, cy, s * 0.84, cy) <= track / 2:
                return BRAND
        return CLEAR
    return png(s, s, pixel)


def back_arrow(size):
    """The back button's picture: the screens stretch it over their 33-point round button, so it
    is that square, with the chevron in its middle."""
    stroke = size * 0.08

    def pixel(x, y):
        a = dist_to_segment(x, y, size * 0.579, size * 0.267, size * 0.421, size * 0.50) <= stroke / 2
        b = dist_to_segment(x, y, size * 0.421, size * 0.50, size * 0.579, size * 0.733) <= stroke / 2
        return (0.1, 0.1, 0.1, 1) if a or b else CLEAR
    return png(size, size, pixel)


def jump_arrow(size):
    """The multi-shelf jump button's arrow while the button is turned a quarter turn: drawn across,
    it reads up and down on screen. A double-headed arrow in the brand's colour."""
    stroke = size * 0.09
    left, right, mid = size * 0.22, size * 0.78, size * 0.5
    head = size * 0.16

    def pixel(x, y):
        segments = [(left, mid, right, mid),
                    (left, mid, left + head, mid - head), (left, mid, left + head, mid + head),
                    (right, mid, right - head, mid - head), (right, mid, right - head, mid + head)]
        for ax, ay, bx, by in segments:
            if dist_to_segment(x, y, ax, ay, bx, by) <= stroke / 2:
                return BRAND
        return CLEAR
    return png(size, size, pixel)


def product_placeholder(size):
    """A product tile's picture while none is loaded: a faint package on a soft grey square."""
    s = size
    background = (0.95, 0.96, 0.96, 1)
    package = (0.86, 0.88, 0.89, 1)
    band = (0.97, 0.97, 0.98, 1)

    def pixel(x, y):
        # A carton with a lid, drawn in the middle half so an aspect-fit tile keeps a margin.
        lid = in_round_rect(x - s * 0.30, y - s * 0.26, s * 0.40, s * 0.08, s * 0.02)
        body = in_round_rect(x - s * 0.32, y - s * 0.32, s * 0.36, s * 0.42, s * 0.04)
        label = s * 0.32 <= x <= s * 0.68 and s * 0.46 <= y <= s * 0.58
        if label and body:
            return band
        if lid or body:
            return package
        return background
    return png(s, s, pixel)


def rating_face(size, face, feature, mood):
    """A round face for the rating row; `mood` from -1 (frown) to 1 (broad smile)."""
    s = size
    stroke = s * 0.07

    def mouth(x, y):
        # A parabola through the mouth's corners, bent up for a smile and down for a frown.
        u = (x - s / 2) / (s * 0.22)
        if abs(u) > 1:
            return False
        centre = s * 0.66 + mood * s * 0.08 * (1 - u * u) - mood * s * 0.02
        return abs(y - centre) <= stroke / 2

    def pixel(x, y):
        if (x - s / 2) ** 2 + (y - s / 2) ** 2 > (s * 0.47) ** 2:
            return CLEAR
        eyes = any((x - ex) ** 2 + (y - s * 0.40) ** 2 <= (s * 0.06) ** 2 for ex in (s * 0.35, s * 0.65))
        return feature if eyes or mouth(x, y) else face
    return png(s, s, pixel)


def check_stroke(x, y, s, width):
    """Distance test of the tick drawn in a square of side s."""
    a = (s * 0.28, s * 0.52)
    b = (s * 0.44, s * 0.68)
    c = (s * 0.73, s * 0.36)
    return min(dist_to_segment(x, y, *a, *b), dist_to_segment(x, y, *b, *c)) <= width


def picker_checked(size):
    """The asset strip's selected mark: a filled disc with the tick cut out (drawn as a template
    in the strip's tint colour), ringed in white so it reads on any photo."""
    s = size

    def pixel(x, y):
        d = math.hypot(x - s / 2, y - s / 2)
        if d > s / 2:
            return CLEAR
        if d > s / 2 - s * 0.07:
            return WHITE
        if check_stroke(x, y, s, s * 0.06):
            return CLEAR
        return WHITE
    return png(s, s, pixel)


def picker_unchecked(size):
    """The asset strip's unselected mark: a white ring over a faint dark disc."""
    s = size

    def pixel(x, y):
        d = math.hypot(x - s / 2, y - s / 2)
        if d > s / 2:
            return CLEAR
        if d > s / 2 - s * 0.08:
            return WHITE
        return (0, 0, 0, 0.25)
    return png(s, s, pixel)


def video_badge(width, height):
    """The preview strip's video mark: a white camera body and lens."""
    w, h = width, height

    def pixel(x, y):
        body = in_round_rect(x - w * 0.02, y - h * 0.12, w * 0.62, h * 0.76, h * 0.14) and x < w * 0.64
        lens = x >= w * 0.66 and abs(y - h / 2) <= (x - w * 0.66) * 0.9 + h * 0.10 and x <= w * 0.98
        return WHITE if body or lens else CLEAR
    return png(w, h, pixel)


def preview_ring(size):
    """The preview strip's check button while unselected: a white ring (template)."""
    s = size

    def pixel(x, y):
        d = math.hypot(x - s / 2, y - s / 2)
        return WHITE if s / 2 - s * 0.08 <= d <= s / 2 else CLEAR
    return png(s, s, pixel)


def preview_ring_checked(size):
    """The preview strip's check button while selected: the ring with a tick (template, drawn
    white over the button's tint-coloured disc)."""
    s = size

    def pixel(x, y):
        d = math.hypot(x - s / 2, y - s / 2)
        if s / 2 - s * 0.08 <= d <= s / 2:
            return WHITE
        if d < s / 2 and check_stroke(x, y, s, s * 0.06):
            return WHITE
        return CLEAR
    return png(s, s, pixel)


# The Merivane store services: a disc in the service's colour with a white mark (a car for the
# drive, a clock for the 24-hour lockers, a walker for pick-up on foot, a parcel for delivery).
SERVICE_COLOURS = {"drive": (0.16, 0.38, 0.74, 1), "drive24": (0.93, 0.49, 0.10, 1),
                   "pieton": (0.20, 0.58, 0.32, 1), "livraison": (0.49, 0.27, 0.64, 1)}


def service_mark(kind, u, v):
    """The white mark of a service, in a square running from -1 to 1 each way."""
    if kind == "drive":
        body = in_round_rect(u + 0.62, v + 0.05, 1.24, 0.42, 0.12)
        roof = in_round_rect(u + 0.34, v + 0.38, 0.68, 0.38, 0.14)
        wheel = (u + 0.34) ** 2 + (v - 0.4) ** 2 <= 0.02 or (u - 0.34) ** 2 + (v - 0.4) ** 2 <= 0.02
        return body or roof or wheel
    if kind == "drive24":
        ring = 0.30 <= u * u + v * v <= 0.46
        hands = (abs(u) <= 0.06 and -0.5 <= v <= 0.02) or (abs(v) <= 0.06 and -0.02 <= u <= 0.36)
        return ring or hands
    if kind == "pieton":
        head = u * u + (v + 0.5) ** 2 <= 0.04
        body = dist_to_segment(u, v, 0, -0.28, 0, 0.18) <= 0.1
        legs = dist_to_segment(u, v, 0, 0.18, -0.24, 0.62) <= 0.09 or dist_to_segment(u, v, 0, 0.18, 0.24, 0.62) <= 0.09
        arms = dist_to_segment(u, v, -0.3, -0.02, 0.3, -0.02) <= 0.08
        return head or body or legs or arms
    box = abs(u) <= 0.5 and abs(v) <= 0.42
    tape = abs(u) <= 0.07 and v <= 0
    return box and not tape


def service_icon(kind, size):
    colour = SERVICE_COLOURS[kind]

    def pixel(x, y):
        u, v = x / size * 2 - 1, y / size * 2 - 1
        if u * u + v * v > 1:
            return CLEAR
        return WHITE if service_mark(kind, u / 0.62, v / 0.62) else colour
    return png(size, size, pixel)


def service_pin(kind, width, height):
    """A map pin in the service's colour with its mark in the head."""
    colour = SERVICE_COLOURS[kind]

    def pixel(x, y):
        u, v = x / width * 2 - 1, y / height * 2 - 1
        hu, hv = u, (v + 0.3) / 0.7 * (height / width) * 0.7
        head = u * u + ((v + 0.3) * height / width) ** 2 <= 0.81
        point = -0.3 <= v <= 1 and abs(u) <= 0.9 * (1 - v) / 1.3
        if not (head or point):
            return CLEAR
        mu, mv = u / 0.5, (v + 0.3) * height / width / 0.5
        return WHITE if service_mark(kind, mu, mv) else colour
    return png(width, height, pixel)


def plus_circled(size):
    def pixel(x, y):
        u, v = x / size * 2 - 1, y / size * 2 - 1
        r = u * u + v * v
        if r > 1:
            return CLEAR
        if (abs(u) <= 0.1 and abs(v) <= 0.55) or (abs(v) <= 0.1 and abs(u) <= 0.55):
            return WHITE
        return (0.62, 0.65, 0.64, 1)
    return png(size, size, pixel)


def empty_card(width, height):
    """The payment-card form's empty card, seen from its front: a bank card's blank face (a deep
    blue with the issuer's arcs, the gold chip and the contactless mark) with nothing written on
    it yet, so it reads as a card waiting for its number rather than as a picture still loading.
    The magnetic band is on the back."""
    radius = height * 0.06
    navy = (0.10, 0.19, 0.33, 1)
    arc_near = (0.13, 0.25, 0.41, 1)
    arc_far = (0.16, 0.30, 0.48, 1)
    gold = (0.86, 0.72, 0.40, 1)
    gold_line = (0.66, 0.52, 0.25, 1)
    wave = (0.90, 0.93, 0.97, 1)
    chip = (width * 0.09, height * 0.36, width * 0.13, height * 0.21)
    stroke = height * 0.018

    def in_chip(x, y):
        cx, cy, cw, ch = chip
        return in_round_rect(x - cx, y - cy, cw, ch, ch * 0.18) if 0 <= x - cx <= cw and 0 <= y - cy <= ch else False

    def chip_line(x, y):
        cx, cy, cw, ch = chip
        u, v = (x - cx) / cw, (y - cy) / ch
        return abs(v - 0.5) * ch <= stroke / 2 or (abs(u - 0.34) * cw <= stroke / 2 and abs(v - 0.5) >= 0.18) \
            or (abs(u - 0.66) * cw <= stroke / 2 and abs(v - 0.5) >= 0.18)

    def in_waves(x, y):
        ox, oy = width * 0.265, height * 0.465
        d = math.hypot(x - ox, y - oy)
        if x <= ox or abs(y - oy) > (x - ox) * 1.1:
            return False
        return any(abs(d - r * height) <= stroke * 0.45 for r in (0.04, 0.075, 0.11))

    def pixel(x, y):
        if not in_round_rect(x, y, width, height, radius):
            return CLEAR
        if in_chip(x, y):
            return gold_line if chip_line(x, y) else gold
        if in_waves(x, y):
            return wave
        d = math.hypot(x - width * 1.02, y - height * 1.25)
        if d <= height * 0.78:
            return arc_far
        if d <= height * 1.02:
            return arc_near
        return navy
    return png(width, height, pixel)


def scan_card(size):
    """The form's scan button: four corner brackets around a small card, in the brand's colour."""
    stroke = size * 0.08
    inset, arm = size * 0.12, size * 0.22

    def pixel(x, y):
        lo, hi = inset, size - inset
        for cx, dx in ((lo, 1), (hi, -1)):
            for cy, dy in ((lo, 1), (hi, -1)):
                if dist_to_segment(x, y, cx, cy, cx + dx * arm, cy) <= stroke / 2:
                    return BRAND
                if dist_to_segment(x, y, cx, cy, cx, cy + dy * arm) <= stroke / 2:
                    return BRAND
        if in_round_rect(x - size * 0.28, y - size * 0.36, size * 0.44, size * 0.28, size * 0.04):
            return BRAND
        return CLEAR
    return png(size, size, pixel)


def mini_left_arrow(width, height):
    """The Brenmoor store row's small arrow towards the row's far side: a thin chevron pointing
    left, in the muted text colour, centred in its box."""
    stroke = width * 0.16
    cx, cy = width * 0.5, height * 0.5
    arm = width * 0.3

    def pixel(x, y):
        a = dist_to_segment(x, y, cx + arm * 0.5, cy - arm, cx - arm * 0.5, cy) <= stroke / 2
        b = dist_to_segment(x, y, cx - arm * 0.5, cy, cx + arm * 0.5, cy + arm) <= stroke / 2
        return (0.42, 0.47, 0.45, 1) if a or b else CLEAR
    return png(width, height, pixel)


def scroll_arrow(width, height):
    """The home page's scroll hint, one of its two stacked chevrons pointing down: a thick chevron
    in a dark grey with a thin white rim, so that it shows on the page's white as on a coloured
    card under it."""
    half = height * 0.125
    rim = height * 0.04
    left, right, top, bottom = width * 0.09, width * 0.91, height * 0.2, height * 0.76
    mid = width * 0.5

    def pixel(x, y):
        d = min(dist_to_segment(x, y, left, top, mid, bottom), dist_to_segment(x, y, mid, bottom, right, top))
        if d <= half:
            return (0.33, 0.38, 0.36, 1)
        if d <= half + rim:
            return WHITE
        return CLEAR
    return png(width, height, pixel)


def heart(u, v):
    """Inside a heart in a square running from -1 to 1 each way, point up."""
    v = -v * 1.1 + 0.25
    return (u * u + v * v - 0.55) ** 3 - u * u * v ** 3 * 1.4 <= 0


def favorite_badge(size):
    """A tile's favourite mark: the tile stretches it over its 65-point corner badge, so it is that
    square, with a red heart on a white disc near its top right corner (it reads on any packshot)."""
    s = size
    cx, cy, r = s * 0.70, s * 0.30, s * 0.22
    red = (0.86, 0.16, 0.24, 1)

    def pixel(x, y):
        d = math.hypot(x - cx, y - cy)
        if d > r:
            return CLEAR
        if heart((x - cx) / (r * 0.62), (y - cy) / (r * 0.62)):
            return red
        return WHITE
    return png(s, s, pixel)


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else "src/kartova/assets")
    out.mkdir(parents=True, exist_ok=True)
    files = {
        "blank@2x.png": blank(8),
        # The profile header shows it up to 200 points square.
        "UserPicturePlaceholderImage@2x.png": user_picture(400),
        # The edit-user popup's and the shelf's avatar when the theme has no picture by gender.
        "malePlaceHolder@2x.png": gendered_user_picture(400, False),
        "femalePlaceHolder@2x.png": gendered_user_picture(400, True),
        "KartovaLogoImage@2x.png": logo(120),
        "kartova_logo@2x.png": logo(240),
        "navigationBarBackBtn@2x.png": back_arrow(66),
        "navigationBarBackBtn@3x.png": back_arrow(99),
        "place_holder@2x.png": product_placeholder(240),
        "MultishelfArrowVertical@2x.png": jump_arrow(120),
        "preferencesIcon@2x.png": preferences_icon(480),
        # The finish card's rating row: one chosen face, five faces from sad to glad.
        # The media pickers' marks.
        "checked@2x.png": picker_checked(48),
        "unchecked@2x.png": picker_unchecked(48),
        "PreviewCollectionViewCell-video@2x.png": video_badge(40, 24),
        "PreviewSupplementaryView-Checkmark@2x.png": preview_ring(48),
        "PreviewSupplementaryView-Checkmark-Selected@2x.png": preview_ring_checked(48),
        "Rating_full@2x.png": rating_face(88, (0.98, 0.78, 0.20, 1), (0.35, 0.22, 0.05, 1), 1.0),
        # The payment-card form: its empty card (at the largest the form shows it, 428 points wide) and
        # the scan button.
        "EmptyTopCardTypeImage@2x.png": empty_card(856, 540),
        "ScanCreditCardImage@2x.png": scan_card(88),
        # The shelf tile's favourite badge, 65 points square.
        "Merivane_Favorite@2x.png": favorite_badge(130),
        "Merivane_Favorite@3x.png": favorite_badge(195),
    }
    # The Merivane store picker: service icons 30 points wide, map pins drawn large because the
    # pins show them at a quarter (half when selected), and the description's close button.
    for kind, icon, pin in (("drive", "drive", "drive_map"), ("drive24", "drive 24", "drive24_map"),
                            ("pieton", "drive_pieton", "drivePieton_map"), ("livraison", "livraison", "livraison_map")):
        files[icon + "@2x.png"] = service_icon(kind, 60)
        files[pin + "@2x.png"] = service_pin(kind, 160, 208)
    files["plusCircled@2x.png"] = plus_circled(48)
    for index, mood in enumerate((-1.0, -0.5, 0.0, 0.5, 1.0), start=1):
        files["Rating_empty%d@2x.png" % index] = rating_face(88, GREY_BG, GREY_FG, mood)
    # The Brenmoor store list's row arrow, 12 points wide.
    files["Brenmoor_Arrow_Left_Mini@2x.png"] = mini_left_arrow(24, 24)
    # The home page's scroll hint: two of these stacked, each 70/3 by 14 points.
    files["ScrollArrow@2x.png"] = scroll_arrow(47, 28)
    for name, data in files.items():
        (out / name).write_bytes(data)
        print(f"{out / name}: {len(data)} bytes")


if __name__ == "__main__":
    main()

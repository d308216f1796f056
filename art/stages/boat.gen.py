"""The boat rescue, seen from above: the sea, the beaches and the island (their shores follow the
stage's land outlines), the boat and its wake, what floats in the way, the beach things, the heart
monitor of the second stage and the gifts of the third."""

import math
import sys

import seaside
import style
from scenery import (boat_shape, circle, clip, defs, ellipse, filled, germ, group, heart_path, line, linear, n, path,
                     plus_path, poly, radial, rect, rim, shade_of, shaded_circle, shaded_rect, shine, smooth, star_path, text, write)
from style import CORAL, GRASS, MINT, ORANGE, SAND, SKY, SUNFLOWER, VIOLET, WALLS, WHITE, lighten, shade, svg

OUT = sys.argv[1]
F = "images/6_boat/"
ROCK = "#B9C4CC"


# ---- the sea

def sea(w, h):
    gid, g = linear([(0, SKY[1]), (1, SKY[2])])
    body = defs(g) + rect(0, 0, w, h, f"url(#{gid})", 0, False)
    k = 3
    for i in range(40):
        k = (k * 61 + 29) % 1009
        x, y = k % w, (k * 13) % h
        s = 6 + k % 6
        body += path(f"M{n(x - s)} {n(y)} Q{n(x)} {n(y - s * 0.6)} {n(x + s)} {n(y)}", "none", False,
                     f'stroke="{lighten(SKY[1], 0.45)}" stroke-width="2" stroke-linecap="round" opacity="0.7"')
    return body




def deck():
    """The heart sensor's stage: the patient's bed stands on the deck of the rescue boat, seen from above,
    the bow up the screen and the sea beyond the rails. The bottom of the picture is the screen's bottom, so
    the rails run out of it; the bow shows above the bed's head on tall windows."""
    body = sea(360, 672)
    wood, rail = SAND[1], CORAL
    bow_y, side = 196, 34
    left = f"M{side} 672 L{side} 360 C{side} 260 110 {bow_y + 40} 180 {bow_y}"
    right = f"C250 {bow_y + 40} {360 - side} 260 {360 - side} 360 L{360 - side} 672"
    hull = left + " " + right + " Z"
    body += style.contact_shadow(186, 420, 190, 290, 0.25)
    body += path(hull, rail, False)
    body += shade_of(hull, shade(rail), 4, 4)
    inner = (f"M{side + 16} 672 L{side + 16} 364 C{side + 16} 278 112 {bow_y + 62} 180 {bow_y + 24} "
             f"C248 {bow_y + 62} {344 - side} 278 {344 - side} 364 L{344 - side} 672 Z")
    gid, grad = style.soft_gradient(wood, 0.08)
    body += defs(grad) + path(inner, f"url(#{gid})", False)
    cid = clip(f'<path d="{inner}"/>')
    planks = ""
    for x in range(side + 16 + 26, 344 - side, 26):
        planks += line([(x, bow_y), (x, 680)], 2, shade(wood, 0.12))
    for k, y in enumerate(range(bow_y + 60, 680, 96)):
        x0 = side + 16 + 26 * (1 + k % 3)
        planks += line([(x0, y), (x0 + 26, y)], 2, shade(wood, 0.12))
        planks += line([(x0 + 104, y + 48), (x0 + 130, y + 48)], 2, shade(wood, 0.12))
    body += cid[1] + f'<g clip-path="url(#{cid[0]})">{planks}' + \
        style.pool_of_light(120, 300, 150, 220, WHITE, 0.3) + shade_of(inner, shade(wood, 0.1), -5, -5) + "</g>"
    body += path(hull, "none", 3) + path(inner, "none", 2.5)
    # the rail's gleam on the lit side and the cleats along it
    body += path(f"M{side + 5} 672 L{side + 5} 362 C{side + 5} 270 108 {bow_y + 48} 176 {bow_y + 8}", "none",
                 False, f'stroke="{lighten(rail, 0.45)}" stroke-width="3" stroke-linecap="round" opacity="0.8"')
    for y in (420, 560):
        for x in (side + 8, 352 - side):
            body += rect(x - 4, y - 10, 8, 20, "#B9C4CC", 3, 2)
    # a life ring lying by the stern, in the corner the bed and the monitor leave free
    body += style.contact_shadow(296, 652, 28, 9, 0.3)
    body += ring(292, 630, 22)
    body += rect(176, bow_y + 34, 8, 20, "#B9C4CC", 3, 2)
    return body


def ring(cx, cy, r):
    """A life ring from above: white with four coral bands."""
    body = (f'<path d="M{n(cx)} {n(cy - r)} A{n(r)} {n(r)} 0 1 0 {n(cx)} {n(cy + r)} A{n(r)} {n(r)} 0 1 0 '
            f'{n(cx)} {n(cy - r)} Z M{n(cx)} {n(cy - r * 0.5)} A{n(r * 0.5)} {n(r * 0.5)} 0 1 1 {n(cx)} '
            f'{n(cy + r * 0.5)} A{n(r * 0.5)} {n(r * 0.5)} 0 1 1 {n(cx)} {n(cy - r * 0.5)} Z" fill="{WHITE}" '
            f'fill-rule="evenodd" {style.stroke()}/>')
    band = 2 * math.pi * r * 0.75 / 8
    body += circle(cx, cy, r * 0.75, "none", False,
                   f'stroke="{CORAL}" stroke-width="{n(r * 0.44)}" stroke-dasharray="{n(band)} {n(band)}" '
                   f'stroke-dashoffset="{n(band / 2)}"')
    body += circle(cx, cy, r, "none") + circle(cx, cy, r * 0.5, "none")
    return body + shine(cx - r * 0.55, cy - r * 0.6, r * 0.16, r * 0.09)


write(OUT, F + "boat_bg.svg", svg(360, 672, deck()))
# The open sea of the run: nothing lies under it, so it is the whole water; the stage's water shader makes
# its ripples wobble.
write(OUT, F + "sea_gradient.svg", svg(360, 570, sea(360, 570)))


# ---- land: sand inside the shore line, a rim of wet sand and a line of foam on the water side

def shore_land(w, h, shore, right_edge=True):
    """`shore` runs top to bottom in centred coordinates; the land lies to its right, to the edge."""
    pts = [(x + w / 2, y + h / 2) for x, y in shore]
    edge = smooth(pts)
    close = f" L{n(w + 2)} {n(pts[-1][1])} L{n(w + 2)} {n(pts[0][1])} Z"
    body = path(edge + close, lighten(SKY[0], 0.5), False, 'opacity="0.8" transform="translate(-6 0)"')
    body += path(edge + close, SAND[1], False, 'transform="translate(-2 0)"')
    body += path(edge + close, SAND[0], False, 'transform="translate(3 0)"')
    k = 5
    for i in range(int(h / 30)):
        k = (k * 37 + 11) % 101
        y = 10 + i * 30 + k % 12
        x = w - 20 - k % 40
        body += circle(x, y, 1.8, SAND[2], False, 'opacity="0.6"')
    return body


BEACH_1 = [(-3, -226.5), (-15, -113.5), (-7, -52.5), (30, 40), (70, 137.5), (80, 182.5)]
BEACH_2 = [(-3, -211), (-1, -186), (6, -147), (9, -110), (5, -67), (-13, -10), (-24, 32), (-26, 96), (-19, 144),
           (-6, 183), (-4, 211)]
BEACH_3 = [(8, -152.5), (-6, -90), (-16, -30), (-20, 40), (-14, 100), (-3, 152.5)]
write(OUT, F + "beach_1.svg", svg(160, 453, shore_land(160, 453, BEACH_1)))
write(OUT, F + "beach_2.svg", svg(160, 422, shore_land(160, 422, BEACH_2)))
write(OUT, F + "beach_3.svg", svg(160, 303, shore_land(160, 303, BEACH_3)))
# The end beach's lowest strip: beach 1's shore with a spit of sand bulging out to the left, where the rescued
# patient lies (its feet 51 left of the strip's middle and 96 above it, its head up to the right); it joins
# beach 2 at the top and meets the dock where beach 1 does.
BEACH_END = [(-3, -226.5), (-14, -196), (-46, -164), (-74, -132), (-80, -106), (-68, -84), (-34, -62), (0, -34),
             (30, 40), (70, 137.5), (80, 182.5)]
write(OUT, F + "beach_end.svg", svg(160, 453, shore_land(160, 453, BEACH_END)))


def island():
    pts = [(-20, -98), (35, -95), (72, -55), (78, 10), (55, 70), (5, 98), (-50, 85), (-78, 35), (-75, -40),
           (-50, -85)]
    pts = [(x + 82.5, y + 103) for x, y in pts]
    d = smooth(pts, closed=True)
    body = path(d, lighten(SKY[0], 0.5), False, 'opacity="0.8"')
    body += group(path(d, SAND[1], False), "translate(82.5 103) scale(0.96) translate(-82.5 -103)")
    body += group(path(d, SAND[0], False), "translate(82.5 103) scale(0.9) translate(-82.5 -103)")
    body += group(path(d, GRASS[0], False), "translate(82.5 100) scale(0.55) translate(-82.5 -103)")
    return body


write(OUT, F + "island.svg", svg(165, 206, island()))


# ---- the boat from above, nose up; turning, its cabin leans and spray flies off the outer side

HULL = "M30 3 C44 16 56 34 56 60 L55 104 C55 110 50 114 44 114 H16 C10 114 5 110 5 104 L4 60 C4 34 16 16 30 3 Z"


def boat(turn):
    body = ""
    if turn:
        side = 1 if turn < 0 else -1
        x = 30 + side * 27
        body += circle(x + side * 2, 40, 4, WHITE, False, 'opacity="0.8"')
        body += circle(x + side * 3, 52, 3, WHITE, False, 'opacity="0.7"')
    body += filled(HULL, CORAL, True, 4, 4)
    body += path("M30 12 C40 22 48 36 48 58 L48 100 C48 104 45 106 42 106 H18 C15 106 12 104 12 100 L12 58 "
                 "C12 36 20 22 30 12 Z", WHITE, 2.5)
    dx = -turn * 3
    body += rect(17 + dx, 46, 26, 34, lighten(SKY[0], 0.3), 6, 2.5)
    body += path(plus_path(30 + dx, 63, 8, 3), CORAL, 2)
    body += rect(22, 88, 16, 10, SUNFLOWER, 3, 2)
    body += shine(20, 28, 2.5, 7, 20, 0.7)
    return body


for i, turn in enumerate((0, -1, 1), 1):
    write(OUT, f"{F}boat_{i}.svg", svg(60, 118, boat(turn)))


def wake(k):
    """The foam behind the boat, flickering over five frames."""
    body = ""
    for j in range(7):
        y = 6 + j * 14 + (k * 3) % 14
        spread = 3 + y * 0.08
        r = 4.5 - j * 0.45
        for side in (-1, 1):
            body += circle(13 + side * spread, y, max(1.2, r), WHITE, False, f'opacity="{n(0.9 - j * 0.11)}"')
    return body


for k in range(5):
    write(OUT, f"{F}sprite/boat_trace/boat_trace_boat/frame_{k + 1:03d}.svg", svg(26, 99, wake(k)))


# ---- what floats in the way

def buoy(w, h, colour, stripe):
    body = filled(f"M{n(w / 2)} 3 C{n(w - 3)} 3 {n(w - 3)} 12 {n(w - 3)} 20 V{n(h - 12)} C{n(w - 3)} {n(h - 4)} "
                  f"{n(w / 2 + 4)} {n(h - 3)} {n(w / 2)} {n(h - 3)} C{n(w / 2 - 4)} {n(h - 3)} 3 {n(h - 4)} 3 {n(h - 12)} "
                  f"V20 C3 12 3 3 {n(w / 2)} 3 Z", colour, True, 2, 2)
    for y in (h * 0.35, h * 0.6):
        body += rect(3.5, y, w - 7, 6, stripe, 0, False)
    body += shine(w * 0.35, 12, 2, 4, 0)
    return body


for i, (colour, stripe) in enumerate(((CORAL, WHITE), (SUNFLOWER, CORAL), (MINT, WHITE), (ORANGE, WHITE)), 1):
    write(OUT, f"{F}obstacle_{i}.svg", svg(22, 53, buoy(22, 53, colour, stripe)))

log = filled("M8 16 C20 8 78 6 90 14 C96 20 96 32 90 36 C78 42 20 42 8 34 C2 30 2 20 8 16 Z", SAND[2], True, 3, 3)
log += ellipse(88, 25, 6, 10, SAND[1], 2.5) + line([(20, 20), (70, 18)], 2, shade(SAND[2])) + \
    line([(26, 30), (76, 30)], 2, shade(SAND[2]))
write(OUT, F + "obstacle_5.svg", svg(98, 48, log))


def board(colour):
    d = "M18.5 3 C28 14 33 30 32 44 C31 56 26 62 18.5 63 C11 62 6 56 5 44 C4 30 9 14 18.5 3 Z"
    body = filled(d, colour, True, 3, 2)
    body += line([(18.5, 10), (18.5, 58)], 3, WHITE)
    return body + shine(12, 22, 2, 6, 10)


write(OUT, F + "obstacle_6.svg", svg(37, 66, board(VIOLET)))
write(OUT, F + "obstacle_7.svg", svg(37, 66, board(SUNFLOWER)))

ball = circle(16.5, 17, 14, WHITE, False)
for a, colour in ((0, CORAL), (120, SKY[1]), (240, SUNFLOWER)):
    r0, r1 = math.radians(a), math.radians(a + 60)
    ball += path(f"M16.5 17 L{n(16.5 + 14 * math.cos(r0))} {n(17 + 14 * math.sin(r0))} A14 14 0 0 1 "
                 f"{n(16.5 + 14 * math.cos(r1))} {n(17 + 14 * math.sin(r1))} Z", colour, False)
ball += circle(16.5, 17, 14, "none") + shine(11, 11, 3, 2)
write(OUT, F + "obstacle_8.svg", svg(33, 34, ball))
ring = (f'<path d="M16.5 3 A14 14 0 1 0 16.5 31 A14 14 0 1 0 16.5 3 Z M16.5 10 A7 7 0 1 1 16.5 24 A7 7 0 1 1 '
        f'16.5 10 Z" fill="{CORAL}" fill-rule="evenodd" {style.stroke()}/>')
for a in (45, 135, 225, 315):
    r = math.radians(a)
    ring += line([(16.5 + 7.5 * math.cos(r), 17 + 7.5 * math.sin(r)), (16.5 + 13.5 * math.cos(r),
                                                                       17 + 13.5 * math.sin(r))], 4, WHITE)
write(OUT, F + "obstacle_9.svg", svg(33, 34, ring))
duck = ellipse(15, 20, 12, 10, SUNFLOWER) + circle(20, 11, 7, SUNFLOWER) + poly([(26, 10), (31, 12), (26, 14)],
                                                                                  ORANGE, 2)
duck += circle(21, 9, 1.5, style.TEXT, False) + shine(10, 16, 2.5, 1.5)
write(OUT, F + "obstacle_10.svg", svg(33, 34, duck))


def rock(w, h):
    d = (f"M{n(w * 0.3)} 4 C{n(w * 0.7)} 2 {n(w - 4)} {n(h * 0.3)} {n(w - 4)} {n(h * 0.55)} C{n(w - 5)} {n(h - 6)} "
         f"{n(w * 0.6)} {n(h - 3)} {n(w * 0.4)} {n(h - 4)} C{n(w * 0.15)} {n(h - 5)} 3 {n(h * 0.7)} 4 {n(h * 0.45)} "
         f"C5 {n(h * 0.2)} {n(w * 0.15)} 5 {n(w * 0.3)} 4 Z")
    # a lighter rim on the lit side, so the grey stone stands off the deep blue sea
    return (path(d, ROCK, False) + shade_of(d, shade(ROCK), style.shade_offset(w, 0.12), style.shade_offset(h, 0.12))
            + rim(d, lighten(ROCK, 0.5), 2.5) + path(d, "none") + shine(w * 0.32, h * 0.25, 3, 2))


write(OUT, F + "rock_1.svg", svg(43, 47, rock(43, 47)))
write(OUT, F + "rock_2.svg", svg(46, 56, rock(46, 56)))


# ---- on the beaches, from above

def palm_top(w, h):
    cx, cy = w / 2, h / 2
    body = ""
    for i in range(7):
        a = math.radians(i * 360 / 7 - 90)
        L = min(w, h) * 0.46
        ex, ey = cx + L * math.cos(a), cy + L * math.sin(a)
        px, py = -math.sin(a) * 7, math.cos(a) * 7
        d = (f"M{n(cx)} {n(cy)} Q{n((cx + ex) / 2 + px)} {n((cy + ey) / 2 + py)} {n(ex)} {n(ey)} "
             f"Q{n((cx + ex) / 2 - px)} {n((cy + ey) / 2 - py)} {n(cx)} {n(cy)} Z")
        body += filled(d, GRASS[0] if i % 2 else GRASS[1], True, 1, 1)
    return body + circle(cx, cy, 6, SAND[2])


write(OUT, F + "palm.svg", svg(85, 89, palm_top(85, 89)))
tree = ""
for x, y, r in ((30, 32, 20), (52, 30, 20), (40, 52, 22), (58, 52, 16)):
    tree += circle(x, y, r, GRASS[1])
for x, y, r in ((30, 32, 16), (52, 30, 16), (40, 52, 18), (58, 52, 12)):
    tree += circle(x - 2, y - 2, r, GRASS[0], False)
tree += shine(26, 24, 4, 2.5)
write(OUT, F + "tree.svg", svg(81, 84, tree))

PARASOLS = [CORAL, SUNFLOWER, MINT, VIOLET, ORANGE, SKY[1]]
for i, colour in enumerate(PARASOLS, 1):
    cx, cy, r = 37, 38, 33
    body = style.contact_shadow(cx + 2, cy + 5, r, r, 0.3)
    for k in range(8):
        a0, a1 = math.radians(k * 45), math.radians(k * 45 + 45)
        body += path(f"M{cx} {cy} L{n(cx + r * math.cos(a0))} {n(cy + r * math.sin(a0))} A{r} {r} 0 0 1 "
                     f"{n(cx + r * math.cos(a1))} {n(cy + r * math.sin(a1))} Z", colour if k % 2 else WHITE, False)
    body += circle(cx, cy, r, "none") + circle(cx, cy, 4, shade(colour), 2)
    write(OUT, f"{F}parasol_{i}.svg", svg(74, 81, body))

for i, colour in enumerate((CORAL, SKY[1], SUNFLOWER), 1):
    body = rect(3, 3, 29, 59, colour, 5)
    for y in (14, 26, 38, 50):
        body += rect(3, y, 29, 5, WHITE, 0, False)
    body += rect(3, 3, 29, 59, "none", 5)
    write(OUT, f"{F}towel_{i}.svg", svg(35, 65, body))

house = rect(6, 8, 88, 60, CORAL, 6) + path("M6 38 H94", "none", True) + rect(40, 60, 20, 12, SAND[2], 3, 2.5)
house += path("M10 12 L90 34", "none", False, f'stroke="{lighten(CORAL, 0.3)}" stroke-width="4"')
write(OUT, F + "house.svg", svg(100, 75, house))
dock = rect(4, 4, 77, 50, SAND[2], 5)
for x in range(14, 80, 12):
    dock += line([(x, 6), (x, 52)], 2, shade(SAND[2]))
for x, y in ((8, 8), (76, 8), (8, 50), (76, 50)):
    dock += circle(x, y, 3, shade(SAND[2], 0.3), 1.5)
write(OUT, F + "dock.svg", svg(85, 58, dock))


# ---- the heart monitor of the second stage

# The monitor's case, drawn over its screen (114 x 90 in the middle) with a window onto it; the trace behind
# is cut to that window by mask_screen.
WINDOW = (30, 13.5, 108, 84)


def ekg_case():
    x, y, w, h = WINDOW
    outer = "M19 3H149Q165 3 165 19V92Q165 108 149 108H19Q3 108 3 92V19Q3 3 19 3Z"
    hole = (f"M{n(x + 8)} {n(y)}H{n(x + w - 8)}Q{n(x + w)} {n(y)} {n(x + w)} {n(y + 8)}V{n(y + h - 8)}"
            f"Q{n(x + w)} {n(y + h)} {n(x + w - 8)} {n(y + h)}H{n(x + 8)}Q{n(x)} {n(y + h)} {n(x)} {n(y + h - 8)}"
            f"V{n(y + 8)}Q{n(x)} {n(y)} {n(x + 8)} {n(y)}Z")
    body = path(outer + hole, WALLS[0], 3, 'fill-rule="evenodd"')
    body += path(f"M{n(x + w + 10)} 12V100", "none", False,
                 f'stroke="{shade(WALLS[0], 0.08)}" stroke-width="4" stroke-linecap="round"')
    body += circle(153, 84, 5, MINT, 2) + circle(153, 96, 5, CORAL, 2) + circle(15, 20, 4, WALLS[2], 2)
    return body


def ekg_window_mask(scale_x=1.0, scale_y=1.0):
    x, y, w, h = WINDOW
    inside = rect(x + 2, y + 2, w - 4, h - 4, WHITE, 6, False)
    return rect(0, 0, 168 * scale_x, 111 * scale_y, "#000000", 0, False) + group(
        inside, f"scale({n(scale_x)} {n(scale_y)})")


write(OUT, F + "ekg_frame.svg", svg(168, 111, ekg_case()))
write(OUT, F + "mask_screen.svg", svg(168, 111, ekg_window_mask()))
# On a -hd screen the stage asks for mask_screen-hd.png and scales it 0.35 across and 0.5 down; the game reads
# the "-hd" form of a file at two pixels a unit, so that form holds the window stretched to undo the scale.
write(OUT, F + "mask_screen-hd-hd.svg", svg(960, 444, ekg_window_mask(2 / 0.35, 2 / 0.5)))
for name, lit in (("off", False), ("on", True)):
    face = "#2E5A4C" if lit else "#3F4A48"
    body = rect(2, 2, 110, 86, face, 10, 2.5)
    if lit:
        for x in range(12, 110, 16):
            body += line([(x, 6), (x, 84)], 1, lighten(face, 0.2))
        body += path(heart_path(96, 16, 6), CORAL, False)
    body += shine(14, 10, 6, 2, 0, 0.25)
    write(OUT, f"{F}ekg_{name}.svg", svg(114, 90, body))
write(OUT, F + "ekg_flat_line.svg", svg(22, 18, line([(0, 9), (22, 9)], 2.5, MINT)))
write(OUT, F + "ekg_sinus_line.svg",
      svg(22, 18, line([(0, 10), (6, 10), (8, 3), (11, 16), (13, 10), (22, 10)], 2.5, MINT)))
write(OUT, F + "ekg_cable.svg", svg(94, 30, path("M4 24 C24 4 40 30 58 16 S84 8 90 14", "none", 4)
                                    + path("M4 24 C24 4 40 30 58 16 S84 8 90 14", "none", False,
                                           f'stroke="{WALLS[2]}" stroke-width="2" stroke-linecap="round"')))


def sensor():
    """The heart sensor: a soft round pad with a gel middle and a metal stud (the end that goes on the chest,
    at the left), and its cable running off to the right, to the monitor."""
    cable = "M52 40 C78 40 84 58 108 58 S142 30 166 34 S188 44 198 42"
    body = path(cable, "none", False, f'stroke="{style.OUTLINE}" stroke-width="9" stroke-linecap="round"')
    body += path(cable, "none", False, f'stroke="{WALLS[2]}" stroke-width="4" stroke-linecap="round"')
    body += path(cable, "none", False, f'stroke="{WHITE}" stroke-width="1.5" stroke-linecap="round" '
                 f'opacity="0.7" transform="translate(-0.5 -1)"')
    body += style.contact_shadow(40, 60, 34, 10, 0.25)
    body += shaded_rect(8, 10, 62, 60, 20, WHITE, True, style.shade_offset(62))
    body += path(heart_path(36, 41, 13), lighten(CORAL, 0.2), 2)
    body += shine(22, 20, 5, 3)
    body += rect(60, 33, 22, 14, "#B9C4CC", 6, 2.5)                # the clip on the pad's stud
    body += circle(64, 40, 3, shade("#B9C4CC", 0.25), False)
    return body


write(OUT, F + "ekg_sensor.svg", svg(198, 80, sensor()))


def drop(x, y, size, heading, opacity=1.0):
    """A water drop flying along `heading` (degrees): a round head with a tail back the way it came, clear
    blue with a darker blue edge and a glint, so it reads as water and not as a spot on the skin."""
    s = size
    d = (f"M{n(-2.3 * s)} 0 C{n(-s)} {n(-0.55 * s)} {n(-0.65 * s)} {n(-s)} 0 {n(-s)} "
         f"A{n(s)} {n(s)} 0 1 1 0 {n(s)} C{n(-0.65 * s)} {n(s)} {n(-s)} {n(0.55 * s)} {n(-2.3 * s)} 0 Z")
    body = path(d, lighten(SKY[1], 0.45), False)
    body += path(f"M{n(-0.2 * s)} {n(0.95 * s)} A{n(s)} {n(s)} 0 0 0 {n(s)} 0", "none", False,
                 f'stroke="{SKY[1]}" stroke-width="{n(s * 0.35)}" stroke-linecap="round"')
    body += path(d, "none", False, f'stroke="{SKY[2]}" stroke-width="2" stroke-linejoin="round"')
    body = group(body, f"rotate({n(heading)})")
    # the glint stays top left whichever way the drop flies
    body += ellipse(-s * 0.3, -s * 0.35, s * 0.28, s * 0.18, WHITE, False, 'opacity="0.9"')
    return group(body, f"translate({n(x)} {n(y)})", f'opacity="{n(opacity)}"')


def spit(k):
    """The water the revived patient spits out, seen from above as the patient lies: drops that splash out of
    the mouth (the frame's middle, where the stage puts the sprite) all round, and fade."""
    t = (k + 1) / 15
    body = ""
    for j in range(9):
        a = j * 40 + (j * 29) % 17 - 8
        speed = 55 + (j * 53) % 55         # uneven, so the drops fly as a splash, not as a ring
        size = 11 + (j * 5) % 6
        r = 8 + speed * (1 - (1 - t) ** 2)  # fast out of the mouth, slowing down
        x, y = 124 + r * math.cos(math.radians(a)), 125 + r * math.sin(math.radians(a))
        body += drop(x, y, size * (1 - t * 0.45), a, 1 - t * 0.8)
    return body


for k in range(15):
    write(OUT, f"{F}sprite/new_sprite/water_spit_water/frame_{k + 1:03d}.svg", svg(248, 250, spit(k)))


# ---- the gifts of the third stage and the shadow they stand on

def teddy(w, h):
    cx = w / 2
    body = circle(cx - 20, 20, 10, SAND[2]) + circle(cx + 20, 20, 10, SAND[2])
    body += ellipse(cx, h - 26, 26, 22, SAND[2]) + circle(cx, 36, 24, SAND[2])
    body += ellipse(cx, 44, 10, 7, SAND[0], 2) + circle(cx, 41, 3, style.TEXT, False)
    body += circle(cx - 9, 30, 2.5, style.TEXT, False) + circle(cx + 9, 30, 2.5, style.TEXT, False)
    return body


def toy_boat(w, h):
    return boat_shape(w / 2, h - 8, w - 16)


def kite(w, h):
    cx = w / 2
    body = path(f"M{n(cx)} 4 L{n(w - 6)} 40 L{n(cx)} 80 L6 40 Z", CORAL)
    body += path(f"M{n(cx)} 4 L{n(w - 6)} 40 L{n(cx)} 40 Z", SUNFLOWER, False)
    body += path(f"M{n(cx)} 4 L{n(w - 6)} 40 L{n(cx)} 80 L6 40 Z", "none")
    body += path(f"M{n(cx)} 80 Q{n(cx - 14)} 90 {n(cx)} 96 T{n(cx)} {n(h - 4)}", "none", 2.5)
    return body


def bucket(w, h):
    body = path(f"M20 30 H{n(w - 50)} L{n(w - 58)} {n(h - 6)} H28 Z", SKY[1])
    body += path(f"M24 30 Q{n((w - 30) / 2)} 0 {n(w - 54)} 30", "none", 3)
    body += rect(w - 46, 20, 12, 70, SAND[2], 6) + path(f"M{n(w - 52)} 86 H{n(w - 28)} L{n(w - 34)} {n(h - 6)} "
                                                        f"H{n(w - 46)} Z", CORAL)
    return body


def ball_toy(w, h):
    return shaded_circle(w / 2, h / 2, min(w, h) / 2 - 4, CORAL) + path(
        f"M{n(w / 2 - 30)} {n(h / 2)} Q{n(w / 2)} {n(h / 2 - 22)} {n(w / 2 + 30)} {n(h / 2)}", "none", False,
        f'stroke="{WHITE}" stroke-width="6" stroke-linecap="round"')


def star_toy(w, h):
    return filled(star_path(w / 2, h / 2 + 3, min(w, h) / 2 - 4, min(w, h) / 4 - 2), SUNFLOWER, True, 4, 4)


GIFTS = [(teddy, 113, 83), (ball_toy, 113, 88), (kite, 79, 106), (bucket, 155, 117), (toy_boat, 128, 119),
         (star_toy, 120, 82)]
for i, (draw, w, h) in enumerate(GIFTS, 1):
    write(OUT, f"{F}bp_item{i}.svg", svg(w, h, draw(w, h)))
write(OUT, F + "shadow.svg", svg(130, 83, style.contact_shadow(62, 41.5, 60, 38, 0.4)))

"""The lice stages: the hair strips in every hair colour, the hopping louse, the magnifying glass, the
shampoo bottles closed and opened, their foam, and the little bursts of a caught louse."""

import math
import sys

import style
from figures import is_dark
from scenery import (circle, cloud, defs, ellipse, filled, group, line, linear, louse, n, path, radial, rect,
                     scaled, shaded_circle, shaded_rect, shine, smooth, sparkle_path, star_path, text, write)
from style import CORAL, GRASS, HAIR, MINT, ORANGE, SAND, SKY, SUNFLOWER, VIOLET, WALLS, WHITE, lighten, shade, svg

OUT = sys.argv[1]
F = "images/4_lice/"
LOUSE = "#8A7AD9"
HALO = "#FFF8E8"


# ---- the close-up behind the hair: a warm bathroom wall, drawn for the largest visible area. The fleas fly
# over its middle, so what there is to look at keeps to the sides and stays paler than a flea.

TILE = "#FBEBD9"


def towel(x, y):
    """A towel on a ring, hanging at the left edge."""
    body = circle(x, y, 13, "none", False, f'stroke-width="5" stroke="{lighten(SAND[2], 0.3)}"')
    d = (f"M{n(x - 26)} {n(y + 10)} Q{n(x)} {n(y + 2)} {n(x + 26)} {n(y + 10)} V{n(y + 96)} "
         f"Q{n(x)} {n(y + 90)} {n(x - 26)} {n(y + 96)} Z")
    body += filled(d, lighten(CORAL, 0.45), True, 5, 4)
    for k in (0, 1):
        yy = y + 66 + k * 10
        body += path(f"M{n(x - 24)} {n(yy)} Q{n(x)} {n(yy - 5)} {n(x + 24)} {n(yy)}", "none", False,
                     f'stroke="{WHITE}" stroke-width="4" stroke-linecap="round"')
    return body


def shelf(x, y):
    """A little shelf at the right edge with a rubber duck and a bottle on it."""
    body = ellipse(x + 30, y + 2, 34, 4, style.TEXT, False, 'opacity="0.12"')
    body += shaded_rect(x - 8, y - 6, 78, 10, 4, lighten(SAND[1], 0.2))
    # the duck
    duck = lighten(SUNFLOWER, 0.3)
    body += filled(f"M{n(x + 2)} {n(y - 20)} Q{n(x + 2)} {n(y - 6)} {n(x + 22)} {n(y - 6)} Q{n(x + 38)} {n(y - 6)} "
                   f"{n(x + 36)} {n(y - 22)} Q{n(x + 26)} {n(y - 18)} {n(x + 20)} {n(y - 24)} Z", duck, True, 3, 2)
    body += circle(x + 12, y - 30, 9, duck)
    body += path(f"M{n(x + 4)} {n(y - 31)} L{n(x - 5)} {n(y - 28)} L{n(x + 4)} {n(y - 25)} Z", ORANGE, 2)
    body += circle(x + 10, y - 32, 1.8, style.TEXT, False)
    # the bottle
    body += shaded_rect(x + 46, y - 34, 16, 28, 5, lighten(MINT, 0.35))
    body += rect(x + 50, y - 41, 8, 8, WHITE, 2)
    return body


def backdrop():
    gid, grad = linear([(0, "#FFF4E6"), (0.6, TILE), (1, "#F6DCC4")])
    glow, glow_defs = radial([(0, WHITE, 0.7), (1, WHITE, 0)], 0.5, 0.5, 0.5)
    body = defs(grad, glow_defs) + rect(0, 0, 360, 570, f"url(#{gid})", 0, False)
    # Tiles with soft rounded corners; the grout is only a little darker than the wall.
    for r in range(0, 570, 45):
        for c in range(0, 360, 45):
            body += rect(c + 2, r + 2, 41, 41, lighten(TILE, 0.55), 9, False, 'opacity="0.8"')
    # Light from the top left, falling on the wall.
    body += ellipse(60, 40, 190, 150, f"url(#{glow})", False)
    # A band of mint tiles lower down, where the hair covers most of it.
    body += rect(0, 236, 360, 14, lighten(MINT, 0.55), 0, False)
    body += rect(0, 250, 360, 320, lighten(MINT, 0.72), 0, False)
    body += towel(52, 92)
    body += shelf(286, 150)
    return body


write(OUT, F + "bg.svg", svg(360, 570, backdrop()))


# ---- the hair strips: a band of locks, the same five shapes in every hair colour

def strip(colour, i):
    """Strip i (1 in front, 5 at the back) of 360 x 120: locks along the top, the mass below them."""
    base = shade(colour, 0.05 * (i - 1))
    seed = i * 7
    tops = []
    x = -10 - (i * 13) % 30
    k = 0
    while x < 370:
        wdt = 34 + (seed * (k + 3)) % 14
        tip = 10 + (seed * (k + 5)) % 16
        lean = ((seed + k) % 3 - 1) * 6
        tops.append((x, wdt, tip, lean))
        x += wdt - 6
        k += 1
    d = "M-10 120 L-10 46"
    for x0, wdt, tip, lean in tops:
        d += (f" C{n(x0 + wdt * 0.1)} {n(30)} {n(x0 + wdt * 0.3 + lean)} {n(tip)} {n(x0 + wdt * 0.5 + lean)} {n(tip)}"
              f" C{n(x0 + wdt * 0.7 + lean)} {n(tip)} {n(x0 + wdt * 0.9)} {n(30)} {n(x0 + wdt)} {n(46)}")
    d += " L370 120 Z"
    body = path(d, base, False)
    # the shade: the lower part, where the strip in front casts it
    body += rect(-10, 84, 380, 36, shade(base), 0, False)
    # Strands in a lighter tone, two to a lock on dark hair, so the strips do not melt into one mass.
    dark = is_dark(colour)
    strand = lighten(base, 0.4 if dark else 0.3)
    for x0, wdt, tip, lean in tops:
        for k, dx in enumerate((0.32, 0.62) if dark else (0.32,)):
            body += path(f"M{n(x0 + wdt * dx + lean * 0.6)} {n(tip + 12 + k * 6)} Q{n(x0 + wdt * (dx - 0.04))} 50 "
                         f"{n(x0 + wdt * (dx + 0.04))} {n(74 - k * 8)}", "none", False,
                         f'stroke="{strand}" stroke-width="3" stroke-linecap="round"')
    edge = d.replace(" L370 120 Z", "").replace("M-10 120 L-10 46", "M-10 46")
    if dark:
        # A light rim just inside the locks' edge: the outline alone is lost on black hair.
        body += path(edge, "none", False, f'stroke="{lighten(base, 0.3)}" stroke-width="6" stroke-linejoin="round"')
    body += path(edge, "none", True)
    return body


for letter, colour in HAIR.items():
    for i in range(1, 6):
        write(OUT, f"{F}{letter}_hair_{i}.svg", svg(360, 120, strip(colour, i)))


def halo(cx, cy, s):
    """A pale ring round a louse's body and head: with its dark outline inside it, the louse stands out on
    black hair as on blond."""
    ring = f'stroke="{HALO}" stroke-width="{n(s * 0.5 + 1)}" stroke-linejoin="round"'
    return (ellipse(cx, cy + s * 0.25, s * 0.62, s * 0.7, HALO, False, ring)
            + circle(cx, cy - s * 0.55, s * 0.42, HALO, False, ring))


# ---- the louse hopping: ten frames of one jump, crouched at the first and highest at the tenth

def hop(t):
    """t from 0 (crouched, about to jump) over 5 (the top) back to 9 (landing)."""
    up = math.sin(math.pi * t / 10)
    squash = 1 - 0.16 * (1 - up) ** 3
    dy = -16 * up
    body = ellipse(31.5, 72, 15 - 6 * up, 2.5, style.TEXT, False, 'opacity="0.2"')
    inner = halo(0, 0, 22) + louse(0, 0, 22, LOUSE)
    return body + group(inner, f"translate(31.5 {n(46 + dy + 4 * (1 - squash))}) scale({n(1 + (1 - squash) * 0.5)} "
                               f"{n(squash)})")


for f in range(1, 11):
    t = (f - 1) // 2 if f % 2 else 10 - f // 2
    write(OUT, f"{F}louse/sprite/louse_louse/frame_{f:03d}.svg", svg(63, 75, hop(t)))

write(OUT, F + "home_flea_particle.svg",
      svg(15, 15, group(halo(0, 0, 6) + louse(0, 0, 6, LOUSE), "translate(7.5 8.5)")))


# ---- the magnifying glass lying on the table, its handle to the right

def glass():
    body = path("M96 56 L200 74 A9 9 0 0 1 198 92 L94 74 Z", SAND[2], True)
    body += path("M96 68 L198 86 L196 91 L94 74 Z", shade(SAND[2]), False)
    body += rect(86, 48, 24, 26, style.TEXT, 8, False, 'transform="rotate(10 98 61)"')
    body += path("M6 50 A48 44 0 1 0 102 50 A48 44 0 1 0 6 50 Z M16 50 A38 34 0 1 1 92 50 A38 34 0 1 1 16 50 Z",
                 "#B9C4CC", True, 'fill-rule="evenodd"')
    # the lens is see-through: the louse is found through it
    body += ellipse(54, 50, 38, 34, lighten(SKY[0], 0.6), 3, 'fill-opacity="0.3"')
    body += path("M30 34 Q40 22 56 20", "none", False, 'stroke="#FFFFFF" stroke-width="6" stroke-linecap="round"')
    body += circle(34, 46, 3, WHITE, False)
    return body


write(OUT, F + "magnifying_glass.svg", svg(219, 102, glass()))


# ---- the bursts of a caught louse: confetti, a star, a spark and a white splash

CONFETTI = [LOUSE, lighten(LOUSE, 0.3), SUNFLOWER, MINT]
for i, colour in enumerate(CONFETTI, 1):
    body = rect(3, 2.5, 14, 5, colour, 2.5, 1.5, f'transform="rotate({(i - 2) * 8} 10 5)"')
    write(OUT, f"{F}particles/particle_{i}.svg", svg(20, 10, body))

write(OUT, F + "star.svg", svg(15.5, 14, path(star_path(7.75, 7.4, 6.4, 3), SUNFLOWER, 1.5)))
write(OUT, F + "spark.svg", svg(15.5, 14, path(sparkle_path(7.75, 7, 6.5, 0.22), WHITE, False)
                                + circle(7.75, 7, 1.8, SUNFLOWER, False)))


def splash_frame(k, cx, cy):
    """Stage k (0..4) of a white splash: a ring of dots flying out and fading."""
    t = (k + 1) / 5
    body = ""
    if k < 2:
        body += circle(cx, cy, 8 + 14 * t, WHITE, False, f'opacity="{n(0.9 - 0.3 * k)}"')
    for a in range(8):
        ang = math.radians(a * 45 + 22.5 * (k % 2))
        r = 8 + 20 * t
        body += circle(cx + r * math.cos(ang), cy + r * math.sin(ang), 5.5 * (1 - t * 0.7), WHITE, False,
                       f'opacity="{n(1 - t * 0.6)}"')
    return body


# The splash is cut from one column: its stages lie top to bottom at y 2, 66, 130, 194, 258.
splash = "".join(splash_frame(k, 32, 2 + 64 * k + 30) for k in range(5))
write(OUT, F + "white_splash.svg", svg(62, 318, splash))


# ---- the shampoo bottles: closed on the shelf and opened, upside down, to squeeze on the hair

BOTTLES = [  # colour, closed size, open size, cap height, flip lid (else a screw cap taken off)
    (SUNFLOWER, (74, 122), (74, 141), 24, True),
    (SKY[0], (69, 121), (69, 113), 26, False),
    ("#FF8FB8", (73, 121), (73, 150), 22, True),
    (GRASS[0], (62, 126), (62, 101), 30, False),
    (lighten(VIOLET, 0.35), (66, 121), (66, 157), 24, True),
]


def bottle_body(w, top, bottom, colour, i):
    """The bottle between y top and bottom: rounded shoulders, a label with a bubble on it."""
    x0, x1 = 4, w - 4
    sh = 14
    d = (f"M{n(x0 + 10)} {n(top)} H{n(x1 - 10)} Q{n(x1)} {n(top)} {n(x1)} {n(top + sh)} V{n(bottom - 10)} "
         f"Q{n(x1)} {n(bottom)} {n(x1 - 10)} {n(bottom)} H{n(x0 + 10)} Q{n(x0)} {n(bottom)} {n(x0)} {n(bottom - 10)} "
         f"V{n(top + sh)} Q{n(x0)} {n(top)} {n(x0 + 10)} {n(top)} Z")
    body = filled(d, colour, True, 6, 4)
    ly = top + (bottom - top) * 0.3
    lh = (bottom - top) * 0.42
    body += rect(x0 + 7, ly, w - 22, lh, WHITE, 6, 2.5)
    cx, cy = w / 2 - 0.5, ly + lh / 2
    r = min(w - 30, lh) * 0.28
    body += shaded_circle(cx - r * 0.4, cy + r * 0.2, r, lighten(colour, 0.2), 2, False)
    body += circle(cx + r * 0.9, cy - r * 0.6, r * 0.5, lighten(colour, 0.2), 2)
    body += shine(x0 + 8, top + sh + 6, 2.5, 9, 0, 0.7)
    return body


def closed(colour, w, h, cap_h, flip):
    cap_w = w * 0.5 if flip else w * 0.42
    cx = w / 2
    body = ""
    if flip:
        body += rect(cx - cap_w / 2, 3, cap_w, cap_h, WHITE, 7)
        body += rect(cx + cap_w * 0.1, 3, cap_w * 0.4, cap_h, WALLS[1], 0, False, 'opacity="0.8"')
        body += rect(cx - cap_w / 2, 3, cap_w, cap_h, "none", 7)
        body += line([(cx - cap_w / 2 + 4, 3 + cap_h * 0.4), (cx + cap_w / 2 - 4, 3 + cap_h * 0.4)], 2)
    else:
        body += rect(cx - cap_w / 2, 3, cap_w, cap_h, WHITE, 5)
        for k in range(1, 4):
            body += line([(cx - cap_w / 2 + k * cap_w / 4, 7), (cx - cap_w / 2 + k * cap_w / 4, cap_h - 1)], 2,
                         WALLS[2])
        body += rect(cx - cap_w / 2, 3, cap_w, cap_h, "none", 5)
    return body + bottle_body(w, cap_h, h - 3, colour, 0)


def opened(colour, w, h, body_h, cap_h, flip):
    """Upside down: the bottle on top, the nozzle under it, a drop of shampoo coming."""
    cx = w / 2
    top, bottom = 3, 3 + body_h
    body = bottle_body(w, top, bottom, colour, 0)
    noz_h = 12
    body = rect(cx - 7, bottom - 4, 14, noz_h + 4, WHITE, 4) + body
    y = bottom + noz_h
    if flip:
        lid_w = w * 0.5
        body = rect(cx - lid_w / 2, bottom - 2, lid_w, 8, WHITE, 4) + body
        body += group(rect(0, 0, lid_w, cap_h * 0.6, WHITE, 6)
                      + line([(5, cap_h * 0.3), (lid_w - 5, cap_h * 0.3)], 2),
                      f"translate({n(cx + 6)} {n(bottom + 6)}) rotate(35)")
    drop_y = min(h - 12, y + 8)
    body += path(f"M{n(cx)} {n(y)} C{n(cx + 5)} {n(drop_y - 2)} {n(cx + 6)} {n(drop_y + 4)} {n(cx)} {n(drop_y + 7)} "
                 f"C{n(cx - 6)} {n(drop_y + 4)} {n(cx - 5)} {n(drop_y - 2)} {n(cx)} {n(y)} Z", lighten(colour, 0.4), 2)
    return body


for i, (colour, (w, h), (ow, oh), cap_h, flip) in enumerate(BOTTLES, 1):
    write(OUT, f"{F}shampoo_{i}.svg", svg(w, h, closed(colour, w, h, cap_h, flip)))
    body_h = min(h - cap_h - 6, oh - 3 - 12 - 20)
    write(OUT, f"{F}shampoo_{i}_open.svg", svg(ow, oh, opened(colour, ow, oh, body_h, cap_h, flip)))


# ---- the foam the shampoo makes; white, because the stage tints it to the bottle's colour

write(OUT, "images/particles/bubble_green.svg",
      svg(34.4, 34.4, circle(17.2, 17.2, 14.5, WHITE, 2) + line([(9, 20), (13, 24.5), (20, 26)], 2, WALLS[2])
                 + shine(11.5, 11, 3.5, 2)))
foam = cloud(3, 14, 46, 36, WHITE, 2.5, WALLS[1])
foam += circle(18, 18, 10, WHITE, 2.5) + circle(34, 22, 8, WHITE, 2.5) + circle(26, 48, 7, WHITE, 2.5)
foam += shine(15, 14, 3, 1.8)
write(OUT, "images/particles/foam_green.svg", svg(52, 61, foam))
write(OUT, "images/particles/white_pixel.svg", svg(1, 5, rect(0, 0, 1, 5, WHITE, 0, False)))


# ---- the mask that hides the louse in the hair: it shows above the hair line and hides below it.
# The stage centres it on the louse's group, scales it 0.55 across and 1 down, and hides the louse at
# y 90 and shows it at y 35 of that group, so the line runs at y 50 (150 of the 200 rows), with the black
# border masks need. On a -hd screen the stage asks for bug_mask-hd.png and keeps its own scale, so the
# picture it gets must stand for the same 200 x 200 units: the game reads a "-hd" form of any file at two
# pixels a unit, so the mask is also written, at twice the size, as the -hd form of bug_mask-hd.

def bug_mask():
    edge = [(4, 150)]
    for i in range(9):
        x0 = 4 + i * 192 / 9
        edge.append((x0 + 192 / 18, 140 + (i % 2) * 4))
        edge.append((x0 + 192 / 9, 150))
    d = "M4 4 H196 V150 " + " ".join(f"L{n(x)} {n(y)}" for x, y in reversed(edge)) + " Z"
    return rect(0, 0, 200, 200, "#000000", 0, False) + path(d, WHITE, False)


write(OUT, F + "bug_mask.svg", svg(200, 200, bug_mask()))
write(OUT, F + "bug_mask-hd-hd.svg", svg(400, 400, group(bug_mask(), "scale(2)")))

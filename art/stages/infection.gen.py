"""The infection stages: the friendly syringe and its liquid, the ride down the blood vessel with the
probe, its shots and boosters, red and white cells, tumbling germs and their bursts, and the plasters."""

import math
import sys

import style
from scenery import (circle, defs, ellipse, eyes, filled, germ, group, line, linear, n, path, poly, radial, rect,
                     shaded_circle, shaded_rect, shine, smooth, sparkle_path, star_path, write)
from style import CORAL, GERMS, MINT, ORANGE, SKY, SUNFLOWER, VIOLET, WALLS, WHITE, lighten, shade, svg

OUT = sys.argv[1]
F = "images/5_infection/"
MEDICINE = lighten(SKY[1], 0.2)


# ---- the syringe, in four layers of 27 x 107 that stack on one centre: barrel, plunger, liquid, front.
# The plunger slides down 32 units as the child presses; the liquid fills the barrel's lower part
# (y 48.5 to 83.5 of the picture) and shrinks towards the tip; the tip is round, with no needle.

BARREL = (5, 14, 22, 86)   # outer left, top, right, bottom


def barrel_back():
    x0, y0, x1, y1 = BARREL
    body = rect(x0, y0, x1 - x0, y1 - y0, lighten(SKY[0], 0.75), 5, False)
    return body


def plunger():
    body = rect(8.5, 12, 10, 34, WALLS[2], 2, 2)                 # the rod
    body += rect(2, 3, 23, 7, VIOLET, 3.5)                      # the thumb rest
    body += rect(6.5, 43, 14, 8, shade(VIOLET, 0.25), 3, 2)      # the rubber
    return body


def liquid():
    return rect(0, 0, 14, 35, MEDICINE, 0, False) + rect(9, 0, 5, 35, shade(MEDICINE), 0, False)


def front():
    x0, y0, x1, y1 = BARREL
    body = rect(x0, y0, x1 - x0, y1 - y0, "none", 5)
    body += rect(x0 + 2.5, y0 + 6, 3, y1 - y0 - 14, WHITE, 1.5, False, 'opacity="0.7"')
    for k in range(5):
        yy = 52 + k * 7
        body += line([(x1 - 6, yy), (x1 - 2.5, yy)], 1.5)
    body += rect(0.5, y0 - 1, 26, 6, VIOLET, 3, 2.5)              # the finger grip
    body += rect(9, y1 - 1, 9, 8, WALLS[0], 2, 2.5)                # the nozzle
    body += circle(13.5, y1 + 11, 4.5, MINT, 2.5)                  # the soft round tip
    return body


write(OUT, F + "small_injection_1.svg", svg(27, 107, barrel_back()))
write(OUT, F + "small_injection_2.svg", svg(27, 107, plunger()))
write(OUT, F + "small_injection_3_fill.svg", svg(14, 35, liquid()))
write(OUT, F + "small_injection_4.svg", svg(27, 107, front()))

# The liquid's mask is centred 11.5 below the syringe's centre: white over the inside of the barrel.
mask = rect(0, 0, 30, 50, "#000000", 0, False) + rect(8, 8.5, 14, 35, WHITE, 0, False)
write(OUT, F + "small_injection_mask.svg", svg(30, 50, mask))


# ---- the blood vessel

VESSEL = "#F7B8B0"


def vessel():
    body = rect(0, 0, 360, 672, VESSEL, 0, False)
    k = 7
    for i in range(60):
        k = (k * 53 + 17) % 997
        x, y = k % 360, (k * 7) % 672
        r = 4 + k % 9
        body += circle(x, y, r, lighten(VESSEL, 0.3), False, 'opacity="0.6"')
    return body


def wall(w, right):
    """A soft, bumpy vessel wall; it tiles with its own mirror image, so its ends need not match."""
    pts = []
    for i in range(15):
        y = i * 672 / 14
        x = w * (0.55 + 0.25 * math.sin(i * 1.3))
        pts.append((w - x if right else x, y))
    edge = smooth(pts)
    if right:
        d = f"M{n(w + 2)} 0 L{n(pts[0][0])} 0 " + "L" + edge[1:] + f" L{n(w + 2)} 672 Z"
    else:
        d = f"M-2 0 L{n(pts[0][0])} 0 " + "L" + edge[1:] + " L-2 672 Z"
    body = path(d, shade(CORAL, 0.05), False)
    body += path(edge, "none", False, f'stroke="{shade(CORAL, 0.2)}" stroke-width="3"')
    return body


write(OUT, F + "bg.svg", svg(360, 672, vessel()))
write(OUT, F + "bg_front_l.svg", svg(51, 672, wall(51, False)))
write(OUT, F + "bg_front_r.svg", svg(45, 672, wall(45, True)))


def red_cell():
    body = filled("M20 4 C32 4 37 12 37 20 C37 30 30 37 20 37 C9 37 3 30 3 20 C3 11 9 4 20 4 Z", CORAL, True, 3, 3)
    body += ellipse(21, 21, 9, 8, shade(CORAL, 0.12), False)
    body += shine(11, 11, 3.5, 2)
    return body


write(OUT, F + "red_bloodcell.svg", svg(40, 40, red_cell()))


def probe():
    """The little ship the child steers, nose up, that shoots up the vessel."""
    body = poly([(8, 50), (2, 64), (16, 58)], CORAL) + poly([(42, 50), (48, 64), (34, 58)], CORAL)
    body += filled("M25 4 C36 12 40 28 40 44 C40 56 34 64 25 64 C16 64 10 56 10 44 C10 28 14 12 25 4 Z", WHITE,
                   True, 4, 2)
    body += circle(25, 32, 8, SKY[0], 2.5) + shine(22.5, 29.5, 2.5, 1.5)
    body += rect(20, 62, 10, 6, SUNFLOWER, 3, 2.5)
    body += line([(18, 48), (32, 48)], 2.5, CORAL)
    return body


write(OUT, F + "probe.svg", svg(50, 70, probe()))


def glow_dot(size, colour, core=WHITE):
    c = size / 2
    gid, g = radial([(0, core, 1), (0.45, colour, 0.8), (1, colour, 0)])
    return defs(g) + circle(c, c, c, f"url(#{gid})", False)


write(OUT, F + "shoot_particle.svg", svg(19, 19, glow_dot(19, SUNFLOWER) + circle(9.5, 9.5, 4, WHITE, False)))
write(OUT, F + "booster_glow.svg", svg(42, 42, glow_dot(42, SUNFLOWER, lighten(SUNFLOWER, 0.6))))


def badge(icon):
    return shaded_circle(18.5, 18.5, 15.5, SUNFLOWER, 2.5, True) + icon


three = "".join(circle(x, y, 3.4, CORAL, 2) for x, y in ((18.5, 11), (11.5, 22), (25.5, 22)))
bolt = poly([(21, 7), (11, 20), (18, 20), (15, 30), (26, 16), (19, 16)], WHITE, 2)
write(OUT, F + "booster_3.svg", svg(37, 37, badge(three)))
write(OUT, F + "booster_fast.svg", svg(37, 37, badge(bolt)))

for name, colour in (("blue", GERMS["blue"]), ("cyan", lighten(MINT, 0.35)), ("orange", GERMS["orange"]),
                     ("white", WHITE), ("yellow", SUNFLOWER)):
    write(OUT, f"{F}particles/particle_{name}.svg", svg(6, 6, circle(3, 3, 2.4, colour, 1.2)))
write(OUT, F + "particles/particle_eye.svg",
      svg(12, 12, circle(6, 6, 4.8, WHITE, 1.5) + circle(7, 7, 2.2, style.TEXT, False) + circle(6.3, 6.2, 0.7,
                                                                                                   WHITE, False)))


# ---- the germs tumbling: one drawing turned an eighth further each frame

TUMBLERS = {"blue": GERMS["blue"], "cyan": lighten(MINT, 0.35), "orange": GERMS["orange"], "yellow": SUNFLOWER}
for name, colour in TUMBLERS.items():
    for f in range(8):
        body = germ(33.5, 31, 20, colour, turn=f * 45)
        write(OUT, f"{F}sprites/{name}/{name}_{name}/frame_{f + 1:03d}.svg", svg(67, 62, body))


# ---- the white blood cell, a friend who carries a booster: frame 9 still, 1-4 its mouth, 5-8 a blink

def white_cell(mouth=0.0, lids=0.0):
    body = filled("M21.5 3 C32 3 40 10 40 21 C40 31 32 39 21.5 39 C11 39 3 31 3 21 C3 10 11 3 21.5 3 Z",
                  WHITE, True, 3, 3)
    body += circle(33, 10, 5, WHITE, 2.5)
    if lids > 0.5:
        body += line([(13, 17), (18, 17)], 2.5) + line([(25, 17), (30, 17)], 2.5)
    else:
        body += eyes(21.5, 17, 6, 3.4)
    h = 2 + 6 * mouth
    body += path(f"M15 26 Q21.5 {n(26 + h)} 28 26 Z", CORAL, 2)
    body += ellipse(11, 24, 3, 2, CORAL, False, 'opacity="0.35"') + ellipse(32, 24, 3, 2, CORAL, False,
                                                                              'opacity="0.35"')
    return body


frames = [white_cell(0.3), white_cell(0.7), white_cell(1.0), white_cell(0.5),
          white_cell(lids=0.3), white_cell(lids=1), white_cell(lids=1), white_cell(lids=0.3), white_cell()]
for i, body in enumerate(frames, 1):
    write(OUT, f"{F}sprites/white/white_blood_cell_white_blood_cell/frame_{i:03d}.svg", svg(43, 42, body))


# ---- the plasters on the shelf, one a colour, and the shadow they stand on

PLASTERS = {"blue": SKY[1], "orange": ORANGE, "pink": GERMS["pink"], "purple": GERMS["purple"], "red": CORAL}
for name, colour in PLASTERS.items():
    body = filled("M14.5 3 C21 3 26 6 26 12 V29 C26 35 21 38 14.5 38 C8 38 3 35 3 29 V12 C3 6 8 3 14.5 3 Z",
                  colour, True, 3, 2)
    body += rect(7.5, 13, 14, 15, WHITE, 3, 2)
    for x, y in ((8, 8), (19, 8), (8, 33), (19, 33)):
        body += circle(x + 1, y, 1, shade(colour, 0.25), False)
    body += shine(7, 8, 1.5, 3, 0, 0.6)
    write(OUT, f"{F}gaze_{name}.svg", svg(29, 41, body))

write(OUT, F + "shadow.svg", svg(59, 33, ellipse(29.5, 16.5, 27, 12, style.TEXT, False, 'opacity="0.22"')))

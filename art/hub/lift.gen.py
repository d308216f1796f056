"""The lift: its sliding doors with a heart that is whole when they meet, the cabin the patient rides in,
the shaft above it with the floor display, the piston under it and the landing in front."""

import sys

import style
from scenery import (circle, defs, ellipse, filled, heart_path, line, linear, n, path, poly, rect, shade_of,
                     shaded_rect, shine, text, write)
from style import CORAL, MINT, SAND, SKY, SUNFLOWER, VIOLET, WALLS, WHITE, lighten, shade, svg

OUT = sys.argv[1]
F = "images/reception/lift/"
METAL = "#B9C4CC"
WALL = lighten(VIOLET, 0.78)


def shaft():
    """Screen y is picture y - 97 and screen x picture x - 20; the cabin covers it from screen y 165,
    so what shows is the ceiling of the lift with its lamps and, in the middle, the floor display."""
    y = lambda sy: sy + 97
    body = rect(0, 0, 360, 520, WALL, 0, False)
    for x in range(30, 360, 60):
        body += rect(x, 0, 3, 520, shade(WALL, 0.06), 0, False)
    body += rect(0, y(-60), 360, y(12) - y(-60), lighten(WALL, 0.4), 0, False)
    body += rect(0, y(12), 360, 6, shade(WALL, 0.1), 0, False)
    for x in (60, 180, 300):
        gid, g = linear([(0, "#FFF6C8", 0.9), (1, "#FFF6C8", 0)])
        body += defs(g) + path(f"M{x - 26} {n(y(4))} H{x + 26} L{x + 44} {n(y(70))} H{x - 44} Z", f"url(#{gid})",
                               False)
        body += rect(x - 26, y(-4), 52, 10, "#FFF6C8", 5, 2.5)
    # the floor display: a dark panel with the two arrows and the floor the lift is at
    body += rect(120, y(40), 120, 52, "#4A4058", 12)
    body += rect(128, y(47), 104, 38, "#2F2838", 8, False)
    body += poly([(148, y(72)), (158, y(56)), (168, y(72))], SUNFLOWER, 2)
    body += poly([(192, y(60)), (202, y(76)), (212, y(60))], lighten(SUNFLOWER, 0.3), 2, 'opacity="0.45"')
    body += circle(180, y(66), 4, MINT, False)
    body += shine(134, y(46), 5, 2, 0, 0.35)
    return body


write(OUT, F + "lift_1.svg", svg(360, 520, shaft()))


def pole():
    """The piston under the cabin; the same picture is stretched into the strip above the cabin."""
    body = rect(18, -10, 44, 570, METAL, 0, False)
    body += rect(44, -10, 18, 570, shade(METAL), 0, False)
    body += rect(24, -10, 6, 570, lighten(METAL, 0.6), 0, False)
    body += line([(18, -10), (18, 560)], 3) + line([(62, -10), (62, 560)], 3)
    return body


write(OUT, F + "lift_2.svg", svg(80, 550, pole()))
write(OUT, F + "lifr_2_shadow.svg",
      svg(80, 35, ellipse(40, 4, 38, 18, style.TEXT, False, 'opacity="0.35"')
          + ellipse(40, 2, 30, 10, style.TEXT, False, 'opacity="0.25"')))


def cabin():
    """The inside of the cabin below the ceiling: the back wall with a handrail and the floor. Screen y is
    picture y + 165; the patient stands at screen y 405 and a bed's wheels rest at 363."""
    floor_top = 196
    body = rect(0, -4, 360, floor_top + 4, WALL, 0, False)
    for x in range(30, 360, 60):
        body += rect(x, 0, 3, floor_top, shade(WALL, 0.06), 0, False)
    body += rect(0, 0, 360, 6, shade(WALL, 0.1), 0, False)
    # the mirror-bright middle panel and the rail
    body += rect(100, 14, 160, 150, lighten(SKY[0], 0.55), 14, 3)
    body += path("M118 30 L160 30 L124 90 Z", WHITE, False, 'opacity="0.6"')
    body += path("M232 120 L244 100 L244 134 Z", WHITE, False, 'opacity="0.5"')
    body += rect(-6, 112, 372, 12, METAL, 6)
    body += rect(-6, 118, 372, 6, shade(METAL), 3, False)
    body += rect(-6, 112, 372, 12, "none", 6)
    body += rect(0, floor_top - 14, 360, 14, shade(WALL, 0.12), 0, False)
    # the floor, seen a little from above
    body += rect(0, floor_top, 360, 288 - floor_top, SAND[1], 0, False)
    for i in range(1, 5):
        yy = floor_top + i * 18
        body += rect(0, yy, 360, 2, shade(SAND[1], 0.08), 0, False)
    return body


write(OUT, F + "lift_3.svg", svg(360, 288, cabin()))


def landing():
    """In front of the lift: the metal sill the doors run in and the tiles of the corridor."""
    body = rect(0, 0, 360, 160, WALLS[3], 0, False)
    for i in range(1, 5):
        body += rect(0, 16 + i * 30, 360, 2, shade(WALLS[3], 0.06), 0, False)
    for i in range(-4, 6):
        x0 = 180 + i * 60
        body += line([(x0, 16), (180 + (x0 - 180) * 1.5, 160)], 2, shade(WALLS[3], 0.06))
    body += rect(-4, 0, 368, 16, METAL, 0, False)
    body += rect(-4, 10, 368, 6, shade(METAL), 0, False)
    body += line([(-4, 16), (364, 16)], 3)
    body += line([(30, 6), (330, 6)], 2, shade(METAL, 0.25))
    return body


write(OUT, F + "lift_4.svg", svg(360, 160, landing()))


def door(left):
    """One half of the doors, 180 x 496; `left` is the half whose inner edge is its right side.
    A heart sits across the middle, so it is whole only when the doors are shut."""
    face = lighten(MINT, 0.55)
    body = rect(-10, 3, 200, 490, face, 0, False)
    inner = 180 if left else 0
    outer = 0 if left else 180
    # the shade along the inner edge and the bottom, a gleam near the outer side
    body += rect(166, 3, 14, 490, shade(face), 0, False)
    body += rect(-10, 470, 200, 23, shade(face), 0, False)
    gx = 40 if left else 110
    body += rect(gx, 30, 12, 400, WHITE, 6, False, 'opacity="0.55"')
    body += rect(gx + 20, 30, 5, 400, WHITE, 2.5, False, 'opacity="0.45"')
    # the heart, cut in two along the meeting edge
    hx = 180 if left else 0
    body += (f'<clipPath id="half"><rect x="0" y="0" width="180" height="496"/></clipPath>'
             f'<g clip-path="url(#half)">')
    body += filled(heart_path(hx, 250, 40), CORAL, True, 4, 4)
    if left:
        body += shine(hx - 22, 232, 6, 3.5)
    body += "</g>"
    body += line([(-10, 3), (190, 3)], 3) + line([(-10, 493), (190, 493)], 3)
    body += line([(inner, 3), (inner, 493)], 3)
    return body


write(OUT, F + "lift_door_1.svg", svg(180, 496, door(True)))
write(OUT, F + "lift_door_2.svg", svg(180, 496, door(False)))

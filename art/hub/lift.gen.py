"""The lift: its sliding doors with a heart that is whole when they meet, the cabin the patient rides in,
the shaft above it with the floor display, the piston under it and the landing in front."""

import sys

import style
from scenery import (circle, defs, ellipse, filled, heart_path, line, linear, n, path, poly, rect, shade_of,
                     shaded_circle, shaded_rect, shine, text, write)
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
      svg(80, 35, style.contact_shadow(38, 5, 37, 18, 0.5)))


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


# Closed, the doors fill the screen from side to side (the left one's picture x is screen x + 20, the right
# one's screen x - 160) and their tops run off it above screen y -12, so the lift's frame, its row of floor
# lamps and its call buttons are drawn on them, where they show.
LAMPS_Y = 108
LAMPS = (112, 136, 184, 208)


def door(left):
    """One half of the doors, 180 x 496; `left` is the half whose inner edge is its right side.
    A heart sits across the middle, so it is whole only when the doors are shut."""
    face = lighten(MINT, 0.55)
    to_picture = (lambda sx: sx + 20) if left else (lambda sx: sx - 160)
    gid, grad = style.soft_gradient(face, 0.06, "across" if left else "diagonal")
    body = defs(grad) + rect(-10, 3, 200, 490, f"url(#{gid})", 0, False)
    inner = 180 if left else 0
    # the shade along the inner edge and the bottom, a gleam near the outer side
    body += rect(166, 3, 14, 490, shade(face), 0, False)
    body += rect(-10, 470, 200, 23, shade(face), 0, False)
    gx = 40 if left else 110
    body += rect(gx, 150, 12, 290, WHITE, 6, False, 'opacity="0.55"')
    body += rect(gx + 20, 150, 5, 290, WHITE, 2.5, False, 'opacity="0.45"')
    # the frame's head across the top, with the floor lamps, one lit
    top = LAMPS_Y - 22
    body += rect(-10, 3, 200, top - 3 + 44, shade(face, 0.2), 0, False)
    body += rect(-10, top, 200, 44, METAL, 0, False)
    body += rect(-10, top + 36, 200, 8, shade(METAL), 0, False)
    body += line([(-10, top), (190, top)], 3) + line([(-10, top + 44), (190, top + 44)], 3)
    for k, sx in enumerate(LAMPS):
        px = to_picture(sx)
        if -12 < px < 192:
            lit = k == 1
            if lit:
                body += style.pool_of_light(px, LAMPS_Y, 20, 18, "#FFF1A0", 0.9)
            body += circle(px, LAMPS_Y, 8, SUNFLOWER if lit else shade(METAL, 0.15), 2.5)
            if lit:
                body += shine(px - 3, LAMPS_Y - 3, 2.2, 1.4)
    # a raised panel below the head, its bevel lit from the top left
    px0, px1 = (14, 166) if left else (14, 166)
    panel = f"M{px0 + 10} {top + 62} H{px1 - 10} Q{px1} {top + 62} {px1} {top + 72} V446 Q{px1} 456 {px1 - 10} 456 " \
            f"H{px0 + 10} Q{px0} 456 {px0} 446 V{top + 72} Q{px0} {top + 62} {px0 + 10} {top + 62} Z"
    body += path(panel, "none", False, f'stroke="{shade(face, 0.12)}" stroke-width="5"')
    body += path(panel, "none", False, f'stroke="{WHITE}" stroke-width="2" opacity="0.8" '
                 f'transform="translate(-2.5 -2.5)"')
    if not left:
        # the call buttons, on the right at a child's reach
        bx, by = to_picture(296), 318
        body += style.contact_shadow(bx + 3, by + 4, 16, 34, 0.25)
        body += rect(bx - 13, by - 30, 26, 60, METAL, 8)
        for dy, up in ((-13, True), (13, False)):
            body += shaded_circle(bx, by + dy, 8, SUNFLOWER if up else WALLS[0], 2, False)
            tip = -4 if up else 4
            body += poly([(bx - 3.5, by + dy - tip * 0.6), (bx + 3.5, by + dy - tip * 0.6), (bx, by + dy + tip * 0.8)],
                         style.TEXT, False)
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

"""The reception: the sea outside, the wall with its glass doors and windows, the desk, the bed, the
laptop and the radio with their ringing frames, the seagull, clouds, leaves and the patient counter."""

import math
import sys

import seaside
import style
from scenery import (boat_shape, circle, cloud, defs, ellipse, filled, fit, group, heart_path, line, linear, n,
                     path, plus_path, poly, radial, rect, scaled, shade_of, shaded_circle, shaded_rect, shine, smooth,
                     text, write)
from style import CORAL, GRASS, MINT, ORANGE, SAND, SKY, SUNFLOWER, VIOLET, WALLS, WHITE, lighten, shade, svg

OUT = sys.argv[1]
F = "images/reception/"

# Screen y of the pictures' tops (the code centres them): bg_1 at 30.5, bg_2 at -100, bg_3 at 283;
# screen x is picture x - 20 for the 360-wide ones.
TOP1, TOP2, TOP3 = 30.5, -100, 283
HORIZON = 92        # screen y of the sea's far edge, seen through the doors and windows
DOOR_TOP, DOOR_BOTTOM = -44, 238
DOOR_LEFT, DOOR_RIGHT = 62, 258
FLOOR = 238


def bg_sky():
    gid, g = linear([(0, SKY[1]), (0.6, SKY[0]), (1, lighten(SKY[0], 0.5))])
    return defs(g) + rect(0, 0, 360, 570, f"url(#{gid})", 0, False)


write(OUT, F + "bg_sky.svg", svg(360, 570, bg_sky()))


def bg_1():
    """Outside: the sea from the horizon, a strip of beach, a path to the door; the sky is left open."""
    y = lambda sy: sy - TOP1
    body = seaside.sea(0, y(HORIZON), 360, 80, True, 5)
    body += path(f"M0 {n(y(HORIZON) - 10)} Q60 {n(y(HORIZON) - 22)} 120 {n(y(HORIZON))} H0 Z", GRASS[1], False)
    body += path(smooth([(-4, y(168)), (90, y(160)), (200, y(164)), (364, y(156))]) +
                 f" L364 249 L-4 249 Z", SAND[0], False)
    body += path(smooth([(-4, y(168)), (90, y(160)), (200, y(164)), (364, y(156))]), "none", False,
                 f'stroke="{WHITE}" stroke-width="4" stroke-linecap="round" opacity="0.8"')
    body += path(f"M150 {n(y(170))} H210 L250 249 H110 Z", WALLS[3], False)
    body += seaside.palm(62, y(232), 92, 1)
    body += seaside.palm(300, y(236), 80, -1)
    body += seaside.lighthouse(334, y(HORIZON) + 2, 44)
    return body


write(OUT, F + "bg_1.svg", svg(360, 249, bg_1()))


def bg_2():
    """The wall around the doorway and the two arched windows, and the floor in front of them."""
    y = lambda sy: sy - TOP2
    x = lambda sx: sx + 20
    holes = (f"M{n(x(DOOR_LEFT))} {n(y(DOOR_TOP))} H{n(x(DOOR_RIGHT))} V{n(y(DOOR_BOTTOM))} "
             f"H{n(x(DOOR_LEFT))} Z")
    windows = []
    for wx in (4, 274):
        windows.append(f"M{n(x(wx))} {n(y(180))} V{n(y(52))} A21 21 0 0 1 {n(x(wx + 42))} {n(y(52))} "
                       f"V{n(y(180))} Z")
    wall = f"M0 0 H360 V{n(y(FLOOR))} H0 Z " + holes + " " + " ".join(windows)
    gid, grad = style.soft_gradient(WALLS[3], 0.05)
    body = defs(grad) + path(wall, f"url(#{gid})", False, 'fill-rule="evenodd"')
    # the lower wall: a mint band at hand height, with a darker skirting
    lower = f"M0 {n(y(176))} H360 V{n(y(FLOOR))} H0 Z"
    cid = "wallclip"
    body += defs(f'<clipPath id="{cid}"><path d="{wall}" clip-rule="evenodd"/></clipPath>')
    body += f'<g clip-path="url(#{cid})">'
    body += path(lower, WALLS[1], False)
    body += rect(0, y(176), 360, 6, MINT, 0, False)
    body += rect(0, y(FLOOR) - 8, 360, 8, WALLS[2], 0, False)
    # warm stripes on the upper wall and the light from the top left
    for sx in range(-10, 380, 28):
        body += rect(sx, 0, 10, y(176), lighten(WALLS[3], 0.35), 0, False, 'opacity="0.5"')
    body += style.pool_of_light(x(0), y(20), 150, 160, WHITE, 0.45)
    body += "</g>"
    # the door frame and the window frames
    body += path(f"M{n(x(DOOR_LEFT) - 8)} {n(y(DOOR_BOTTOM))} V{n(y(DOOR_TOP) - 8)} H{n(x(DOOR_RIGHT) + 8)} "
                 f"V{n(y(DOOR_BOTTOM))}", "none", False, f'stroke="{MINT}" stroke-width="12"')
    for wx in (4, 274):
        body += path(f"M{n(x(wx) - 4)} {n(y(182))} V{n(y(52))} A25 25 0 0 1 {n(x(wx + 42) + 4)} {n(y(52))} "
                     f"V{n(y(182))}", "none", False, f'stroke="{WHITE}" stroke-width="8"')
        body += rect(x(wx) - 8, y(180), 58, 8, WALLS[2], 4, False)
        body += line([(x(wx + 21), y(34)), (x(wx + 21), y(180))], 4, WHITE)
    # the floor: warm tiles leading to the desk
    fy = y(FLOOR)
    body += rect(0, fy, 360, 410 - fy, WALLS[0], 0, False)
    for i in range(1, 4):
        yy = fy + i * (410 - fy) / 4
        body += rect(0, yy, 360, 1.5, WALLS[3], 0, False)
    for i in range(-6, 8):
        x0 = 180 + i * 40
        body += line([(x0, fy), (180 + (x0 - 180) * 1.6, 410)], 1.5, WALLS[3])
    # the sunlight that comes in through the glass doors and lies on the floor
    gid, grad = linear([(0, "#FFF6D8", 0.75), (1, "#FFF6D8", 0)])
    body += defs(grad) + path(f"M{n(x(DOOR_LEFT))} {n(fy)} H{n(x(DOOR_RIGHT))} L{n(x(DOOR_RIGHT) + 60)} 410 "
                              f"H{n(x(DOOR_LEFT) + 10)} Z", f"url(#{gid})", False)
    body += rect(x(DOOR_LEFT) + 20, fy + 6, DOOR_RIGHT - DOOR_LEFT - 40, 18, lighten(MINT, 0.2), 9, False)
    body += rect(x(DOOR_LEFT) + 26, fy + 10, DOOR_RIGHT - DOOR_LEFT - 52, 10, MINT, 5, False)
    body += plant(x(24), fy + 2)
    body += clock(x(296), y(8), 15)
    return body


def plant(cx, base):
    """A potted palm by the door, standing on the floor, for the eye rather than the finger."""
    body = style.contact_shadow(cx + 2, base, 22, 5, 0.35)
    for ang, length in ((-150, 40), (-118, 46), (-90, 50), (-62, 46), (-30, 40)):
        a = math.radians(ang)
        tip = (cx + length * math.cos(a), base - 30 + length * math.sin(a))
        mid = (cx + length * 0.5 * math.cos(a) - 5, base - 30 + length * 0.5 * math.sin(a) - 6)
        d = (f"M{n(cx)} {n(base - 30)} Q{n(mid[0] - 6)} {n(mid[1])} {n(tip[0])} {n(tip[1])} "
             f"Q{n(mid[0] + 8)} {n(mid[1] + 8)} {n(cx)} {n(base - 30)} Z")
        body += filled(d, GRASS[0] if ang % 60 else GRASS[1], True, 0, -3)
    pot = f"M{n(cx - 16)} {n(base - 32)} H{n(cx + 16)} L{n(cx + 12)} {n(base)} H{n(cx - 12)} Z"
    body += filled(pot, CORAL, True, 4, 0)
    body += rect(cx - 18, base - 36, 36, 7, shade(CORAL, 0.05), 3.5)
    return body


def clock(cx, cy, r):
    body = style.contact_shadow(cx + 3, cy + 4, r * 1.05, r, 0.2)
    body += shaded_circle(cx, cy, r, MINT, True, False)
    body += circle(cx, cy, r * 0.74, WHITE, 2)
    for k in range(4):
        a = math.radians(k * 90)
        body += line([(cx + r * 0.56 * math.cos(a), cy + r * 0.56 * math.sin(a)),
                      (cx + r * 0.66 * math.cos(a), cy + r * 0.66 * math.sin(a))], 2)
    body += line([(cx, cy), (cx, cy - r * 0.5)], 2.5) + line([(cx, cy), (cx + r * 0.34, cy + r * 0.1)], 2.5)
    return body + shine(cx - r * 0.5, cy - r * 0.55, r * 0.15, r * 0.09)


write(OUT, F + "bg_2.svg", svg(360, 410, bg_2()))


def door(handle_left):
    """One glass door panel: a white frame, see-through glass with a gleam, a handle bar by the middle."""
    glass = "M15 15 H98 V270 H15 Z"
    body = (f'<path d="M3 11 A8 8 0 0 1 11 3 H102 A8 8 0 0 1 110 11 V274 A8 8 0 0 1 102 282 H11 A8 8 0 0 1 3 274 Z '
            f'{glass}" fill="{WHITE}" fill-rule="evenodd"/>')
    body += path(glass, lighten(SKY[0], 0.4), False, 'opacity="0.28"')
    body += path("M26 40 L48 24 L48 44 L26 60 Z", WHITE, False, 'opacity="0.5"')
    body += path("M26 72 L60 48 L60 56 L26 80 Z", WHITE, False, 'opacity="0.4"')
    body += rect(3, 240, 107, 42, WALLS[1], 0, False)
    body += rect(3, 3, 107, 279, "none", 8)
    body += rect(15, 15, 83, 225, "none", 3, 2.5)
    hx = 22 if handle_left else 91
    body += rect(hx - 4, 110, 8, 64, MINT, 4)
    body += shine(hx - 1, 120, 1.4, 5, 0)
    return body


# bg_door_1 is the panel left of the middle, bg_door_2 the one right of it; the handles meet there.
write(OUT, F + "bg_door_1.svg", svg(113, 285, door(False)))
write(OUT, F + "bg_door_2.svg", svg(113, 285, door(True)))


def bg_3():
    """The desk front across the whole width; its top is where the laptop and the radio stand."""
    body = seaside.desk(294, 12, 160)
    body += rect(0, 220, 360, 10, MINT, 0, False)
    body += rect(0, 230, 360, 64, shade(lighten(MINT, 0.55), 0.1), 0, False)
    return body


write(OUT, F + "bg_3.svg", svg(360, 294, bg_3()))


def bed():
    """A hospital bed from the side, the pillow at the right where the patient's head lies."""
    metal = "#B9C4CC"
    body = ""
    for x in (40, 230):
        body += rect(x - 4, 96, 9, 58, metal) + circle(x, 162, 9, style.TEXT) + circle(x, 162, 3.5, metal, False)
    body += rect(20, 92, 236, 14, metal, 6)
    body += rect(20, 100, 236, 6, shade(metal), 3, False)
    body += rect(20, 92, 236, 14, "none", 6)
    body += rect(250, 22, 14, 92, metal, 7)                    # the head end
    body += rect(8, 54, 12, 58, metal, 6)                      # the foot end
    body += rect(16, 60, 240, 36, WHITE, 14)                   # the mattress
    body += rect(16, 82, 240, 14, WALLS[1], 7, False)
    body += rect(16, 60, 240, 36, "none", 14)
    body += path("M16 74 C40 56 150 54 170 66 L176 96 H30 A14 14 0 0 1 16 82 Z", lighten(SKY[0], 0.2), True)
    body += path("M30 88 C70 84 140 84 174 90 L176 96 H30 Z", shade(lighten(SKY[0], 0.2)), False)
    body += ellipse(222, 56, 34, 14, WHITE) + ellipse(228, 62, 24, 7, WALLS[1], False)
    body += ellipse(222, 56, 34, 14, "none")
    return body


write(OUT, F + "bg_bed_1.svg", svg(275, 175, bed()))


# ---- the cured-patient counter

frame = shaded_rect(2, 2, 136, 26, 9, MINT, True, 4)
write(OUT, F + "bg_counter_1-2.svg", svg(140, 30, frame))
# The digits 0 to 9 in one column of 18 x 22 tiles, as the counter cuts them.
digits = ""
for d in range(10):
    y0 = 22 * d
    digits += rect(1.5, y0 + 1.5, 15, 19, WHITE, 4, 2) + rect(1.5, y0 + 11, 15, 1, WALLS[2], 0, False)
    digits += text(9, y0 + 17, str(d), 14)
write(OUT, F + "counter_numbers.svg", svg(18, 220, digits))


# ---- clouds, leaves and the raindrop

for i, (w, h) in enumerate(((91, 20), (95, 29), (108, 29)), 1):
    write(OUT, f"{F}cloud_{i}.svg", svg(w, h, cloud(2, 1, w - 4, h - 3, WHITE, False, lighten(SKY[0], 0.3))))


def leaf(w, h, colour, turn):
    cx, cy = w / 2, h / 2
    L, W = min(w, h) * 0.44 * max(w, h) / min(w, h) * 0.95, min(w, h) * 0.34
    d = (f"M{n(cx)} {n(cy - L)} C{n(cx + W * 1.4)} {n(cy - L * 0.4)} {n(cx + W * 1.1)} {n(cy + L * 0.6)} "
         f"{n(cx)} {n(cy + L * 0.82)} C{n(cx - W * 1.1)} {n(cy + L * 0.6)} {n(cx - W * 1.4)} {n(cy - L * 0.4)} "
         f"{n(cx)} {n(cy - L)} Z")
    body = filled(d, colour, True, 3, 2)
    body += line([(cx, cy + L), (cx, cy - L * 0.6)], 2.5)
    return group(body, f"rotate({n(turn)} {n(cx)} {n(cy)})")


LEAVES = [(93, 80, GRASS[0], 40), (40, 52, SUNFLOWER, 10), (40, 40, ORANGE, 45), (30, 51, GRASS[1], -8)]
for i, (w, h, colour, turn) in enumerate(LEAVES, 1):
    body = leaf(w, h, colour, turn) if w < 90 else (leaf(w * 0.5, h, colour, -20)
                                                     + group(leaf(w * 0.5, h, GRASS[1], 30), f"translate({n(w * 0.5)} 0)"))
    write(OUT, f"{F}background_leaf_{i}.svg", svg(w, h, body))

drop = path("M4 1 C6 5 7.5 7.5 7.5 9.5 A3.5 3.5 0 0 1 0.5 9.5 C0.5 7.5 2 5 4 1 Z", lighten(SKY[1], 0.3), False,
            'opacity="0.9"')
write(OUT, F + "c_mouth_particle_2-1.svg", svg(8, 13, drop))


# ---- the laptop: frame 1 off, frames 2 and 3 a call from the rescue boat

def laptop(state):
    body = style.contact_shadow(86, 114, 80, 7, 0.35)
    # the lid with the screen
    body += rect(22, 4, 124, 86, style.TEXT, 10, False)
    body += rect(22, 4, 124, 86, "#5A5066", 10)
    screen = "M31 12 H137 V82 H31 Z"
    if state == 0:
        body += path(screen, shade("#5A5066", 0.35), False)
        body += path("M40 20 L70 20 L50 40 Z", WHITE, False, 'opacity="0.08"')
    else:
        gid, g = linear([(0, lighten(SKY[0], 0.3)), (1, SKY[1])])
        body += defs(g) + path(screen, f"url(#{gid})", False)
        body += path("M31 66 Q52 58 70 66 T108 66 T137 64 V82 H31 Z", SKY[2], False)
        with scaled(0.9):
            body += group(boat_shape(84, 66, 62), "translate(0 %s)" % ("0" if state == 1 else "-2"))
        ring = CORAL if state == 1 else SUNFLOWER
        for r, op in ((9, 1), (16, 0.7), (23, 0.4)):
            if state == 2 or r < 20:
                body += path(f"M{n(116 - r * 0.6)} {n(28 - r * 0.8)} A{r} {r} 0 0 1 {n(116 + r)} {n(28)}", "none",
                             False, f'stroke="{ring}" stroke-width="4" stroke-linecap="round" opacity="{op}"')
        body += circle(116, 28, 5, ring, 2)
    body += rect(31, 12, 106, 70, "none", 3, 2.5)
    # the base with the keys, seen a little from above
    body += path("M6 100 L22 88 H146 L162 100 V108 A6 6 0 0 1 156 114 H12 A6 6 0 0 1 6 108 Z", "#B9C4CC")
    body += path("M6 104 H162 V108 A6 6 0 0 1 156 114 H12 A6 6 0 0 1 6 108 Z", shade("#B9C4CC"), False)
    for r in range(2):
        for k in range(8):
            body += rect(30 + k * 14 - r * 4, 91 + r * 5, 11, 3, shade("#B9C4CC", 0.25), 1.5, False)
    body += path("M6 100 L22 88 H146 L162 100 V108 A6 6 0 0 1 156 114 H12 A6 6 0 0 1 6 108 Z", "none")
    body += shine(30, 10, 5, 2, 0, 0.5)
    return body


for i, state in enumerate((0, 1, 2), 1):
    write(OUT, f"{F}laptop/laptop_laptop/frame_{i:03d}.svg", svg(168, 122, laptop(state)))


# ---- the radio: frame 4 off, frames 6 1 2 3 5 a call that blinks along its lamps

def radio(step):
    """step 0 is off; 1..5 light the lamps one after the other and send out the waves."""
    tip = (106, 14)
    body = line([(98, 30), tip], 7) + line([(98, 30), tip], 3, "#B9C4CC")
    if step:
        for r in range(1, (step % 3) + 2):
            rr = 3 + r * 4.5
            for side in (-1, 1):
                a0, a1 = math.radians(-55), math.radians(55)
                p0 = (tip[0] + side * rr * math.cos(a0), tip[1] + rr * math.sin(a0))
                p1 = (tip[0] + side * rr * math.cos(a1), tip[1] + rr * math.sin(a1))
                sweep = 1 if side == 1 else 0
                body += path(f"M{n(p0[0])} {n(p0[1])} A{n(rr)} {n(rr)} 0 0 {sweep} {n(p1[0])} {n(p1[1])}", "none",
                             False, f'stroke="{SUNFLOWER}" stroke-width="3" stroke-linecap="round"')
    body += circle(tip[0], tip[1], 3.5, CORAL if step else shade(CORAL, 0.3), 2)
    body += style.contact_shadow(64, 57, 60, 4, 0.35)
    body += shaded_rect(6, 26, 115, 32, 9, ORANGE, True, 5)
    body += rect(14, 32, 34, 20, shade(ORANGE, 0.25), 6, 2.5)
    for k in range(3):
        body += line([(19, 37 + k * 5), (43, 37 + k * 5)], 2.5, shade(ORANGE, 0.45))
    body += rect(54, 32, 36, 11, "#2E5A4C" if step else "#3F4A48", 3, 2.5)
    if step:
        body += line([(58, 38), (62, 35), (66, 40), (70, 34), (74, 39), (78, 36), (86, 37.5)], 1.8, MINT)
    for k in range(3):
        lit = step and (step - 1) % 3 == k
        body += circle(60 + k * 12, 50, 3.3, SUNFLOWER if lit else shade(ORANGE, 0.35), 2)
    body += shaded_circle(104, 42, 9, WALLS[0], 2.5, False) + line([(104, 42), (104, 36)], 2.5)
    return body


for frame_no, step in ((4, 0), (6, 1), (1, 2), (2, 3), (3, 4), (5, 5)):
    write(OUT, f"{F}cb_radio/cb_radio_radio/frame_{frame_no:03d}.svg", svg(127, 61, radio(step)))


# ---- the seagull, facing left, six wing beats

def gull(i):
    """Facing left; the wings beat from high over the back to low under the belly."""
    body_c, wing_c, tip_c = WHITE, WALLS[2], "#5A5066"
    lift = [1.0, 0.55, 0.05, -0.55, -0.2, 0.75][i]       # 1 wings high, -1 low

    def wing(far):
        k = lift * (0.8 if far else 1)
        sx, sy = (62, 44) if not far else (70, 42)
        tipx, tipy = sx + 26, sy - 40 * k
        elbowx, elbowy = sx + 6, sy - 22 * k
        d = (f"M{n(sx - 14)} {n(sy)} Q{n(elbowx - 10)} {n(elbowy)} {n(tipx)} {n(tipy)} "
             f"Q{n(elbowx + 12)} {n(elbowy + 8 * (1 if k >= 0 else -1))} {n(sx + 14)} {n(sy + 2)} Z")
        out = filled(d, shade(wing_c, 0.12) if far else wing_c, True, 2, 2)
        tip = (f"M{n(tipx)} {n(tipy)} L{n(tipx - 9)} {n(tipy + 10 * k + (2 if k >= 0 else -2))} "
               f"L{n(tipx - 2)} {n(tipy + 12 * k + (3 if k >= 0 else -3))} Z")
        return out + path(tip, tip_c, 2)

    body = wing(True)
    body += path("M26 44 C30 34 46 32 66 38 C78 40 92 42 100 48 C90 54 76 56 60 56 C44 56 30 54 26 44 Z", body_c)
    body += path("M34 52 C48 56 70 56 90 52 L96 50 C88 56 74 58 60 58 C48 58 38 56 34 52 Z", WALLS[1], False)
    body += path("M92 46 L106 40 L102 50 Z", tip_c, 2.5)
    body += circle(32, 36, 11, body_c)
    body += path("M22 36 L8 40 L22 42 Z", SUNFLOWER, 2.5)
    body += circle(29, 34, 2.3, style.TEXT, False) + circle(28.3, 33.3, 0.7, WHITE, False)
    body += wing(False)
    return body


for i in range(6):
    write(OUT, f"{F}seagul/seagull_seagull/frame_{i + 1:03d}.svg", svg(109, 78, gull(i)))

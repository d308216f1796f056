"""The seaside that the title menu, the reception's windows and the stages share: sky, sea, sand,
the hospital building, a lighthouse, palms and the sea wave."""

import math

import style
from scenery import (circle, cloud, defs, ellipse, filled, group, line, linear, n, path, plus_path, radial, rect,
                     shine, smooth, text, wavy)
from style import CORAL, MINT, SAND, SKY, SUNFLOWER, WALLS, WHITE, GRASS, lighten, shade


def sky(x, y, w, h, top=SKY[1], bottom=None):
    gid, g = linear([(0, top), (1, bottom or lighten(SKY[0], 0.45))])
    return defs(g) + rect(x, y, w, h, f"url(#{gid})", 0, False)


def sun(cx, cy, r):
    gid, g = radial([(0, "#FFF6C8", 0.9), (0.55, SUNFLOWER, 0.35), (1, SUNFLOWER, 0)])
    return defs(g) + circle(cx, cy, r * 2.4, f"url(#{gid})", False) + circle(cx, cy, r, SUNFLOWER, False) + \
        circle(cx, cy, r * 0.78, lighten(SUNFLOWER, 0.35), False)


def sea(x, y, w, h, wavelets=True, seed=0):
    gid, g = linear([(0, SKY[1]), (0.55, SKY[2]), (1, SKY[2])])
    body = defs(g) + rect(x, y, w, h, f"url(#{gid})", 0, False)
    body += rect(x, y, w, 3, lighten(SKY[1], 0.5), 0, False)
    if wavelets:
        k = seed
        rows = int(h / 22)
        for r in range(rows):
            yy = y + 12 + r * h / max(rows, 1)
            for i in range(int(w / 60) + 1):
                k = (k * 37 + 11) % 97
                xx = x + (i * 60 + k % 40 + r * 23) % w
                s = 5 + r * 1.6
                body += path(f"M{n(xx - s)} {n(yy)} Q{n(xx)} {n(yy - s * 0.55)} {n(xx + s)} {n(yy)}", "none", False,
                             f'stroke="{lighten(SKY[1], 0.45)}" stroke-width="{n(1.4 + r * 0.25)}" '
                             f'stroke-linecap="round" opacity="0.8"')
    return body


def palm(x, base, height, lean=1):
    """A palm tree whose trunk starts at (x, base) and leans to the side `lean` (1 right, -1 left)."""
    top = (x + lean * height * 0.22, base - height)
    trunk = (f"M{n(x - 6)} {n(base)} Q{n(x + lean * height * 0.02)} {n(base - height * 0.6)} {n(top[0] - 3)} "
             f"{n(top[1])} L{n(top[0] + 4)} {n(top[1] + 2)} Q{n(x + lean * height * 0.1 + 8)} "
             f"{n(base - height * 0.55)} {n(x + 7)} {n(base)} Z")
    body = filled(trunk, SAND[2], True, 2, 0)
    for i in range(1, 5):
        yy = base - height * i / 5
        body += line([(x - 5 + lean * height * 0.05 * i, yy), (x + 5 + lean * height * 0.05 * i, yy + 2)], 2)
    leaves = ""
    for ang, length in ((-160, 1.0), (-125, 0.85), (-60, 0.85), (-20, 1.0), (-95, 0.7)):
        a = math.radians(ang)
        L = height * 0.55 * length
        ex, ey = top[0] + L * math.cos(a), top[1] + L * math.sin(a) + L * 0.35
        mx, my = top[0] + L * 0.5 * math.cos(a), top[1] + L * 0.5 * math.sin(a) - L * 0.18
        d = (f"M{n(top[0])} {n(top[1])} Q{n(mx - 6 * math.sin(a))} {n(my - 10)} {n(ex)} {n(ey)} "
             f"Q{n(mx + 8 * math.sin(a))} {n(my + 6)} {n(top[0])} {n(top[1])} Z")
        leaves += filled(d, GRASS[0], True, 0, -3)
    body += leaves + circle(top[0], top[1] + 2, 5, SAND[2])
    return body


def hospital(x, y, w, h, sign=True):
    """The seaside hospital seen from the front: a wide white house with a mint roof, a tower with the
    heart sign, round windows and a glass door; its base at y + h."""
    body = ""
    roof = CORAL
    wall = WALLS[0]
    tw = w * 0.34
    tx = x + (w - tw) / 2
    th = h * 0.32
    # wings
    wy = y + th
    body += filled(f"M{n(x)} {n(wy + 14)} H{n(x + w)} V{n(y + h)} H{n(x)} Z", wall, True, 6, 0)
    body += filled(f"M{n(x - 8)} {n(wy + 16)} L{n(x + 14)} {n(wy - 6)} H{n(x + w - 14)} L{n(x + w + 8)} "
                   f"{n(wy + 16)} Z", roof, True, 0, 4)
    # the tower
    body += filled(f"M{n(tx)} {n(y + 16)} H{n(tx + tw)} V{n(y + h)} H{n(tx)} Z", wall, True, 5, 0)
    body += filled(f"M{n(tx - 8)} {n(y + 20)} Q{n(tx + tw / 2)} {n(y - 20)} {n(tx + tw + 8)} {n(y + 20)} Z",
                   roof, True, 0, 4)
    if sign:
        body += circle(tx + tw / 2, y + 44, 18, MINT)
        body += filled(plus_path(tx + tw / 2, y + 44, 11, 4.2), WHITE, 2.5, 2, 2)
    # windows: rows on the wings, round ones on the tower
    cols = 2
    ww, wh = (tx - x - 24) / cols - 6, 18
    for side in (0, 1):
        x0 = x + 12 if side == 0 else tx + tw + 12
        for r in range(2):
            for c in range(cols):
                wx = x0 + c * (ww + 8)
                yy = wy + 28 + r * 30
                if yy + wh > y + h - 6:
                    continue
                body += rect(wx, yy, ww, wh, SKY[0], 5, 2.5)
                body += rect(wx + ww * 0.55, yy, ww * 0.45, wh, lighten(SKY[0], 0.4), 0, False, 'opacity="0.7"')
                body += rect(wx, yy, ww, wh, "none", 5, 2.5)
    # the door
    dw = tw * 0.6
    dx = tx + (tw - dw) / 2
    dh = h * 0.26
    body += rect(dx, y + h - dh, dw, dh + 2, lighten(SKY[0], 0.3), 6, 2.5)
    body += line([(dx + dw / 2, y + h - dh), (dx + dw / 2, y + h)], 2.5)
    body += rect(dx - 4, y + h - dh - 12, dw + 8, 9, MINT, 4.5, 2.5)
    body += circle(tx + tw / 2, y + h - dh - 38, 11, SKY[0], 2.5) if th > 90 else ""
    return body


def lighthouse(x, base, h):
    w = h * 0.24
    body = filled(f"M{n(x - w / 2)} {n(base)} L{n(x - w * 0.32)} {n(base - h * 0.8)} H{n(x + w * 0.32)} "
                  f"L{n(x + w / 2)} {n(base)} Z", WHITE, True, 4, 0)
    for k in (0.2, 0.5):
        y0, y1 = base - h * k, base - h * (k + 0.14)
        body += path(f"M{n(x - w / 2 + w * 0.18 * k)} {n(y0)} L{n(x - w / 2 + w * 0.18 * (k + 0.14))} {n(y1)} "
                     f"H{n(x + w / 2 - w * 0.18 * (k + 0.14))} L{n(x + w / 2 - w * 0.18 * k)} {n(y0)} Z", CORAL, 2.5)
    body += rect(x - w * 0.42, base - h * 0.84, w * 0.84, 7, CORAL, 3, 2.5)
    body += rect(x - w * 0.26, base - h * 0.97, w * 0.52, h * 0.14, lighten(SUNFLOWER, 0.3), 3, 2.5)
    body += path(f"M{n(x - w * 0.34)} {n(base - h * 0.97)} Q{n(x)} {n(base - h * 1.12)} {n(x + w * 0.34)} "
                 f"{n(base - h * 0.97)} Z", CORAL, 2.5)
    return body


def sand_bank(x0, x1, top_points, bottom):
    d = smooth(top_points) + f" L{n(x1)} {n(bottom)} L{n(x0)} {n(bottom)} Z"
    return path(d, SAND[0], False) + path(smooth(top_points), "none", False,
                                          f'stroke="{WHITE}" stroke-width="4" stroke-linecap="round" opacity="0.8"')


def wave_frame(i, frames=16, w=69, h=176):
    """One frame of the breaking wave: a line of foam that rolls in across the frame's width, bows ahead in
    the middle, curls and thins out, pointed at both ends like a real crest. The crest runs along the frame's
    height; the sea lies towards x = w."""
    t = i / (frames - 1)
    xpos = w - 10 - t * (w - 24)                    # the crest rolls from the sea side towards x = 12
    grow = math.sin(min(1.0, t * 1.6) * math.pi / 2)
    fade = 1.0 if t < 0.7 else max(0.0, 1 - (t - 0.7) / 0.3)
    thick = 4 + 9 * grow * (1 - t * 0.5)
    bow = 4 * grow
    front, back, sheet = [], [], []
    for k in range(0, 25):
        u = k / 24
        yy = 6 + u * (h - 12)
        along = math.sin(u * math.pi)              # 0 at the pointed ends, 1 in the middle
        centre = xpos - bow * along
        wobble = 0.8 + 0.2 * math.sin(k * 1.7 + i)
        front.append((max(2.0, centre - thick * along ** 0.7 * wobble), yy))
        back.append((centre + 0.5 + 1.5 * along, yy))
        sheet.append((min(w - 2.0, centre + 1 + 26 * t * along ** 0.8), yy))
    body = ""
    if t > 0.15:
        # the thin sheet of water left behind the crest, thinning out towards the ends as the crest does
        gid, g = linear([(0, WHITE, 0), (1, WHITE, 0.45 * fade)], 1, 0, 0, 0)
        body += defs(g) + path(smooth(back + list(reversed(sheet)), closed=True), f"url(#{gid})", False)
    body += path(smooth(front + list(reversed(back)), closed=True), WHITE, False, f'opacity="{n(0.95 * fade)}"')
    for k in range(4):
        u = 0.2 + 0.2 * k
        along = math.sin(u * math.pi)
        r = 2.5 + (k % 2)
        x = max(r + 1, xpos - bow * along - thick * along ** 0.7 - 3 - (k % 3))
        body += circle(x, 6 + u * (h - 12), r * grow, WHITE, False, f'opacity="{n(0.8 * fade)}"')
    return body


def desk(height, top, panel_h):
    """A desk front across the whole 360 width: a wooden top at y `top`, mint panels below it."""
    front = lighten(MINT, 0.55)
    gid, grad = style.soft_gradient(front, 0.06, "down")
    body = defs(grad) + rect(0, top + 22, 360, height - top - 22, f"url(#{gid})", 0, False)
    for i in range(4):
        body += rect(12 + i * 86, top + 38, 78, panel_h, lighten(MINT, 0.7), 14, False)
    body += rect(0, top + 22, 360, 8, shade(front, 0.08), 0, False)
    body += rect(-6, top, 372, 26, SAND[1], 10)
    body += rect(-6, top + 17, 372, 9, SAND[2], 0, False)
    body += rect(-6, top, 372, 26, "none", 10)
    body += line([(10, top + 6), (340, top + 6)], 2.5, lighten(SAND[1], 0.4))
    return body

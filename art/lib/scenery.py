"""Drawing helpers of the hub's pictures: shapes with the one outline, flat shades, glows and the
department pictograms that the buttons, the speech bubbles and the clipboard share.

Every function returns SVG markup (a string) in units; nothing here knows about files.
"""

import math
import os

import style
from style import OUTLINE, TEXT, WHITE, shade, lighten, stroke

_ids = {}


def uid(prefix):
    """A gradient or clip id unique within one run, the same on every run."""
    _ids[prefix] = _ids.get(prefix, 0) + 1
    return f"{prefix}{_ids[prefix]}"


def n(v):
    """A number written short and the same way every time."""
    v = round(v, 2)
    return str(int(v)) if v == int(v) else f"{v:g}"


# Outline widths are multiplied by K: a picture drawn in a big box and shown small sets K so that its
# outline still comes out 3 units wide (see `scaled`).
K = 1.0


class scaled:
    """with scaled(k): markup built inside gets its outlines k times wider."""

    def __init__(self, k):
        self.k = k

    def __enter__(self):
        global K
        self.old, K = K, self.k

    def __exit__(self, *exc):
        global K
        K = self.old


def line_attrs(outline):
    if outline is True:
        return stroke(n(style.OUTLINE_WIDTH * K))
    if outline:
        return stroke(n(outline * K))
    return ""


def rect(x, y, w, h, fill, r=0, outline=True, extra=""):
    return (f'<rect x="{n(x)}" y="{n(y)}" width="{n(w)}" height="{n(h)}" rx="{n(r)}" fill="{fill}" '
            f'{line_attrs(outline)} {extra}/>')


def circle(cx, cy, r, fill, outline=True, extra=""):
    return f'<circle cx="{n(cx)}" cy="{n(cy)}" r="{n(r)}" fill="{fill}" {line_attrs(outline)} {extra}/>'


def ellipse(cx, cy, rx, ry, fill, outline=True, extra=""):
    return (f'<ellipse cx="{n(cx)}" cy="{n(cy)}" rx="{n(rx)}" ry="{n(ry)}" fill="{fill}" '
            f'{line_attrs(outline)} {extra}/>')


def path(d, fill, outline=True, extra=""):
    return f'<path d="{d}" fill="{fill}" {line_attrs(outline)} {extra}/>'


def line(points, width=style.OUTLINE_WIDTH, colour=OUTLINE, extra=""):
    d = "M" + " L".join(f"{n(x)} {n(y)}" for x, y in points)
    return (f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{n(width * K)}" stroke-linecap="round" '
            f'stroke-linejoin="round" {extra}/>')


def poly(points, fill, outline=True, extra=""):
    d = "M" + " L".join(f"{n(x)} {n(y)}" for x, y in points) + " Z"
    return path(d, fill, outline, extra)


def group(body, transform="", extra=""):
    t = f' transform="{transform}"' if transform else ""
    return f"<g{t} {extra}>{body}</g>"


def text(x, y, words, size, fill=TEXT, anchor="middle", extra=""):
    """Lettering in the game's face; y is the baseline."""
    return (f'<text x="{n(x)}" y="{n(y)}" font-family="{style.FONT}" font-weight="bold" font-size="{n(size)}" '
            f'fill="{fill}" text-anchor="{anchor}" {extra}>{words}</text>')


def linear(stops, x1=0, y1=0, x2=0, y2=1):
    """A gradient (sky, sea, glows only): returns (id, defs)."""
    gid = uid("lg")
    s = "".join(f'<stop offset="{n(o)}" stop-color="{c}" stop-opacity="{n(a)}"/>' for o, c, a in _stops(stops))
    return gid, (f'<linearGradient id="{gid}" x1="{n(x1)}" y1="{n(y1)}" x2="{n(x2)}" y2="{n(y2)}">{s}'
                 f'</linearGradient>')


def radial(stops, cx=0.5, cy=0.5, r=0.5):
    gid = uid("rg")
    s = "".join(f'<stop offset="{n(o)}" stop-color="{c}" stop-opacity="{n(a)}"/>' for o, c, a in _stops(stops))
    return gid, f'<radialGradient id="{gid}" cx="{n(cx)}" cy="{n(cy)}" r="{n(r)}">{s}</radialGradient>'


def _stops(stops):
    for s in stops:
        yield (s[0], s[1], s[2] if len(s) > 2 else 1)


def defs(*items):
    return "<defs>" + "".join(items) + "</defs>"


def clip(shape_markup):
    """A clip path from shapes: returns (id, defs)."""
    cid = uid("cl")
    return cid, f'<clipPath id="{cid}">{shape_markup}</clipPath>'


def shine(cx, cy, rx, ry, rotate=-30, opacity=0.85):
    """The small white highlight of a shiny round thing, top left."""
    return ellipse(cx, cy, rx, ry, WHITE, False,
                   f'opacity="{n(opacity)}" transform="rotate({n(rotate)} {n(cx)} {n(cy)})"')


def shaded_circle(cx, cy, r, fill, outline=True, glint=True):
    """A ball: the fill, its shade as a crescent bottom right, a glint top left, then the outline."""
    body = circle(cx, cy, r, fill, False)
    body += path(crescent(cx, cy, r, r * 0.22), shade(fill), False)
    if glint:
        body += shine(cx - r * 0.42, cy - r * 0.45, r * 0.22, r * 0.13)
    if outline:
        body += circle(cx, cy, r, "none", outline)
    return body


def crescent(cx, cy, r, off):
    """The part of a disc away from the light: the disc minus itself moved up-left by `off`."""
    d = off * math.sqrt(2)
    if d >= 2 * r:
        return f"M{n(cx - r)} {n(cy)} a{n(r)} {n(r)} 0 1 0 {n(2 * r)} 0 a{n(r)} {n(r)} 0 1 0 {n(-2 * r)} 0 Z"
    h = math.sqrt(r * r - (d / 2) ** 2)
    mx, my = cx - off / 2, cy - off / 2
    ux, uy = 1 / math.sqrt(2), -1 / math.sqrt(2)
    p1 = (mx + h * ux, my + h * uy)
    p2 = (mx - h * ux, my - h * uy)
    return (f"M{n(p1[0])} {n(p1[1])} A{n(r)} {n(r)} 0 1 1 {n(p2[0])} {n(p2[1])} "
            f"A{n(r)} {n(r)} 0 0 0 {n(p1[0])} {n(p1[1])} Z")


def shade_of(d, colour, dx=3, dy=3, extra=""):
    """The flat shade of any shape given by path data `d`: the shape minus itself moved up-left."""
    cid, cdef = clip(f'<path d="{d}"/>')
    hole = f"M-2000 -2000 H4000 V4000 H-2000 Z {d}"
    inner = f'<path d="{hole}" fill="{colour}" fill-rule="evenodd" transform="translate({n(-dx)} {n(-dy)})"/>'
    return defs(cdef) + f'<g clip-path="url(#{cid})" {extra}>{inner}</g>'


def rim(d, colour, width=2.5):
    """The thin lighter rim on the lit (top-left) edge of a shape given by path data `d`, inside its outline:
    what lets a dark shape stand off a dark ground."""
    return shade_of(d, colour, -width, -width)


def filled(d, fill, outline=True, dx=3, dy=3, extra=""):
    """A shape with its fill, its shade and its outline."""
    return path(d, fill, False, extra) + shade_of(d, shade(fill), dx, dy) + (path(d, "none", outline) if outline else "")


def shaded_rect(x, y, w, h, r, fill, outline=True, depth=None):
    """A rounded box with its shade as a flat band along the bottom and right."""
    d = depth if depth is not None else max(3, min(w, h) * 0.14)
    cid, cdef = clip(rect(x, y, w, h, fill, r, False))
    body = defs(cdef) + rect(x, y, w, h, fill, r, False)
    body += path(f"M{n(x + w)} {n(y)} L{n(x + w)} {n(y + h)} L{n(x)} {n(y + h)} L{n(x)} {n(y + h - d)} "
                 f"L{n(x + w - d)} {n(y + h - d)} L{n(x + w - d)} {n(y)} Z", shade(fill), False,
                 f'clip-path="url(#{cid})"')
    if outline:
        body += rect(x, y, w, h, "none", r, outline)
    return body


def cloud(x, y, w, h, fill=WHITE, outline=False, under=None):
    """A puffy cloud that stays inside the box (x, y, w, h): a flat bottom and round tops. With `under`, a
    darker copy peeks out below it, inside the same box."""
    drop = h * 0.08 if under else 0
    d = _cloud_outline(x, y, w, h - drop)
    body = ""
    if under:
        body += path(d, under, False, f'transform="translate(0 {n(drop)})"')
    return body + path(d, fill, outline)


def _cloud_outline(x, y, w, h):
    """The edge of a union of round puffs on a flat bottom with rounded corners, traced left to right along
    the top and back along the bottom: arcs given by their end points alone bulge past the box when the
    puffs are wide, so the outline is sampled instead."""
    bottom = y + h
    low = min(h * 0.34, w * 0.16)
    count = max(1, round((w - 2 * low) / (h * 0.55)))
    puffs = [(x + low + k * (w - 2 * low) / count, bottom - low, low) for k in range(count + 1)]
    for fx, top, r in ((0.27, 0.2, 0.36), (0.54, 0.0, 0.5), (0.78, 0.26, 0.34)):
        rr = min(r * h, w * 0.3)
        cx = min(max(x + fx * w, x + rr + w * 0.1), x + w - rr - w * 0.1)  # in from the sides: rounder ends
        puffs.append((cx, y + top * h + rr, rr))
    steps = max(48, int(w * 2))
    xs = [x + w * i / steps for i in range(steps + 1)]

    def edge(px, sign):
        best = None
        for cx, cy, r in puffs:
            if abs(px - cx) <= r:
                v = cy + sign * math.sqrt(max(0.0, r * r - (px - cx) ** 2))
                best = v if best is None else (min(best, v) if sign < 0 else max(best, v))
        if sign > 0 and x + low <= px <= x + w - low:
            best = bottom
        return min(bottom, best if best is not None else bottom)

    top_edge = [(px, edge(px, -1)) for px in xs]
    bottom_edge = [(px, edge(px, 1)) for px in reversed(xs)]
    return "M" + " L".join(f"{n(px)} {n(py)}" for px, py in top_edge + bottom_edge) + " Z"


def star(cx, cy, ro, ri, points=5, rotate=-90):
    pts = []
    for i in range(points * 2):
        a = math.radians(rotate + i * 180 / points)
        r = ro if i % 2 == 0 else ri
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def star_path(cx, cy, ro, ri, points=5, rotate=-90):
    return "M" + " L".join(f"{n(x)} {n(y)}" for x, y in star(cx, cy, ro, ri, points, rotate)) + " Z"


def sparkle_path(cx, cy, r, waist=0.22):
    """A four-pointed twinkle with curved sides."""
    w = r * waist
    return (f"M{n(cx)} {n(cy - r)} Q{n(cx + w)} {n(cy - w)} {n(cx + r)} {n(cy)} "
            f"Q{n(cx + w)} {n(cy + w)} {n(cx)} {n(cy + r)} Q{n(cx - w)} {n(cy + w)} {n(cx - r)} {n(cy)} "
            f"Q{n(cx - w)} {n(cy - w)} {n(cx)} {n(cy - r)} Z")


def heart_path(cx, cy, s):
    """A heart of width about 2s centred on (cx, cy)."""
    return (f"M{n(cx)} {n(cy + s * 0.9)} "
            f"C{n(cx - s * 0.35)} {n(cy + s * 0.6)} {n(cx - s)} {n(cy + s * 0.15)} {n(cx - s)} {n(cy - s * 0.3)} "
            f"C{n(cx - s)} {n(cy - s * 0.8)} {n(cx - s * 0.45)} {n(cy - s * 0.95)} {n(cx)} {n(cy - s * 0.5)} "
            f"C{n(cx + s * 0.45)} {n(cy - s * 0.95)} {n(cx + s)} {n(cy - s * 0.8)} {n(cx + s)} {n(cy - s * 0.3)} "
            f"C{n(cx + s)} {n(cy + s * 0.15)} {n(cx + s * 0.35)} {n(cy + s * 0.6)} {n(cx)} {n(cy + s * 0.9)} Z")


def plus_path(cx, cy, s, t=None):
    """A rounded plus (the hospital sign) of half-size s and arm half-width t."""
    t = t if t is not None else s * 0.36
    return (f"M{n(cx - t)} {n(cy - s)} H{n(cx + t)} V{n(cy - t)} H{n(cx + s)} V{n(cy + t)} H{n(cx + t)} "
            f"V{n(cy + s)} H{n(cx - t)} V{n(cy + t)} H{n(cx - s)} V{n(cy - t)} H{n(cx - t)} Z")


def wavy(x0, x1, y, amp, period, phase=0.0):
    """Points along a gentle sine from x0 to x1."""
    pts = []
    steps = max(2, int((x1 - x0) / 3))
    for i in range(steps + 1):
        x = x0 + (x1 - x0) * i / steps
        pts.append((x, y + amp * math.sin((x / period + phase) * 2 * math.pi)))
    return pts


def smooth(points, closed=False):
    """A Catmull-Rom curve through the points, as path data."""
    if len(points) < 3:
        return "M" + " L".join(f"{n(x)} {n(y)}" for x, y in points)
    pts = list(points)
    if closed:
        pts = [pts[-1]] + pts + [pts[0], pts[1]]
    else:
        pts = [pts[0]] + pts + [pts[-1]]
    d = f"M{n(pts[1][0])} {n(pts[1][1])}"
    for i in range(1, len(pts) - 2):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[i + 1], pts[i + 2]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += f" C{n(c1[0])} {n(c1[1])} {n(c2[0])} {n(c2[1])} {n(p2[0])} {n(p2[1])}"
    return d + (" Z" if closed else "")


def fit(markup, box, into):
    """Moves and scales drawing made in the square `box` (x, y, size) into `into` (x, y, size)."""
    bx, by, bs = box
    ix, iy, isz = into
    k = isz / bs
    return group(markup, f"translate({n(ix - bx * k)} {n(iy - by * k)}) scale({n(k)})")


# ---- department pictograms, drawn in a 64 x 64 box, outline 3 at that size

def pict_lungs():
    c = style.CORAL
    left = ("M29 20 C22 14 12 18 10 30 C8 42 10 52 18 54 C25 56 29 50 29 44 Z")
    right = ("M35 20 C42 14 52 18 54 30 C56 42 54 52 46 54 C39 56 35 50 35 44 Z")
    body = path(left, lighten(c, 0.25)) + path(right, lighten(c, 0.25))
    body += path("M12 36 C12 46 15 52 19 53 C24 54 27 50 28 46 C22 48 15 46 12 36 Z", shade(lighten(c, 0.25)), False)
    body += path("M52 36 C52 46 49 52 45 53 C40 54 37 50 36 46 C42 48 49 46 52 36 Z", shade(lighten(c, 0.25)), False)
    body += path(left, "none") + path(right, "none")
    tube = "M29 6 H35 V24 L42 31 L38 35 L32 29 L26 35 L22 31 L29 24 Z"
    body += path(tube, style.WALLS[0])
    body += shine(19, 27, 3.5, 2)
    return body


def pict_throat():
    """An open mouth saying 'aah' with the tongue and the little uvula."""
    body = path("M8 30 C8 16 56 16 56 30 C56 48 44 56 32 56 C20 56 8 48 8 30 Z", "#B8435A")
    body += path("M16 44 C20 36 44 36 48 44 C44 53 20 53 16 44 Z", style.CORAL, False)
    body += path("M12 30 C12 22 52 22 52 30 L52 32 L12 32 Z", WHITE, False)
    body += path("M29 32 C29 38 35 38 35 32 Z", style.CORAL, 2)
    body += path("M8 30 C8 16 56 16 56 30 C56 48 44 56 32 56 C20 56 8 48 8 30 Z", "none")
    body += line([(22, 44), (42, 44)], 2, shade(style.CORAL))
    return body


def pict_heart():
    c = style.CORAL
    body = filled(heart_path(32, 33, 24), c, True, 4, 4)
    body += line([(14, 34), (24, 34), (28, 26), (33, 42), (37, 31), (40, 34), (50, 34)], 3, WHITE)
    body += shine(20, 21, 4, 2.4)
    return body


def louse(cx, cy, s, colour="#8A7AD9"):
    """A round, friendly louse: body, head, six little legs and a smile; s is its half-length."""
    body = ""
    for dy in (-0.25, 0.1, 0.45):
        for side in (-1, 1):
            body += line([(cx + side * s * 0.5, cy + dy * s), (cx + side * s * 0.95, cy + (dy + 0.15) * s)],
                         max(2, s * 0.12))
    body += ellipse(cx, cy + s * 0.25, s * 0.62, s * 0.7, colour)
    body += ellipse(cx + s * 0.12, cy + s * 0.38, s * 0.38, s * 0.42, shade(colour), False)
    body += ellipse(cx, cy + s * 0.25, s * 0.62, s * 0.7, "none")
    body += circle(cx, cy - s * 0.55, s * 0.42, lighten(colour, 0.2))
    body += circle(cx - s * 0.16, cy - s * 0.6, s * 0.1, OUTLINE, False)
    body += circle(cx + s * 0.16, cy - s * 0.6, s * 0.1, OUTLINE, False)
    body += path(f"M{n(cx - s * 0.15)} {n(cy - s * 0.42)} Q{n(cx)} {n(cy - s * 0.3)} {n(cx + s * 0.15)} "
                 f"{n(cy - s * 0.42)}", "none", max(1.5, s * 0.08))
    body += line([(cx - s * 0.15, cy - s * 0.92), (cx - s * 0.3, cy - s * 1.15)], max(2, s * 0.1))
    body += line([(cx + s * 0.15, cy - s * 0.92), (cx + s * 0.3, cy - s * 1.15)], max(2, s * 0.1))
    return body


def pict_lice():
    """A round louse peeking over a comb."""
    body = louse(32, 26, 20)
    body += rect(6, 44, 52, 10, style.MINT, 4)
    for x in range(12, 56, 7):
        body += line([(x, 54), (x, 61)], 3)
    body += rect(6, 44, 52, 10, "none", 4)
    return body


def germ(cx, cy, r, colour, mood="smile", turn=0):
    """A round germ with soft bumps, two eyes and a cheeky smile; `turn` spins it (degrees) while its
    shade and glint stay where the light is."""
    body = ""
    for i in range(9):
        a = i * 2 * math.pi / 9 + math.radians(turn)
        body += circle(cx + r * math.cos(a), cy + r * math.sin(a), r * 0.24, colour)
    body += circle(cx, cy, r * 0.95, colour, False)
    body += path(crescent(cx, cy, r * 0.95, r * 0.25), shade(colour), False)
    face = eyes(cx, cy - r * 0.15, r * 0.3, r * 0.2)
    face += path(f"M{n(cx - r * 0.32)} {n(cy + r * 0.25)} Q{n(cx)} {n(cy + r * 0.6)} {n(cx + r * 0.32)} "
                 f"{n(cy + r * 0.25)}", "none", max(1.5, r * 0.1))
    body += group(face, f"rotate({n(turn)} {n(cx)} {n(cy)})") if turn else face
    body += shine(cx - r * 0.5, cy - r * 0.5, r * 0.16, r * 0.1)
    return body


def eyes(cx, cy, gap, r):
    """Two white eyes with round pupils looking a little to the side."""
    body = ""
    for side in (-1, 1):
        ex = cx + side * gap
        body += ellipse(ex, cy, r, r * 1.2, WHITE, max(1.2, r * 0.35))
        body += circle(ex + r * 0.25, cy + r * 0.2, r * 0.55, OUTLINE, False)
        body += circle(ex + r * 0.05, cy - r * 0.05, r * 0.18, WHITE, False)
    return body


def syringe(x, y, length, angle, fill=style.MINT):
    """A friendly plastic syringe with a rounded tip and no needle, lying at `angle` degrees."""
    L = length
    w = L * 0.24
    body = rect(0, -w / 2, L * 0.62, w, lighten(fill, 0.55), w * 0.3)
    body += rect(L * 0.08, -w / 2 + w * 0.22, L * 0.34, w * 0.56, fill, w * 0.2, False)
    body += rect(0, -w / 2, L * 0.62, w, "none", w * 0.3)
    body += rect(L * 0.62, -w * 0.18, L * 0.16, w * 0.36, lighten(fill, 0.3), w * 0.12)
    body += rect(-L * 0.14, -w * 0.14, L * 0.14, w * 0.28, WHITE, w * 0.1)
    body += rect(-L * 0.22, -w * 0.48, L * 0.08, w * 0.96, WHITE, w * 0.06)
    body += line([(L * 0.18, -w / 2), (L * 0.18, -w * 0.15)], 2)
    body += line([(L * 0.3, -w / 2), (L * 0.3, -w * 0.15)], 2)
    body += line([(L * 0.42, -w / 2), (L * 0.42, -w * 0.15)], 2)
    body += shine(L * 0.5, -w * 0.25, L * 0.05, w * 0.1, 0)
    return group(body, f"translate({n(x)} {n(y)}) rotate({n(angle)})")


def pict_infection():
    body = germ(24, 26, 15, style.GERMS["green"])
    body += syringe(26, 48, 40, -30, style.VIOLET)
    return body


def boat_shape(cx, base, w, colour=style.CORAL, cabin=WHITE, with_cross=True):
    """A little rescue boat seen from the side, its keel at `base`, `w` wide."""
    h = w * 0.32
    hull = (f"M{n(cx - w / 2)} {n(base - h)} L{n(cx + w / 2)} {n(base - h)} "
            f"C{n(cx + w * 0.46)} {n(base - h * 0.35)} {n(cx + w * 0.34)} {n(base)} {n(cx + w * 0.22)} {n(base)} "
            f"L{n(cx - w * 0.36)} {n(base)} C{n(cx - w * 0.44)} {n(base)} {n(cx - w * 0.5)} {n(base - h * 0.5)} "
            f"{n(cx - w / 2)} {n(base - h)} Z")
    cab_w, cab_h = w * 0.42, h * 1.1
    cx0 = cx - w * 0.18
    body = rect(cx0, base - h - cab_h, cab_w, cab_h + 4, cabin, w * 0.06)
    body += rect(cx0 + cab_w * 0.14, base - h - cab_h * 0.78, cab_w * 0.3, cab_h * 0.42, style.SKY[0], w * 0.03, 2)
    body += rect(cx0 + cab_w * 0.56, base - h - cab_h * 0.78, cab_w * 0.3, cab_h * 0.42, style.SKY[0], w * 0.03, 2)
    body += path(hull, colour)
    body += path(f"M{n(cx - w * 0.42)} {n(base - h * 0.38)} L{n(cx + w * 0.4)} {n(base - h * 0.38)} "
                 f"C{n(cx + w * 0.36)} {n(base - h * 0.1)} {n(cx + w * 0.3)} {n(base)} {n(cx + w * 0.22)} {n(base)} "
                 f"L{n(cx - w * 0.36)} {n(base)} C{n(cx - w * 0.41)} {n(base)} {n(cx - w * 0.44)} "
                 f"{n(base - h * 0.2)} {n(cx - w * 0.42)} {n(base - h * 0.38)} Z", shade(colour), False)
    body += path(hull, "none")
    body += line([(cx - w * 0.47, base - h * 0.72), (cx + w * 0.46, base - h * 0.72)], 3, WHITE)
    if with_cross:
        body += path(plus_path(cx0 + cab_w * 0.5, base - h - cab_h - 6, 6, 2.3), style.MINT, 2)
    return body


def pict_boat():
    body = boat_shape(32, 46, 52)
    body += path("M4 50 Q12 44 20 50 T36 50 T52 50 T64 50 L64 60 L4 60 Z", style.SKY[1], False)
    body += line([(4, 50), (12, 46), (20, 50), (28, 46), (36, 50), (44, 46), (52, 50), (60, 46)], 3, style.SKY[2])
    return body


PICTOGRAMS = {
    "respiration": pict_lungs,
    "throat": pict_throat,
    "cardio": pict_heart,
    "lice": pict_lice,
    "infection": pict_infection,
    "boat": pict_boat,
}


def round_button(size, fill, icon, pressed=False):
    """A round, thick button: the disc, its shade low right, a rim of white, the icon on top.
    Pressed, it is a shade darker and sits lower, as if pushed in."""
    c = size / 2
    r = c - 3
    face = shade(fill, 0.12) if pressed else fill
    dy = 1.5 if pressed else 0
    body = circle(c, c + 1.5, r, shade(fill, 0.3), True)
    body += circle(c, c - 1.5 + dy, r - 1, face, False)
    body += path(crescent(c, c - 1.5 + dy, r - 1, r * 0.16), shade(face), False)
    body += circle(c, c - 1.5 + dy, r - 1, "none", 2.5)
    if not pressed:
        body += shine(c - r * 0.5, c - r * 0.55, r * 0.16, r * 0.09)
    body += group(icon, f"translate(0 {n(dy)})")
    return body


def write(outdir, rel, markup):
    """Writes one SVG under OUTDIR at the resource path it stands for (images/x.png -> images/x.svg)."""
    p = os.path.join(outdir, rel)
    os.makedirs(os.path.dirname(p), exist_ok=True)
    with open(p, "w", encoding="utf-8") as f:
        f.write(markup)

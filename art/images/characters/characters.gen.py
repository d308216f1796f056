"""The ten patients and doctors, their shared open mouth and their props.

Each character is modelled once, in its own units with the origin at its feet, from the boxes and offsets
of the game's character table; every part file is that model cut to the box the game places the part in,
so the parts line up in every expression by construction. Colours and states are parameters.

    python3 characters.gen.py OUTDIR [--preview]

--preview also writes the assembled figures to OUTDIR/preview/ (not game pictures) for a person to look at.
"""

import math
import os
import sys

import figures as F
import style
from figures import MOUTH_INSIDE, MOUTH_OPENING, TONGUE, capsule, circle, ellipse, is_dark, num, poly, rounded

RECORDS, TEETH, MOUTH_SIZE = F.read_table()

# ---- who is who: skin, hair style and clothes of each record

CORAL_DARK = "#E0585E"
DROP = style.SKY[1]
BLUSH = style.CORAL
WHITE = style.WHITE
COAT = "#FBFCFD"
BANDAGE = "#FFFDF8"

CAST = {
    1: {"skin": style.SKIN[0], "hair_style": "tuft"},
    2: {"skin": style.SKIN[1], "hair_style": "pigtails"},
    3: {"skin": style.SKIN[3], "hair_style": "curly"},
    4: {"skin": style.SKIN[0], "hair_style": "bob", "freckles": True},
    5: {"skin": style.SKIN[2], "hair_style": "spiky"},
    6: {"skin": style.SKIN[2], "hair_style": "long"},
    7: {"skin": style.SKIN[4], "hair_style": "round"},
    8: {"skin": style.SKIN[1], "hair_style": "buns"},
    9: {"skin": style.SKIN[1], "hair_style": "neat", "hair": "a", "glasses": True},
    10: {"skin": style.SKIN[3], "hair_style": "bob", "hair": "k", "girl": True, "clip": True},
}

# Clothes of body variants 1, 2, 3, 4: top, bottom, pattern.
OUTFITS = [
    (style.SKY[1], style.SKY[3], "pocket"),
    (style.SUNFLOWER, style.VIOLET, "stripes"),
    (style.MINT, style.SAND[2], "star"),
    (style.VIOLET, style.SKY[2], "dots"),
]
# Each record starts the list at a different outfit, so two patients rarely dress alike.
OUTFIT_START = {1: 0, 2: 3, 3: 2, 4: 1, 5: 1, 6: 0, 7: 3, 8: 2}
# Body shapes, so the eight patients and the two doctors do not share one figure.
BUILDS = {1: "slim", 2: "round", 3: "sturdy", 4: "slim", 5: "round", 6: "slim", 7: "sturdy", 8: "round",
          9: "slim", 10: "round"}
GIRL_TOPS = [style.CORAL, style.SUNFLOWER, style.MINT, style.VIOLET]


def pic(rec, key):
    """(image, width, height, offset_x, offset_y) of a picture of the record, or None."""
    p = rec.get(key)
    if not p:
        return None
    n = p["n"]
    return p["image"], n[0], n[1], n[2], n[3]


# ---- the geometry of a record, in the character's units

class Rig:
    def __init__(self, rec):
        self.rec = rec
        self.id = rec["id"]
        self.cast = CAST[self.id]
        self.girl = rec["sex"] == "girl" or self.cast.get("girl", False)
        self.doctor = self.id >= 9
        self.skin = self.cast["skin"]
        self.hair = style.HAIR[rec["hair"] or self.cast.get("hair", "a")]
        self.bw, self.bh = rec["body"]["w"], rec["body"]["h"]
        self.top = -self.bh
        h1 = rec["head_1"]["n"]
        self.h1 = (h1[2], self.top + h1[3] - h1[1] / 2, h1[0], h1[1])  # centre x, y, w, h
        if rec.get("head_2"):
            h2 = rec["head_2"]["n"]
            self.h2 = (h2[2], self.top + h2[3] - h2[1] / 2, h2[0], h2[1])
        else:
            self.h2 = None

    def box_around(self, cx, cy, w, h):
        return (cx - w / 2, cy - h / 2, w, h)

    def head_box(self, which):
        cx, cy, w, h = self.h1 if which == 1 else self.h2
        return self.box_around(cx, cy, w, h)

    def part_box(self, key, head):
        _, w, h, ox, oy = pic(self.rec, key)
        cx, cy = head[0] + ox, head[1] + oy
        return self.box_around(cx, cy, w, h)

    def body_box(self):
        return (-self.bw / 2, self.top, self.bw, self.bh)

    def arm_box(self, side):
        a = self.rec["arm_" + side]
        x = a["ox"] - a["w"] if side == "left" else a["ox"]
        return (x, self.top + a["oy"], a["w"], a["h"])

    def face(self):
        """The face oval (cx, cy, rx, ry), the same on both heads so that opening the mouth moves only the jaw."""
        cx, cy, w, h = self.h1
        eyes = pic(self.rec, "eyes_1")
        k = 0.37 if self.girl else 0.40
        return cx + eyes[3] * 0.6, cy + 4, w * k, h * 0.40

    def head_span(self):
        """(left, right, top) that both heads' boxes hold, so hair drawn inside looks the same on either."""
        cx, cy, w, h = self.h1
        left, right = cx - w / 2 + 4, cx + w / 2 - 4
        if self.h2:
            c2, _, w2, _ = self.h2
            left, right = max(left, c2 - w2 / 2 + 4), min(right, c2 + w2 / 2 - 4)
        return left, right, cy - h / 2 + 4

    def pupils(self):
        """The open head's pupils: (eye origin x, y, rest x, y) each, as the game pins them."""
        _, _, _, eox, eoy = pic(self.rec, "eyes_2")
        out = []
        for key in ("eyeball_left", "eyeball_right"):
            w, h, size, ox, oy, cx, cy = self.rec[key]["n"]
            # The eye group's bounds (the hidden white circle and the pupil) are centred on the pin.
            bx = (max(size, cx + w / 2) + min(-size, cx - w / 2)) / 2
            by = (max(size, cy + h / 2) + min(-size, cy - h / 2)) / 2
            x0 = self.h2[0] + eox + ox - bx
            y0 = self.h2[1] + eoy + oy - by
            out.append((x0, y0, x0 + cx, y0 + cy, size))
        return out

    def mouth_centre(self):
        m = self.rec["mouth_2"]
        return self.h2[0] + m[0], self.h2[1] + m[1]


# ---- heads

def rim(P, d, fill, width=3.0):
    """A thin lighter band just inside the outline of a dark shape, so its edge reads."""
    cid = P.new_id()
    return (f'<clipPath id="{cid}"><path d="{d}"/></clipPath><g clip-path="url(#{cid})">'
            + P.line(d, width=width * 2, colour=style.lighten(fill, 0.4)) + "</g>")


def skin_line(rig, P, d, width=None, colour=style.OUTLINE):
    """A dark line drawn on the face: on the darkest skin it lies on a lighter band, which reads as lips,
    lids and brows that a child can still see."""
    w = P.sw if width is None else width
    out = ""
    if is_dark(rig.skin):
        out += P.line(d, width=w + 4, colour=style.lighten(rig.skin, 0.45))
    return out + P.line(d, width=w, colour=colour)


def hair_shapes(rig, P, fx, fy, rx, ry):
    """(back, front) fragments of the hair around the face oval."""
    s = rig.cast["hair_style"]
    hair = rig.hair
    left, right, top = rig.head_span()
    back = []
    # The cap: a little larger than the face over its top, ending in a fringe high on the forehead, clear
    # of the brows and of the open head's eyes; a close crop sits tighter.
    crop = s in ("round", "neat")
    cap_r = (rx + 5, ry + 5) if crop else (rx + 9, ry + 9)
    fringe_y = fy - ry * (0.72 if crop else 0.64)
    lift = (fringe_y + 12 - (fy - 4)) / cap_r[1]
    a0 = 180 - math.degrees(math.asin(max(-1.0, min(1.0, lift))))
    a1 = 540 - a0
    outer = F.ellipse_points(fx, fy - 4, cap_r[0], cap_r[1], a0, a1, 32)
    if s == "spiky":
        pts = []
        for i, (x, y) in enumerate(outer):
            if 4 <= i <= 28 and i % 4 == 0:
                ang = math.atan2(y - fy, x - fx)
                pts.append((x + 10 * math.cos(ang), y + 10 * math.sin(ang)))
            else:
                pts.append((x, y))
        outer = pts
    n = {"round": 4, "neat": 3, "long": 3}.get(s, 5)
    # Scallops across the forehead, from the right end back to the left one.
    xr, xl = outer[-1][0], outer[0][0]
    fringe = []
    for i in range(n):
        xa = xr - (xr - xl) * i / n
        xb = xr - (xr - xl) * (i + 1) / n
        fringe.append(((xa + xb) / 2, fringe_y + 8, xb, fringe_y - 2 if i < n - 1 else outer[0][1]))
    cap = poly(outer, close=False) + "".join(f"Q{num(qx)} {num(qy)} {num(x)} {num(y)}" for qx, qy, x, y in fringe) + "Z"
    caps = [cap]
    if not crop and s != "curly":
        # Locks down the temples, so the high fringe still frames the face; longer on girls.
        low = 186 if rig.girl else 198
        lock = (F.ellipse_points(fx, fy - 4, cap_r[0], cap_r[1], a0 + 2, low, 8)
                + F.ellipse_points(fx, fy - 4, rx - 16, ry - 2, low + 6, a0 + 6, 8))
        caps += [poly(lock), poly([(2 * fx - x, y) for x, y in lock])]
    if s == "tuft":
        caps.append(f"M{num(fx - 8)} {num(fy - ry - 4)}C{num(fx - 6)} {num(fy - ry - 24)} {num(fx + 20)} "
                    f"{num(fy - ry - 26)} {num(fx + 24)} {num(fy - ry - 16)}C{num(fx + 14)} {num(fy - ry - 20)} "
                    f"{num(fx + 8)} {num(fy - ry - 12)} {num(fx + 10)} {num(fy - ry)}Z")
    if s == "curly":
        for x, y in F.ellipse_points(fx, fy - 6, cap_r[0] - 7, cap_r[1] - 7, 195, 345, 8):
            caps.append(circle(x, y, 15))
    if s == "pigtails":
        for side in (-1, 1):
            x = max(left + 24, min(right - 24, fx + side * (rx + 8)))
            back.append(P.solid([ellipse(x, fy + 10, 22, 34)], hair))
            back.append(P.solid([ellipse(fx + side * (rx - 6), fy - 26, 11, 9)], style.CORAL))
    if s == "bob":
        back.append(P.solid([rounded(max(left, fx - rx - 16), fy - ry * 0.7, min(right, fx + rx + 16),
                                     fy + ry * 0.52, rx * 0.9, 24)], hair))
    if s == "long":
        # Straight hair that falls past the chin on both sides, held by a band.
        back.append(P.solid([rounded(max(left, fx - rx - 12), fy - ry * 0.8, min(right, fx + rx + 12),
                                     fy + ry * 0.95, rx * 0.8, 18)], hair))
    if s == "buns":
        for side in (-1, 1):
            back.append(P.solid([circle(fx + side * rx * 0.62, max(top + 28, fy - ry - 8), 28)], hair))
    frag = P.solid(caps, hair)
    # Strands: a few locks drawn in a lighter tone, so dark hair is not one mass.
    strand = style.lighten(hair, 0.38) if is_dark(hair) else style.shade(hair, 0.18)
    if is_dark(hair):
        frag += rim(P, cap, hair)
    if s == "curly":
        for x, y in F.ellipse_points(fx, fy - 6, cap_r[0] - 7, cap_r[1] - 7, 195, 345, 8):
            frag += P.line(f"M{num(x - 9)} {num(y + 1)}Q{num(x - 8)} {num(y - 9)} {num(x + 1)} {num(y - 10)}",
                           width=P.sw * 0.9, colour=strand)
    for k in range(-2, 3):
        x0 = fx + k * rx * 0.3
        frag += P.line(f"M{num(x0 + rx * 0.1)} {num(fy - ry * 0.98 + abs(k) * 7)}Q{num(x0 - rx * 0.06)} "
                       f"{num(fy - ry * 0.82)} {num(x0 - rx * 0.04)} {num(fringe_y - 1)}", width=P.sw * 0.8,
                       colour=strand)
    if s == "neat":
        # A side part.
        frag += P.line(f"M{num(fx + rx * 0.35)} {num(fy - ry - 6)}Q{num(fx + rx * 0.3)} {num(fy - ry * 0.85)} "
                       f"{num(fx + rx * 0.45)} {num(fringe_y - 4)}", width=P.sw * 0.9, colour=style.shade(hair, 0.35))
    if s == "long":
        frag += P.solid([f"M{num(fx - rx - 4)} {num(fy - ry * 0.55)}Q{num(fx)} {num(fy - ry * 1.25)} "
                         f"{num(fx + rx + 4)} {num(fy - ry * 0.55)}L{num(fx + rx)} {num(fy - ry * 0.42)}"
                         f"Q{num(fx)} {num(fy - ry * 1.1)} {num(fx - rx)} {num(fy - ry * 0.42)}Z"], style.MINT, shift=3)
    if rig.cast.get("clip"):
        cx_, cy_ = fx + rx * 0.5, fringe_y - 4
        frag += P.solid([rounded(cx_ - 14, cy_ - 5, cx_ + 14, cy_ + 5, 5)], style.SUNFLOWER, shift=2)
    shine = style.lighten(hair, 0.5 if is_dark(hair) else 0.35)
    frag += P.line(f"M{num(fx - rx * 0.55)} {num(fy - ry * 0.78)}Q{num(fx - rx * 0.35)} {num(fy - ry * 0.98)} "
                   f"{num(fx - rx * 0.05)} {num(fy - ry * 1.0)}", width=P.sw * 2, colour=shine)
    return "".join(back), frag


JAW_DROP = 12  # how much lower the chin sits when the mouth is open


def head(rig, P, which):
    """The head of the closed (1) or open (2) mouth: hair, ears, face, nose and cheeks; the eyes and the
    mouth are parts of their own. Both are drawn from the same face, so only the chin moves between them."""
    fx, fy, rx, ry = rig.face()
    _, cy, _, h = rig.h1 if which == 1 else rig.h2
    bottom = cy + h / 2
    skin = rig.skin
    hair_back, hair_front = hair_shapes(rig, P, fx, fy, rx, ry)
    out = [hair_back]
    # The neck reaches down behind the collar; the body's own collar piece covers the joint.
    out.append(P.solid([rounded(-24, fy + ry * 0.6, 24, bottom - 5, 6)], skin, shift=12))
    for side in (-1, 1):
        ex = fx + side * (rx - 2)
        ear = ellipse(ex, fy + 10, 17, 21)
        out.append(P.solid([ear], skin, shift=4))
        if is_dark(skin):
            out.append(rim(P, ear, skin, 2.5))
        out.append(P.line(f"M{num(ex + side * 5)} {num(fy + 2)}Q{num(ex - side * 3)} {num(fy + 10)} "
                          f"{num(ex + side * 5)} {num(fy + 20)}", width=P.sw * 0.8, colour=style.shade(skin, 0.3)))
    if which == 2:
        rb = ry + JAW_DROP
        shape = (f"M{num(fx - rx)} {num(fy)}A{num(rx)} {num(ry)} 0 0 1 {num(fx + rx)} {num(fy)}"
                 f"A{num(rx)} {num(rb)} 0 0 1 {num(fx - rx)} {num(fy)}Z")
    else:
        shape = ellipse(fx, fy, rx, ry)
    out.append(P.solid([shape], skin, shift=9))
    if is_dark(skin):
        out.append(rim(P, shape, skin))
    # Cheeks and nose: on the open head they sit just above the open mouth.
    if which == 1:
        nose_y, blush_y = fy + ry * 0.32, fy + ry * 0.36
    else:
        _, my = rig.mouth_centre()
        nose_y = my - MOUTH_OPENING[1] - 17
        blush_y = nose_y + 8
    for side in (-1, 1):
        out.append(P.flat(ellipse(fx + side * rx * 0.62, blush_y, 17, 10), BLUSH, 0.45 if is_dark(skin) else 0.35))
    if rig.cast.get("freckles"):
        for side in (-1, 1):
            for dx, dy in ((-9, -4), (0, 3), (9, -3), (4, -10)):
                out.append(P.flat(circle(fx + side * (rx * 0.62 + dx), blush_y + dy, 2.2), style.shade(skin, 0.35)))
    nose = style.lighten(skin, 0.25) if is_dark(skin) else style.shade(skin, 0.18)
    out.append(P.flat(ellipse(fx + 3, nose_y, 9, 7), nose))
    out.append(P.highlight(fx, nose_y - 2, 2.5))
    out.append(hair_front)
    return "".join(out)


def eye_whites(P, centres, rx, ry, lashes):
    out = []
    for i, (x, y) in enumerate(centres):
        out.append(P.solid([ellipse(x, y, rx, ry)], WHITE, shift=4))
        if lashes:
            side = -1 if i == 0 else 1
            out.append(P.line(f"M{num(x + side * rx * 0.55)} {num(y - ry * 0.82)}l{num(side * 7)} {num(-8)}"))
            out.append(P.line(f"M{num(x + side * rx * 0.9)} {num(y - ry * 0.45)}l{num(side * 6)} {num(-4)}"))
    return "".join(out)


def brows(rig, P, centres, rx, ry, gap=10):
    """Soft raised brows above both eyes, in the hair's tone: friendly rather than surprised."""
    out = ""
    for i, (x, y) in enumerate(centres):
        side = -1 if i == 0 else 1
        y0 = y - ry - gap
        d = (f"M{num(x - side * rx * 0.7)} {num(y0 + 1)}Q{num(x - side * rx * 0.05)} {num(y0 - 6)} "
             f"{num(x + side * rx * 0.75)} {num(y0 + 4)}")
        colour = style.OUTLINE if is_dark(rig.hair) else style.shade(rig.hair, 0.3)
        out += skin_line(rig, P, d, width=P.sw * 2.4, colour=colour)
    return out


def pupil(P, x, y, w, h):
    """A round dark pupil with a big highlight and a small one: it looks at you, it does not stare."""
    return (f'<path d="{ellipse(x, y, w / 2 - 0.5, h / 2 - 0.5)}" fill="{style.OUTLINE}"/>'
            + P.highlight(x - w * 0.17, y - h * 0.19, w * 0.2) + P.highlight(x + w * 0.18, y + h * 0.2, w * 0.08))


def shut_eyes(rig, P, centres, rx, ry, lashes):
    out = []
    for i, (x, y) in enumerate(centres):
        out.append(skin_line(rig, P, f"M{num(x - rx * 0.85)} {num(y + 2)}Q{num(x)} {num(y + ry * 0.6)} "
                                     f"{num(x + rx * 0.85)} {num(y + 2)}", width=P.sw * 1.3))
        if lashes:
            side = -1 if i == 0 else 1
            out.append(P.line(f"M{num(x + side * rx * 0.85)} {num(y + 2)}l{num(side * 7)} {num(-5)}"))
    return "".join(out)


def glasses(P, centres, rx, ry):
    """Round glasses over the eyes: one doctor wears them, so the two are told apart at a glance."""
    out = ""
    for x, y in centres:
        out += f'<path d="{ellipse(x, y, rx + 6, ry + 4)}" fill="{style.SKY[0]}" fill-opacity="0.25"/>'
        out += P.line(ellipse(x, y, rx + 6, ry + 4), width=P.sw * 1.4)
    (xa, ya), (xb, yb) = centres
    out += P.line(f"M{num(xa + rx + 6)} {num(ya - 4)}Q{num((xa + xb) / 2)} {num(ya - 12)} {num(xb - rx - 6)} "
                  f"{num(yb - 4)}", width=P.sw * 1.4)
    return out


def eyes_1_centres(rig):
    _, w, h, ox, oy = pic(rig.rec, "eyes_1")
    cx, cy = rig.h1[0] + ox, rig.h1[1] + oy
    d = w * 0.235
    return [(cx - d, cy), (cx + d, cy)]


EYE1 = (25, 31)  # the closed head's eye whites
EYE2 = (20, 25)  # the open head's, around pupils the game sizes smaller
PUPIL = (21, 25)


def open_eyes_1(rig, P):
    """The closed head's open eyes with their brows (the glasses of the doctor who wears them)."""
    c1 = eyes_1_centres(rig)
    out = (eye_whites(P, c1, *EYE1, rig.girl) + "".join(pupil(P, x + 1, y + 4, *PUPIL) for x, y in c1)
           + brows(rig, P, c1, *EYE1))
    if rig.cast.get("glasses"):
        out += glasses(P, c1, *EYE1)
    return out


def shut_eyes_1(rig, P):
    c1 = eyes_1_centres(rig)
    out = shut_eyes(rig, P, c1, *EYE1, rig.girl) + brows(rig, P, c1, *EYE1)
    if rig.cast.get("glasses"):
        out += glasses(P, c1, *EYE1)
    return out


def eyes_2_centres(rig):
    """The open head's eyes, round the pupils' rest points, which the game fixes."""
    return [(rx, ry - 2) for _, _, rx, ry, _ in rig.pupils()]


def mouths(rig, P):
    """The closed head's mouths by expression, each in its own box."""
    out = {}
    for key in ("mouth_1", "mouth_1_smile", "mouth_1_sad", "mouth_1_semisad"):
        if not rig.rec.get(key):
            continue
        x0, y0, w, h = rig.part_box(key, rig.h1)
        x, y = x0 + w / 2, y0 + h / 2
        if key == "mouth_1":
            frag = skin_line(rig, P, f"M{num(x - 17)} {num(y - 4)}Q{num(x)} {num(y + 9)} {num(x + 17)} {num(y - 4)}")
        elif key == "mouth_1_smile":
            d = (f"M{num(x - 24)} {num(y - 9)}Q{num(x)} {num(y - 5)} {num(x + 24)} {num(y - 9)}"
                 f"C{num(x + 22)} {num(y + 6)} {num(x + 10)} {num(y + 11)} {num(x)} {num(y + 11)}"
                 f"C{num(x - 10)} {num(y + 11)} {num(x - 22)} {num(y + 6)} {num(x - 24)} {num(y - 9)}Z")
            frag = open_mouth_1(rig, P, d, f'<path d="M{num(x - 30)} {num(y - 12)}H{num(x + 30)}V{num(y - 4)}'
                                f'Q{num(x)} {num(y - 1)} {num(x - 30)} {num(y - 4)}Z" fill="{WHITE}"/>'
                                f'<path d="{ellipse(x + 2, y + 13, 14, 8)}" fill="{TONGUE}"/>')
        elif key == "mouth_1_sad":
            # Wide, open and turned down at both corners, the lower lip pushed up: a face about to cry.
            a = min(42, w / 2 - 7)
            d = (f"M{num(x - a)} {num(y + 12)}C{num(x - a + 4)} {num(y - 22)} {num(x + a - 4)} {num(y - 22)} "
                 f"{num(x + a)} {num(y + 12)}Q{num(x)} {num(y + 4)} {num(x - a)} {num(y + 12)}Z")
            frag = open_mouth_1(rig, P, d, f'<path d="{ellipse(x, y + 12, a * 0.55, 9)}" fill="{TONGUE}"/>')
        else:
            # A small pout: only the corners go down.
            frag = skin_line(rig, P, f"M{num(x - 15)} {num(y + 5)}Q{num(x - 9)} {num(y - 3)} {num(x)} {num(y - 2)}"
                                     f"Q{num(x + 9)} {num(y - 3)} {num(x + 15)} {num(y + 5)}")
        out[key] = frag
    return out


def open_mouth_1(rig, P, d, inside):
    """A closed head's open mouth: its dark inside, what shows in it, and on the darkest skin light lips
    round it, where the outline alone does not show it."""
    cid = P.new_id()
    lips = P.line(d, width=P.sw * 2 + 6, colour=style.lighten(style.CORAL, 0.35)) if is_dark(rig.skin) else ""
    return (lips + P.solid([d], MOUTH_INSIDE, shade=False) + f'<clipPath id="{cid}"><path d="{d}"/></clipPath>'
            f'<g clip-path="url(#{cid})">{inside}</g>')


# ---- bodies and arms

def neck_piece(rig, P, shoulder):
    """The neck's lower end, over the head's own neck: no top edge, so the two read as one."""
    top = rig.top + 8
    return (P.flat(rounded(-24, top, 24, shoulder + 14, 0, 6), rig.skin)
            + P.flat(rounded(12, top, 24, shoulder + 14, 0, 6), style.shade(rig.skin))
            + P.line(f"M-24 {num(top)}V{num(shoulder + 8)}") + P.line(f"M24 {num(top)}V{num(shoulder + 8)}"))


def body(rig, P, variant):
    """Body variant `variant` (1 based): clothes, legs and shoes; the collar covers the neck's joint."""
    T, bh = rig.top, rig.bh
    skin = rig.skin
    arm_l = rig.rec["arm_left"]
    shoulder = T + 28
    tw = abs(arm_l["ox"]) + 14
    out = []
    if rig.doctor:
        return doctor_body(rig, P, shoulder, tw)
    start = OUTFIT_START.get(rig.id, 0)
    top_c, bottom_c, pattern = OUTFITS[(start + variant - 1) % len(OUTFITS)]
    if rig.girl:
        top_c = GIRL_TOPS[(start + variant - 1) % len(GIRL_TOPS)]
    build = BUILDS[rig.id]
    hip = T + bh * {"slim": 0.56, "round": 0.62}.get(build, 0.6)
    room = rig.bw / 2 - 6  # the body's box cuts anything wider
    # A round child is wider at the middle and stands on thicker legs; a sturdy one has square shoulders.
    belly = {"round": 26, "sturdy": 6}.get(build, 0)
    leg_r = {"round": 15, "sturdy": 14}.get(build, 12)
    legs_x = {"round": 24, "sturdy": 22}.get(build, 20)
    # Legs and shoes first: clothes fall over their tops.
    for side in (-1, 1):
        out.append(P.solid([capsule(side * legs_x, hip, side * (legs_x + 2), -20, leg_r)], skin, shift=4))
    for side in (-1, 1):
        out.append(P.solid([ellipse(side * (legs_x + 7), -15, 25, 10)], style.CORAL if rig.girl else style.SKY[3],
                           shift=4))
        out.append(P.highlight(side * (legs_x + 7) - 10, -18, 3))
    out.append(neck_piece(rig, P, shoulder))
    if rig.girl:
        flare = min(tw + 14 + belly, room)
        dress = (f"M{num(-tw)} {num(shoulder + 20)}Q{num(-tw)} {num(shoulder)} {num(-tw + 20)} {num(shoulder)}"
                 f"H{num(tw - 20)}Q{num(tw)} {num(shoulder)} {num(tw)} {num(shoulder + 20)}"
                 f"Q{num(tw + belly * 1.4)} {num(hip - 10)} {num(flare)} {num(hip + 30)}"
                 f"Q{num(flare + 2)} {num(hip + 40)} {num(flare - 10)} {num(hip + 40)}"
                 f"H{num(-flare + 10)}Q{num(-flare - 2)} {num(hip + 40)} {num(-flare)} {num(hip + 30)}"
                 f"Q{num(-tw - belly * 1.4)} {num(hip - 10)} {num(-tw)} {num(shoulder + 20)}Z")
        shapes = [dress]
    else:
        sw = tw - 2 + belly * 0.5
        shorts = rounded(-sw, hip - 16, sw, hip + 34, 8, 10)
        out.append(P.solid([shorts], bottom_c))
        out.append(P.line(f"M0 {num(hip + 6)}V{num(hip + 32)}", width=P.sw * 0.9))
        wide = min(tw + belly, room - 2)
        shirt = (f"M{num(-tw + 24)} {num(shoulder)}H{num(tw - 24)}Q{num(tw)} {num(shoulder)} {num(tw)} "
                 f"{num(shoulder + 24)}C{num(wide + 2)} {num(shoulder + 50)} {num(wide + 2)} {num(hip - 14)} "
                 f"{num(wide - 6)} {num(hip)}Q0 {num(hip + belly * 0.5)} {num(-wide + 6)} {num(hip)}"
                 f"C{num(-wide - 2)} {num(hip - 14)} {num(-wide - 2)} "
                 f"{num(shoulder + 50)} {num(-tw)} {num(shoulder + 24)}Q{num(-tw)} {num(shoulder)} "
                 f"{num(-tw + 24)} {num(shoulder)}Z")
        shapes = [shirt if build != "sturdy" else rounded(-wide, shoulder, wide, hip, 12, 10)]
    puff = (26, 21) if build == "sturdy" else (22, 20)
    for side in (-1, 1):
        shapes.append(ellipse(side * (tw - 4), shoulder + 20, *puff))
    out.append(P.solid(shapes, top_c, shift=8))
    # The collar over the neck's joint.
    out.append(P.solid([f"M-24 {num(shoulder - 2)}Q0 {num(shoulder + 22)} 24 {num(shoulder - 2)}"
                        f"Q0 {num(shoulder + 8)} -24 {num(shoulder - 2)}Z"], style.shade(top_c, 0.1), shade=False))
    c = style.lighten(top_c, 0.55)
    if pattern == "pocket":
        out.append(P.solid([rounded(10, shoulder + 42, 34, shoulder + 66, 3, 7)], style.shade(top_c, 0.08),
                           shade=False))
    elif pattern == "stripes":
        for i in range(3):
            y = shoulder + 36 + i * 22
            out.append(f'<path d="{rounded(-tw + 4, y, tw - 4, y + 8, 3)}" fill="{c}"/>')
    elif pattern == "star":
        pts = []
        for i in range(10):
            a = math.radians(-90 + i * 36)
            r = 16 if i % 2 == 0 else 7
            pts.append((4 + r * math.cos(a), shoulder + 56 + r * math.sin(a)))
        out.append(P.solid([poly(pts)], style.SUNFLOWER, shift=3))
    else:
        for x, y in ((-22, 44), (14, 40), (-4, 68), (26, 74), (-30, 84), (6, 100)):
            out.append(f'<path d="{circle(x, shoulder + y, 5)}" fill="{c}"/>')
    return "".join(out)


def doctor_body(rig, P, shoulder, tw):
    T = rig.top
    skin = rig.skin
    hip = T + rig.bh * 0.70
    round_ = BUILDS[rig.id] == "round"
    flare = 18 if round_ else 8
    trousers, shirt = (style.shade(style.VIOLET, 0.25), style.lighten(style.CORAL, 0.45)) if round_ else \
        (style.SKY[3], style.SKY[0])
    out = []
    for side in (-1, 1):
        out.append(P.solid([rounded(side * 30 - 14, hip - 20, side * 30 + 14, -18, 8)], trousers, shift=4))
        out.append(P.solid([ellipse(side * 34, -15, 27, 10)], style.OUTLINE, shade=False))
        out.append(P.highlight(side * 34 - 11, -17, 3))
    out.append(neck_piece(rig, P, shoulder))
    coat = (f"M{num(-tw)} {num(shoulder + 22)}Q{num(-tw)} {num(shoulder)} {num(-tw + 22)} {num(shoulder)}"
            f"H{num(tw - 22)}Q{num(tw)} {num(shoulder)} {num(tw)} {num(shoulder + 22)}"
            f"L{num(tw + flare)} {num(hip + 20)}Q{num(tw + flare)} {num(hip + 28)} {num(tw + flare - 8)} "
            f"{num(hip + 28)}"
            f"H{num(-tw - flare + 8)}Q{num(-tw - flare)} {num(hip + 28)} {num(-tw - flare)} {num(hip + 20)}Z")
    shapes = [coat] + [ellipse(side * (tw - 4), shoulder + 22, 24, 22) for side in (-1, 1)]
    out.append(P.solid(shapes, COAT, shift=8))
    # Shirt in the opening, the mint collar, the coat's edge and buttons.
    out.append(P.solid([f"M-22 {num(shoulder)}L0 {num(shoulder + 56)}L22 {num(shoulder)}Z"], shirt, shade=False))
    for side in (-1, 1):
        out.append(P.solid([f"M{num(side * 24)} {num(shoulder - 4)}L{num(side * 44)} {num(shoulder + 6)}"
                            f"L{num(side * 4)} {num(shoulder + 62)}Z"], style.MINT, shift=4))
    out.append(P.line(f"M0 {num(shoulder + 58)}V{num(hip + 26)}", width=P.sw * 0.9))
    for i in range(3):
        out.append(P.solid([circle(-8, shoulder + 82 + i * 34, 4)], style.MINT, shade=False))
    out.append(P.solid([rounded(tw - 44, shoulder + 62, tw - 14, shoulder + 92, 3, 6)], COAT, shift=3))
    out.append(P.line(f"M{num(tw - 36)} {num(shoulder + 64)}V{num(shoulder + 52)}", width=P.sw * 1.6,
                      colour=style.CORAL))
    # The stethoscope.
    out.append(P.line(f"M-30 {num(shoulder + 4)}C-40 {num(shoulder + 60)} -10 {num(shoulder + 96)} -14 "
                      f"{num(shoulder + 118)}", width=P.sw * 1.6))
    out.append(P.line(f"M30 {num(shoulder + 4)}C36 {num(shoulder + 40)} 20 {num(shoulder + 60)} 14 "
                      f"{num(shoulder + 70)}", width=P.sw * 1.6))
    out.append(P.solid([circle(-14, shoulder + 124, 9)], "#C9D3DA", shift=3))
    out.append(P.highlight(-17, shoulder + 121, 2.5))
    return "".join(out)


def arm(rig, P, side):
    """A bare arm (a doctor's in its sleeve) hanging from its pinned top corner."""
    x0, y0, w, h = rig.arm_box(side)
    x1, y1 = x0 + w, y0 + h
    s = -1 if side == "left" else 1
    inner = x1 if side == "left" else x0
    outer = x0 if side == "left" else x1
    r = 15 if rig.doctor else 11.5
    hand_r = 14 if rig.doctor else 13
    top = (inner + s * (w * 0.42), y0 + r + 4.5)
    bottom = (outer - s * (hand_r + 4), y1 - hand_r - 4)
    out = []
    if rig.doctor:
        wrist = (top[0] + (bottom[0] - top[0]) * 0.74, top[1] + (bottom[1] - top[1]) * 0.74)
        out.append(P.solid([circle(bottom[0], bottom[1], hand_r)], rig.skin, shift=4))
        out.append(P.solid([capsule(top[0], top[1], wrist[0], wrist[1], r)], COAT, shift=5))
        out.append(P.solid([capsule(wrist[0] - s * 1, wrist[1] - 8, wrist[0], wrist[1], r + 1)], style.MINT,
                           shift=3))
    else:
        out.append(P.solid([capsule(top[0], top[1], bottom[0], bottom[1] - 6, r),
                            circle(bottom[0], bottom[1], hand_r)], rig.skin, shift=5))
    return "".join(out)


# ---- one character, every part

def parts(rig, P):
    """Every part of the record: (file, box, fragment)."""
    rec = rig.rec
    folder = f"images/characters/char_{rig.id}/"
    out = []
    for i, image in enumerate(rec["body"]["images"], 1):
        out.append((folder + image, rig.body_box(), body(rig, P, i)))
    out.append((folder + rec["head_1"]["image"], rig.head_box(1), head(rig, P, 1)))
    out.append((folder + rec["eyes_1"]["image"], rig.part_box("eyes_1", rig.h1), open_eyes_1(rig, P)))
    out.append((folder + rec["eyes_1_closed"]["image"], rig.part_box("eyes_1_closed", rig.h1), shut_eyes_1(rig, P)))
    for key, frag in mouths(rig, P).items():
        out.append((folder + rec[key]["image"], rig.part_box(key, rig.h1), frag))
    if rig.h2:
        out.append((folder + rec["head_2"]["image"], rig.head_box(2), head(rig, P, 2)))
        c2 = eyes_2_centres(rig)
        out.append((folder + rec["eyes_2"]["image"], rig.part_box("eyes_2", rig.h2), eye_whites(P, c2, *EYE2, rig.girl)
                    + brows(rig, P, c2, *EYE2, gap=7)))
        out.append((folder + rec["eyes_2_closed"]["image"], rig.part_box("eyes_2_closed", rig.h2),
                    shut_eyes(rig, P, c2, *EYE2, rig.girl) + brows(rig, P, c2, *EYE2, gap=7)))
        for key, (_, _, rx, ry, _) in zip(("eyeball_left", "eyeball_right"), rig.pupils()):
            w, h = rec[key]["n"][0], rec[key]["n"][1]
            out.append((folder + rec[key]["image"], rig.box_around(rx, ry, w, h), pupil(P, rx, ry, w, h)))
    for side in ("left", "right"):
        if rec.get("arm_" + side):
            out.append((folder + rec["arm_" + side]["image"], rig.arm_box(side), arm(rig, P, side)))
    return out


def drop(P):
    # Big and bright, so the tears read as a stream even while they are small.
    d = "M0 -13C4.5 -5 6.5 0 6.5 5.5A6.5 6.5 0 0 1 -6.5 5.5C-6.5 0 -4.5 -5 0 -13Z"
    frag = P.solid([d], DROP, shift=3) + P.highlight(-2.5, 4, 2.2)
    return [("images/characters/mouth/c_mouth_waterdrop.png", (-9, -16, 18, 32), frag)]


# ---- props

def backpack(P, open_):
    x0, y0, x1, y1 = -47, -44, 47, 56
    bag, pocket = style.ORANGE, style.SUNFLOWER
    out = [P.line(f"M-16 {num(y0 + 6)}C-16 {num(y0 - 10)} 16 {num(y0 - 10)} 16 {num(y0 + 6)}", width=P.sw * 3),
           P.line(f"M-16 {num(y0 + 6)}C-16 {num(y0 - 10)} 16 {num(y0 - 10)} 16 {num(y0 + 6)}", width=P.sw * 1.4,
                  colour=style.shade(bag, 0.25))]
    out.append(P.solid([rounded(x0, y0, x1, y1, 30, 14)], bag, shift=8))
    if open_:
        out.append(P.solid([ellipse(0, y0 + 14, 38, 11)], style.shade(bag, 0.5), shade=False))
        out.append(P.solid([f"M-40 {num(y0 + 12)}Q0 {num(y0 - 4)} 40 {num(y0 + 12)}L44 {num(y0 - 2)}"
                            f"Q0 {num(y0 - 16)} -44 {num(y0 - 2)}Z"], style.shade(bag, 0.1), shift=4))
    else:
        out.append(P.solid([f"M{num(x0 + 4)} {num(y0 + 26)}Q{num(x0 + 4)} {num(y0 + 2)} 0 {num(y0 + 2)}"
                            f"Q{num(x1 - 4)} {num(y0 + 2)} {num(x1 - 4)} {num(y0 + 26)}V{num(y0 + 40)}"
                            f"Q0 {num(y0 + 50)} {num(x0 + 4)} {num(y0 + 40)}Z"], style.shade(bag, 0.08), shift=4))
        out.append(P.solid([rounded(-8, y0 + 36, 8, y0 + 52, 3)], pocket, shift=2))
    out.append(P.solid([rounded(-30, 4, 30, 46, 10, 12)], pocket, shift=5))
    out.append(P.line("M-22 16H22", width=P.sw * 0.9, colour=style.shade(pocket, 0.3)))
    out.append(P.highlight(-36, y0 + 30, 3.5))
    return out


def props(P):
    out = [("images/characters/bag_1.png", (-51.5, -61.5, 103, 123), "".join(backpack(P, False))),
           ("images/characters/bag_2.png", (-51.5, -61.5, 103, 123), "".join(backpack(P, True)))]
    mark = (f'<path d="{circle(0, 0, 4)}" fill="{style.lighten(style.CORAL, 0.5)}"/>'
            f'<path d="{circle(0, 0, 2.6)}" fill="#E5484D"/>')
    out.append(("images/characters/red_sign.png", (-5.5, -7.5, 11, 15), mark))
    gp = F.Painter(sw=2.2, prefix="g")
    for name, colour in (("blue", style.SKY[1]), ("orange", style.ORANGE), ("pink", style.GERMS["pink"]),
                         ("purple", style.GERMS["purple"]), ("red", style.CORAL)):
        frag = gp.solid([rounded(-11, -17.5, 11, 17.5, 10)], colour, shift=3)
        frag += gp.solid([rounded(-7, -7, 7, 7, 3)], style.lighten(colour, 0.6), shade=False)
        for x, y in ((-5, -12), (5, -12), (-5, 12), (5, 12)):
            frag += f'<path d="{circle(x, y, 1.2)}" fill="{style.shade(colour, 0.25)}"/>'
        out.append((f"images/5_infection/gaze_{name}.png", (-14.5, -20.5, 29, 41), frag))
    return out


def bandage(rig, P):
    """The head bandage over the forehead of the record's head, tied on the right; tufts of hair peek out."""
    _, w, h, ox, oy = pic(rig.rec, "bandage")
    fx, fy, rx, ry = rig.face()
    bx, by = rig.h1[0] + ox, rig.h1[1] + oy
    R = (rx + 11, ry + 11)
    k = 0.55 / rx

    def inside(x, y):
        return ((x - fx) / R[0]) ** 2 + ((y - (fy - 4)) / R[1]) ** 2 <= 1

    def edge(y_at):
        # The band's edge across the head: a curve that falls away towards the sides.
        lo, hi = 0.0, R[0]
        for _ in range(40):
            mid = (lo + hi) / 2
            if inside(fx + mid, y_at(mid)) and inside(fx - mid, y_at(mid)):
                lo = mid
            else:
                hi = mid
        return lo

    up = lambda d: fy - ry * 0.88 + k * d * d * 0.5
    low = lambda d: fy - ry * 0.5 + k * d * d * 0.5
    du, dl = edge(up), edge(low)
    pts = [(fx + du * (i / 20 * 2 - 1), up(du * (i / 20 * 2 - 1))) for i in range(21)]
    a_r0 = math.degrees(math.atan2((up(du) - fy + 4) / R[1], du / R[0]))
    a_r1 = math.degrees(math.atan2((low(dl) - fy + 4) / R[1], dl / R[0]))
    pts += F.ellipse_points(fx, fy - 4, R[0], R[1], a_r0, a_r1, 6)[1:]
    pts += [(fx + dl * (1 - i / 20 * 2), low(dl * (1 - i / 20 * 2))) for i in range(21)]
    pts += F.ellipse_points(fx, fy - 4, R[0], R[1], 180 - a_r1, 180 - a_r0, 6)[1:]
    out = []
    # Tufts under the band's lower edge.
    for x in (-rx * 0.35, 0, rx * 0.35):
        yb = low(abs(x))
        out.append(P.solid([f"M{num(fx + x - 12)} {num(yb - 4)}Q{num(fx + x - 6)} {num(yb + 16)} {num(fx + x + 2)} "
                            f"{num(yb + 12)}Q{num(fx + x + 10)} {num(yb + 14)} {num(fx + x + 12)} {num(yb - 4)}Z"],
                           rig.hair, shift=3))
    # The knot and its two ends, on the right side.
    kx, ky = fx + dl + 6, (up(du) + low(dl)) / 2 + 6
    for a, l in ((-25, 46), (20, 40)):
        ex, ey = kx + l * math.cos(math.radians(a)), ky + l * math.sin(math.radians(a))
        ex = min(ex, bx + w / 2 - 10)
        out.append(P.solid([capsule(kx, ky, ex, ey, 8)], BANDAGE, shift=3))
    out.append(P.solid([poly(pts)], BANDAGE, shift=6))
    for t in (0.35, 0.68):
        f = lambda d: up(d) + (low(d) - up(d)) * t
        dd = min(du, dl) - 6
        out.append(P.line(poly([(fx + dd * (i / 10 * 2 - 1), f(dd * (i / 10 * 2 - 1))) for i in range(11)], False),
                          width=P.sw * 0.6, colour=style.shade(BANDAGE, 0.12)))
    out.append(P.solid([circle(kx, ky, 11)], BANDAGE, shift=3))
    return ("images/2_brain/3_step/" + rig.rec["bandage"]["image"], rig.box_around(bx, by, w, h), "".join(out))


def photo(rig):
    """The clipboard photo: the closed head smiling, above its shoulders, drawn from the parts."""
    W, H = rig.rec["photo"]["w"], rig.rec["photo"]["h"]
    hx, hy, hw, hh = rig.head_box(1)
    side = hh + 40
    scale = (W - 10) / side
    P = F.Painter(sw=1.1 / scale, prefix="f")
    parts_ = [body(rig, P, 1), head(rig, P, 1)]
    parts_.append(open_eyes_1(rig, P))
    parts_.append(mouths(rig, P)["mouth_1_smile"])
    order = [parts_[1], parts_[0], parts_[2], parts_[3]]  # the head lies behind the collar, as in the game
    cx = hx + hw / 2
    cid = P.new_id()
    inner = rounded(5, 5, W - 5, H - 5, 4)
    frag = (f'<path d="{rounded(1.5, 1.5, W - 1.5, H - 1.5, 5)}" fill="{WHITE}" stroke="{style.OUTLINE}" '
            f'stroke-width="2"/><path d="{inner}" fill="{style.lighten(style.SKY[0], 0.4)}"/>'
            f'<clipPath id="{cid}"><path d="{inner}"/></clipPath><g clip-path="url(#{cid})">'
            f'<g transform="translate({num(W / 2)} {num(5)}) scale({num(scale)}) translate({num(-cx)} {num(-hy + 4)})">'
            + "".join(order) + "</g></g>")
    return ("images/interface/icons/" + rig.rec["photo"]["image"], (0, 0, W, H), frag)


# ---- assembly for a person to look at

def preview(rig, P, made):
    """The whole figure, standing, with the closed head (and the open head beside it) and the props."""
    by_file = {f: (b, frag) for f, b, frag in made}
    rec = rig.rec
    folder = f"images/characters/char_{rig.id}/"

    def at(key):
        return by_file[folder + rec[key]["image"]][1] if rec.get(key) else ""

    def arms():
        return at("arm_left") + at("arm_right")

    hx, hy, hw, hh = rig.head_box(1)
    top = min(hy, rig.head_box(2)[1] if rig.h2 else hy) - 10
    width = max(hw, rig.bw) + 40
    stand1 = at("head_1") + at("eyes_1") + at("mouth_1") + by_file[folder + rec["body"]["images"][0]][1] + arms()
    views = [stand1]
    if rig.h2:
        mx, my = rig.mouth_centre()
        rigm = F.assembled_mouth(by_file, TEETH, mx, my)
        pupils = at("eyeball_left") + at("eyeball_right")
        views.append(at("head_2") + at("eyes_2") + pupils + rigm + by_file[folder + rec["body"]["images"][-1]][1] + arms())
        views.append(at("head_1") + at("eyes_1_closed") + at("mouth_1_sad") + by_file[folder + rec["body"]["images"][1]][1] + arms())
    if rig.rec.get("bandage"):
        bfile = "images/2_brain/3_step/" + rig.rec["bandage"]["image"]
        (x0, y0, w0, h0), frag = by_file[bfile]
        own = rig.part_box("bandage", rig.h1)
        moved = f'<g transform="translate({num(own[0] + own[2] / 2 - x0 - w0 / 2)} {num(own[1] + own[3] / 2 - y0 - h0 / 2)})">{frag}</g>'
        views.append(at("head_1") + at("eyes_1") + at("mouth_1_smile") + moved +
                     by_file[folder + rec["body"]["images"][0]][1] + arms())
    body = ""
    for i, v in enumerate(views):
        body += f'<g transform="translate({num(width / 2 + i * width)} {num(-top)})">{v}</g>'
    return style.svg(num(width * len(views)), num(-top + 4), f'<rect width="100%" height="100%" fill="#D9EEF7"/>{body}')


def main():
    if len(sys.argv) < 2:
        raise SystemExit("usage: characters.gen.py OUTDIR [--preview]")
    outdir = sys.argv[1]
    made = []
    P = F.Painter(prefix="m")
    made += F.mouth_rig(P, TEETH, MOUTH_SIZE) + drop(P) + props(P)
    rigs = [Rig(RECORDS[i]) for i in sorted(RECORDS)]
    bandages = {}
    for rig in rigs:
        P = F.Painter(prefix=f"c{rig.id}_")
        made += parts(rig, P)
        if rig.rec.get("bandage") and rig.rec["bandage"]["image"] not in bandages:
            b = bandage(rig, P)
            bandages[rig.rec["bandage"]["image"]] = b
            made.append(b)
        if rig.rec.get("photo"):
            made.append(photo(rig))
    F.write(outdir, made)
    if "--preview" in sys.argv:
        shared = [m for m in made if m[0].startswith("images/characters/mouth/") or m[0].startswith("images/2_brain")]
        for rig in rigs:
            own = [m for m in made if f"char_{rig.id}/" in m[0]]
            bfile = rig.rec.get("bandage")
            own += [m for m in shared if not bfile or "2_brain" not in m[0] or bfile["image"] in m[0]]
            path = os.path.join(outdir, "preview", f"char_{rig.id}.svg")
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(preview(rig, F.Painter(), own))


if __name__ == "__main__":
    main()

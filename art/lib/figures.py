"""Drawing helpers for the patients and doctors: filled shapes with the one outline and the flat shade,
and the character table read from the game's code so that every part is cut to the box the game puts it in.

Shapes are SVG path strings in the character's own units (origin at the feet, y down).
"""

import math
import os
import re

import style

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
# The records, and the mouth rig whose tooth rows and size the generators draw to.
TABLE_SOURCE = os.path.join(ROOT, "game", "hub", "character_table.cpp")
RIG_SOURCE = os.path.join(ROOT, "game", "hub", "lib_characters.cpp")


# ---- numbers and paths

def num(v: float) -> str:
    """A coordinate as short, stable text (the same bytes on every run)."""
    s = "%.2f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def ellipse(cx, cy, rx, ry) -> str:
    return (f"M{num(cx - rx)} {num(cy)}A{num(rx)} {num(ry)} 0 1 0 {num(cx + rx)} {num(cy)}"
            f"A{num(rx)} {num(ry)} 0 1 0 {num(cx - rx)} {num(cy)}Z")


def circle(cx, cy, r) -> str:
    return ellipse(cx, cy, r, r)


def rounded(x0, y0, x1, y1, rt, rb=None) -> str:
    """A rectangle with top corners of radius rt and bottom corners of radius rb."""
    rb = rt if rb is None else rb
    return (f"M{num(x0 + rt)} {num(y0)}H{num(x1 - rt)}Q{num(x1)} {num(y0)} {num(x1)} {num(y0 + rt)}"
            f"V{num(y1 - rb)}Q{num(x1)} {num(y1)} {num(x1 - rb)} {num(y1)}H{num(x0 + rb)}"
            f"Q{num(x0)} {num(y1)} {num(x0)} {num(y1 - rb)}V{num(y0 + rt)}Q{num(x0)} {num(y0)} {num(x0 + rt)} {num(y0)}Z")


def capsule(x0, y0, x1, y1, r) -> str:
    """A stadium from (x0, y0) to (x1, y1) of radius r: arms and legs."""
    a = math.atan2(y1 - y0, x1 - x0) + math.pi / 2
    dx, dy = r * math.cos(a), r * math.sin(a)
    return (f"M{num(x0 + dx)} {num(y0 + dy)}L{num(x1 + dx)} {num(y1 + dy)}"
            f"A{num(r)} {num(r)} 0 0 0 {num(x1 - dx)} {num(y1 - dy)}L{num(x0 - dx)} {num(y0 - dy)}"
            f"A{num(r)} {num(r)} 0 0 0 {num(x0 + dx)} {num(y0 + dy)}Z")


def poly(points, close=True) -> str:
    d = "M" + "L".join(f"{num(x)} {num(y)}" for x, y in points)
    return d + ("Z" if close else "")


def ellipse_points(cx, cy, rx, ry, a0, a1, n=24):
    """Points of an ellipse from angle a0 to a1 (degrees, 0 to the right, 90 down)."""
    out = []
    for i in range(n + 1):
        a = math.radians(a0 + (a1 - a0) * i / n)
        out.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
    return out


def is_dark(colour: str) -> bool:
    """True for a fill the one outline barely shows on: such shapes get a lighter rim, band or strands."""
    c = colour.lstrip("#")
    return sum(int(c[i:i + 2], 16) for i in (0, 2, 4)) < 3 * 0x70


# ---- painting

class Painter:
    """Makes filled shapes; ids of clip paths are numbered so that every document is the same on every run."""

    def __init__(self, sw: float = style.OUTLINE_WIDTH, prefix: str = "p"):
        self.sw = sw
        self.prefix = prefix
        self.count = 0

    def new_id(self) -> str:
        self.count += 1
        return f"{self.prefix}{self.count}"

    def solid(self, paths, fill, shade=True, shift=None, outline=True) -> str:
        """Shapes filled as one, outlined around their union, with the flat shade on the side away from
        the top-left light."""
        if isinstance(paths, str):
            paths = [paths]
        body = "".join(f'<path d="{d}"/>' for d in paths)
        out = []
        if outline:
            out.append(f'<g fill="none" stroke="{style.OUTLINE}" stroke-width="{num(self.sw * 2)}" '
                       f'stroke-linejoin="round" stroke-linecap="round">{body}</g>')
        if not shade:
            out.append(f'<g fill="{fill}">{body}</g>')
            return "".join(out)
        s = shift if shift is not None else 7
        cid = self.new_id()
        # A mask rather than a clip path: its shapes add up whatever way each one winds.
        out.append(f'<mask id="{cid}" maskUnits="userSpaceOnUse" x="-2000" y="-2000" width="4000" height="4000">'
                   f'<g fill="#FFFFFF">{body}</g></mask>')
        out.append(f'<g fill="{style.shade(fill)}">{body}</g>')
        out.append(f'<g mask="url(#{cid})"><g fill="{fill}" transform="translate({num(-s)} {num(-s)})">'
                   f'{body}</g></g>')
        return "".join(out)

    def line(self, d, width=None, colour=style.OUTLINE) -> str:
        w = self.sw if width is None else width
        return (f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{num(w)}" '
                f'stroke-linecap="round" stroke-linejoin="round"/>')

    def flat(self, d, fill, opacity=None) -> str:
        o = f' opacity="{num(opacity)}"' if opacity is not None else ""
        return f'<path d="{d}" fill="{fill}"{o}/>'

    def highlight(self, cx, cy, r) -> str:
        return f'<path d="{circle(cx, cy, r)}" fill="{style.WHITE}"/>'


def cut(box, fragment: str) -> str:
    """One part's file: the drawing in the character's units, cut to the box (x, y, width, height)."""
    x, y, w, h = box
    return style.svg(num(w), num(h), f'<g transform="translate({num(-x)} {num(-y)})">{fragment}</g>')


# ---- the character table, as the game's code has it

def _numbers(text):
    return [float(v) for v in re.findall(r"-?\d+(?:\.\d+)?", text)]


def _picture(text):
    m = re.match(r'\s*"([^"]+)"\s*,(.*)', text, re.S)
    return {"image": m.group(1), "n": _numbers(m.group(2))}


def read_table(path: str = TABLE_SOURCE, rig_path: str = RIG_SOURCE):
    """The records of the character table and the mouth's tooth rows, parsed from the game's code."""
    with open(path, encoding="utf-8") as f:
        src = f.read()
    with open(rig_path, encoding="utf-8") as f:
        rig = f.read()
    start = src.index("records = {")
    end = src.index("return records;")
    body = src[start:end]
    records = {}
    for m in re.finditer(r"\{(\d+),\s*\n\s*\{(.*?)\}\}(?=,\s*\n\s*\{\d+,|,\s*\n\s*\};)", body, re.S):
        rid, text = int(m.group(1)), m.group(2)
        rec = {"id": rid}
        sex = re.search(r'\.sex = "(\w+)"', text)
        rec["sex"] = sex.group(1) if sex else ""
        hair = re.search(r'\.hair_color = "(\w)"', text)
        rec["hair"] = hair.group(1) if hair else ""
        b = re.search(r"\.body = \{\{(.*?)\},\s*([\d.]+),\s*([\d.]+)\}", text, re.S)
        rec["body"] = {"images": re.findall(r'"([^"]+)"', b.group(1)), "w": float(b.group(2)), "h": float(b.group(3))}
        for key in ("head_1", "eyes_1", "eyes_1_closed"):
            p = re.search(r"\." + key + r" = \{(.*?)\}", text, re.S)
            rec[key] = _picture(p.group(1))
        for key in ("mouth_1", "mouth_1_smile", "mouth_1_sad", "mouth_1_semisad", "head_2", "eyes_2",
                    "eyes_2_closed", "bandage", "eyeball_left", "eyeball_right"):
            p = re.search(r"\." + key + r" = (?:Picture|Eyeball)\{(.*?)\}", text, re.S)
            if p:
                rec[key] = _picture(p.group(1))
        for key in ("mouth_2", "infusion"):
            p = re.search(r"\." + key + r" = Place\{(.*?)\}", text, re.S)
            if p:
                rec[key] = _numbers(p.group(1))
        for key in ("arm_left", "arm_right"):
            p = re.search(r"\." + key + r" = Arm\{(.*?)\}", text, re.S)
            if p:
                fields = dict(re.findall(r"\.(\w+) = (\"[^\"]*\"|-?[\d.]+)", p.group(1)))
                rec[key] = {"image": fields["image"].strip('"'), "w": float(fields["width"]),
                            "h": float(fields["height"]), "ox": float(fields.get("offset_x", 0)),
                            "oy": float(fields.get("offset_y", 0))}
        ph = re.search(r'\.photo = Photo\{"([^"]+)",\s*([\d.]+),\s*([\d.]+)\}', text)
        if ph:
            rec["photo"] = {"image": ph.group(1), "w": float(ph.group(2)), "h": float(ph.group(3))}
        records[rid] = rec
    teeth = [(m.group(1), _numbers(m.group(2))) for m in
             re.finditer(r'\{"(c_mouth_tooth_\d+\.png)",(.*?)\}', rig)]
    mouth = re.search(r"kMouthWidth = ([\d.]+), kMouthHeight = ([\d.]+)", rig)
    if len(records) != 10 or len(teeth) != 16 or not mouth:
        raise SystemExit(f"character table not understood in {path} and {rig_path}: {len(records)} records, {len(teeth)} teeth")
    return records, teeth, (float(mouth.group(1)), float(mouth.group(2)))


# ---- the open mouth every patient shares

MOUTH_INSIDE = "#8E3B4A"
TONGUE = "#FF8F9A"
GUM = "#F59AA6"
LIP = "#F47C86"
MOUTH_FOLDER = "images/characters/mouth/"


# Half the width and height of the open mouth's opening: smaller than the rig's box, so the open mouth sits
# inside the face, and round, so it looks like a child saying "aah".
MOUTH_OPENING = (52, 31)
# The teeth the rig draws; the other places of its rows stay empty gaps, so a few friendly teeth show.
DRAWN_TEETH = ("c_mouth_tooth_11.png", "c_mouth_tooth_21.png", "c_mouth_tooth_51.png")


def mouth_rig(P, teeth, size):
    """The open mouth's layers, teeth and the big smile: (file, box, fragment), centred on the mouth."""
    W, H = size
    box = (-W / 2, -H / 2, W, H)
    ow, oh = MOUTH_OPENING
    opening = rounded(-ow, -oh, ow, oh, 27)
    folder = MOUTH_FOLDER

    def inside(frag):
        cid = P.new_id()
        return f'<clipPath id="{cid}"><path d="{opening}"/></clipPath><g clip-path="url(#{cid})">{frag}</g>'

    throat = (f'<path d="{opening}" fill="{MOUTH_INSIDE}"/>'
              + inside(f'<path d="{ellipse(0, -4, 22, 16)}" fill="{style.shade(MOUTH_INSIDE, 0.3)}"/>'
                       f'<path d="{ellipse(0, oh + 4, 40, 20)}" fill="{TONGUE}"/>'
                       f'<path d="{ellipse(-8, oh - 4, 14, 5)}" fill="{style.lighten(TONGUE, 0.3)}"/>'))
    gums_back = inside(f'<path d="{ellipse(0, -oh - 4, 56, 10)}" fill="{style.shade(GUM, 0.12)}"/>'
                       f'<path d="{ellipse(0, oh + 4, 56, 10)}" fill="{style.shade(GUM, 0.12)}"/>')
    gums_front = inside(f'<g fill="{GUM}"><path d="M{num(-ow - 2)} {num(-oh - 2)}H{num(ow + 2)}V{num(-oh + 8)}'
                        f'Q0 {num(-oh + 2)} {num(-ow - 2)} {num(-oh + 8)}Z"/>'
                        f'<path d="M{num(-ow - 2)} {num(oh + 2)}H{num(ow + 2)}V{num(oh - 8)}'
                        f'Q0 {num(oh - 2)} {num(-ow - 2)} {num(oh - 8)}Z"/></g>')
    lips = (P.solid([rounded(-ow - 9, -oh - 8, ow + 9, oh + 8, 35) + opening], LIP, shift=4)
            .replace("<path d=", '<path fill-rule="evenodd" d='))
    lips += P.line(opening, width=P.sw)
    mask = (f'<rect x="{num(-W / 2)}" y="{num(-H / 2)}" width="{num(W)}" height="{num(H)}" fill="#000000"/>'
            f'<path d="{opening}" fill="#FFFFFF"/>')
    out = [(folder + "c_mouth_1.png", box, throat), (folder + "c_mouth_21.png", box, gums_back),
           (folder + "c_mouth_22.png", box, gums_front), (folder + "c_mouth_3.png", box, lips),
           (folder + "c_mouth_2_mask.png", box, mask)]
    done = set()
    tp = Painter(sw=2, prefix="t")
    for image, (w, h, x, y, scale) in teeth:
        if image in done:
            continue
        done.add(image)
        frag = ""
        if image in DRAWN_TEETH:
            # Small and round, their roots under the gum: from the opening's edge towards its middle.
            if y < 0:
                d = rounded(-5.5, -oh - 2 - y, 5.5, -oh + 14 - y, 1, 5)
            else:
                d = rounded(-5.5, oh - 13 - y, 5.5, oh + 2 - y, 5, 1)
            frag = tp.solid([d], style.WHITE, shift=2)
        out.append((folder + image, (-w / 2, -h / 2, w, h), frag))
    # The big open smile in place of the rig.
    d = "M-24 -10Q0 -5 24 -10C23 5 12 11 0 11C-12 11 -23 5 -24 -10Z"
    cid4 = P.new_id()
    smile = (P.solid([d], MOUTH_INSIDE, shade=False) + f'<clipPath id="{cid4}"><path d="{d}"/></clipPath>'
             f'<g clip-path="url(#{cid4})"><path d="M-30 -14H30V-4Q0 0 -30 -4Z" fill="{style.WHITE}"/>'
             f'<path d="{ellipse(2, 14, 15, 8)}" fill="{TONGUE}"/></g>' + P.line(d, width=P.sw))
    out.append((folder + "mouth_open.png", (-29, -15, 58, 30), smile))
    return out



def assembled_mouth(by_file, teeth, x, y, sore="") -> str:
    """The layers of the open mouth put together at (x, y) as the game stacks them; `sore` goes over the
    throat, behind the teeth."""
    def at(name):
        return by_file[MOUTH_FOLDER + name][1]
    out = f'<g transform="translate({num(x)} {num(y)})">' + at("c_mouth_1.png") + sore + at("c_mouth_21.png") + at("c_mouth_22.png")
    for image, (w, h, tx, ty, s) in teeth:
        out += f'<g transform="translate({num(tx)} {num(ty)}) scale({num(s)} 1)">{at(image)}</g>'
    return out + at("c_mouth_3.png") + "</g>"


# ---- germs: round, funny, a little cheeky

def blob(cx, cy, r, bumps=9, depth=0.1, phase=0.0, squash=1.0) -> str:
    """A round body with soft bumps all round, as one closed path."""
    pts = []
    n = bumps * 8
    for i in range(n):
        a = 2 * math.pi * i / n
        k = 1 + depth * math.cos(bumps * a + phase)
        pts.append((cx + r * k * math.cos(a), cy + r * k * math.sin(a) * squash))
    return poly(pts)


def germ(P, cx, cy, r, colour, mood="grin", look=(0.0, 0.0), lids=0.0, bumps=9) -> str:
    """A germ's body and face. `lids` closes the eyes (0 open, 1 shut); `look` moves the pupils (-1..1)."""
    out = [P.solid([blob(cx, cy, r * 0.9, bumps, 0.1)], colour, shift=r * 0.12)]
    for dx, dy, s in ((-0.45, 0.4, 0.12), (0.5, 0.3, 0.09), (0.1, 0.62, 0.08)):
        out.append(P.flat(circle(cx + dx * r, cy + dy * r, s * r), style.shade(colour, 0.12)))
    ex, ey, er = r * 0.28, cy - r * 0.16, r * 0.2
    for side in (-1, 1):
        x = cx + side * ex
        out.append(P.solid([ellipse(x, ey, er, er * 1.15)], style.WHITE, shade=False))
        if lids < 0.95:
            px, py = x + look[0] * er * 0.4, ey + look[1] * er * 0.4 + er * 0.1
            out.append(f'<path d="{circle(px, py, er * 0.5)}" fill="{style.OUTLINE}"/>')
            out.append(P.highlight(px - er * 0.17, py - er * 0.2, er * 0.17))
        if lids > 0.05:
            h = er * 1.15 * 2 * lids
            lid = (f"M{num(x - er - 1)} {num(ey - er * 1.15 - 1)}H{num(x + er + 1)}V{num(ey - er * 1.15 + h)}"
                   f"H{num(x - er - 1)}Z")
            cid = P.new_id()
            out.append(f'<clipPath id="{cid}"><path d="{ellipse(x, ey, er, er * 1.15)}"/></clipPath>'
                       f'<g clip-path="url(#{cid})"><path d="{lid}" fill="{style.shade(colour, 0.1)}"/></g>')
            out.append(P.line(f"M{num(x - er)} {num(ey - er * 1.15 + h)}H{num(x + er)}" if lids < 0.95 else
                              f"M{num(x - er * 0.8)} {num(ey)}Q{num(x)} {num(ey + er * 0.6)} {num(x + er * 0.8)} {num(ey)}"))
        out.append(P.line(ellipse(x, ey, er, er * 1.15)))
    my = cy + r * 0.32
    if mood == "grin":
        d = (f"M{num(cx - r * 0.32)} {num(my)}Q{num(cx)} {num(my + r * 0.38)} {num(cx + r * 0.32)} {num(my)}Z")
        out.append(P.solid([d], "#8E3B4A", shade=False))
        out.append(f'<path d="M{num(cx + r * 0.04)} {num(my + 1)}h{num(r * 0.13)}v{num(r * 0.1)}h{num(-r * 0.13)}Z" '
                   f'fill="{style.WHITE}"/>')
        out.append(P.line(d))
    elif mood == "scream":
        out.append(P.solid([ellipse(cx, my + r * 0.1, r * 0.16, r * 0.2)], "#8E3B4A", shade=False))
    else:
        out.append(P.line(f"M{num(cx - r * 0.25)} {num(my)}Q{num(cx)} {num(my + r * 0.22)} {num(cx + r * 0.25)} {num(my)}"))
    return "".join(out)


def write(outdir: str, made) -> None:
    """Writes (file, box, fragment) parts as SVG sources under OUTDIR, once per file."""
    seen = set()
    for file, box, frag in made:
        if file in seen:
            continue
        seen.add(file)
        path = os.path.join(outdir, file[:-4] + ".svg")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(cut(box, frag))

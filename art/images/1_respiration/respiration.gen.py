"""The respiration stages: the respirator and its bag, the lungs and the germ wheel, the air gun and its
darts, the inhalers of the shelf, the rooms behind them and the stage's particles.

    python3 respiration.gen.py OUTDIR
"""

import math
import sys

import figures as F
import style
from figures import capsule, circle, ellipse, num, poly, rounded

FOLDER = "images/1_respiration/"
# The small germs by the names the stage gives them.
COLOURS = {"blue": style.GERMS["blue"], "orange": style.GERMS["orange"], "pink": style.GERMS["pink"],
           "purple": style.GERMS["purple"], "red": style.CORAL, "yellow": style.SUNFLOWER,
           "green": style.GERMS["green"]}
INHALERS = [style.SKY[1], style.CORAL, style.MINT, style.VIOLET, style.ORANGE]
LUNG = "#FF9FB0"
CLEAR = "#E8F4F1"


def centred(w, h):
    return (-w / 2, -h / 2, w, h)


# Where the patient's mouth comes in the mask's picture: the stage holds the picture's middle 27 units right of
# and 21 below the mouth, so the cup sits up and left, and the tube runs down right to the bag.
CUP = (-27, -21)
CUP_SCALE = 0.6


def respirator(P):
    out = []
    # The tube from the cup to the bag's neck (the bag is drawn over its end).
    tube = "M-6 -4C18 4 46 14 63 40"
    out.append(P.line(tube, width=P.sw * 2 + 9, colour=style.OUTLINE))
    out.append(P.line(tube, width=9, colour=style.SKY[0]))
    for t in (0.3, 0.55, 0.8):
        x, y = -6 + 69 * t, -4 + 44 * t * t
        out.append(P.line(f"M{num(x - 3)} {num(y + 3.5)}L{num(x + 3)} {num(y - 3.5)}", width=P.sw * 0.6,
                          colour=style.shade(style.SKY[0], 0.2)))
    # The cup: a soft, clear cone with a mint rim and a valve over the mouth; drawn at full size and scaled,
    # with the outline kept at its width.
    base = P.sw
    P.sw = base / CUP_SCALE
    cup = [P.solid(["M-66 8C-66 -34 -30 -46 0 -46C30 -46 66 -34 66 8C66 30 36 44 0 44C-36 44 -66 30 -66 8Z"],
                   CLEAR, shift=8)]
    cup.append(P.solid(["M-52 6C-52 -22 -26 -32 0 -32C26 -32 52 -22 52 6C52 20 30 30 0 30C-30 30 -52 20 -52 6Z"],
                       style.WHITE, shade=False))
    cup.append(P.line("M-66 8C-66 30 -36 44 0 44C36 44 66 30 66 8", width=P.sw * 2.4, colour=style.MINT))
    cup.append(P.line("M-66 8C-66 30 -36 44 0 44C36 44 66 30 66 8", width=P.sw * 0.6))
    cup.append(P.highlight(-34, -26, 7))
    cup.append(P.solid([circle(0, 0, 14)], style.MINT, shift=4))
    cup.append(P.highlight(-5, -5, 4))
    P.sw = base
    out.append(f'<g transform="translate({CUP[0]} {CUP[1]}) scale({CUP_SCALE})">{"".join(cup)}</g>')
    frags = [(FOLDER + "respirator_0.png", centred(150, 103), "".join(out))]
    for n, squeeze in ((1, 0), (2, 1)):
        w = 20 - 7 * squeeze
        bag = (f"M-8 -34H8V-28C{num(w + 2)} -24 22 -10 22 8C22 26 12 36 0 36C-12 36 -22 26 -22 8"
               f"C-22 -10 {num(-w - 2)} -24 -8 -28Z")
        if squeeze:
            bag = ("M-8 -34H8V-28C14 -22 12 -8 10 2C16 14 20 24 12 32C6 37 -6 37 -12 32C-20 24 -16 14 -10 2"
                   "C-12 -8 -14 -22 -8 -28Z")
        b = P.solid([rounded(-10, -37, 10, -28, 3)], style.MINT, shift=2)
        b += P.solid([bag], style.SKY[1], shift=5)
        b += P.highlight(-10, -4, 3.5)
        frags.append((FOLDER + f"respirator_{n}.png", centred(52, 83), b))
    return frags


def lungs(P):
    out = [P.solid([rounded(-13, -128, 13, -60, 10)], style.lighten(LUNG, 0.3), shift=4)]
    for i in range(4):
        out.append(P.line(f"M-13 {-118 + i * 15}H13", width=P.sw * 0.8, colour=style.shade(LUNG, 0.2)))
    out.append(P.line("M0 -60C-10 -44 -30 -36 -46 -30M0 -60C10 -44 30 -36 46 -30", width=P.sw * 3,
                      colour=style.OUTLINE))
    out.append(P.line("M0 -60C-10 -44 -30 -36 -46 -30M0 -60C10 -44 30 -36 46 -30", width=P.sw * 1.6,
                      colour=style.lighten(LUNG, 0.3)))
    for side in (-1, 1):
        lobe = (f"M{num(side * 16)} -70C{num(side * 60)} -96 {num(side * 136)} -40 {num(side * 138)} 40"
                f"C{num(side * 140)} 100 {num(side * 110)} 124 {num(side * 70)} 124C{num(side * 36)} 124 "
                f"{num(side * 14)} 100 {num(side * 14)} 50Z")
        out.append(P.solid([lobe], LUNG, shift=10))
        out.append(P.line(f"M{num(side * 40)} -24C{num(side * 56)} 0 {num(side * 50)} 40 {num(side * 64)} 70",
                          width=P.sw * 0.9, colour=style.shade(LUNG, 0.2)))
        out.append(P.highlight(side * 60 - 14, -30, 6))
    return [(FOLDER + "lungs.png", centred(296, 268), "".join(out))]


def wheel(P):
    green = COLOURS["green"]
    out = [(FOLDER + "germ.png", centred(158, 158), F.germ(P, 0, 0, 70, green, "grin", bumps=11))]
    glow = ('<defs><radialGradient id="glow"><stop offset="0.45" stop-color="#FFF6B0" stop-opacity="0.9"/>'
            '<stop offset="1" stop-color="#FFD45E" stop-opacity="0"/></radialGradient></defs>'
            '<circle cx="0" cy="0" r="78" fill="url(#glow)"/>')
    out.append((FOLDER + "germ_glow.png", centred(157, 157), glow))
    thorn = "M0 -19C5 -7 13 5 15 12C16 17 11 19 0 19C-11 19 -16 17 -15 12C-13 5 -5 -7 0 -19Z"
    out.append((FOLDER + "germ_thorn.png", centred(49, 48),
                P.solid([thorn], style.shade(green, 0.25), shift=4) + P.highlight(-4, 4, 2.5)))
    sizes = {"blue": (42, 31), "orange": (40, 38), "pink": (32, 46), "purple": (32, 47), "red": (44, 38),
             "yellow": (42, 32)}
    for name, (w, h) in sizes.items():
        c = style.lighten(COLOURS[name], 0.45)
        frag = P.solid([ellipse(0, 0, w / 2 - 4, h / 2 - 4)], c, shift=3)
        frag += P.flat(ellipse(0, 0, w / 2 - 10, h / 2 - 10), style.shade(c, 0.08))
        out.append((FOLDER + f"outgrowth_{name}.png", centred(w, h), frag))
    return out


def gun(P):
    body = style.VIOLET
    out = [P.solid([rounded(-22, 10, 22, 80, 10, 16)], style.shade(body, 0.1), shift=5),
           P.solid([rounded(-16, -80, 16, -30, 8, 4)], style.SUNFLOWER, shift=5),
           P.solid([ellipse(0, -10, 54, 40)], body, shift=9),
           P.solid([circle(0, -12, 18)], style.lighten(body, 0.5), shift=4),
           P.solid([circle(0, -12, 8)], style.SUNFLOWER, shift=2),
           P.highlight(-30, -30, 5)]
    for y in (30, 46, 62):
        out.append(P.line(f"M-14 {y}H14", width=P.sw * 0.8, colour=style.shade(body, 0.35)))
    frags = [(FOLDER + "airgun_1.png", centred(122, 170), "".join(out))]
    dart = (P.solid([rounded(-5, -8, 5, 18, 3)], style.MINT, shift=2)
            + P.solid([rounded(-8, 14, 8, 20, 3)], style.SUNFLOWER, shift=2)
            + P.solid(["M-8 -10C-8 -19 -5 -21 0 -21C5 -21 8 -19 8 -10Z"], style.ORANGE, shift=2))
    frags.append((FOLDER + "shot.png", centred(24, 52), dart))
    return frags


def particles(P):
    out = []
    for name, colour in COLOURS.items():
        for n, r in ((1, 3), (2, 1.2)):
            size = 9 if n == 1 else 5
            fill = f'<path d="{circle(0, 0, r + 0.5)}" fill="{style.OUTLINE}"/><path d="{circle(0, 0, r)}" fill="{colour}"/>'
            out.append((FOLDER + f"particles/{name}_particle_{n}.png", centred(size, size), fill))
    shadow = ('<defs><radialGradient id="sh"><stop offset="0" stop-color="#3B2F45" stop-opacity="0.3"/>'
              '<stop offset="1" stop-color="#3B2F45" stop-opacity="0"/></radialGradient></defs>'
              '<ellipse cx="0" cy="0" rx="44" ry="14" fill="url(#sh)"/>')
    out.append((FOLDER + "shadow.png", centred(90, 30), shadow))
    return out


def inhalers(P):
    out = []
    for n, colour in enumerate(INHALERS, 1):
        front = (P.solid([rounded(-11, -49, 11, -12, 8, 2)], "#DDE5EA", shift=4)
                 + P.highlight(-5, -41, 2.5)
                 + P.solid([rounded(-17, -22, 17, 38, 10, 8)], colour, shift=6)
                 + P.solid([rounded(-18, 30, 18, 50, 4, 8)], style.shade(colour, 0.2), shift=3)
                 + P.solid([rounded(-8, 0, 8, 16, 4)], style.lighten(colour, 0.6), shade=False)
                 + P.highlight(-10, -12, 3))
        out.append((FOLDER + f"inhaler_{n}.png", centred(47, 110), front))
        back = (P.solid([rounded(-10, -44, 10, -10, 7, 2)], "#DDE5EA", shift=4)
                + P.solid([rounded(-15, -18, 15, 44, 9, 8)], colour, shift=6)
                + P.line("M-6 -4V30M6 -4V30", width=P.sw * 0.8, colour=style.shade(colour, 0.3)))
        out.append((FOLDER + f"inhaler_back_{n}.png", centred(42, 96), back))
    return out


def rooms():
    """The rooms behind the stages: no outline, soft."""
    out = []
    wall, floor = style.WALLS[0], style.WALLS[3]
    bg1 = (f'<rect x="0" y="0" width="360" height="672" fill="{wall}"/>'
           f'<rect x="0" y="0" width="360" height="300" fill="{style.WALLS[1]}"/>'
           f'<rect x="0" y="300" width="360" height="18" fill="{style.MINT}" opacity="0.5"/>'
           f'<rect x="0" y="470" width="360" height="202" fill="{floor}"/>'
           f'<rect x="0" y="470" width="360" height="8" fill="{style.shade(floor, 0.08)}"/>')
    for x in (0, 60, 120, 180, 240, 300):
        bg1 += f'<rect x="{x}" y="478" width="2" height="194" fill="{style.shade(floor, 0.05)}"/>'
    bg1 += (f'<rect x="96" y="80" width="168" height="140" rx="14" fill="{style.SKY[0]}"/>'
            f'<rect x="96" y="170" width="168" height="50" fill="{style.SKY[1]}"/>'
            f'<rect x="176" y="80" width="8" height="140" fill="{style.WALLS[0]}"/>'
            f'<rect x="96" y="146" width="168" height="8" fill="{style.WALLS[0]}"/>'
            f'<circle cx="132" cy="112" r="16" fill="{style.SUNFLOWER}"/>')
    out.append((FOLDER + "bg1.png", (0, 0, 360, 672), bg1))
    # The germ wheel's room: inside the chest, soft pink with a few floating cells.
    bg = ('<defs><linearGradient id="in" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#FFE3E6"/>'
          '<stop offset="1" stop-color="#FFC9D2"/></linearGradient></defs>'
          '<rect x="0" y="0" width="360" height="570" fill="url(#in)"/>')
    for x, y, r in ((40, 60, 22), (300, 110, 30), (70, 300, 16), (320, 380, 20), (30, 500, 28), (250, 520, 14),
                    (190, 40, 12), (150, 450, 10)):
        bg += f'<circle cx="{x}" cy="{y}" r="{r}" fill="#FFFFFF" opacity="0.35"/>'
    out.append((FOLDER + "bg.png", (0, 0, 360, 570), bg))
    return out


# The small germs' sheets: frame size and count.
GERM_SHEETS = {"blue": (23, 41, 6), "orange": (41, 31, 8), "pink": (37, 32, 5), "purple": (41, 38, 10),
               "red": (41, 42, 10), "yellow": (30, 34, 8)}


def sheets():
    """Frames of the stage's sheets: the small germs looking about and blinking, the dart's splash and the
    inhaler's puff."""
    out = []
    for name, (w, h, n) in GERM_SHEETS.items():
        r = min(w, h) / 2 - 3.5
        # Small germs get a finer outline, or the face drowns in it.
        gp = F.Painter(sw=min(1.8, max(1.0, r * 0.11)), prefix="s")
        for k in range(1, n + 1):
            a = 2 * math.pi * (k - 1) / n
            look = (0.8 * math.sin(a), 0.3 * math.cos(a) - 0.3)
            frag = F.germ(gp, 0, 0, r, COLOURS[name], "grin", look, 1.0 if k == 2 else 0.0, bumps=7)
            out.append((FOLDER + f"sprites/{name}_sprite/{name}_{name}/frame_{k:03d}.png", centred(w, h), frag))
    for k in range(1, 6):
        t = k / 5
        frag = ""
        for i in range(7):
            ang = math.radians(i * 360 / 7 + 10)
            d = 6 + 18 * t
            frag += f'<path d="{circle(d * math.cos(ang), d * math.sin(ang), 6 * (1 - t) + 2)}" fill="#FFFFFF" opacity="{num(1 - 0.7 * t)}"/>'
        frag += f'<path d="{circle(0, 0, 10 * (1 - t) + 2)}" fill="#FFFFFF" opacity="{num(1 - 0.8 * t)}"/>'
        out.append((FOLDER + f"sprites/white_sprite/white_splash/frame_{k:03d}.png", centred(60, 60), frag))
    for k in range(1, 10):
        t = k / 9
        frag = ""
        for i, (x, y, r) in enumerate(((-24, 6, 12), (-8, -4, 16), (12, 4, 18), (26, -8, 12), (4, 16, 12))):
            grow = min(1.0, t * 2 - i * 0.1)
            if grow <= 0:
                continue
            frag += (f'<path d="{circle(x * (0.4 + 0.6 * t), y, r * grow)}" fill="{style.lighten(style.SKY[0], 0.6)}" '
                     f'opacity="{num(0.9 * (1 - max(0.0, t - 0.6) / 0.4 * 0.9))}"/>')
        out.append((FOLDER + f"inhaler/sprite/inhaler_inhalator/frame_{k:03d}.png", centred(85, 76), frag))
    return out


def main():
    if len(sys.argv) < 2:
        raise SystemExit("usage: respiration.gen.py OUTDIR")
    P = F.Painter(prefix="r")
    made = respirator(P) + lungs(P) + wheel(P) + gun(P) + particles(P) + inhalers(P) + rooms() + sheets()
    F.write(sys.argv[1], made)


if __name__ == "__main__":
    main()
